// The FleetSig window: opening, captions and help numbers in both languages,
// tab order and names, and page 0: the own fleet and ID (their clamps, the
// empty rule and the steps that fill the partner), baud rate, delay, message
// mode timer and side tone.
#include "FleetsigFixture.h"

#include <QLabel>
#include <QTabBar>

namespace kova::test {
namespace {

using FleetsigFormTest = FleetsigFixture;

// Fleet code 0xFB reads as 350 (code plus 99), one above the top value 349, so leaving the fleet
// box stores 0xFA. The ID bytes 34 12 are out of range too (0x1234 is 4660, plus 999 gives 5659)
// but survive, because the ID box is not entered: a value is corrected when its own box is left,
// not when the window loads or closes.
TEST_F(FleetsigFormTest, OpensOnPageZeroInTheOwnFleetAndWritesNothingUntilAFieldIsLeft)
{
    // Odd bytes everywhere the window looks.
    setBytes(0x170, "FB 34 12 12 FF 07 2C FF 05");
    // Comparing the first 1024 bytes rather than the window's own nine also catches a write that
    // lands at a wrong address.
    const QByteArray before = imageBytes(0, 1024);
    open();
    EXPECT_EQ(form->tabs()->tab(), 0);
    EXPECT_EQ(focused(), form->fleetBox());
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(imageBytes(0, 1024), before);

    // Close leaves the own fleet, which brings its value into range, and
    // touches nothing else.
    click(form->closeButton());
    // The fixture holds the window in a QPointer, which turns null when the object is destroyed.
    // From here on the form must not be dereferenced; the image is read instead.
    EXPECT_FALSE(form);
    EXPECT_FALSE(closedEditors.empty());
    EXPECT_EQ(bytes(0x170, 9), "FA 34 12 12 FF 07 2C FF 05");
}

TEST_F(FleetsigFormTest, CaptionsAndHelpNumbersInBothLanguages)
{
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        // The language is chosen before the window is created, and the request log is emptied for
        // each pass. Requests left from the English pass would otherwise lead the list of ids
        // compared below.
        Language::setFlag(chinese);
        helpRequests.clear();
        open();
        const auto pick = [chinese](const char *zh, const char *en) { return QString::fromUtf8(chinese ? zh : en); };
        EXPECT_EQ(form->windowTitle(), pick(" FleetSig(队列信令)", " FleetSig"));
        EXPECT_EQ(form->tabs()->tabText(0), pick("队列信令", "FleetSig"));
        EXPECT_EQ(form->tabs()->tabText(1), pick("队列表", "Fleet List"));
        QStringList labels;
        for (QLabel *l : form->labels())
            labels << l->text();
        EXPECT_EQ(labels, QStringList({pick("队列(自身)", "Fleet(own)"), pick("ID(自身)", "ID(own)"),
                                       pick("队列信令波特率[bps]", "FleetSig Baud Rate [bps]"),
                                       pick("2数据发射调制延迟时间[毫秒]", "Data TX Modulation Delay Timer [ms]"),
                                       pick("信息模式定时器[秒]", "Message Mode Timer [s]")}));
        EXPECT_EQ(form->sideToneBox()->text(), pick("PTT ID 侧音", "PTT ID Side Tone"));
        EXPECT_EQ(form->closeButton()->text(), pick("关闭(&C)", "&Close"));
        EXPECT_EQ(grid->text(0, 0), pick("编号", "No."));
        EXPECT_EQ(grid->text(0, 1), pick("队列", "Fleet"));
        EXPECT_EQ(grid->text(0, 2), QStringLiteral("ID"));
        EXPECT_EQ(form->baudRateList()->itemText(1), QStringLiteral("2400"));

        // F1 in each control.
        QWidget *const page0[] = {form->fleetBox(),        form->idBox(),       form->baudRateList(), form->delayBox(),
                                  form->msgModeTimerBox(), form->sideToneBox(), form->closeButton()};
        // The order of this array is the order of the expected ids: 4605 to 4610 for the six
        // settings, then 4600 for the Close button. The clicked list cell adds 4611 at the end.
        for (QWidget *w : page0) {
            focus(w);
            key(Qt::Key_F1);
        }
        showListPage();
        clickCell(1, 1);
        key(Qt::Key_F1);
        key(Qt::Key_Escape);
        std::vector<int> ids;
        for (const HelpRequest &r : helpRequests)
            ids.push_back(r.contextId);
        EXPECT_EQ(ids, std::vector<int>({4605, 4606, 4607, 4608, 4609, 4610, 4600, 4611}));
        // A fatal check, since the next line takes the last element and an empty container has
        // none.
        ASSERT_FALSE(helpRequests.empty());
        EXPECT_TRUE(helpRequests.back().file.endsWith(chinese ? "KOVA-215_c.chm" : "KOVA-215_e.chm"));
        click(form->closeButton());
    }
}

TEST_F(FleetsigFormTest, TabCyclesPageZeroAndReachesTheListOnlyOnItsPage)
{
    open();
    QStringList order;
    // The name is noted before Tab is pressed, so the first entry is where opening put the focus.
    // Eight stops need nine rounds: the ninth shows that the chain closes at the own fleet again.
    for (int i = 0; i < 9; ++i) {
        order << focused()->objectName();
        pressTab();
    }
    EXPECT_EQ(order, QStringList({"txtFleet", "txtID", "cboBaudRate", "txtDelayTime", "txtMsgModeTimer", "chkSideTone",
                                  "cmdClose", "qt_tabwidget_tabbar", "txtFleet"}));
    EXPECT_TRUE(qobject_cast<QTabBar *>(form->tabs()->focusProxy()));

    showListPage();
    focus(form->sideToneBox()); // shown or not, the chain runs on from the side tone
    focus(form->closeButton());
    // With the list page in front, the grid sits between the side tone and Close, so going back
    // from Close lands in it. With page 0 in front the hidden grid drops out, and Tab from the
    // side tone goes straight to Close.
    pressBacktab();
    EXPECT_EQ(focused(), grid->table());
    form->tabs()->setTab(0);
    settle();
    focus(form->sideToneBox());
    pressTab();
    EXPECT_EQ(focused(), form->closeButton());
}

// The check runs in three states per language: page 0, the list page, and the list page with a
// cell being edited. A new control that appears in just one of them is still covered.
TEST_F(FleetsigFormTest, EveryControlTheUserCanReachHasAName)
{
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        Language::setFlag(chinese);
        open();
        EXPECT_EQ(unnamedControls(form), QStringList());
        EXPECT_EQ(accessibleName(form->fleetBox()), chinese ? "队列(自身)" : "Fleet(own)");
        showListPage();
        EXPECT_EQ(unnamedControls(form), QStringList());
        clickCell(2, 2);
        // If the click had not opened the editor, the name checks after it would say nothing about
        // the edit state, so the test stops here.
        ASSERT_TRUE(editor->isVisible());
        EXPECT_EQ(editor->accessibleName(), "ID");
        EXPECT_EQ(unnamedControls(form), QStringList());
        key(Qt::Key_Escape);
        click(form->closeButton());
    }
}

