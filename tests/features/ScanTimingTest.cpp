// The four times of the scan window and its revert channel: what each shows
// for its stored bytes, how the arrow keys and buttons step and wrap, and
// what leaving the box stores.
#include "ScanFixture.h"

namespace kova::test {
namespace {

using ScanTimingTest = ScanFixture;

// The first four are text boxes with an up-down beside them. Revert is a drop-down list, so the
// test body handles it on a path of its own.
enum class Box { LookBackA, LookBackB, Dropout, Dwell, Revert };
// Storing happens on leaving the control, so Enter and Leave are the acts that may change the
// image for a text box. Rows that press keys, click buttons or just type expect the stored bytes
// untouched. For the revert list KeyUp also leaves with Tab, and so it stores.
enum class Act {
    Load,  // nothing: the window's load alone
    Enter, // type over the text and leave with Tab ("" empties it)
    Leave, // focus the control and leave it with Tab
    KeyUp, // the arrow keys in the box, after typing `typed` when given
    KeyDown,
    ButtonUp, // the up-down's buttons
    ButtonDown,
    Typing, // type without leaving
};

struct TimingCase {
    const char *name;
    Box box;
    const char *stored; // the bytes at the box's address before the window opens ("" keeps the default)
    Act act;
    // For the arrow keys nullptr and "" differ: nullptr steps from the text as loaded, "" first
    // empties the box.
    const char *typed;
    const char *shown;
    int position;      // the up-down's position after, -1 not tested
    const char *bytes; // at the box's address after
};

// The two-byte fields run on without a gap: dropout takes 0x165-0x166 and dwell 0x167-0x168.
int addressOf(Box b)
{
    switch (b) {
    case Box::LookBackA: return 0x162;
    case Box::LookBackB: return 0x163;
    case Box::Dropout: return 0x165;
    case Box::Dwell: return 0x167;
    case Box::Revert: return 0x164;
    }
    return 0;
}

// Bytes compared after the act; a width of 1 for dropout or dwell would miss the high byte, which
// is what tells 300 (2C 01) from 44 (2C 00).
int widthOf(Box b) { return b == Box::Dropout || b == Box::Dwell ? 2 : 1; }

const TimingCase kCases[] = {
    // Look-back times: 0.45 + 0.05·code seconds, codes 1-91.
    {"look-back 00 shows nothing", Box::LookBackA, "00", Act::Load, "", "", 1, "00"},
    {"look-back FF left stores 01", Box::LookBackB, "FF", Act::Leave, "", "0.50", 1, "01"},
    {"look-back 64 shows 5.45 and opens", Box::LookBackA, "64", Act::Load, "", "5.45", 100, "64"},
    {"look-back 64 left stores 91", Box::LookBackA, "64", Act::Leave, "", "5.00", 91, "5B"},
    {"look-back 0.5", Box::LookBackA, "", Act::Enter, "0.5", "0.50", 1, "01"},
    {"look-back 5", Box::LookBackA, "", Act::Enter, "5", "5.00", 91, "5B"},
    {"look-back 9.99", Box::LookBackB, "", Act::Enter, "9.99", "5.00", 91, "5B"},
    {"look-back 2.33 goes down a step", Box::LookBackA, "", Act::Enter, "2.33", "2.30", 37, "25"},
    {"look-back 0.57", Box::LookBackA, "", Act::Enter, "0.57", "0.55", 2, "02"},
    {"look-back 4.99", Box::LookBackA, "", Act::Enter, "4.99", "4.95", 90, "5A"},
    {"look-back lone point", Box::LookBackA, "", Act::Enter, ".", "0.50", 1, "01"},
    {"look-back emptied", Box::LookBackB, "", Act::Enter, "", "0.50", 1, "01"},
    {"look-back Up at 5.00 wraps", Box::LookBackA, "5B", Act::KeyUp, nullptr, "0.50", 1, "5B"},
    {"look-back Down at 0.50 wraps", Box::LookBackA, "01", Act::KeyDown, nullptr, "5.00", 91, "01"},
    {"look-back up button at 5.00 wraps", Box::LookBackB, "5B", Act::ButtonUp, nullptr, "0.50", 1, "5B"},
    {"look-back down button at 0.50 wraps", Box::LookBackB, "01", Act::ButtonDown, nullptr, "5.00", 91, "01"},
    {"look-back steps from the position", Box::LookBackA, "", Act::KeyUp, "4", "2.05", 32, "1F"},
    {"look-back Down never reaches 0", Box::LookBackA, "01", Act::KeyDown, "3", "0.50", 1, "01"},
    {"look-back takes four characters", Box::LookBackA, "", Act::Typing, "1.2345", "1.23", -1, "1F"},
    {"look-back drops letters", Box::LookBackA, "", Act::Typing, "a1-b.5", "1.5", -1, "1F"},
    // Dropout delay and TX dwell: seconds 0-300, two bytes low first.
    {"dropout 999", Box::Dropout, "", Act::Enter, "999", "300", 300, "2C 01"},
    {"dropout 256", Box::Dropout, "", Act::Enter, "256", "256", 256, "00 01"},
    {"dropout emptied", Box::Dropout, "", Act::Enter, "", "0", 0, "00 00"},
    {"dwell 256", Box::Dwell, "", Act::Enter, "256", "256", 256, "00 01"},
    {"dropout unset shows nothing", Box::Dropout, "05 FF", Act::Load, "", "", 0, "05 FF"},
    {"dropout 301 shows and is brought back", Box::Dropout, "2D 01", Act::Load, "", "301", 301, "2D 01"},
    {"dropout 301 left", Box::Dropout, "2D 01", Act::Leave, "", "300", 300, "2C 01"},
    {"dwell above 32767 opens", Box::Dwell, "00 90", Act::Load, "", "36864", 36864, "00 90"},
    {"dwell above 32767 left", Box::Dwell, "00 90", Act::Leave, "", "300", 300, "2C 01"},
    {"dropout Down in an empty box", Box::Dropout, "", Act::KeyDown, "", "300", 300, "05 00"},
    {"dropout Down on a typed 0", Box::Dropout, "", Act::KeyDown, "00", "300", 300, "05 00"},
    {"dropout Up at 300 wraps", Box::Dropout, "2C 01", Act::KeyUp, nullptr, "0", 0, "2C 01"},
    {"dwell up button at 300 wraps", Box::Dwell, "2C 01", Act::ButtonUp, nullptr, "0", 0, "2C 01"},
    {"dwell down button at 0 wraps", Box::Dwell, "00 00", Act::ButtonDown, nullptr, "300", 300, "00 00"},
    {"dwell down button steps", Box::Dwell, "", Act::ButtonDown, nullptr, "4", 4, "05 00"},
    {"dropout never below 0", Box::Dropout, "00 00", Act::KeyDown, "7", "0", 0, "00 00"},
    {"dropout takes three digits", Box::Dropout, "", Act::Typing, "12a34", "123", -1, "05 00"},
    // The revert channel (the window opens in mode None here).
    {"revert 02 in mode None shows Selected", Box::Revert, "02", Act::Load, "", "Selected", -1, "02"},
    {"revert 02 left stores 00", Box::Revert, "02", Act::Leave, "", "Selected", -1, "00"},
    {"revert FF shows nothing, stores nothing", Box::Revert, "FF", Act::Leave, "", "", -1, "FF"},
    {"revert 07 shows nothing", Box::Revert, "07", Act::Leave, "", "", -1, "07"},
    {"revert chosen with the keys", Box::Revert, "01", Act::KeyUp, nullptr, "Selected", -1, "00"},
};

class ScanTimingCaseTest : public ScanTimingTest, public ::testing::WithParamInterface<TimingCase> {
protected:
    // Returns nullptr for Revert, so the test must deal with that box before it calls this.
    QLineEdit *boxOf(Box b) const
    {
        switch (b) {
        case Box::LookBackA: return scan->lookBackABox();
        case Box::LookBackB: return scan->lookBackBBox();
        case Box::Dropout: return scan->dropoutBox();
        case Box::Dwell: return scan->dwellBox();
        case Box::Revert: break;
        }
        return nullptr;
    }
    UpDown *upDownOf(Box b) const
    {
        switch (b) {
        case Box::LookBackA: return scan->lookBackAUpDown();
        case Box::LookBackB: return scan->lookBackBUpDown();
        case Box::Dropout: return scan->dropoutUpDown();
        case Box::Dwell: return scan->dwellUpDown();
        case Box::Revert: break;
        }
        return nullptr;
    }
};

// GoogleTest prints the parameter through this, so a failure shows the row's name instead of the
// raw bytes of the struct.
std::ostream &operator<<(std::ostream &os, const TimingCase &c) { return os << c.name; }

// The mode and the stored bytes go into the image before the window opens, because its load is
// part of what is tested. One act follows, then the text, the position and the bytes are compared.
TEST_P(ScanTimingCaseTest, ShowsStepsAndStores)
{
    const TimingCase &c = GetParam();
    const int address = addressOf(c.box);
    // Mode Selected: the look-back boxes are usable.
    setImageByte(0x160, c.box == Box::Revert ? 0 : 2);
    // Writes as many bytes as the string holds, starting at the address: "2D 01" puts 2D at 0x165
    // and 01 at 0x166, which reads as 0x012D = 301.
    if (*c.stored)
        Image().setRange(address, hex(c.stored));
    // Fatal on failure, since everything below uses the window.
    ASSERT_TRUE(openScan());

    if (c.box == Box::Revert) {
        QComboBox *list = scan->revertList();
        // Load skips the focus and the Tab, which is how the rows for 02 tell showing Selected
        // from storing 00.
        if (c.act == Act::Leave || c.act == Act::KeyUp) {
            focus(list);
            // Up moves to the entry before: from stored 01 to Selected, stored as 00 by the Tab.
            if (c.act == Act::KeyUp)
                key(Qt::Key_Up);
            pressTab();
        }
        EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(spaced(imageBytes(address, 1)), QString::fromLatin1(c.bytes));
        return;
    }

    QLineEdit *box = boxOf(c.box);
    UpDown *upDown = upDownOf(c.box);
    const QString typed = c.typed ? QString::fromLatin1(c.typed) : QString();
    switch (c.act) {
    case Act::Load: break;
    case Act::Enter: enter(box, typed); break;
    case Act::Leave:
        focus(box);
        pressTab();
        break;
    // The box is not left, so the text shows what the input filter lets through, before any
    // correction.
    case Act::Typing:
        focus(box);
        type(typed);
        break;
    case Act::KeyUp:
    case Act::KeyDown:
        focus(box);
        // Tests the pointer, because the QString made from it is empty for nullptr and "" alike.
        if (c.typed) {
            if (typed.isEmpty())
                key(Qt::Key_Backspace);
            else
                type(typed);
        }
        // The rows expect the wrap to follow the text but the step to follow the up-down's
        // position. With code 31 stored and "4" typed, Up gives code 32, 2.05. With 0 stored and
        // "7" typed, Down stays at 0, as the text is not at the limit; a typed "00" over a stored
        // 5 does wrap to 300.
        key(c.act == Act::KeyUp ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(box->selectedText(), box->text()); // the whole text selected
        break;
    case Act::ButtonUp:
    case Act::ButtonDown:
        if (c.act == Act::ButtonUp)
            clickUp(upDown);
        else
            clickDown(upDown);
        // Nothing focused the box beforehand, so the click itself must have brought the focus
        // there.
        EXPECT_EQ(focused(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        break;
    }
    EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
    if (c.position >= 0) {
        EXPECT_EQ(upDown->value(), c.position);
    }
    EXPECT_EQ(spaced(imageBytes(address, widthOf(c.box))), QString::fromLatin1(c.bytes));
}

// Turns each row's name into a test name.
INSTANTIATE_TEST_SUITE_P(Fields, ScanTimingCaseTest, ::testing::ValuesIn(kCases), [](const auto &info) {
    std::string name;
    // GoogleTest accepts only letters, digits and underscores here: "look-back 0.5" becomes
    // look_back_0_5. Names must stay distinct after this, so two rows may not differ in
    // punctuation alone. The cast is needed because isalnum is undefined for negative char values.
    for (const char *p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
});

TEST_F(ScanTimingTest, EnterMovesOnFromEveryBoxAndLeavingStoresOnce)
{
    setImageByte(0x160, 2);
    ASSERT_TRUE(openScan());
    // The expected focus order; the checks below index into it, so a control added here shifts
    // them.
    const std::vector<QWidget *> order = {
        scan->priorityList(), scan->priorityChannelBox(), scan->lookBackABox(), scan->lookBackBBox(),
        scan->revertList(),   scan->dropoutBox(),         scan->dwellBox(),     scan->closeButton(),
    };
    // The channel box is greyed in mode Selected: Tab passes it by.
    focus(order[0]);
    pressTab();
    EXPECT_EQ(focused(), order[2]);
    // Starts after the greyed channel box and ends with the step from dwell to the close button,
    // which has no successor. Each turn sets the focus itself, so one wrong step does not upset
    // the next.
    for (size_t i = 2; i + 1 < order.size(); ++i) {
        focus(order[i]);
        pressEnter();
        settle();
        EXPECT_EQ(focused(), order[i + 1]) << i;
    }
    focus(scan->dropoutBox());
    type(QStringLiteral("42"));
    pressEnter();
    settle();
    // Enter stores as Tab does: 42 is 0x2A, low byte first.
    EXPECT_EQ(spaced(imageBytes(0x165, 2)), QStringLiteral("2A 00"));
}

} // namespace
} // namespace kova::test
