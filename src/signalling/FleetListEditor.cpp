#include "signalling/FleetListEditor.h"

#include "model/ModelState.h"
#include "model/Numbers.h"
#include "platform/EditorWindow.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "signalling/FleetSigArea.h"

#include <QLineEdit>

namespace kova {

namespace {

constexpr int kRows = fleetsig::FleetListEntries + 1; // the header row and one row per entry
constexpr int kFleetCol = 1;
constexpr int kIdCol = 2;
constexpr int kGridWidth = 3105; // twips, before the border is added
constexpr int kExtraPixels = 7;  // room for the grid's border

const char *const kHeadersZh = "^编号|^队列|^ID";
const char *const kHeadersEn = "^No.|^Fleet|^ID";

int otherCol(int col) { return col == kFleetCol ? kIdCol : kFleetCol; }
int charLimit(int col) { return col == kFleetCol ? 3 : 4; }

} // namespace

FleetListEditor::FleetListEditor(EditorWindow &window, Grid *grid, QLineEdit *editor, int editorHelpId)
    : QObject(grid), window_(window), grid_(grid), editor_(editor)
{
    FieldTable &f = window.fields();
    f.add(grid_).onKeyDown([this](int &code, int) { msgFleetList_KeyDown(code); });
    connect(grid_, &Grid::mouseUp, this, [this](int button, int, QPoint) {
        if (button == 1)
            ShowCellEditor(grid_->row(), grid_->col());
    });
    f.add(editor_)
        .noContextMenu()
        .help(editorHelpId)
        .onKeyPress([this](int &ascii) { txtFleetList_KeyPress(ascii); })
        .onChange([this] { txtFleetList_Change(); })
        .onValidate([this](bool &) { txtFleetList_Validate(); })
        .onLostFocus([this] { editor_->hide(); });
}

void FleetListEditor::layOut(int leftTwips, int topTwips)
{
    Grid *g = grid_;
    g->setFormatString(QString::fromUtf8(window_.captionsChinese() ? kHeadersZh : kHeadersEn));
    g->setRows(kRows);
    for (int r = 1; r < kRows; ++r)
        g->setText(r, 0, QString::number(r));
    // A fifth of the width for the numbers, two fifths for the fleet and the ID.
    const auto share = [](int fifths) { return static_cast<int>(RoundHalfEven(kGridWidth / 5.0 * fifths)); };
    g->setColWidth(kFleetCol, share(2));
    g->setColWidth(0, share(1));
    g->setColWidth(kIdCol, share(2));
    const int height = kRows * g->rowHeight(0) + PixelsToTwipsY(kExtraPixels);
    SetGeometryTwips(g, leftTwips, topTwips, kGridWidth + PixelsToTwipsX(kExtraPixels), height);
    g->setCurrentCell(1, kFleetCol);
}

void FleetListEditor::showEntries()
{
    const QString all = window_.caption(184);
    for (int i = 1; i <= fleetsig::FleetListEntries; ++i) {
        const FleetEntryTexts t = ReadFleetEntry(Image(), i, all);
        grid_->setText(i, kFleetCol, t.fleet);
        grid_->setText(i, kIdCol, t.id);
    }
}

void FleetListEditor::ShowCellEditor(int row, int col)
{
    row_ = row;
    col_ = col;
    grid_->showCellEditor(editor_, row, col);
}

// Enter, a digit (main keyboard or keypad) or the A key, whatever modifier
// is held, opens the editor; a digit or A is its first character.
void FleetListEditor::msgFleetList_KeyDown(int &keyCode)
{
    QString typed;
    if (keyCode >= key::D0 && keyCode <= key::D0 + 9)
        typed = QString::number(keyCode - key::D0);
    else if (keyCode >= key::Numpad0 && keyCode <= key::Numpad0 + 9)
        typed = QString::number(keyCode - key::Numpad0);
    else if (keyCode == key::A)
        typed = QStringLiteral("A");
    else if (keyCode != key::Return)
        return;
    keyCode = 0;
    ShowCellEditor(grid_->row(), grid_->col());
    if (!typed.isEmpty()) {
        editor_->setText(typed);
        editor_->setCursorPosition(1);
    }
}

void FleetListEditor::txtFleetList_KeyPress(int &keyAscii)
{
    const QString text = editor_->text();
    if (IsDigitAscii(keyAscii)) {
        if (text.size() >= charLimit(col_) && !editor_->hasSelectedText())
            keyAscii = 0;
        return;
    }
    if (keyAscii == 'A' || keyAscii == 'a') {
        keyAscii = text.isEmpty() || editor_->selectedText() == text ? 'A' : 0;
        return;
    }
    if (keyAscii == key::Back)
        return;
    if (keyAscii == key::Return) {
        txtFleetList_Validate();
        closeEditor();
        // Fleet to the ID of the same row, ID to the fleet of the next row;
        // the last cell stays.
        if (col_ == kFleetCol)
            grid_->setCurrentCell(row_, kIdCol);
        else if (row_ < fleetsig::FleetListEntries)
            grid_->setCurrentCell(row_ + 1, kFleetCol);
    } else if (keyAscii == key::Escape) {
        // Nothing was written since the editor opened: the cell gets its
        // text back and the entry stays as it was.
        editor_->setText(grid_->savedCellText());
        closeEditor();
    }
    keyAscii = 0;
}

// The cell shows what is typed; the entry is written when the cell is committed.
void FleetListEditor::txtFleetList_Change() { grid_->setText(row_, col_, editor_->text()); }

void FleetListEditor::txtFleetList_Validate()
{
    if (!window_.mayWriteBack())
        return;
    const int other = otherCol(col_);
    const FleetCellCommit c =
        CommitFleetCell(Image(), row_, col_, editor_->text(), grid_->text(row_, other), window_.caption(184));
    grid_->setText(row_, other, c.other);
    editor_->setText(c.cell);
}

void FleetListEditor::closeEditor()
{
    editor_->hide();
    window_.fields().setFocus(grid_);
}

} // namespace kova
