// The tuning windows when closing meets a keyed transmitter or the radio
// fails them: every way of closing switches the transmitter off first; a
// Cancel on the time-out question closes the window with only the
// transmitter-off frame; a Retry starts the action again with the same
// value; the RSSI value is never sent unless it came from this radio.
#include "TuningFixture.h"
#include "support/LinkTimeouts.h"

namespace kova::test {

namespace {

using R = Request;

class TuningFaultTest : public TuningFixture {
protected:
    void keyTransmitter()
    {
        click(points()->pttButton());
        idle();
        ASSERT_TRUE(radio.transmitting());
        radio.clearTranscript();
    }
};

enum class CloseBy { Ok, Cancel, CloseBox };

struct KeyedClose {
    const char *name;
    int item;
    bool narrow;
    CloseBy by;
    QByteArray after; // the closing frames after the transmitter-off frame
};

std::ostream &operator<<(std::ostream &os, const KeyedClose &c) { return os << c.name; }

QByteArray Hex(const char *text) { return QByteArray::fromHex(text); }

const KeyedClose kKeyedCloses[] = {
    {"FourPointsOk", 3, false, CloseBy::Ok, Hex("180e")},
    {"FourPointsCancel", 3, false, CloseBy::Cancel, QByteArray()},
    {"FourPointsCloseBox", 3, false, CloseBy::CloseBox, QByteArray()},
    {"SingleValueOk", 3, true, CloseBy::Ok, Hex("180e")},
    {"SingleValueCloseBox", 3, true, CloseBy::CloseBox, QByteArray()},
    {"SixPointsCloseBox", 1, false, CloseBy::CloseBox, QByteArray()},
};

class TuningKeyedClose : public TuningFaultTest, public ::testing::WithParamInterface<KeyedClose> {};

} // namespace

TEST_P(TuningKeyedClose, EveryWayOfClosingSwitchesTheTransmitterOffFirst)
{
    const KeyedClose &c = GetParam();
    ASSERT_TRUE(openItem(c.item, c.narrow));
    keyTransmitter();
    switch (c.by) {
    case CloseBy::Ok: click(window->okButton()); break;
    case CloseBy::Cancel: click(window->cancelButton()); break;
    case CloseBy::CloseBox: window->close(); break;
    }
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_TRUE(sent().startsWith(hex("080e"))) << sent().toHex().toStdString();
    EXPECT_EQ(sent().count(hex("080e")), 1);
    if (!c.after.isEmpty())
        EXPECT_EQ(sent(), hex("080e") + c.after);
    else
        EXPECT_GT(sent().size(), 2) << "the restore follows";
    EXPECT_FALSE(radio.transmitting());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Closes, TuningKeyedClose, ::testing::ValuesIn(kKeyedCloses),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TuningFaultTest, SelectingAPointWithTheTransmitterOnSwitchesItOffFirst)
{
    ASSERT_TRUE(openItem(1));
    keyTransmitter();
    points()->tabs()->setCurrentIndex(3); // Center
    idle();
    EXPECT_EQ(sent(), hex("080e"
                          "310d"
                          "07"
                          "06"));
    EXPECT_FALSE(radio.transmitting());
    EXPECT_FALSE(points()->pttActive());
    // A write does not switch it off: PTT on, then a value, then PTT off.
    radio.clearTranscript();
    click(points()->pttButton());
    points()->valueBox(3)->slider()->setValue(5);
    idle();
    EXPECT_TRUE(radio.transmitting());
    click(points()->pttButton());
    idle();
    EXPECT_EQ(sent(), hex("080d"
                          "312005"
                          "080e"));
    EXPECT_FALSE(radio.transmitting());
}

TEST_F(TuningFaultTest, CancelOnTheQuestionClosesWithOnlyTheTransmitterOffFrame)
{
    ASSERT_TRUE(openItem(4));
    keyTransmitter();
    radio.addFault(MakeFault(FaultKind::NoReply, R::TuneWrite, 1));
    answers = {MsgAnswer::Cancel};
    points()->valueBox(0)->slider()->setValue(77);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.isEmpty(); }, kLinkWaitMs));
    EXPECT_EQ(messages[0].text, kTimeoutText);
    EXPECT_EQ(messages[0].buttons, MsgButtons::RetryCancel);
    ASSERT_TRUE(waitTuningClosed());
    // The write, then the transmitter-off frame once, its reply not awaited; no restore, no end.
    EXPECT_EQ(sent(), hex("17204d"
                          "080e"));
    EXPECT_FALSE(radio.transmitting());
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(TestMode().testLinkAborted);
    EXPECT_EQ(messages.size(), 1);
}

