// The autodial memories: eight rows of a grid, edited in place; each memory
// is sixteen bytes at 0x200 + 16·(k−1), written at every keystroke.
#include "DtmfFixture.h"

#include "platform/Twips.h"
#include "signalling/DtmfMemory.h"

#include <QTableWidget>

namespace kova::test {
namespace {

// Drives the autodial grid by keys, clicks and pasted text, and compares the editor, the grid cell
// and the sixteen image bytes after the steps. The function below gives the bytes expected for a
// text, filled up with spaces, while an empty memory is expected as sixteen 0xFF. Marker bytes on
// both sides of the eight memories reveal a write that strays. Tests open the page on the grid
// first and then pick a row, since keys go to the widget that has the focus.
QByteArray memory(const char *chars)
{
    QByteArray b(chars);
    // "5A#*B" gives its five characters and eleven spaces; the text must not be longer than
    // sixteen.
    return b + QByteArray(16 - b.size(), ' ');
}

class DtmfAutodialTest : public DtmfFixture {
protected:
    void SetUp() override
    {
        DtmfFixture::SetUp();
        // The memories fill 0x200 to 0x27F, as 0x200 + 16·8 = 0x280; these two bytes are the
        // nearest ones outside.
        setImageByte(0x1FF, 0x5A);
        setImageByte(0x280, 0x5A);
    }
    void openOnGrid()
    {
        open();
        showPage(2);
        focus(grid());
    }
    void onRow(int row)
    {
        // Row 0 is the header and column 0 the number, so memory k is edited at row k, column 1.
        grid()->setCurrentCell(row, 1);
        focus(grid());
    }
    // mem(3) reads 0x220 to 0x22F.
    static QByteArray mem(int k) { return imageBytes(0x200 + 16 * (k - 1), 16); }
    static void expectNeighboursKept()
    {
        EXPECT_EQ(imageByte(0x1FF), 0x5A);
        EXPECT_EQ(imageByte(0x280), 0x5A);
    }
};

TEST_F(DtmfAutodialTest, TheGridShowsTheMemoriesAndOpeningWritesNothing)
{
    // Spaces between the digits are left out of the display: this row shows 12345678.
    Image().setRange(0x200, QByteArray("1 2 3 4 5 6 7 8 "));
    Image().setRange(0x210, QByteArray("*#AD") + QByteArray(12, ' '));
    // A first byte of 0xFF makes the whole memory empty, whatever digits follow it. The literal is
    // split because a hex escape would swallow the digits after it.
    Image().setRange(0x220, QByteArray("\xFF"
                                       "123456789012345"));
    // Bytes that are no DTMF character are skipped, not taken as the end: 1, 2 and 3 remain. A
    // stored small a is skipped too, though a typed one is raised to A.
    Image().setRange(0x230, QByteArray("1x2a\x01"
                                       "3") +
                                QByteArray(10, '\0'));
    const QByteArray before = Image().bytes();
    open();
    // The header and eight memories.
    EXPECT_EQ(grid()->rows(), 9);
    EXPECT_EQ(grid()->text(0, 0), "No.");
    EXPECT_EQ(grid()->text(0, 1), "Autodial Memory");
    // A quarter and three quarters of 2910 twips, to the nearest pixel.
    EXPECT_NEAR(grid()->colWidth(0), 728, PixelsToTwipsX(1));
    EXPECT_NEAR(grid()->colWidth(1), 2182, PixelsToTwipsX(1));
    const char *shown[] = {"12345678", "*#AD", "", "123", "", "", "", ""};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(grid()->text(k, 0), QString::number(k));
        EXPECT_EQ(grid()->text(k, 1), shown[k - 1]) << k;
    }
    EXPECT_FALSE(editor()->isVisible());
    // Showing a memory must not tidy it: rows 3 and 4 hold bytes that the display leaves out.
    EXPECT_EQ(Image().bytes(), before);
}

TEST_F(DtmfAutodialTest, KeysOnTheGridOpenTheEditorAndEveryKeystrokeIsStored)
{
    openOnGrid();
    onRow(3);
    // The key that opens the editor is also its first character, and it is stored at once.
    key(Qt::Key_5);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(focused(), editor());
    EXPECT_EQ(editor()->text(), "5");
    EXPECT_EQ(grid()->text(3, 1), "5");
    EXPECT_EQ(mem(3), memory("5"));

    type("a#*b");
    EXPECT_EQ(editor()->text(), "5A#*B");
    EXPECT_EQ(mem(3), memory("5A#*B"));
    // None of these four is a DTMF character, so the text stays as it was.
    type("e-x.");
    EXPECT_EQ(editor()->text(), "5A#*B");

    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Backspace);
    EXPECT_EQ(grid()->text(3, 1), "");
    // An emptied memory is filled with 0xFF, not with spaces.
    EXPECT_EQ(mem(3), ffs(16));

