// The memory map as the user meets it: the image in hexadecimal with its row
// labels and headers, the editing keys, OK writing all 1024 bytes and Cancel
// nothing, and what the command does after it (editors closed, channel
// window reset, the image of a new model).
#include "WidgetFixture.h"

#include "SimulatedRadio.h"
#include "link/CPUForm.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/Grid.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace kova::test {
namespace {

// Starts from the default image for band 0x33 and model 0xF8, then gives 0x010 to 0x0FF values
// that depend on the address, so a byte shown or written at the wrong place is noticed. Only the
// low byte of the product is kept: 0x010 gives 0x70, and 0x023 gives 245, or 0xF5. The loop stops
// short of 0x1BD and 0x1BE, so the band and model bytes keep their defaults.
QByteArray Pattern()
{
    QByteArray image = radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8);
    for (int a = 0x010; a < 0x100; ++a)
        image[a] = char(a * 7);
    return image;
}

// Pads to two digits before raising the case, so 0x0A gives "0A", the form expected in the grid's
// cells.
QString Hex(uint8_t b) { return QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper(); }

// Tests work in one of two ways: open() shows a dialog that the fixture holds in `form`, while
// runCommand() goes through ProgramMemoryMap and leaves `form` null. Both set `grid`, which the
// tests then use to move about and read cells.
class MemoryMapTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        Image().setBytes(Pattern());
        // Each hook only appends its name to `calls`, with the argument for setDataFileName, so a
        // test can compare both which hooks ran and in what order.
        AppHooks &h = Hooks();
        h.unloadEditorWindows = [this] { calls << QStringLiteral("unloadEditorWindows"); };
        h.resetChannelWindow = [this] { calls << QStringLiteral("resetChannelWindow"); };
        h.showAllChData = [this] { calls << QStringLiteral("showAllChData"); };
        h.layoutChannelRows = [this] { calls << QStringLiteral("layoutChannelRows"); };
        h.takeFrameSnapshot = [this] { calls << QStringLiteral("takeFrameSnapshot"); };
        h.setDataFileName = [this](const QString &name) { calls << QStringLiteral("setDataFileName:") + name; };
        h.refreshMainTitle = [this] { calls << QStringLiteral("refreshMainTitle"); };
    }

    void TearDown() override
    {
        // The dialog goes before the base class takes down its fixture, as it was created with the
        // main window for parent. Deleting a null pointer does nothing, so tests that never set
        // `form` need no special case.
        delete form;
        WidgetFixture::TearDown();
    }

    // The dialog shown (not modal), the focus on its grid.
    void open()
    {
        form = new CPUForm(mainWindow());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        grid = form->grid();
        focus(grid);
    }

    // The address of a cell is (row - 1) * 16 + (col - 1), as row 0 and column 0 hold the headers:
    // (27, 8) is 26 * 16 + 7 = 0x1A7.
    void goTo(int row, int col)
    {
        grid->setCurrentCell(row, col);
        focus(grid);
    }

    // Runs the command with `act` done on the dialog once it is up.
    void runCommand(const std::function<void(CPUForm *)> &act)
    {
        // Queued before the command because the command blocks while its modal dialog is up; the
        // timer then fires inside the dialog's own event loop. `act` has to close the dialog, or
        // ProgramMemoryMap does not return.
        QTimer::singleShot(0, [this, act] {
            auto *dialog = qobject_cast<CPUForm *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the memory map is not shown";
                return;
            }
            (void)QTest::qWaitForWindowActive(dialog);
            grid = dialog->grid();
            act(dialog);
        });
        ProgramMemoryMap(mainWindow());
    }

    // Becomes null when the dialog is deleted, so a test may delete it midway and TearDown can
    // still delete `form`.
    QPointer<CPUForm> form;
    // A plain pointer into the current dialog. It dangles once that dialog is gone, until open()
    // or runCommand() sets it again.
    Grid *grid = nullptr;
    QStringList calls;
};