// ---------------------------------------------------------------- own fleet and ID

TEST_F(FleetsigFormTest, ANewImageShowsNoOwnFleetOrId)
{
    // The two kinds of none differ: 0xFF means no fleet, while 00 00 means no ID. Tests that start
    // from an empty pair therefore store FF 00 00.
    open();
    EXPECT_EQ(form->fleetBox()->text(), "");
    EXPECT_EQ(form->idBox()->text(), "");
    EXPECT_EQ(bytes(0x170, 3), "FF 00 00");
}

TEST_F(FleetsigFormTest, OwnValuesLoadFromTheirOwnBytes)
{
    // The fleet is one byte plus 99: 0x33 is 51, shown as 150. The ID is two bytes, low first,
    // plus 999: DD 05 is 0x05DD = 1501, shown as 2500. Without a sign the bytes 00 80 are 32768,
    // shown as 33767; read as a signed 16-bit number they would give a negative text.
    const struct {
        const char *stored; // 0x170-0x172
        const char *fleet;
        const char *id;
    } cases[] = {
        {"33 DD 05", "150", "2500"}, {"00 00 00", "99", ""}, // a fleet of 0 shows 99; an ID of 00 00 is none
        {"FB 12 FF", "350", ""},                             // a high byte of 0xFF is none
        {"FF 01 00", "", "1000"},                            // an ID without a fleet
        {"FF 00 80", "", "33767"},                           // above the signed 16-bit range: its value
        {"FF FF FE", "", "66278"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        setBytes(0x170, c.stored);
        open();
        EXPECT_EQ(form->fleetBox()->text(), c.fleet);
        EXPECT_EQ(form->idBox()->text(), c.id);
        // Loading shows odd values as they are and leaves the bytes alone, even for 350 or 66278,
        // which lie beyond what the boxes accept.
        EXPECT_EQ(bytes(0x170, 3), c.stored);
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetsigFormTest, TypedOwnValuesAreHeldToTheirRangesAndClearTheWriteCheck)
{
    // Shown and stored values are tied by the same offsets as on loading: 349 is stored as 250
    // (FA), 4999 as 4000 = 0x0FA0 (A0 0F). Values outside 100 to 349 or 1000 to 4999 move to the
    // nearer end, so a typed fleet of 99 becomes 100 and code 1, although a stored 0 would load as
    // 99.
    const struct {
        bool fleet;
        const char *typed;
        const char *shown;
        const char *stored; // 0x170-0x172
    } cases[] = {
        {true, "150", "150", "33 00 00"}, // the ID stays none
        {true, "99", "100", "01 00 00"},     {true, "400", "349", "FA 00 00"},   {true, "100", "100", "01 00 00"},
        {true, "349", "349", "FA 00 00"},    {false, "999", "1000", "FF 01 00"}, {false, "2500", "2500", "FF DD 05"},
        {false, "5000", "4999", "FF A0 0F"}, {false, "0", "1000", "FF 01 00"},
    };
    // One window serves all the cases. The bytes are put in the image underneath it, which does
    // not refill the boxes, so each case ends by emptying them for the next.
    open();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        setBytes(0x170, "FF 00 00");
        // Raised beforehand so that the check after leaving proves that accepting a value lowers
        // it.
        Checks().fleetOwnInvalid = true;
        QLineEdit *box = c.fleet ? form->fleetBox() : form->idBox();
        enter(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ((c.fleet ? form->idBox() : form->fleetBox())->text(), "");
        EXPECT_EQ(bytes(0x170, 3), c.stored);
        EXPECT_FALSE(Checks().fleetOwnInvalid);
        box->clear();
        form->fleetBox()->clear();
        form->idBox()->clear();
    }
}

TEST_F(FleetsigFormTest, LeavingEitherOwnBoxEmptyClearsBoth)
{
    for (const bool emptyTheId : {true, false}) {
        SCOPED_TRACE(emptyTheId ? "ID" : "fleet");
        setBytes(0x170, "33 DD 05");
        open();
        focus(emptyTheId ? form->idBox() : form->fleetBox());
        // Raised after the focus has moved. In the ID round the window opens in the fleet box, and
        // moving on from there accepts its 150, which would lower the flag before the empty box is
        // tried.
        Checks().fleetOwnInvalid = true;
        key(Qt::Key_Backspace);
        pressTab();
        EXPECT_EQ(form->fleetBox()->text(), "");
        EXPECT_EQ(form->idBox()->text(), "");
        EXPECT_EQ(bytes(0x170, 3), "FF 00 00");
        EXPECT_TRUE(Checks().fleetOwnInvalid); // an empty box accepts no value
        // A step now starts from none again.
        focus(form->idBox());
        key(Qt::Key_Up);
        EXPECT_EQ(form->idBox()->text(), "1000");
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetsigFormTest, AStepOnAnEmptyOwnBoxFillsBothAndWritesThePartnerAtOnce)
{
    open();
    // The Up arrow key in the empty fleet box.
    focus(form->fleetBox());
    key(Qt::Key_Up);
    EXPECT_EQ(form->fleetBox()->text(), "100");
    EXPECT_EQ(form->idBox()->text(), "1000");
    EXPECT_EQ(form->fleetBox()->selectedText(), "100");
    EXPECT_EQ(bytes(0x170, 3), "FF 01 00"); // the ID at once, the fleet when it is left
    pressTab();
    EXPECT_EQ(bytes(0x170, 3), "01 01 00");

    // The Down button of the empty ID box, whatever the fleet held.
    setBytes(0x170, "33 00 00");
    // An open window does not follow changes in the image, so it has to be closed and opened again
    // to show the new bytes.
    form->closeEditorWindow();
    settle();
    open();
    ASSERT_EQ(form->fleetBox()->text(), "150");
    // Down on an empty box gives the lowest value just as Up does. The partner is overwritten even
    // though it was set: the fleet goes from 150 to 100 and its byte from 33 to 01 at once, while
    // the ID waits until its box is left.
    clickDown(form->idUpDown());
    EXPECT_EQ(form->idBox()->text(), "1000");
    EXPECT_EQ(form->fleetBox()->text(), "100");
    EXPECT_EQ(focused(), form->idBox());
    EXPECT_EQ(bytes(0x170, 3), "01 00 00");
    pressTab();
    EXPECT_EQ(bytes(0x170, 3), "01 01 00");
}

TEST_F(FleetsigFormTest, OwnStepsWrapAtTheEndTexts)
{
    // Fleet FA is the top text 349, so Up goes round to 100; 01 is 100, so Down goes round to 349.
    // The last rows start beyond the range, where key and button differ: from 32768 the Down key
    // lands on 4999, while the Down button moves one position to 32767, shown as 33766, and the
    // value is brought into range when the box is left.
    const struct {
        bool fleet;
        const char *stored;
        Qt::Key key;
        bool button;
        const char *shown;
    } cases[] = {
        {true, "FA 01 00", Qt::Key_Up, false, "100"},
        {true, "01 01 00", Qt::Key_Down, false, "349"},
        {true, "FA 01 00", Qt::Key_Up, true, "100"},
        {true, "01 01 00", Qt::Key_Down, true, "349"},
        {true, "33 01 00", Qt::Key_Up, false, "151"},
        {true, "33 01 00", Qt::Key_Down, true, "149"},
        {false, "01 A0 0F", Qt::Key_Up, false, "1000"},
        {false, "01 01 00", Qt::Key_Down, false, "4999"},
        {false, "01 A0 0F", Qt::Key_Up, true, "1000"},
        {false, "01 01 00", Qt::Key_Down, true, "4999"},
        // Stored beyond the range: a step comes back into it, and its text is never negative.
        {true, "FB 01 00", Qt::Key_Up, false, "349"},
        {false, "01 00 80", Qt::Key_Up, false, "4999"},
        {false, "01 00 80", Qt::Key_Down, false, "4999"},
        {false, "01 00 80", Qt::Key_Down, true, "33766"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.fleet ? " fleet " : " ID ") + (c.key == Qt::Key_Up ? "up" : "down") +
                     (c.button ? " button" : " key"));
        setBytes(0x170, c.stored);
        open();
        QLineEdit *box = c.fleet ? form->fleetBox() : form->idBox();
        UpDown *upDown = c.fleet ? form->fleetUpDown() : form->idUpDown();
        focus(box);
        step(upDown, c.key, c.button);
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(box->selectedText(), c.shown);
        EXPECT_EQ(bytes(0x170, 3), c.stored); // a step on a set value writes nothing
        pressTab();
        // Derives the expected code from the text. The text is read after leaving but capped here
        // as well, so 33766 would count as 4999 and give 4000, and 349 gives 250.
        const int code = std::min(box->text().toInt(), c.fleet ? 349 : 4999) - (c.fleet ? 99 : 999);
        // An empty box would convert to 0 and give a negative code, so this also shows that the
        // box holds a value.
        EXPECT_GT(code, 0);
        if (c.fleet)
            EXPECT_EQ(imageByte(0x170), code);
        else
            EXPECT_EQ(imageByte(0x171) + 256 * imageByte(0x172), code);
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetsigFormTest, AStepStartsFromThePositionNotTheTypedText)
{
    open();
    focus(form->fleetBox());
    type("150");
    // The ID stays empty because filling the partner depends on the text being empty, not on the
    // position being none.
    key(Qt::Key_Up); // from position 0 (none) to 1; the box was not empty
    EXPECT_EQ(form->fleetBox()->text(), "100");
    EXPECT_EQ(form->idBox()->text(), "");
    EXPECT_EQ(bytes(0x170, 3), "FF 00 00");
    type("200");
    // Position 1 alone does not wrap. With the text 100 in the box, Down would go round to 349;
    // the typed 200 is no end text, so the step is held at the bottom and gives 100.
    key(Qt::Key_Down); // from position 1 the step stays in range
    EXPECT_EQ(form->fleetBox()->text(), "100");
    pressTab();
    EXPECT_EQ(bytes(0x170, 3), "01 00 00");
}

// ---------------------------------------------------------------- baud, delay, timer, side tone

TEST_F(FleetsigFormTest, BaudRateLoadsAndIsWrittenOnlyWhenTheListIsLeft)
{
    // Codes 0 and 1 are the two list entries. Other bytes load as no choice, and leaving the list
    // like that stores 0xFF, so the 0x07 is replaced although the user picked nothing.
    for (const auto &[stored, shown] : {std::pair{0x00, "1200"}, {0x01, "2400"}, {0xFF, ""}, {0x07, ""}}) {
        SCOPED_TRACE(stored);
        setImageByte(0x175, stored);
        open();
        EXPECT_EQ(form->baudRateList()->currentText(), shown);
        EXPECT_EQ(form->baudRateList()->count(), 2);
        focus(form->baudRateList());
        pressTab();
        EXPECT_EQ(imageByte(0x175), stored <= 1 ? stored : 0xFF); // leaving without a choice
        form->closeEditorWindow();
        settle();
    }
    setImageByte(0x175, 0x00);
    open();
    focus(form->baudRateList());
    // Changing the index alone must leave the image as it is; the byte follows when Enter moves
    // the focus to the delay box.
    form->baudRateList()->setCurrentIndex(1); // as a choice from the list
    settle();
    EXPECT_EQ(imageByte(0x175), 0x00);
    pressEnter(); // moves on and writes
    EXPECT_EQ(focused(), form->delayBox());
    EXPECT_EQ(imageByte(0x175), 0x01);
}

// One round of load, type and leave for a two-byte number. The written bytes are compared as text,
// so they must be in upper case with single spaces, as the fixture prints them.
struct SpinCase {
    const char *stored; // two bytes, low first
    const char *shown;
    const char *typed; // nullptr: leave the loaded text
    const char *after; // the text after leaving
    const char *written;
};

// Shared by the delay and the message mode timer, which differ in address, range and texts but go
// through the same round.
class FleetsigSpinTest : public FleetsigFormTest {
protected:
    // Each case: the two bytes at `address` loaded into the window's `box`,
    // typed over (or left as loaded) and left with Tab.
    template <size_t N>
    void expectSpinCases(int address, QLineEdit *(FleetsigForm::*box)() const, const SpinCase (&cases)[N])
    {
        for (const SpinCase &c : cases) {
            SCOPED_TRACE(std::string(c.stored) + " " + (c.typed ? c.typed : "-"));
            setBytes(address, c.stored);
            open();
            // The box is fetched anew in each case through the accessor passed in, because the box
            // of the previous case went away with its window.
            QLineEdit *field = (form->*box)();
            EXPECT_EQ(field->text(), c.shown);
            // A null pointer and an empty string are different cases: null leaves the loaded text
            // alone, while an empty string makes the fixture delete it with Backspace.
            if (c.typed) {
                enter(field, QString::fromLatin1(c.typed));
            } else {
                focus(field);
                pressTab();
            }
            EXPECT_EQ(field->text(), c.after);
            EXPECT_EQ(bytes(address, 2), c.written);
            form->closeEditorWindow();
            settle();
        }
    }
};

TEST_F(FleetsigSpinTest, DelayLoadsAndIsHeldToItsRangeWhenLeft)
{
    // The delay is stored without an offset, low byte first: 90 01 is 0x0190 = 400. A high byte of
    // 0xFF loads as 400 whatever the low byte, and leaving then stores that 400. The top is 6000 =
    // 0x1770, so 00 90, which loads as 36864, is written back as 70 17.
    const SpinCase cases[] = {
        {"90 01", "400", nullptr, "400", "90 01"},
        {"12 FF", "400", nullptr, "400", "90 01"},
        {"00 90", "36864", nullptr, "6000", "70 17"}, // never negative
        {"90 01", "400", "7000", "6000", "70 17"},
        {"90 01", "400", "0050", "50", "32 00"},
        {"90 01", "400", "", "0", "00 00"},
        {"90 01", "400", "12345", "1234", "D2 04"}, // a fifth digit is dropped
    };
    expectSpinCases(0x173, &FleetsigForm::delayBox, cases);
    // The delay ends at 0x174. The baud rate, timer and side tone bytes behind it must keep their
    // defaults, which a write of more than two bytes would destroy.
    EXPECT_EQ(bytes(0x175, 4), "00 0A 00 01"); // the neighbours stay
}

TEST_F(FleetsigSpinTest, MessageModeTimerLoadsAndIsHeldToItsRangeWhenLeft)
{
    // Zero is shown as Off, and both a typed 0 and an empty box end there. The top is 300 =
    // 0x012C, stored as 2C 01. Unlike the delay, which turns 0050 into 50, an accepted text stays
    // as typed: 007 remains in the box while 7 is stored.
    const SpinCase cases[] = {
        {"00 00", "Off", nullptr, "Off", "00 00"}, {"0A 00", "10", nullptr, "10", "0A 00"},
        {"2C FF", "300", nullptr, "300", "2C 01"}, {"00 80", "32768", nullptr, "300", "2C 01"},
        {"0A 00", "10", "500", "300", "2C 01"},    {"0A 00", "10", "0", "Off", "00 00"},
        {"0A 00", "10", "007", "007", "07 00"},    {"0A 00", "10", "", "Off", "00 00"},
        {"0A 00", "10", "2999", "299", "2B 01"}, // a fourth digit is dropped
    };
    expectSpinCases(0x176, &FleetsigForm::msgModeTimerBox, cases);
}

TEST_F(FleetsigFormTest, DelayAndTimerStepAndWrapOnTheirEndTexts)
{
    // The ends join: 6000 and 0 for the delay, 300 and Off for the timer. Off counts as position
    // 0, so Down from 1 reaches it as an ordinary step, without wrapping.
    const struct {
        bool delay;
        const char *stored;
        Qt::Key key;
        bool button;
        const char *shown;
    } cases[] = {
        {true, "70 17", Qt::Key_Up, false, "0"},      {true, "00 00", Qt::Key_Down, false, "6000"},
        {true, "70 17", Qt::Key_Up, true, "0"},       {true, "00 00", Qt::Key_Down, true, "6000"},
        {true, "90 01", Qt::Key_Up, false, "401"},    {true, "90 01", Qt::Key_Down, true, "399"},
        {false, "2C 01", Qt::Key_Up, false, "Off"},   {false, "00 00", Qt::Key_Down, false, "300"},
        {false, "2C 01", Qt::Key_Up, true, "Off"},    {false, "00 00", Qt::Key_Down, true, "300"},
        {false, "01 00", Qt::Key_Down, false, "Off"}, {false, "0A 00", Qt::Key_Up, true, "11"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.stored) + (c.key == Qt::Key_Up ? " up" : " down") + (c.button ? " button" : ""));
        const int address = c.delay ? 0x173 : 0x176;
        setBytes(address, c.stored);
        open();
        QLineEdit *box = c.delay ? form->delayBox() : form->msgModeTimerBox();
        UpDown *upDown = c.delay ? form->delayUpDown() : form->msgModeTimerUpDown();
        focus(box);
        step(upDown, c.key, c.button);
        EXPECT_EQ(box->text(), c.shown);
        EXPECT_EQ(box->selectedText(), c.shown);
        EXPECT_EQ(focused(), box);
        EXPECT_EQ(bytes(address, 2), c.stored); // written when left
        form->closeEditorWindow();
        settle();
    }
}

TEST_F(FleetsigFormTest, InChineseDigitsTypedBehindTheOffTextStillStoreOff)
{
    Language::setFlag(true);
    setBytes(0x176, "00 00");
    open();
    EXPECT_EQ(form->msgModeTimerBox()->text(), QStringLiteral("关"));
    focus(form->msgModeTimerBox());
    // End drops the selection made on focus; otherwise the digits would replace the Off text and
    // 12 would be a valid entry.
    key(Qt::Key_End);
    type("12");
    EXPECT_EQ(form->msgModeTimerBox()->text(), QStringLiteral("关12"));
    pressTab();
    EXPECT_EQ(form->msgModeTimerBox()->text(), QStringLiteral("关"));
    EXPECT_EQ(bytes(0x176, 2), "00 00");
}

TEST_F(FleetsigFormTest, SideToneShowsItsThreeStatesAndIsWrittenWhenLeft)
{
    // Only 1 and 2 load as ticked and grey; 0xFF and 9 load as unticked. Leaving stores the state
    // shown, so those two bytes become 0 without a click, while an untouched grey box keeps its 2.
    const struct {
        int stored;
        Qt::CheckState shown;
        int clicks;
        int written;
    } cases[] = {
        {0xFF, Qt::Unchecked, 0, 0},
        {0x00, Qt::Unchecked, 1, 1},
        {0x01, Qt::Checked, 0, 1},
        {0x01, Qt::Checked, 1, 0},
        {0x02, Qt::PartiallyChecked, 0, 2},
        // From grey a click ticks the box, and it never turns grey again.
        {0x02, Qt::PartiallyChecked, 1, 1},
        {0x02, Qt::PartiallyChecked, 2, 0},
        {0x02, Qt::PartiallyChecked, 3, 1},
        {0x09, Qt::Unchecked, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " clicked " << c.clicks);
        setImageByte(0x178, c.stored);
        open();
        QCheckBox *box = form->sideToneBox();
        EXPECT_EQ(box->checkState(), c.shown);
        focus(box);
        // The click goes near the left edge at half height, where the tick box is drawn, rather
        // than to the middle of the control.
        for (int i = 0; i < c.clicks; ++i)
            click(box, QPoint(6, box->height() / 2));
        EXPECT_EQ(imageByte(0x178), c.stored); // written only when left
        pressEnter();
        EXPECT_EQ(focused(), form->closeButton());
        EXPECT_EQ(imageByte(0x178), c.written);
        form->closeEditorWindow();
        settle();
    }
}

} // namespace
} // namespace kova::test
