// Noise on the line in test mode: every request of the test-mode window and
// of the tuning windows with a stray byte in front of its reply, or a byte
// right after it. A reply that comes with bytes around it brings the
// question, and nothing of it is shown, stored or written back: Retry gives
// the command again and ends with what the radio holds.
#include "TuningFixture.h"
#include "support/LinkTimeouts.h"
#include "support/LiveWait.h"

namespace kova::test {

namespace {

using R = Request;

// Before: a stray byte in front of the reply. After: a byte after it.
// Shifted: a stray byte in front and the reply's last byte late, so that a
// reply of full length comes in time, shifted by the noise. PastNext: the
// same, but the last byte comes only after the program's next frame, so that
// only the reply to that frame shows the shift.
enum class Noise { Before, After, Shifted, PastNext };
class LineNoiseTest;

// The point tuned in RF High Power: Low (tab 1).
constexpr int kPoint = 1;

struct LineNoise {
    const char *name;
    R on;
    Noise noise;
    bool paced;
    int item; // 0: a command of the test-mode window; else one of the tuning window of this item
    std::function<void(LineNoiseTest &)> command;
    std::function<void(LineNoiseTest &)> check; // once the line is quiet again
    bool asks = true;
    int delayMs = -1; // the fault's delay; by default 0 before, 2 ms after, 3 ms for the last byte of a shifted reply
    int acksAtQuestion = -1; // when the question came, this many acknowledgements had been sent (-1: not checked)
    // The reply's last byte as the radio sends it, 0x06 like the
    // acknowledgement that follows it (-1: as the radio holds it).
    int lastByte = -1;
};

std::ostream &operator<<(std::ostream &os, const LineNoise &c) { return os << c.name; }

class LineNoiseTest : public TuningFixture, public ::testing::WithParamInterface<LineNoise> {
public:
    void wait()
    {
        if (window)
            idle();
        else
            settle();
    }
    TestForm *testForm() const { return form; }
    PointTuningForm *pointWindow() const { return points(); }
    MeasuredTuningForm *measuredWindow() const { return measured(); }
    SimulatedRadio &sim() { return radio; }
    int requests(R r) const { return int(requestsOf(r).size()); }
    void startTuning(int item)
    {
        form->tuneList()->setCurrentRow(item - 1);
        click(form->tuneButton());
    }
    void chooseItem(int item)
    {
        startTuning(item);
        EXPECT_TRUE(WaitLive([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs));
    }
    // Start, until the radio's measurement has been taken, acknowledged and
    // kept (after the question, when there is one); then stop.
    void measureOnce()
    {
        click(measured()->startButton());
        EXPECT_TRUE(WaitLive([this] { return measured()->valueToKeep() == measuredValue; }, kLinkWaitMs));
        click(measured()->startButton());
        idle();
    }

    // Test mode entered, the item's window open (a point window with the
    // tested point read cleanly first); then the command, with the noise on
    // the line, until the question (when it asks) has been answered.
    bool runWithNoise(const LineNoise &c, MsgAnswer answer)
    {
        if (c.lastByte >= 0)
            endReplyIn(c.on, uint8_t(c.lastByte));
        if (!enterTestMode())
            return false;
        if (c.on != R::TuneMeasure || c.lastByte < 0)
            radio.setMeasuredValue(measuredValue);
        else
            measuredValue = c.lastByte;
        if (c.item) {
            if (!openItem(c.item))
                return false;
            if (points()) {
                selectPoint(kPoint); // what the radio holds for the point, read cleanly
                cleanValue = points()->valueBox(kPoint)->value();
                selectPoint(0);
                radio.clearTranscript();
            }
        }
        imageBefore = Image().bytes();
        radio.setPaced(c.paced);
        const FaultKind kinds[] = {FaultKind::StrayByte, FaultKind::TrailingByte, FaultKind::ShiftedReply,
                                   FaultKind::ShiftedPastNext};
        const int delays[] = {0, 2, 3, 0};
        radio.addFault(
            MakeFault(kinds[int(c.noise)], c.on, 1, 0x15, c.delayMs >= 0 ? c.delayMs : delays[int(c.noise)]));
        if (c.lastByte >= 0) // the late last byte comes alone, the radio's acknowledgement 3 ms after it
            radio.addFault(MakeFault(FaultKind::LateReply, R::Ack, 1, 0, 3));
        answers.clear();
        if (c.asks)
            answers = {answer};
        onMessage = [this](const MsgRequest &) {
            imageAtQuestion = Image().bytes();
            acksAtQuestion = requests(R::Ack);
            if (points()) {
                shownAtQuestion = points()->valueBox(kPoint)->value();
                sliderAtQuestion = points()->valueBox(kPoint)->slider()->value();
            } else if (measured()) {
                shownAtQuestion = measured()->valueToKeep();
            }
        };
        c.command(*this);
        if (c.asks && !WaitLive([this] { return !messages.isEmpty(); }, kLinkWaitMs)) {
            ADD_FAILURE() << "no question: " << radio.transcriptText().toStdString();
            return false;
        }
        return true;
    }

    // The radio's reply to `on` ends in `last`: the tuning block's spare
    // bytes, RF High Power's High point (the last of the six point values),
    // or the measurement.
    void endReplyIn(R on, uint8_t last)
    {
        QByteArray memory = radio.memory();
        switch (on) {
        case R::TuningData: radio.setSpareTuningByte(last); break;
        case R::TuneRead:
            memory[0x181] = char(last);
            radio.setMemory(memory);
            break;
        case R::TuneMeasure: radio.setMeasuredValue(last); break;
        default: ADD_FAILURE() << "no reply of data";
        }
    }

    // What the window showed, and kept, when the question came.
    int shownAtQuestion = -1;
    int sliderAtQuestion = -1;
    int acksAtQuestion = -1;
    QByteArray imageAtQuestion;
    int cleanValue = -1;
    QByteArray imageBefore;
    int measuredValue = 0x42; // what the radio measures
};

void TuningAreaIsTheRadios(LineNoiseTest &t)
{
    EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), t.sim().memory().mid(0x181, 0x2F).toHex(' '));
}
void SelectThePoint(LineNoiseTest &t) { t.pointWindow()->tabs()->setCurrentIndex(kPoint); }
void ThePointShowsItsValue(LineNoiseTest &t) { EXPECT_EQ(t.pointWindow()->valueBox(kPoint)->value(), t.cleanValue); }

const LineNoise kCases[] = {
    // The test-mode window.
    {"ChannelReply", R::TestChannel, Noise::Before, false, 0,
     [](LineNoiseTest &t) { t.testForm()->channelList()->setCurrentIndex(1); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.sim().testChannel(), 2); }},
    {"ChannelReplyPaced", R::TestChannel, Noise::Before, true, 0,
     [](LineNoiseTest &t) { t.testForm()->channelList()->setCurrentIndex(1); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.sim().testChannel(), 2); }},
    {"ByteAfterChannelReply", R::TestChannel, Noise::After, true, 0,
     [](LineNoiseTest &t) { t.testForm()->channelList()->setCurrentIndex(1); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.sim().testChannel(), 2); }},
    {"AckAfterTheChannel", R::Ack, Noise::Before, false, 0,
     [](LineNoiseTest &t) { t.testForm()->channelList()->setCurrentIndex(1); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.requests(R::Ack), 2); }},
    {"Signalling", R::TestSignal, Noise::Before, false, 0,
     [](LineNoiseTest &t) { t.testForm()->signalList()->setCurrentIndex(3); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.sim().testSignal(), 4); }},
    // A byte after the reply that ends a command: no frame of it follows, and
    // the next command's send drops the byte.
    {"ByteAfterTheLastReplyOfACommand", R::TestSignal, Noise::After, true, 0,
     [](LineNoiseTest &t) { t.testForm()->signalList()->setCurrentIndex(3); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.sim().testSignal(), 4); }, false, 100},
    {"PttOn", R::PttOn, Noise::Before, false, 0,
     [](LineNoiseTest &t) { QTest::mouseClick(t.testForm()->pttButton(), Qt::LeftButton); },
     [](LineNoiseTest &t) { EXPECT_TRUE(t.sim().transmitting()); }},
    {"Narrow", R::Narrow, Noise::Before, false, 0,
     [](LineNoiseTest &t) { QTest::mouseClick(t.testForm()->narrowButton(), Qt::LeftButton); },
     [](LineNoiseTest &t) { EXPECT_TRUE(t.sim().narrowBand()); }},
    {"Wide", R::Wide, Noise::Before, false, 0,
     [](LineNoiseTest &t) { QTest::mouseClick(t.testForm()->wideButton(), Qt::LeftButton); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.requests(R::Wide), 2); }},
    {"TuningBlock", R::TuningData, Noise::Before, false, 0, [](LineNoiseTest &t) { t.chooseItem(1); },
     TuningAreaIsTheRadios},
    {"TuningBlockPaced", R::TuningData, Noise::Before, true, 0, [](LineNoiseTest &t) { t.chooseItem(1); },
     TuningAreaIsTheRadios},
    {"ByteAfterTuningBlock", R::TuningData, Noise::After, true, 0, [](LineNoiseTest &t) { t.chooseItem(1); },
     TuningAreaIsTheRadios},
    {"ShiftedTuningBlock", R::TuningData, Noise::Shifted, false, 0, [](LineNoiseTest &t) { t.chooseItem(1); },
     TuningAreaIsTheRadios},
    {"TuningBlockShiftedPastItsAck", R::TuningData, Noise::PastNext, false, 0,
     [](LineNoiseTest &t) { t.chooseItem(1); }, TuningAreaIsTheRadios},
    {"ItemSelection", R::TuneSelect, Noise::Before, false, 0, [](LineNoiseTest &t) { t.chooseItem(2); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.sim().selectedCode(), 0x14); }},
    // A tuning window with six points.
    {"PointSelection", R::TuneSelect, Noise::Before, false, 1, SelectThePoint, ThePointShowsItsValue},
    {"PointValues", R::TuneRead, Noise::Before, false, 1, SelectThePoint, ThePointShowsItsValue},
    {"PointValuesPaced", R::TuneRead, Noise::Before, true, 1, SelectThePoint, ThePointShowsItsValue},
    {"ShiftedPointValues", R::TuneRead, Noise::Shifted, false, 1, SelectThePoint, ThePointShowsItsValue},
    {"PointValuesShiftedPastTheirAck", R::TuneRead, Noise::PastNext, false, 1, SelectThePoint, ThePointShowsItsValue},
    {"ByteAfterPointValues", R::TuneRead, Noise::After, true, 1, SelectThePoint, ThePointShowsItsValue},
    {"AckAfterPointValues", R::Ack, Noise::Before, false, 1, SelectThePoint, ThePointShowsItsValue},
    {"Write", R::TuneWrite, Noise::Before, false, 1,
     [](LineNoiseTest &t) { t.pointWindow()->valueBox(0)->slider()->setValue(77); },
     [](LineNoiseTest &t) {
         EXPECT_EQ(t.requests(R::TuneWrite), 2);
         EXPECT_EQ(t.sim().requests().last().bytes.toHex(' '), "12 20 4d");
     }},
    {"ByteRightAfterTheWriteAck", R::TuneWrite, Noise::After, false, 1,
     [](LineNoiseTest &t) { t.pointWindow()->valueBox(0)->slider()->setValue(77); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.requests(R::TuneWrite), 2); }, true, 0},
    {"TuningPtt", R::PttOn, Noise::Before, false, 1,
     [](LineNoiseTest &t) { QTest::mouseClick(t.pointWindow()->pttButton(), Qt::LeftButton); },
     [](LineNoiseTest &t) { EXPECT_TRUE(t.sim().transmitting()); }},
    // A measured item: only the radio's measurement is kept, and OK sends it.
    {"Measurement", R::TuneMeasure, Noise::Before, false, 14, [](LineNoiseTest &t) { t.measureOnce(); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.measuredWindow()->valueToKeep(), 0x42); }},
    // The stray byte 20 ms after the request, the measurement 20 ms later:
    // both before the acknowledgement goes out (100 ms after the reply).
    {"MeasurementAfterAStrayByte", R::TuneMeasure, Noise::Before, false, 14, [](LineNoiseTest &t) { t.measureOnce(); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.measuredWindow()->valueToKeep(), 0x42); }, true, 20, 0},
    // A byte 50 ms after the measurement, 50 ms before its acknowledgement is
    // due: the acknowledgement does not go out, the question comes.
    {"ByteAfterMeasurementBeforeItsAck", R::TuneMeasure, Noise::After, false, 14,
     [](LineNoiseTest &t) { t.measureOnce(); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.measuredWindow()->valueToKeep(), 0x42); }, true, 50, 0},
    {"MeasurementShiftedPastItsAck", R::TuneMeasure, Noise::PastNext, false, 14,
     [](LineNoiseTest &t) { t.measureOnce(); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.measuredWindow()->valueToKeep(), 0x42); }},
    {"ByteAfterMeasurement", R::TuneMeasure, Noise::After, true, 14, [](LineNoiseTest &t) { t.measureOnce(); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.measuredWindow()->valueToKeep(), 0x42); }},
    // The late last byte looks like the acknowledgement that follows it; the
    // radio sends its own acknowledgement 3 ms after it.
    {"TuningBlockEndingInAckShiftedPastItsAck", R::TuningData, Noise::PastNext, false, 0,
     [](LineNoiseTest &t) { t.chooseItem(1); }, TuningAreaIsTheRadios, true, -1, -1, 0x06},
    {"PointValuesEndingInAckShiftedPastTheirAck", R::TuneRead, Noise::PastNext, false, 1, SelectThePoint,
     ThePointShowsItsValue, true, -1, -1, 0x06},
    {"MeasurementOfAckShiftedPastItsAck", R::TuneMeasure, Noise::PastNext, false, 14,
     [](LineNoiseTest &t) { t.measureOnce(); },
     [](LineNoiseTest &t) { EXPECT_EQ(t.measuredWindow()->valueToKeep(), 0x06); }, true, -1, -1, 0x06},
};

} // namespace