TEST_F(MemoryMapTest, ShowsTheWholeImageInHexadecimal)
{
    open();
    EXPECT_EQ(form->windowTitle(), "Memory Map");
    // One header row and 64 rows of 16 bytes make the 1024 bytes; the 17th column holds the row
    // labels.
    EXPECT_EQ(grid->rows(), 65);
    EXPECT_EQ(grid->cols(), 17);
    EXPECT_EQ(grid->text(0, 0), "");
    EXPECT_EQ(grid->text(0, 1), "0");
    EXPECT_EQ(grid->text(0, 11), "A");
    EXPECT_EQ(grid->text(0, 16), "F");
    EXPECT_EQ(grid->text(1, 0), "000_");
    // Row 27 starts at 26 * 16 = 0x1A0, and the underscore stands for the last digit, which the
    // column header gives.
    EXPECT_EQ(grid->text(27, 0), "01A_");
    EXPECT_EQ(grid->text(64, 0), "03F_");
    EXPECT_EQ(grid->colWidth(0), 2 * grid->colWidth(1));
    const QByteArray image = Pattern();
    for (int a = 0; a < 1024; ++a)
        ASSERT_EQ(grid->text(a / 16 + 1, a % 16 + 1), Hex(uint8_t(image[a]))) << a;
    EXPECT_EQ(grid->text(28, 15), "F8"); // ModelCode at 0x1BE

    EXPECT_EQ(form->addressLabel()->text(), "0000");
    goTo(27, 8);
    EXPECT_EQ(form->addressLabel()->text(), "01A7");
    // One row down is 16 bytes on, from 0x1A7 to 0x1B7.
    key(Qt::Key_Down);
    EXPECT_EQ(form->addressLabel()->text(), "01B7");
}

TEST_F(MemoryMapTest, CaptionsInChinese)
{
    Language::setFlag(true);
    open();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("内存指针图"));
    EXPECT_EQ(form->okButton()->text(), QStringLiteral("确定(&O)"));
    EXPECT_EQ(form->cancelButton()->text(), QStringLiteral("取消(&C)"));
}

TEST_F(MemoryMapTest, EditingKeys)
{
    struct Case {
        const char *name;
        std::function<void()> input;
        const char *cell; // cell (2, 1), address 0x010
    };
    const Case cases[] = {
        {"one digit left gives a leading zero",
         [] {
             key(Qt::Key_7);
             pressTab();
         },
         "07"},
        {"an emptied cell left gives FF",
         [] {
             pressEnter();
             key(Qt::Key_Backspace);
             pressTab();
         },
         "FF"},
        {"small letters turn capital",
         [] {
             pressEnter();
             type("ab");
             pressEnter();
         },
         "AB"},
        {"a third digit is dropped",
         [] {
             key(Qt::Key_1);
             type("23");
             pressEnter();
         },
         "12"},
        {"typing over the selected text",
         [] {
             pressEnter();
             type("c4");
             pressEnter();
         },
         "C4"},
        {"a keypad digit opens the editor",
         [] {
             key(Qt::Key_5, Qt::KeypadModifier);
             pressEnter();
         },
         "05"},
        {"a letter key opens the editor",
         [] {
             key(Qt::Key_E);
             type("9");
             pressEnter();
         },
         "E9"},
        {"other characters are dropped",
         [] {
             pressEnter();
             type("g-1 z");
             pressEnter();
         },
         "01"},
        {"Esc keeps the cell",
         [] {
             key(Qt::Key_3);
             key(Qt::Key_Escape);
         },
         "70"},
    };
    open();
    for (const Case &c : cases) {
        // All cases share one dialog, so the cell is put back to 70 first; otherwise the result of
        // one case would carry into the next.
        grid->setText(2, 1, QStringLiteral("70"));
        goTo(2, 1);
        c.input();
        EXPECT_EQ(grid->text(2, 1), c.cell) << c.name;
        EXPECT_FALSE(form->editor()->isVisible()) << c.name;
        // Enter, Tab and Esc must end the edit only, without also closing the dialog.
        EXPECT_TRUE(form->isVisible()) << c.name;
    }
    EXPECT_EQ(Image().bytes(), Pattern()); // nothing is written before OK
}

TEST_F(MemoryMapTest, TypingRightAfterOpeningEditsTheFirstByte)
{
    // open() is not used here because it sets the focus itself; this test needs the keys to reach
    // the first byte without that help.
    form = new CPUForm(mainWindow());
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    settle();
    key(Qt::Key_B);
    type("3");
    pressEnter();
    EXPECT_EQ(form->grid()->text(1, 1), "B3");
    EXPECT_EQ(form->addressLabel()->text(), "0001");
}

TEST_F(MemoryMapTest, EnterMovesOneByteOn)
{
    open();
    goTo(1, 15);
    pressEnter();
    type("11");
    pressEnter();
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 16);
    // The first Enter opens the editor on 0x00F, the second leaves it unchanged and moves on.
    pressEnter();
    pressEnter();
    EXPECT_EQ(grid->row(), 2); // from the column headed "F" to the first byte of row 001_
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(form->addressLabel()->text(), "0010");

    goTo(64, 16);
    pressEnter();
    type("5");
    pressEnter();
    EXPECT_EQ(grid->row(), 64); // the last byte stays
    EXPECT_EQ(grid->col(), 16);
    EXPECT_EQ(grid->text(64, 16), "05");
    EXPECT_EQ(grid->text(1, 15), "11");
}

