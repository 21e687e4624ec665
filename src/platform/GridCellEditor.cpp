/*
 * Drives one text box as the in-place editor of one grid, with handlers hooked onto both through
 * the field table and the grid's mouse signal. Enter, an opening key or a left release leads to
 * open(); from then on text goes to whatever cell is current in the grid, so the current cell must
 * stay put until the text is stored. The text for Esc is kept by the grid, not here.
 */
#include "platform/GridCellEditor.h"

#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/KeyCodes.h"

#include <QLineEdit>

namespace kova {

GridCellEditor::GridCellEditor(FieldTable &fields, Grid *grid, QLineEdit *editor, Rules rules)
    : QObject(grid), fields_(fields), grid_(grid), editor_(editor), rules_(std::move(rules))
{
    editor_->hide();
    fields_.add(grid_).onKeyDown([this](int &keyCode, int shift) { gridKeyDown(keyCode, shift); });
    connect(grid_, &Grid::mouseUp, this, [this](int button, int, QPoint) {
        if (button == 1)
            open(grid_->row(), grid_->col());
    });
    fields_.add(editor_)
        .noContextMenu()
        .onKeyPress([this](int &ascii) { editorKeyPress(ascii); })
        .onChange([this] { editorChange(); })
        .onValidate([this](bool &) {
            if (rules_.write)
                rules_.write();
        })
        .onLostFocus([this] { editor_->hide(); });
}

void GridCellEditor::open(int row, int col) { grid_->showCellEditor(editor_, row, col); }

QString GridCellEditor::savedCellText() const { return grid_->savedCellText(); }

void GridCellEditor::gridKeyDown(int &keyCode, int shift)
{
    if (keyCode == key::Return) {
        keyCode = 0;
        open(grid_->row(), grid_->col());
        return;
    }
    const QString typed = rules_.keyOpens ? rules_.keyOpens(keyCode, shift) : QString();
    // The test is for null, not empty: an empty but non-null string would still open the editor,
    // with its text cleared.
    if (typed.isNull())
        return;
    keyCode = 0;
    open(grid_->row(), grid_->col());
    // Must follow open(), which loads the cell's old text into the editor and would overwrite the
    // typed character.
    editor_->setText(typed);
    editor_->setCursorPosition(static_cast<int>(typed.size()));
}

void GridCellEditor::editorKeyPress(int &ascii)
{
    if (ascii == key::Return) {
        ascii = 0;
        if (rules_.write)
            rules_.write();
        const QString text = editor_->text();
        closeToGrid();
        grid_->setText(grid_->row(), grid_->col(), text);
        // The text is already stored, as moving first would put it in the wrong cell. rows()
        // counts the header row: with 9 rows, row 7 moves to 8 and row 8 stays.
        if (rules_.next)
            rules_.next();
        else if (grid_->row() < grid_->rows() - 1)
            grid_->setRow(grid_->row() + 1);
        return;
    }
    if (ascii == key::Escape) {
        ascii = 0;
        grid_->setText(grid_->row(), grid_->col(), grid_->savedCellText());
        if (rules_.escaped)
            rules_.escaped();
        closeToGrid();
        return;
    }
    if (rules_.filter)
        rules_.filter(ascii);
}

void GridCellEditor::editorChange()
{
    grid_->setText(grid_->row(), grid_->col(), editor_->text());
    if (rules_.write)
        rules_.write();
}

void GridCellEditor::closeToGrid()
{
    editor_->hide();
    fields_.setFocus(grid_);
}

} // namespace kova
