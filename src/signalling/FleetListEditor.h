#pragma once
// The fleet list of the FleetSig window: a grid of the eight entries (a fleet
// and an ID each) and a text box laid over the selected cell while it is
// edited.
//
// Enter, a digit, the A key or a left click on the grid opens the editor
// over the current cell. While the cell is edited it shows what the user
// typed (digits, or "A" typed over the whole text); the entry is brought into
// its form and written into the image when the cell is committed: Enter, or
// the focus leaving the editor. Then an empty cell empties the whole entry,
// a cell whose number is 0 (or none) reads "All", a fleet is held to
// 100-349 and an ID to 1000-4999, and an empty other side of the entry
// becomes "All". Enter moves on (fleet to ID, ID to the next row's fleet);
// Esc puts the cell back as it was when the editor opened and leaves the
// entry's bytes as they were.
#include <QObject>
#include <QString>

class QLineEdit;

namespace kova {

class EditorWindow;
class Grid;

class FleetListEditor : public QObject {
    Q_OBJECT
public:
    // Declares the grid and the editor on the window's field table.
    FleetListEditor(EditorWindow &window, Grid *grid, QLineEdit *editor, int editorHelpId);

    // Headers in the window's language, row numbers, column widths and the
    // grid's size, the grid at (left, top) in twips.
    void layOut(int leftTwips, int topTwips);
    // The eight entries from the image into rows 1-8.
    void showEntries();

    // Opens the editor over a cell (row 1-8, column 1 fleet or 2 ID).
    void ShowCellEditor(int row, int col);

private:
    void msgFleetList_KeyDown(int &keyCode);
    void txtFleetList_KeyPress(int &keyAscii);
    void txtFleetList_Change();
    void txtFleetList_Validate();
    void closeEditor();

    EditorWindow &window_;
    Grid *grid_;
    QLineEdit *editor_;
    int row_ = 1; // the cell the editor was opened over
    int col_ = 1;
};

} // namespace kova