TEST_F(MemoryMapTest, ClickOnACellOpensItsEditorAndScrollingAbandonsIt)
{
    open();
    // The cell's centre is shifted by the viewport's position, because the click is given in the
    // viewport's own coordinates.
    click(grid->table()->viewport(), grid->cellRect(3, 4).center() - grid->table()->viewport()->pos());
    EXPECT_TRUE(form->editor()->isVisible());
    EXPECT_EQ(form->addressLabel()->text(), "0023");
    type("9");
    grid->table()->verticalScrollBar()->setValue(grid->table()->verticalScrollBar()->value() + 3);
    settle();
    EXPECT_FALSE(form->editor()->isVisible());
    // The abandoned digit must not be stored: the cell still shows F5, not 09.
    EXPECT_EQ(grid->text(3, 4), Hex(uint8_t(Pattern()[0x23])));
}

TEST_F(MemoryMapTest, OkWritesAllBytesAndCancelNone)
{
    open();
    goTo(2, 3);
    key(Qt::Key_A);
    type("5");
    click(form->okButton()); // the open edit is left, then all bytes written
    EXPECT_EQ(form->result(), QDialog::Accepted);
    QByteArray expected = Pattern();
    expected[0x012] = char(0xA5);
    EXPECT_EQ(Image().bytes(), expected);
    // The old dialog is removed before the image changes and open() puts a new one in `form`.
    delete form;

    Image().fill(0x00); // OK writes every byte, changed or not
    open();
    click(form->okButton());
    EXPECT_EQ(Image().bytes(), QByteArray(1024, '\0'));
    delete form;

    Image().setBytes(Pattern());
    open();
    goTo(5, 5);
    key(Qt::Key_0);
    // Enter stores the edit in the grid, so Cancel has to discard finished edits as well as open
    // ones.
    pressEnter();
    click(form->cancelButton());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(Image().bytes(), Pattern());
}

TEST_F(MemoryMapTest, CommandAfterAChannelEditRedrawsTheGrid)
{
    runCommand([this](CPUForm *dialog) {
        grid->setCurrentCell(2, 1);
        focus(grid);
        type("42");
        click(dialog->okButton());
    });
    QByteArray expected = Pattern();
    expected[0x010] = 0x42;
    EXPECT_EQ(Image().bytes(), expected);
    // Band and model are unchanged, so the channels are shown again but no rows are laid out and
    // no file name is set.
    EXPECT_EQ(calls, (QStringList{"unloadEditorWindows", "resetChannelWindow", "showAllChData"}));
}

TEST_F(MemoryMapTest, CommandCancelledStillClosesTheEditors)
{
    runCommand([this](CPUForm *dialog) {
        // The model byte is edited on purpose: after Cancel neither the image nor the list of
        // calls may show a model change.
        grid->setCurrentCell(28, 15);
        focus(grid);
        type("F9");
        pressEnter();
        click(dialog->cancelButton());
    });
    EXPECT_EQ(Image().bytes(), Pattern());
    EXPECT_EQ(calls, (QStringList{"unloadEditorWindows", "resetChannelWindow", "showAllChData"}));
}

TEST_F(MemoryMapTest, CommandAfterAModelChangeStartsTheNewModelsDefaultImage)
{
    runCommand([this](CPUForm *dialog) {
        grid->setCurrentCell(2, 1);
        focus(grid);
        type("42");
        grid->setCurrentCell(28, 14); // 0x1BD BandCode, 0x1BE ModelCode
        focus(grid);
        type("21");
        // Enter moves from 0x1BD to 0x1BE, so F9 lands on the model byte without another move; the
        // click on OK then ends that open edit.
        pressEnter();
        type("F9");
        click(dialog->okButton());
    });
    // Every byte is the default of model 0xF9, band 0x21: the channel edit is gone too.
    EXPECT_EQ(Image().bytes(), radiosim::SimulatedRadio::DefaultMemory(0x21, 0xF9));
    EXPECT_TRUE(Model().eightChannelModel);
    // The order is part of the check: the rows are laid out before the channel data is shown, and
    // the file name is set before the title is refreshed.
    EXPECT_EQ(calls, (QStringList{"unloadEditorWindows", "resetChannelWindow", "takeFrameSnapshot", "layoutChannelRows",
                                  "showAllChData", "setDataFileName:KOVA-215.dat", "refreshMainTitle"}));
}

} // namespace
} // namespace kova::test