TEST_F(TuningFaultTest, RetryDuringTheRestoreStartsAgainFromTheTestPoint)
{
    ASSERT_TRUE(openItem(8));
    const int test = points()->valueBox(0)->value();
    radio.addFault(MakeFault(FaultKind::WrongFirstByte, R::TuneWrite, 2)); // the Low point's write
    answers = {MsgAnswer::Retry};
    click(window->cancelButton());
    ASSERT_TRUE(waitTuningClosed());
    ASSERT_EQ(messages.size(), 1);
    const QByteArray testFrames = hex("1f0d1f20") + QByteArray(1, char(test));
    EXPECT_TRUE(sent().startsWith(testFrames + hex("350d3520"))) << sent().toHex().toStdString();
    EXPECT_EQ(sent().count(testFrames), 2);
    EXPECT_TRUE(sent().endsWith(hex("370e")));
}

TEST_F(TuningFaultTest, OnlyAMeasurementBecomesTheValueOkSendsAndRetrySendsItAgain)
{
    ASSERT_TRUE(openItem(14)); // VOX10
    radio.setMeasuredValue(0x42);
    click(measured()->startButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return sent().contains(hex("230a")); }, kLinkWaitMs));
    click(measured()->startButton());
    idle();
    // The radio answers the write with another byte, and the end frame is lost once.
    radio.addFault(MakeFault(FaultKind::WrongFirstByte, R::TuneWrite, 1, 0x99));
    radio.addFault(MakeFault(FaultKind::NoReply, R::TuneEnd, 1));
    answers = {MsgAnswer::Retry};
    radio.clearTranscript();
    click(window->okButton());
    ASSERT_TRUE(waitTuningClosed());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(sent(), hex("232042"
                          "230e"
                          "232042"
                          "230e"));
    EXPECT_EQ(radioByte(0x1AF), 0x42);
    EXPECT_TRUE(form->isEnabled());
}

// A wrong reply to the point read (a noise byte in front) that the program,
// held up while it came, meets only when its reply timer runs out: the
// timer's look judges it bad and the question follows; Retry reads the point
// again, and the box shows what the radio holds.
TEST_F(TuningFaultTest, WrongReplyMetByTheReplyTimerBringsTheQuestion)
{
    ASSERT_TRUE(openItem(1));
    radio.clearTranscript();
    radio.addFault(MakeFault(FaultKind::StrayByte, R::TuneRead, 1, 0x15, 50));
    QObject scope;
    bool heldUp = false;
    holdUpAt(R::TuneRead, 1, 450, &scope, &heldUp);
    answers = {MsgAnswer::Retry};
    selectPoint(1);
    idle();
    EXPECT_TRUE(heldUp);
    EXPECT_EQ(messageTexts(), QStringList{kTimeoutText});
    EXPECT_EQ(points()->valueBox(1)->value(), radioByte(0x185));
    EXPECT_EQ(requestsOf(R::TuneRead).size(), 2);
    EXPECT_TRUE(requestsOf(R::TuneWrite).isEmpty());
}

TEST_F(TuningFaultTest, RssiIsNeverSentBackUnlessItCameFromThisRadio)
{
    // The image did not come from the connected radio: Cancel writes nothing.
    Model().imageFromRadio = false;
    ASSERT_TRUE(openItem(15));
    EXPECT_FALSE(window->okButton()->isEnabled());
    click(window->cancelButton());
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_EQ(sent(), hex("220e"));
    EXPECT_EQ(radioByte(0x1B2), 0xB2);

    // OK waits for a measurement, then sends it.
    ASSERT_TRUE(openItem(15));
    radio.setMeasuredValue(0x37);
    click(measured()->startButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->okButton()->isEnabled(); }, kLinkWaitMs));
    click(measured()->startButton());
    idle();
    radio.clearTranscript();
    click(window->okButton());
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_EQ(sent(), hex("222037"
                          "220e"));

    // Read from this radio: the image's value is the radio's, and Cancel gives it back.
    Model().imageFromRadio = true;
    Image().set(0x1B2, 0x37);
    ASSERT_TRUE(openItem(15));
    EXPECT_TRUE(window->okButton()->isEnabled());
    click(window->cancelButton());
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_EQ(sent(), hex("222037"
                          "220e"));
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace kova::test
