#pragma once
// The grid of the channel, autodial, fleet-list, test-frequency and memory-map
// windows: one fixed row (row 0, the headers) and one fixed column (column 0,
// the row labels) around the cells; every index is 1-based for the cells as
// the windows count them, cell (0, 0) being the corner.
//
// There is always a current cell (row() and col(), never a fixed one); the
// arrow keys move it, a click sets it, and enterCell is reported whenever it
// changes, by the user or the program. The grid edits nothing itself and
// does no search by typed keys: a window opens its own editor over the
// current cell (placeOver) from its key-down, key-press or mouse-up handler,
// which run before the grid's own handling of the key or click. Tab leaves
// the grid. Sizes are in twips.
//
// For a screen reader the corner's text, whenever it changes, names the
// corner and the grid itself (Qt's accessible table shows its corner only as
// an unnamed pane), and an editor laid over a cell is named after the cell's
// column header.
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QTableWidget;
class QTableWidgetItem;

namespace kova {

class Grid : public QWidget {
    Q_OBJECT
public:
    explicit Grid(QWidget *parent = nullptr);

    // Counts include the fixed row and column (a grid of 9 rows has cells in rows 1-8).
    int rows() const;
    void setRows(int rows);
    int cols() const;
    void setCols(int cols);

    // The text of a cell; row 0 are the headers, column 0 the row labels.
    QString text(int row, int col) const;
    void setText(int row, int col, const QString &text);
    // Names the grid and its corner for a screen reader without showing the
    // name (a grid whose corner shows no text).
    void setAccessibleText(const QString &name);

    // The current cell.
    int row() const;
    int col() const;
    void setRow(int row);
    void setCol(int col);
    void setCurrentCell(int row, int col);

    // Column widths (column 0: the fixed column) and row heights (row 0: the
    // fixed row), in twips.
    int colWidth(int col) const;
    void setColWidth(int col, int twips);
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    // Every row at least this high.
    void setRowHeightMin(int twips);

    // Alignment of a column's cells (column 0: the row labels), and of the
    // header of a column in row 0.
    void setColAlignment(int col, Qt::Alignment alignment);
    void setFixedAlignment(int col, Qt::Alignment alignment);

    // "^a|<b|>c;corner|r1|r2": the headers of row 0 (and their column's
    // alignment: ^ centre, < left, > right), after ";" the corner text and
    // the row labels. Sets the column count, and the row count when labels
    // are given.
    void setFormatString(const QString &format);

    // Whether the current cell is drawn highlighted.
    void setHighlight(bool on);

    // The rectangle of a cell (fixed ones included) in the grid's coordinates.
    QRect cellRect(int row, int col) const;
    // Lays an editor exactly over a cell (in its parent's coordinates),
    // raises it above the grid and names it after the column's header. The
    // editor is the grid's in-place editor of that cell from then on.
    void placeOver(QWidget *editor, int row, int col);
    // The grid whose cell `editor` was last laid over, if any.
    static Grid *ofCellEditor(const QWidget *editor);
    // The in-place editor's text was committed while it stays open: the
    // edited cell's text becomes the saved text an Esc goes back to, and the
    // editor shows it (a rule may have changed what was typed).
    void keepCommittedCell();
    // Scrolls the cell into view.
    void showCell(int row, int col);

    // Opens an in-place editor over a cell, in this order: the cell becomes
    // the current cell; the editor is laid over it; the editor takes the
    // cell's text (a change of its text when it differs) and savedCellText()
    // keeps that text for an Esc; the editor is shown with its whole text
    // selected and takes the focus (through the window's field table).
    void showCellEditor(QLineEdit *editor, int row, int col);
    QString savedCellText() const { return savedCellText_; }
    void setSavedCellText(const QString &text) { savedCellText_ = text; }

    QTableWidget *table() const;

signals:
    void enterCell();
    // Mouse buttons: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt;
    // the position in the grid's coordinates.
    void mouseDown(int button, int shift, QPoint position);
    void mouseUp(int button, int shift, QPoint position);
    // A left click anywhere on the grid (fixed cells too), after mouseUp.
    void click();
    // The grid scrolled.
    void scrolled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableWidgetItem *cell(int row, int col) const;
    QTableWidgetItem *makeCell(int row, int col);
    void applyAlignment(QTableWidgetItem *item, int col) const;

    class Table;
    Table *table_;
    QWidget *corner_ = nullptr;
    QString cornerText_;
    QString savedCellText_;
    QPointer<QWidget> cellEditor_; // the in-place editor, and the cell it was last laid over
    int editedRow_ = 1;
    int editedCol_ = 1;
    QVector<Qt::Alignment> alignments_;
};

} // namespace kova