TEST_P(LineNoiseTest, RetryEndsWithWhatTheRadioHoldsAndNothingOfTheNoiseIsUsed)
{
    const LineNoise c = GetParam();
    ASSERT_TRUE(runWithNoise(c, MsgAnswer::Retry));
    wait();
    wait();

    EXPECT_EQ(messages.size(), c.asks ? 1 : 0) << radio.transcriptText().toStdString();
    // Nothing of the bad reply was shown or kept, nor written back.
    if (c.asks && points()) {
        EXPECT_EQ(shownAtQuestion, cleanValue);
        EXPECT_EQ(sliderAtQuestion, cleanValue);
    }
    if (c.acksAtQuestion >= 0) {
        EXPECT_EQ(acksAtQuestion, c.acksAtQuestion) << radio.transcriptText().toStdString();
    }
    if (c.asks) { // the image holds the radio's alignment values since the test mode began
        EXPECT_EQ(imageAtQuestion.mid(0x181, 0x2F).toHex(' '), radio.memory().mid(0x181, 0x2F).toHex(' '));
    }
    if (c.asks && measured()) {
        EXPECT_NE(shownAtQuestion, 0x15);
    }
    if (points() && c.on != R::TuneWrite) {
        EXPECT_EQ(requests(R::TuneWrite), 0) << radio.transcriptText().toStdString();
    }
    c.check(*this);
    EXPECT_FALSE(TestMode().testLinkAborted);
}

