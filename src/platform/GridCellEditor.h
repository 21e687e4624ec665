#pragma once
// The in-place editor of a grid: a text box laid over the current cell while
// that cell is edited (the autodial and fleet-list grids).
//
// - Opening (open(), Enter on the grid, a key the window names on the grid,
//   or a release of the left button alone on the grid): the editor is laid
//   over the current cell with the cell's text, all of it selected, and takes
//   the focus (Grid::showCellEditor). A key that opens it types its one
//   character, which replaces the cell's text, with the caret after it.
// - Every change of the editor's text goes into the cell at once, then the
//   window's write runs: the image follows each keystroke.
// - Enter in the editor: the write runs, the editor is hidden, the cell takes
//   the editor's text, the grid takes the focus and the window's `next`
//   moves the current cell (by default one row down; the last row stays).
// - Esc in the editor: the cell gets back the text it had when the editor
//   opened, the window's `escaped` runs (to put the image back), the editor
//   is hidden and the grid takes the focus.
// - Leaving the editor otherwise (a click elsewhere, Tab): the write runs
//   (the editor's validate), then the editor is hidden.
// - The editor shows no context menu; its typed keys other than Enter and Esc
//   go to the window's filter (pasted text too, a character at a time).
#include <QObject>
#include <QString>
#include <functional>

class QLineEdit;

namespace kova {

class FieldTable;
class Grid;

class GridCellEditor : public QObject {
    Q_OBJECT
public:
    struct Rules {
        // The one character a grid key (key code, Shift argument) opens the
        // editor with; a null string when the key keeps the grid's handling.
        std::function<QString(int keyCode, int shift)> keyOpens;
        // The editor's typed keys other than Enter and Esc (0 drops the key).
        std::function<void(int &ascii)> filter;
        // The editor's text into the image, for the grid's current cell.
        std::function<void()> write;
        // After Esc gave the cell back its text (optional).
        std::function<void()> escaped;
        // After Enter: moves the current cell (optional; one row down).
        std::function<void()> next;
    };

    GridCellEditor(FieldTable &fields, Grid *grid, QLineEdit *editor, Rules rules);

    // Opens the editor over a cell (ShowCellEditor).
    void open(int row, int col);
    // The cell's text when the editor last opened.
    QString savedCellText() const;

private:
    void gridKeyDown(int &keyCode, int shift);
    void editorKeyPress(int &ascii);
    void editorChange();
    void closeToGrid();

    FieldTable &fields_;
    Grid *grid_;
    QLineEdit *editor_;
    Rules rules_;
};

} // namespace kova
