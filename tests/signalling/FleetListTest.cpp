// The fleet list on page 1 of the FleetSig window: its eight entries loaded
// into the grid, edited in place (what the user types stays as typed until
// the cell is committed), cleared and stored, the keys that open, commit and
// cancel the editor, and the grid's layout.
#include "FleetsigFixture.h"

#include "platform/Twips.h"

namespace kova::test {
namespace {

using FleetListTest = FleetsigFixture;

int entryAddress(int n) { return n <= 4 ? 0x1C0 + 3 * (n - 1) : 0x1D0 + 3 * (n - 5); }
QString entry(int n) { return spaced(Image().range(entryAddress(n), 3)); }
void setEntry(int n, const char *bytes) { Image().setRange(entryAddress(n), hex(bytes)); }

// The bytes between the entries are never touched.
void markGaps()
{
    Image().setRange(0x1CC, hex("5A 5A 5A 5A"));
    Image().setRange(0x1DC, hex("5A 5A 5A 5A"));
}
void expectGapsKept()
{
    EXPECT_EQ(spaced(Image().range(0x1CC, 4)), "5A 5A 5A 5A");
    EXPECT_EQ(spaced(Image().range(0x1DC, 4)), "5A 5A 5A 5A");
}

TEST_F(FleetListTest, EntriesLoadIntoTheGridInBothLanguages)
{
    const struct {
        const char *bytes;
        const char *fleet;
        const char *id;
    } rows[8] = {
        {"00 00 00", "All", "All"},   {"33 DD 05", "150", "2500"},
        {"FB FF FF", "350", ""},     // beyond the range the editor stores
        {"FF 00 80", "", "33767"},   // above the signed 16-bit range: its value
        {"01 A0 0F", "100", "4999"}, // entry 5 at 0x1D0
        {"FA 01 00", "349", "1000"},  {"FF FF FF", "", ""},
        {"FE 12 FF", "353", "66297"},
    };
    markGaps();
    for (int n = 1; n <= 8; ++n)
        setEntry(n, rows[n - 1].bytes);
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        Language::setFlag(chinese);
        const QByteArray before = imageBytes(0, 1024);
        open();
        EXPECT_EQ(grid->rows(), 9);
        EXPECT_EQ(grid->cols(), 3);
        const QString all = chinese ? QStringLiteral("全部") : QStringLiteral("All");
        for (int n = 1; n <= 8; ++n) {
            EXPECT_EQ(grid->text(n, 0), QString::number(n));
            QStringList expected{QString::fromLatin1(rows[n - 1].fleet), QString::fromLatin1(rows[n - 1].id)};
            expected.replaceInStrings(QStringLiteral("All"), all);
            EXPECT_EQ(cells(n), expected) << n;
        }
        EXPECT_EQ(imageBytes(0, 1024), before);
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetListTest, ANewImageShowsSixteenEmptyCellsAndTheGridItsSize)
{
    open();
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(cells(n), QStringList({"", ""})) << n;
    // A fifth of 3105 twips for the numbers, two fifths each for fleet and ID
    // (to the pixel).
    EXPECT_NEAR(grid->colWidth(0), 621, 15);
    EXPECT_NEAR(grid->colWidth(1), 1242, 15);
    EXPECT_NEAR(grid->colWidth(2), 1242, 15);
    EXPECT_EQ(grid->width(), TwipsToPixelsX(3105) + 7);
    EXPECT_EQ(grid->height(), TwipsToPixelsY(9 * grid->rowHeight(0)) + 7);
}

// Each case types into one cell of an entry (opened by a click, its text
// selected), shows what is typed while the cell is edited, and commits with
// Enter.
struct EditCase {
    const char *name;
    const char *before; // the entry's bytes
    int col;
    const char *keys; // typed; "\b" is Backspace
    const char *whileTyping;
    const char *fleet; // the cells after Enter
    const char *id;
    const char *after; // the entry's bytes after Enter
};

const EditCase kEdits[] = {
    {"AInEmptyFleet", "FF FF FF", 1, "A", "A", "All", "All", "00 00 00"},
    {"OneDigitFleet", "FF FF FF", 1, "2", "2", "100", "All", "01 00 00"},
    {"ThreeDigitFleet", "FF FF FF", 1, "150", "150", "150", "All", "33 00 00"},
    {"FourthFleetDigitRefused", "FF FF FF", 1, "1505", "150", "150", "All", "33 00 00"},
    {"FleetBelowRange", "FF FF FF", 1, "99", "99", "100", "All", "01 00 00"},
    {"FleetAboveRange", "FF FF FF", 1, "400", "400", "349", "All", "FA 00 00"},
    {"FleetKeepsItsId", "33 DD 05", 1, "201", "201", "201", "2500", "66 DD 05"},
    {"ZeroFleetIsAll", "33 DD 05", 1, "0", "0", "All", "2500", "00 DD 05"},
    {"IdOfEmptyEntry", "FF FF FF", 2, "2500", "2500", "All", "2500", "00 DD 05"},
    {"FifthIdDigitRefused", "FF FF FF", 2, "25001", "2500", "All", "2500", "00 DD 05"},
    {"ZeroIdIsAll", "FF FF FF", 2, "0", "0", "All", "All", "00 00 00"},
    {"IdAboveRange", "33 01 00", 2, "5000", "5000", "150", "4999", "33 A0 0F"},
    {"IdBelowRange", "33 01 00", 2, "12", "12", "150", "1000", "33 01 00"},
    {"AInId", "33 DD 05", 2, "a", "A", "150", "All", "33 00 00"},
    {"ErasedIdEmptiesTheEntry", "33 DD 05", 2, "\b", "", "", "", "FF FF FF"},
    {"ErasedFleetEmptiesTheEntry", "00 00 00", 1, "\b", "", "", "", "FF FF FF"},
    {"OtherKeysDropped", "FF FF FF", 1, "-.x1", "1", "100", "All", "01 00 00"},
};

std::ostream &operator<<(std::ostream &os, const EditCase &c) { return os << c.name; }

class FleetListEditTest : public FleetListTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FleetListEditTest, TypedTextStaysUntilTheCellIsCommitted)
{
    const EditCase &c = GetParam();
    markGaps();
    setEntry(5, c.before);
    open();
    showListPage();
    clickCell(5, c.col);
    ASSERT_TRUE(editor->isVisible());
    for (const char ch : QByteArray(c.keys)) {
        if (ch == '\b')
            key(Qt::Key_Backspace);
        else
            type(QString(QLatin1Char(ch)));
    }
    EXPECT_EQ(editor->text(), c.whileTyping);
    EXPECT_EQ(grid->text(5, c.col), c.whileTyping);
    EXPECT_EQ(entry(5), c.before); // nothing is written before the commit