INSTANTIATE_TEST_SUITE_P(Noise, LineNoiseTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A reply that carries data, shifted with its last byte coming only after the
// next frame went out, and Cancel on the question: the link closes with
// nothing of the exchange since the last reply that held kept, shown or
// written back.
namespace {

class ShiftedCancelTest : public LineNoiseTest {};

const LineNoise kShiftedPastNext[] = {
    {"TuningBlock", R::TuningData, Noise::PastNext, false, 0, [](LineNoiseTest &t) { t.startTuning(1); }, nullptr},
    {"PointValues", R::TuneRead, Noise::PastNext, false, 1, SelectThePoint, nullptr},
    {"Measurement", R::TuneMeasure, Noise::PastNext, false, 14,
     [](LineNoiseTest &t) { QTest::mouseClick(t.measuredWindow()->startButton(), Qt::LeftButton); }, nullptr},
    {"TuningBlockEndingInAck", R::TuningData, Noise::PastNext, false, 0, [](LineNoiseTest &t) { t.startTuning(1); },
     nullptr, true, -1, -1, 0x06},
    {"PointValuesEndingInAck", R::TuneRead, Noise::PastNext, false, 1, SelectThePoint, nullptr, true, -1, -1, 0x06},
    {"MeasurementOfAck", R::TuneMeasure, Noise::PastNext, false, 14,
     [](LineNoiseTest &t) { QTest::mouseClick(t.measuredWindow()->startButton(), Qt::LeftButton); }, nullptr, true, -1,
     -1, 0x06},
};

} // namespace

TEST_P(ShiftedCancelTest, CancelKeepsNothingOfTheShiftedReply)
{
    const LineNoise c = GetParam();
    ASSERT_TRUE(runWithNoise(c, MsgAnswer::Cancel));
    // The link is cancelled: a tuning window closes (and clears the flag as it does).
    EXPECT_TRUE(c.item ? waitTuningClosed() : QTest::qWaitFor([] { return TestMode().testLinkAborted; }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);

    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Image().bytes().toHex(' '), imageBefore.toHex(' '));
    EXPECT_EQ(requests(R::TuneWrite), 0) << radio.transcriptText().toStdString();
    if (c.item == 1) {
        EXPECT_EQ(shownAtQuestion, cleanValue);
        EXPECT_EQ(sliderAtQuestion, cleanValue);
    }
    if (c.item == 14) {
        EXPECT_EQ(shownAtQuestion, uint8_t(imageBefore[0x1AF]));
    }
}

INSTANTIATE_TEST_SUITE_P(PastTheNextFrame, ShiftedCancelTest, ::testing::ValuesIn(kShiftedPastNext),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace kova::test