    // Enter closes the editor and moves down a row; on row 8 it stays.
    type("12");
    pressEnter();
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(focused(), grid()->table());
    EXPECT_EQ(grid()->text(3, 1), "12");
    EXPECT_EQ(grid()->row(), 4);
    onRow(8);
    // On the grid Enter opens the editor, and in the editor it closes it; the second Enter below
    // does the latter.
    pressEnter();
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(editor()->selectedText(), "");
    type("9");
    pressEnter();
    EXPECT_EQ(grid()->row(), 8);
    EXPECT_EQ(mem(8), memory("9"));
    expectNeighboursKept();
}

TEST_F(DtmfAutodialTest, ShiftedAndKeypadKeysOpenTheEditorWithTheirSymbol)
{
    // The symbol counts, not the modifier: Shift with # opens the editor, Shift with % does not,
    // and Ctrl+5 works like a plain 5.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        const char *opens; // null: the editor stays closed
    } cases[] = {
        {Qt::Key_NumberSign, Qt::ShiftModifier, "#"},
        {Qt::Key_Asterisk, Qt::ShiftModifier, "*"},
        {Qt::Key_Percent, Qt::ShiftModifier, nullptr},
        {Qt::Key_Exclam, Qt::ShiftModifier, nullptr},
        {Qt::Key_5, Qt::ControlModifier, "5"},
        {Qt::Key_7, Qt::KeypadModifier, "7"},
        {Qt::Key_0, Qt::NoModifier, "0"},
        {Qt::Key_D, Qt::NoModifier, "D"},
        {Qt::Key_C, Qt::ShiftModifier, "C"},
        {Qt::Key_E, Qt::NoModifier, nullptr},
        {Qt::Key_Space, Qt::NoModifier, nullptr},
    };
    openOnGrid();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opens ? c.opens : "none");
        // The case before may have changed both the image and the cell, so both are set again, and
        // the row is chosen anew because Enter moved down.
        Image().setRange(0x210, memory("123"));
        grid()->setText(2, 1, "123");
        onRow(2);
        key(c.key, c.mods);
        if (!c.opens) {
            EXPECT_FALSE(editor()->isVisible());
            EXPECT_EQ(grid()->text(2, 1), "123");
            EXPECT_EQ(mem(2), memory("123"));
            continue;
        }
        ASSERT_TRUE(editor()->isVisible());
        // The key replaces the old text: 123 becomes 5, not 1235, and the cursor stands behind it.
        EXPECT_EQ(editor()->text(), c.opens);
        EXPECT_EQ(editor()->cursorPosition(), 1);
        EXPECT_EQ(mem(2), memory(c.opens));
        pressEnter();
    }
}

TEST_F(DtmfAutodialTest, EscGivesTheCellAndTheMemoryBackTheirText)
{
    Image().setRange(0x210, QByteArray("1 2 3") + QByteArray(11, ' '));
    openOnGrid();
    onRow(2);
    pressEnter();
    // The editor last held nothing: opening rewrote the memory from the cell.
    EXPECT_EQ(mem(2), memory("123"));
    // Typing replaces the 123 that the editor opened with.
    type("999");
    EXPECT_EQ(mem(2), memory("999"));
    // The keystrokes are already in the image by now, so Esc has to write the old text back as
    // well as drop the new one. The row stays, unlike after Enter.
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_EQ(focused(), grid()->table());
    EXPECT_EQ(grid()->text(2, 1), "123");
    EXPECT_EQ(mem(2), memory("123"));
    EXPECT_EQ(grid()->row(), 2);

    // Esc on an empty memory opened by a key leaves it empty.
    onRow(5);
    key(Qt::Key_4);
    EXPECT_EQ(mem(5), memory("4"));
    key(Qt::Key_Escape);
    EXPECT_EQ(grid()->text(5, 1), "");
    // Restoring an empty text gives sixteen 0xFF again, not sixteen spaces.
    EXPECT_EQ(mem(5), ffs(16));
}

