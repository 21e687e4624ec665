/*
 * Presents a QTableWidget as a grid whose row 0 and column 0 are headings: grid cell (r, c) is
 * table cell (r - 1, c - 1), the headings are header items, and (0, 0) is text painted on the
 * corner button. Callers give sizes in twips, the table holds pixels. Ordinary cells get an item
 * when first written or shown, and take their column's alignment from alignments_ then. An editor
 * laid over a cell is remembered with its row and column, which keepCommittedCell() and
 * ofCellEditor() rely on. Mouse events of the table's parts are caught by the event filter and
 * emitted in the grid's own coordinates.
 */
#include "platform/Grid.h"

#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionHeader>
#include <QStylePainter>
#include <QTableWidget>

namespace kova {

namespace {

// Any other button gives 0; its presses and releases are still emitted, with that code.
int buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

Qt::Alignment alignmentOf(QChar c)
{
    if (c == QLatin1Char('^'))
        return Qt::AlignCenter;
    if (c == QLatin1Char('>'))
        return Qt::AlignRight | Qt::AlignVCenter;
    // A '<' ends here, and so does any character that names no alignment.
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The view itself: no editing, no keyboard search, Tab leaves it.
class Grid::Table : public QTableWidget {
public:
    explicit Table(QWidget *parent) : QTableWidget(parent)
    {
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setTabKeyNavigation(false);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setSelectionBehavior(QAbstractItemView::SelectItems);
        setWordWrap(false);
        // Clickable headers would select a whole row or column on a press.
        horizontalHeader()->setSectionsClickable(false);
        verticalHeader()->setSectionsClickable(false);
        horizontalHeader()->setHighlightSections(false);
        verticalHeader()->setHighlightSections(false);
        // Fixed keeps the user from dragging the borders; sizes set by the program still apply.
        horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        // Without this the style's own minimum would hold, and a narrower column or lower row
        // could not be set. setRowHeight() reads the vertical minimum as its floor, so it is 0
        // until setRowHeightMin() raises it.
        horizontalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setMinimumSectionSize(0);
    }
    void keyboardSearch(const QString &) override {}
};

Grid::Grid(QWidget *parent) : QWidget(parent), table_(new Table(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table_);
    setFocusProxy(table_);
    setFocusPolicy(table_->focusPolicy());

    // A twip is 1/1440 inch, so at 96 dots per inch 240 twips are 16 pixels and 960 are 64.
    const int rowPx = TwipsToPixelsY(240);
    table_->verticalHeader()->setDefaultSectionSize(rowPx);
    table_->horizontalHeader()->setFixedHeight(rowPx);
    table_->verticalHeader()->setFixedWidth(TwipsToPixelsX(960));
    table_->horizontalHeader()->setDefaultSectionSize(TwipsToPixelsX(960));

    // Mouse events of a scroll area and of a header arrive at their viewports, so the filter must
    // sit there and not on the views themselves.
    table_->viewport()->installEventFilter(this);
    table_->horizontalHeader()->viewport()->installEventFilter(this);
    table_->verticalHeader()->viewport()->installEventFilter(this);
    // QTableView has no accessor for its corner button, so it is looked up among the children;
    // every later use allows for its not being found.
    corner_ = table_->findChild<QAbstractButton *>();
    if (corner_) {
        corner_->installEventFilter(this);
        corner_->setEnabled(false);
    }
    connect(table_, &QTableWidget::currentCellChanged, this, [this](int r, int c, int, int) {
        // The table reports -1 when no cell is current any more, which is not an entry into a
        // cell.
        if (r >= 0 && c >= 0)
            emit enterCell();
    });
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);
    connect(table_->horizontalScrollBar(), &QScrollBar::valueChanged, this, &Grid::scrolled);
    // One heading and one ordinary line each way. No row exists yet when setCols() runs, so it is
    // setRows() that makes the single cell current; alignments_ already has its two entries by
    // then.
    setCols(2);
    setRows(2);
}

QTableWidget *Grid::table() const { return table_; }

// The counts include the heading line, so they are never below 1: a table of 4 rows gives 5.
int Grid::rows() const { return table_->rowCount() + 1; }
int Grid::cols() const { return table_->columnCount() + 1; }

// A count below 1 is taken as 1, the heading row alone. New rows get an empty heading item because
// QTableWidget would otherwise show its own row numbers, and that item takes column 0's alignment.
void Grid::setRows(int rows)
{
    const int old = table_->rowCount();
    table_->setRowCount(std::max(1, rows) - 1);
    for (int r = old; r < table_->rowCount(); ++r)
        table_->setVerticalHeaderItem(r, new QTableWidgetItem(QString()));
    for (int r = old; r < table_->rowCount(); ++r)
        applyAlignment(table_->verticalHeaderItem(r), 0);
    // Once there is an ordinary cell, one is current, so row() and col() give 1 or more.
    if (table_->currentRow() < 0 && table_->rowCount() > 0 && table_->columnCount() > 0)
        table_->setCurrentCell(0, 0);
}

void Grid::setCols(int cols)
{
    const int old = table_->columnCount();
    table_->setColumnCount(std::max(1, cols) - 1);
    // One entry for each grid column, column 0 included, so it is indexed by the grid's column and
    // not the table's. Shrinking drops the entries of the removed columns.
    alignments_.resize(std::max(1, cols));
    for (int c = old; c < table_->columnCount(); ++c)
        table_->setHorizontalHeaderItem(c, new QTableWidgetItem(QString()));
    if (table_->currentRow() < 0 && table_->rowCount() > 0 && table_->columnCount() > 0)
        table_->setCurrentCell(0, 0);
}

// Gives null for the corner, which has no item, and for an ordinary cell nothing has made yet.
QTableWidgetItem *Grid::cell(int row, int col) const
{
    if (row == 0 && col == 0)
        return nullptr;
    if (row == 0)
        return table_->horizontalHeaderItem(col - 1);
    if (col == 0)
        return table_->verticalHeaderItem(row - 1);
    return table_->item(row - 1, col - 1);
}

void Grid::applyAlignment(QTableWidgetItem *item, int col) const
{
    // An alignment of 0 means none was set for the column, and the item keeps what it has.
    if (item && col >= 0 && col < alignments_.size() && alignments_.at(col))
        item->setTextAlignment(alignments_.at(col));
}

// Returns the cell's item, making it if needed; the table owns it from then on. A heading in row 0
// does not take its column's alignment here, since setFixedAlignment() sets that separately.
QTableWidgetItem *Grid::makeCell(int row, int col)
{
    if (QTableWidgetItem *existing = cell(row, col))
        return existing;
    auto *item = new QTableWidgetItem;
    if (row == 0) {
        table_->setHorizontalHeaderItem(col - 1, item);
    } else if (col == 0) {
        table_->setVerticalHeaderItem(row - 1, item);
        applyAlignment(item, 0);
    } else {
        table_->setItem(row - 1, col - 1, item);
        applyAlignment(item, col);
    }
    return item;
}

// Reading makes no item: a cell never written, or one outside the grid, gives an empty string.
QString Grid::text(int row, int col) const
{
    if (row == 0 && col == 0)
        return cornerText_;
    if (row < 0 || col < 0 || row >= rows() || col >= cols())
        return QString();
    const QTableWidgetItem *item = cell(row, col);
    return item ? item->text() : QString();
}

void Grid::setAccessibleText(const QString &name)
{
    table_->setAccessibleName(name);
    if (corner_)
        corner_->setAccessibleName(name);
}

void Grid::setText(int row, int col, const QString &text)
{
    if (row == 0 && col == 0) {
        cornerText_ = text;
        // The corner text also serves as the accessible name of the table and of the corner
        // button.
        setAccessibleText(text);
        if (corner_)
            corner_->update();
        return;
    }
    if (row < 0 || col < 0 || row >= rows() || col >= cols())
        return;
    makeCell(row, col)->setText(text);
}

int Grid::row() const { return table_->currentRow() + 1; }
int Grid::col() const { return table_->currentColumn() + 1; }

// With no current cell col() is 0, so the other coordinate is raised to 1, the first ordinary
// column; setCol() does the same for the row.
void Grid::setRow(int row) { setCurrentCell(row, std::max(1, col())); }
void Grid::setCol(int col) { setCurrentCell(std::max(1, row()), col); }

void Grid::setCurrentCell(int row, int col)
{
    // Headings cannot be current, so the range starts at 1: with rows() at 5, row 9 becomes 4,
    // table row 3. The inner max keeps the upper bound from falling below the lower one when only
    // headings exist, which std::clamp does not allow.
    row = std::clamp(row, 1, std::max(1, rows() - 1));
    col = std::clamp(col, 1, std::max(1, cols() - 1));
    table_->setCurrentCell(row - 1, col - 1);
}

int Grid::colWidth(int col) const
{
    const int px = col == 0 ? table_->verticalHeader()->width() : table_->columnWidth(col - 1);
    return PixelsToTwipsX(px);
}

void Grid::setColWidth(int col, int twips)
{
    const int px = TwipsToPixelsX(twips);
    if (col == 0)
        table_->verticalHeader()->setFixedWidth(px);
    else if (col < cols())
        table_->setColumnWidth(col - 1, px);
}

int Grid::rowHeight(int row) const
{
    const int px = row == 0 ? table_->horizontalHeader()->height() : table_->rowHeight(row - 1);
    return PixelsToTwipsY(px);
}

void Grid::setRowHeight(int row, int twips)
{
    // The minimum holds for the heading row too, although that height belongs to the other header.
    const int px = std::max(TwipsToPixelsY(twips), table_->verticalHeader()->minimumSectionSize());
    if (row == 0)
        table_->horizontalHeader()->setFixedHeight(px);
    else if (row < rows())
        table_->setRowHeight(row - 1, px);
}

// Raises whatever is lower than the new minimum: the default for rows added later, the rows
// already there and the heading row. A smaller minimum given later shrinks none of them.
void Grid::setRowHeightMin(int twips)
{
    const int px = TwipsToPixelsY(twips);
    QHeaderView *v = table_->verticalHeader();
    v->setMinimumSectionSize(px);
    if (v->defaultSectionSize() < px)
        v->setDefaultSectionSize(px);
    for (int r = 0; r < table_->rowCount(); ++r)
        if (table_->rowHeight(r) < px)
            table_->setRowHeight(r, px);
    if (table_->horizontalHeader()->height() < px)
        table_->horizontalHeader()->setFixedHeight(px);
}

// Stores the alignment for items made later and applies it to those that exist. For column 0 these
// are the row headings; for other columns the heading in row 0 is left alone.
void Grid::setColAlignment(int col, Qt::Alignment alignment)
{
    if (col < 0 || col >= cols())
        return;
    alignments_[col] = alignment;
    if (col == 0) {
        for (int r = 0; r < table_->rowCount(); ++r)
            applyAlignment(table_->verticalHeaderItem(r), 0);
        return;
    }
    for (int r = 0; r < table_->rowCount(); ++r)
        applyAlignment(table_->item(r, col - 1), col);
}

void Grid::setFixedAlignment(int col, Qt::Alignment alignment)
{
    // Column 0 is left out because its heading is the corner, which is painted with the alignment
    // stored for column 0.
    if (col >= 1 && col < cols())
        makeCell(0, col)->setTextAlignment(alignment);
}

// Takes column headings parted by '|', each with an optional leading alignment mark, then after a
// ';' the row labels. "^A|>B;X|Y" gives 2 columns, the first centred and B to the right, and 2
// rows, with X in the corner in place of A and Y heading row 1. Without a ';' the row count stays
// as it is.
void Grid::setFormatString(const QString &format)
{
    const int semicolon = static_cast<int>(format.indexOf(QLatin1Char(';')));
    const QString columnPart = semicolon >= 0 ? format.left(semicolon) : format;
    const QStringList columns = columnPart.split(QLatin1Char('|'));
    // The count comes first because setColAlignment() and setText() ignore columns outside the
    // grid. An empty format still splits into one empty part, which leaves column 0 alone.
    setCols(static_cast<int>(columns.size()));
    for (int c = 0; c < columns.size(); ++c) {
        QString text = columns.at(c);
        Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter;
        if (!text.isEmpty() && QStringLiteral("^<>").contains(text.at(0))) {
            a = alignmentOf(text.at(0));
            text.remove(0, 1);
        }
        setColAlignment(c, a);
        setText(0, c, text);
        if (c > 0)
            setFixedAlignment(c, a);
    }
    if (semicolon >= 0) {
        const QStringList labels = format.mid(semicolon + 1).split(QLatin1Char('|'));
        setRows(static_cast<int>(labels.size()));
        for (int r = 0; r < labels.size(); ++r)
            setText(r, 0, labels.at(r));
    }
}

void Grid::setHighlight(bool on)
{
    table_->setSelectionMode(on ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    if (!on)
        table_->clearSelection(); // a cell selected before would stay drawn highlighted
}

// The cell's place in the grid's own coordinates, as scrolled at the moment, so it may lie outside
// the visible part.
QRect Grid::cellRect(int row, int col) const
{
    QRect r;
    if (row == 0 && col == 0) {
        r = corner_ ? corner_->geometry() : QRect();
        return QRect(table_->mapTo(this, r.topLeft()), r.size());
    }
    const QHeaderView *h = table_->horizontalHeader();
    const QHeaderView *v = table_->verticalHeader();
    // With h->x() at 60 and columns 100 wide, column 2 starts at 160, or at 130 once scrolled
    // right by 30.
    const int x = col == 0 ? v->x() : h->x() + h->sectionViewportPosition(col - 1);
    const int w = col == 0 ? v->width() : h->sectionSize(col - 1);
    const int y = row == 0 ? h->y() : v->y() + v->sectionViewportPosition(row - 1);
    const int ht = row == 0 ? h->height() : v->sectionSize(row - 1);
    return QRect(table_->mapTo(this, QPoint(x, y)), QSize(w, ht));
}

void Grid::placeOver(QWidget *editor, int row, int col)
{
    cellEditor_ = editor;
    editedRow_ = row;
    editedCol_ = col;
    const QRect r = cellRect(row, col);
    QWidget *parent = editor->parentWidget();
    // The editor need not be a child of the grid, so the place goes through screen coordinates
    // into its parent's; an editor without a parent is placed on the screen directly.
    const QPoint global = mapToGlobal(r.topLeft());
    editor->setGeometry(QRect(parent ? parent->mapFromGlobal(global) : global, r.size()));
    editor->raise();
    // The column's heading tells a screen reader what the editor is for.
    editor->setAccessibleName(text(0, col));
}

void Grid::showCellEditor(QLineEdit *editor, int row, int col)
{
    // Comes before placeOver(), because making a cell current may scroll the table and the editor
    // is placed by the scrolled position.
    setCurrentCell(row, col);
    placeOver(editor, row, col);
    const QString text = this->text(row, col);
    editor->setText(text);
    savedCellText_ = text;
    editor->show();
    SelectAllText(editor);
    if (FieldTable *table = FieldTable::of(editor))
        table->setFocus(editor);
    else
        editor->setFocus(Qt::OtherFocusReason);
}

// Finds the grid whose last placed editor is this one, among the grids in the editor's window, or
// null.
Grid *Grid::ofCellEditor(const QWidget *editor)
{
    const QList<Grid *> grids = editor->window()->findChildren<Grid *>();
    for (Grid *grid : grids)
        if (grid->cellEditor_ == editor)
            return grid;
    return nullptr;
}

// For use after the edited cell has been given its new value: that value becomes the saved text.
void Grid::keepCommittedCell()
{
    savedCellText_ = text(editedRow_, editedCol_);
    // A rule may have changed the value on its way in (a frequency put back
    // inside the band): the editor shows what the cell now holds, so that
    // leaving it later commits that and not the typed text again. The value
    // is committed already: no change handler runs for it.
    auto *box = qobject_cast<QLineEdit *>(cellEditor_.data());
    if (!box || box->text() == savedCellText_)
        return;
    const QSignalBlocker block(box);
    box->setText(savedCellText_);
}

void Grid::showCell(int row, int col)
{
    // The table scrolls to an item, so a cell without one gets an empty one first. Headings do not
    // scroll out of view along their own side and need none.
    if (QTableWidgetItem *item = makeCell(row, col); item && row > 0 && col > 0)
        table_->scrollToItem(item);
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == corner_ && event->type() == QEvent::Paint) {
        QStylePainter p(corner_);
        QStyleOptionHeader opt;
        opt.initFrom(corner_);
        // The corner is disabled only so that a click selects nothing; its
        // text is drawn like the other headers, not greyed.
        opt.palette.setCurrentColorGroup(QPalette::Active);
        // Replaces the state initFrom() took from the disabled button, which the style would draw
        // greyed.
        opt.state = QStyle::State_Raised | QStyle::State_Enabled;
        opt.rect = corner_->rect();
        opt.position = QStyleOptionHeader::OnlyOneSection;
        opt.text = cornerText_;
        opt.textAlignment = alignments_.isEmpty() || !alignments_.at(0) ? Qt::AlignCenter : alignments_.at(0);
        p.drawControl(QStyle::CE_Header, opt);
        // Keeps the button from painting itself over this drawing.
        return true;
    }
    const bool onGrid = watched == table_->viewport() || watched == table_->horizontalHeader()->viewport() ||
                        watched == table_->verticalHeader()->viewport() || watched == corner_;
    if (onGrid) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Each part reports positions relative to itself; mapped to the grid, they can be
            // compared with cellRect().
            const QPoint pos = static_cast<QWidget *>(watched)->mapTo(this, mouse->position().toPoint());
            const int button = buttonCode(mouse->button());
            const int shift = ShiftOf(mouse->modifiers());
            if (event->type() == QEvent::MouseButtonPress) {
                emit mouseDown(button, shift, pos);
            } else {
                // A handler of mouseUp or click may delete the grid. The guard is then null, and
                // the function must return without touching a member or the base class.
                QPointer<Grid> guard(this);
                emit mouseUp(button, shift, pos);
                if (guard && button == 1)
                    emit click();
                if (!guard)
                    return true;
            }
        }
    }
    // The event is not consumed, so the table still handles the press itself and moves its current
    // cell.
    return QWidget::eventFilter(watched, event);
}

} // namespace kova