    pressEnter();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(cells(5), QStringList({c.fleet, c.id}));
    EXPECT_EQ(entry(5), c.after);
    expectGapsKept();
}

INSTANTIATE_TEST_SUITE_P(Cells, FleetListEditTest, ::testing::ValuesIn(kEdits),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(FleetListTest, LeavingTheCellCommitsItToo)
{
    open();
    showListPage();
    clickCell(3, 1);
    type("150");
    EXPECT_EQ(entry(3), "FF FF FF");
    clickCell(4, 2); // another cell: the first is committed, the editor opens on the second
    EXPECT_EQ(cells(3), QStringList({"150", "All"}));
    EXPECT_EQ(entry(3), "33 00 00");
    ASSERT_TRUE(editor->isVisible());
    type("2500");
    click(form->closeButton()); // leaving the editor for another control
    EXPECT_FALSE(form);
    EXPECT_EQ(entry(4), "00 DD 05");
}

TEST_F(FleetListTest, EscPutsTheEntryBackAsTheEditorFoundIt)
{
    const struct {
        const char *before;
        int col;
        const char *keys;
        const char *fleet;
        const char *id;
    } cases[] = {
        {"33 DD 05", 1, "3", "150", "2500"}, {"33 DD 05", 2, "\b", "150", "2500"},  {"FF FF FF", 1, "2", "", ""},
        {"FF FF FF", 2, "A", "", ""},        {"00 00 00", 2, "4999", "All", "All"}, {"FF 00 80", 2, "1", "", "33767"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.before) + " " + c.keys);
        setEntry(2, c.before);
        open();
        showListPage();
        clickCell(2, c.col);
        for (const char ch : QByteArray(c.keys))
            ch == '\b' ? key(Qt::Key_Backspace) : type(QString(QLatin1Char(ch)));
        key(Qt::Key_Escape);
        EXPECT_FALSE(editor->isVisible());
        EXPECT_EQ(focused(), grid->table());
        EXPECT_EQ(cells(2), QStringList({c.fleet, c.id}));
        EXPECT_EQ(entry(2), c.before);
        pressTab(); // leaving the grid writes nothing either
        EXPECT_EQ(entry(2), c.before);
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetListTest, EnterMovesFromFleetToIdAndOnToTheNextRow)
{
    open();
    showListPage();
    const struct {
        int row, col;
        int nextRow, nextCol;
    } moves[] = {{1, 1, 1, 2}, {1, 2, 2, 1}, {7, 2, 8, 1}, {8, 1, 8, 2}, {8, 2, 8, 2}};
    for (const auto &m : moves) {
        SCOPED_TRACE(testing::Message() << m.row << "," << m.col);
        clickCell(m.row, m.col);
        type("1");
        pressEnter();
        EXPECT_EQ(grid->row(), m.nextRow);
        EXPECT_EQ(grid->col(), m.nextCol);
        EXPECT_EQ(focused(), grid->table());
    }
    // Enter on the grid opens the editor with the cell's text selected.
    grid->setCurrentCell(1, 2);
    pressEnter();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->selectedText(), "1000");
    EXPECT_EQ(cells(1), QStringList({"100", "1000"}));
    EXPECT_EQ(entry(1), "01 01 00");
}

TEST_F(FleetListTest, DigitsAndTheAKeyOnTheGridOpenTheEditorWithThatCharacter)
{
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *text; // nullptr: the editor stays closed
    } keys[] = {
        {Qt::Key_2, Qt::NoModifier, "2"},     {Qt::Key_7, Qt::KeypadModifier, "7"},
        {Qt::Key_A, Qt::NoModifier, "A"},     {Qt::Key_A, Qt::ControlModifier, "A"},
        {Qt::Key_B, Qt::NoModifier, nullptr}, {Qt::Key_Minus, Qt::NoModifier, nullptr},
    };
    open();
    showListPage();
    for (const auto &k : keys) {
        SCOPED_TRACE(k.text ? k.text : "closed");
        grid->setCurrentCell(3, 1);
        focus(grid);
        key(k.key, k.modifiers);
        if (!k.text) {
            EXPECT_FALSE(editor->isVisible());
            continue;
        }
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->text(), k.text);
        EXPECT_EQ(editor->cursorPosition(), 1);
        EXPECT_EQ(grid->text(3, 1), k.text);
        type("5"); // goes on behind the first character
        key(Qt::Key_Escape);
        EXPECT_EQ(cells(3), QStringList({"", ""}));
    }
    // "2", then "5": 25 is held to 100 when committed.
    grid->setCurrentCell(3, 1);
    focus(grid);
    key(Qt::Key_2);
    type("5");
    EXPECT_EQ(editor->text(), "25");
    pressEnter();
    EXPECT_EQ(cells(3), QStringList({"100", "All"}));
    EXPECT_EQ(entry(3), "01 00 00");
}

TEST_F(FleetListTest, ADigitTypedBehindAllLeavesAll)
{
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        Language::setFlag(chinese);
        setEntry(1, "00 00 00");
        open();
        showListPage();
        for (const int col : {1, 2}) {
            clickCell(1, col);
            key(Qt::Key_End);
            type("3");
            type("A"); // "A" only over the whole text
            pressEnter();
        }
        const QString all = chinese ? QStringLiteral("全部") : QStringLiteral("All");
        EXPECT_EQ(cells(1), QStringList({all, all}));
        EXPECT_EQ(entry(1), "00 00 00");
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetListTest, OnlyALeftClickOpensTheEditor)
{
    open();
    showListPage();
    click(grid->table()->viewport(), cellCentre(4, 2), Qt::RightButton);
    EXPECT_FALSE(editor->isVisible());
    clickCell(4, 2);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_FALSE(contextMenuAppears(editor, Qt::RightButton));
    EXPECT_TRUE(editor->isVisible());
}

} // namespace
} // namespace kova::test