TEST_F(DtmfAutodialTest, AMemoryNeverTakesMoreThanItsSixteenBytes)
{
    openOnGrid();
    onRow(8);
    key(Qt::Key_1);
    // With the 1 that opened the editor this makes eighteen characters; the last two, 99, find no
    // room.
    type("234567890ABCD*#99");
    EXPECT_EQ(editor()->text(), "1234567890ABCD*#");
    EXPECT_EQ(mem(8), QByteArray("1234567890ABCD*#"));
    // Deleting one character makes room for just one.
    key(Qt::Key_Backspace);
    type("7");
    EXPECT_EQ(mem(8), QByteArray("1234567890ABCD*7"));
    // Over a selection a character comes in.
    editor()->setSelection(0, 1);
    // The text is full, but replacing the selected 1 keeps it at sixteen.
    type("#");
    EXPECT_EQ(editor()->text(), "#234567890ABCD*7");
    expectNeighboursKept();

    // Pasted text: its DTMF characters, sixteen at most.
    editor()->selectAll();
    key(Qt::Key_Backspace);
    // The sixteenth DTMF character is the 0 after the 9; the 12345 behind it is cut.
    paste(QStringLiteral("x1-2a3 4b5c6d7*8#9012345"));
    EXPECT_EQ(editor()->text(), "12A34B5C6D7*8#90");
    EXPECT_EQ(mem(8), QByteArray("12A34B5C6D7*8#90"));
    expectNeighboursKept();
    pressEnter();
    // Memory 7 ends right below memory 8, so it would show a write that started too early.
    EXPECT_EQ(mem(7), ffs(16));
}

TEST_F(DtmfAutodialTest, TheMemoryWriterKeepsToItsOwnBytesWhateverTextItIsGiven)
{
    // The writer is called directly, without the editor's limits: of 24 characters it stores the
    // first sixteen.
    WriteAutodial(Image(), 8, QStringLiteral("12345678901234567890ABCD"));
    EXPECT_EQ(mem(8), QByteArray("1234567890123456"));
    // The x, the accented letter, the space and the dash are dropped, and the small a is raised.
    WriteAutodial(Image(), 1, QStringLiteral("x1\u00e9 2-a"));
    EXPECT_EQ(mem(1), memory("12A"));
    WriteAutodial(Image(), 2, QStringLiteral("xyz"));
    EXPECT_EQ(mem(2), ffs(16));
    // Numbers outside 1 to 8 must write nothing. Unchecked, 0 would land at 0x1F0 and 9 at 0x280,
    // the marker above the memories.
    WriteAutodial(Image(), 0, QStringLiteral("1"));
    WriteAutodial(Image(), 9, QStringLiteral("1"));
    EXPECT_EQ(imageBytes(0x1F0, 16), ffs(15) + QByteArray(1, '\x5A'));
    expectNeighboursKept();
}

TEST_F(DtmfAutodialTest, ALeftClickOpensTheEditorOnTheCellAndLeavingItWrites)
{
    openOnGrid();
    const QRect cell = grid()->cellRect(6, 1);
    // The right button neither opens the editor here nor brings up a context menu in it below.
    click(grid(), cell.center(), Qt::RightButton);
    EXPECT_FALSE(editor()->isVisible());
    click(grid(), cell.center());
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(grid()->row(), 6);
    // The editor covers its cell exactly.
    EXPECT_EQ(editor()->geometry().size(), cell.size());
    type("55");
    EXPECT_EQ(mem(6), memory("55"));
    EXPECT_FALSE(contextMenuAppears(editor(), Qt::RightButton));
    // Clicking another cell closes the editor and opens it there.
    click(grid(), grid()->cellRect(2, 1).center());
    EXPECT_EQ(grid()->text(6, 1), "55");
    EXPECT_EQ(mem(6), memory("55"));
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(grid()->row(), 2);
}

TEST_F(DtmfAutodialTest, TabFromThePageTabsEntersTheGridAndTheFirstArrowKeyMoves)
{
    open();
    showPage(2);
    focus(form->tabs()->tabBar());
    pressTab();
    EXPECT_EQ(focused(), grid()->table());
    // The grid starts on row 1, so two steps down reach row 3. Had the first arrow key merely
    // selected a cell, the 5 would have gone to memory 2.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_5);
    EXPECT_EQ(mem(3), memory("5"));
    EXPECT_EQ(mem(2), ffs(16));
}

} // namespace
} // namespace kova::test
