// The grid: 1-based cells around one fixed row and column, widths in twips,
// a current cell, and key and mouse hooks that run before the view's own
// keyboard search and editing.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/Grid.h"
#include "platform/Twips.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableWidget>

namespace kova::test {
namespace {

class GridTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        setImageByte(TestWindow::CellAddr + 2, 17); // cell (2, 1)
        window = new TestWindow;
        showEditor(window);
        grid = window->msgCells;
    }
    QWidget *gridFocus() const { return grid->table(); }

    QPointer<TestWindow> window;
    Grid *grid = nullptr;
};

TEST_F(GridTest, CellsCountFromOneAroundTheFixedRowAndColumn)
{
    EXPECT_EQ(grid->rows(), 5);
    EXPECT_EQ(grid->cols(), 3);
    EXPECT_EQ(grid->text(0, 0), "No.");
    EXPECT_EQ(grid->text(0, 1), "A");
    EXPECT_EQ(grid->text(3, 0), "3");
    EXPECT_EQ(grid->text(2, 1), "17");
    EXPECT_EQ(grid->table()->item(1, 0)->text(), "17"); // the view's own 0-based cell
    EXPECT_EQ(grid->colWidth(1), 1200);
    EXPECT_EQ(grid->colWidth(0), 900);
    EXPECT_EQ(grid->table()->columnWidth(0), TwipsToPixelsX(1200));
    EXPECT_EQ(grid->cellRect(1, 1).left(), grid->cellRect(1, 0).right() + 1);

    Grid g;
    g.setFormatString(QStringLiteral("^|^0|>1;corner|r1|r2"));
    EXPECT_EQ(g.cols(), 3);
    EXPECT_EQ(g.rows(), 3);
    EXPECT_EQ(g.text(0, 0), "corner");
    EXPECT_EQ(g.text(0, 2), "1");
    EXPECT_EQ(g.text(2, 0), "r2");
    g.setText(1, 2, QStringLiteral("x"));
    EXPECT_EQ(g.table()->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// A screen reader hears the corner's text as the name of the corner and of
// the grid, also after the text changes, and an open cell editor by its
// column's header.
TEST_F(GridTest, TheCornerAndTheCellEditorCarryTheTextsTheUserSees)
{
    auto *corner = grid->table()->findChild<QAbstractButton *>();
    ASSERT_NE(corner, nullptr);
    EXPECT_EQ(accessibleName(corner), "No.");
    EXPECT_EQ(accessibleName(grid->table()), "No.");
    grid->setText(0, 0, QStringLiteral("信道"));
    EXPECT_EQ(accessibleName(corner), "信道");
    EXPECT_EQ(accessibleName(grid->table()), "信道");
    grid->setFormatString(QStringLiteral("^|^A|^B;Nr|1|2|3|4"));
    EXPECT_EQ(accessibleName(corner), "Nr");
    EXPECT_EQ(accessibleName(grid->table()), "Nr");

    window->showCellEditor(2, 2);
    EXPECT_EQ(accessibleName(window->txtCell), "B");
    window->showCellEditor(3, 1);
    EXPECT_EQ(accessibleName(window->txtCell), "A");
    EXPECT_EQ(unnamedControls(grid), QStringList());
}

TEST_F(GridTest, TheCurrentCellMovesAndReportsEveryChange)
{
    QSignalSpy entered(grid, &Grid::enterCell);
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    focus(grid);
    key(Qt::Key_Down);
    key(Qt::Key_Right);
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 2);
    grid->setCurrentCell(4, 1); // from the program
    EXPECT_EQ(entered.count(), 3);
    grid->setCurrentCell(0, 0); // never a fixed cell
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    // Tab leaves the grid.
    pressTab();
    EXPECT_NE(focused(), gridFocus());
}

TEST_F(GridTest, KeyHooksRunBeforeTheViewsSearchAndEditing)
{
    grid->setText(3, 1, QStringLiteral("B1"));
    grid->setText(4, 1, QStringLiteral("9"));
    focus(grid);
    type("b"); // no keyboard search: the current cell stays
    EXPECT_EQ(grid->row(), 1);
    EXPECT_TRUE(grid->table()->viewport()->findChildren<QLineEdit *>().isEmpty()); // no editor of its own
    type("5"); // the window's key-down opens its own editor holding the digit
    ASSERT_EQ(focused(), window->txtCell);
    EXPECT_EQ(window->txtCell->text(), "5");
    EXPECT_EQ(grid->row(), 1);
    const QRect cell = grid->cellRect(1, 1);
    EXPECT_EQ(window->txtCell->geometry(), QRect(grid->mapTo(window->picTest, cell.topLeft()), cell.size()));
    type("4");
    pressEnter();
    EXPECT_EQ(grid->text(1, 1), "54");
    EXPECT_EQ(imageByte(TestWindow::CellAddr), 54);
    EXPECT_EQ(grid->row(), 2); // Enter moved down
    EXPECT_EQ(focused(), gridFocus());
    EXPECT_FALSE(window->txtCell->isVisible());
}

TEST_F(GridTest, AClickOnAnotherCellCommitsTheEditorFirst)
{
    focus(grid);
    pressEnter(); // the editor opens on (1, 1) with the cell's text selected
    ASSERT_EQ(focused(), window->txtCell);
    type("33");
    window->order.clear();
    click(grid->table()->viewport(), grid->table()->visualItemRect(grid->table()->item(1, 1)).center());
    EXPECT_EQ(imageByte(TestWindow::CellAddr), 33);
    EXPECT_EQ(grid->text(1, 1), "33");
    ASSERT_GE(window->order.size(), 2u);
    EXPECT_EQ(window->order[0], "txtCell_Validate");
    EXPECT_EQ(window->order[1], "txtCell_LostFocus");
    // The new cell was entered, and the mouse-up opened the editor on it.
    EXPECT_EQ(grid->row(), 2);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_EQ(focused(), window->txtCell);
}

TEST_F(GridTest, AClickOnAFixedCellIsAClickOnTheGrid)
{
    grid->setCurrentCell(3, 2);
    QSignalSpy clicks(grid, &Grid::click);
    QSignalSpy ups(grid, &Grid::mouseUp);
    click(grid, grid->cellRect(0, 1).center());
    click(grid, grid->cellRect(2, 0).center());
    EXPECT_EQ(clicks.count(), 2);
    EXPECT_EQ(ups.count(), 2);
    EXPECT_EQ(grid->row(), 3); // a fixed cell never becomes current
    EXPECT_EQ(grid->col(), 2);
}

TEST_F(GridTest, ScrollingIsReported)
{
    Grid g(window->picTest);
    g.setRows(60);
    g.setCols(3);
    g.resize(200, 120);
    g.show();
    QSignalSpy scrolled(&g, &Grid::scrolled);
    g.showCell(50, 1);
    EXPECT_GE(scrolled.count(), 1);
}

TEST_F(GridTest, WithoutHighlightNoCellIsDrawnSelected)
{
    grid->setHighlight(true);
    grid->setCurrentCell(2, 1);
    EXPECT_FALSE(grid->table()->selectedItems().isEmpty());
    grid->setHighlight(false);
    EXPECT_TRUE(grid->table()->selectedItems().isEmpty());
    grid->setCurrentCell(3, 2);
    EXPECT_TRUE(grid->table()->selectedItems().isEmpty());
}

} // namespace
} // namespace kova::test
