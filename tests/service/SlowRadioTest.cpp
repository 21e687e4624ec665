// A radio in test mode that answers late: each reply comes 20, 40 or 120 ms
// after its frame's last byte, later than the program's least quiet time (at
// 120 ms later than 100 ms too, yet within the test-mode window's 200 ms
// reply wait). A reply that carries data comes shifted by a noise byte, its
// last byte 0x06 held until the program's next frame, where it passes as the
// acknowledgement; the radio's own acknowledgement comes only after its
// turnaround. The quiet time follows the radio: the question comes before
// anything of the shifted reply is kept, shown or written back, and Retry
// ends with what the radio holds. Also with the program held up (a busy
// machine) while the shifted reply came.
#include "TuningFixture.h"
#include "support/LinkTimeouts.h"
#include "support/LiveWait.h"

#include "platform/UpDown.h"

namespace kova::test {

namespace {

using R = Request;

enum class Kind {
    TuningBlock, // Tuning Mode in the test-mode window: the tuning block
    PointRead,   // the High tab of RF High Power's six points: the point values
    Measurement, // a measured item's measurement
};

struct SlowCase {
    const char *name;
    Kind kind;
    int turnaroundMs;
    int heldUpMs = 0; // the program held up this long once the request went out
};

std::ostream &operator<<(std::ostream &os, const SlowCase &c) { return os << c.name; }

const SlowCase kCases[] = {
    {"TuningBlockAtTuningModeAt20ms", Kind::TuningBlock, 20},
    {"TuningBlockAtTuningModeAt40ms", Kind::TuningBlock, 40},
    {"TuningBlockAtTuningModeAt40msHeldUp", Kind::TuningBlock, 40, 250},
    {"TuningBlockAtTuningModeAt120ms", Kind::TuningBlock, 120},
    {"HighPointReadAt20ms", Kind::PointRead, 20},
    {"HighPointReadAt40ms", Kind::PointRead, 40},
    {"HighPointReadAt40msHeldUp", Kind::PointRead, 40, 150},
    {"MeasurementAt20ms", Kind::Measurement, 20},
    {"MeasurementAt40ms", Kind::Measurement, 40},
    {"MeasurementAt40msHeldUp", Kind::Measurement, 40, 250},
};

constexpr int kHigh = 5;          // RF High Power's High point: the last of its six values (0x181, code 0x32)
constexpr int kMeasuredItem = 14; // code 0x23

class SlowRadioTest : public TuningFixture, public ::testing::WithParamInterface<SlowCase> {
protected:
    static R requestOf(Kind kind)
    {
        return kind == Kind::TuningBlock ? R::TuningData : kind == Kind::PointRead ? R::TuneRead : R::TuneMeasure;
    }

    // The frame sent at the `n`-th request of `r` (counted from 1), and how
    // long after the radio's last byte before it.
    qint64 msBefore(R r, int n) const
    {
        const QList<radiosim::WireFrame> requests = radio.requests();
        const QList<std::pair<qint64, qint64>> frames = radio.frameTimes();
        EXPECT_EQ(frames.size(), requests.size()) << radio.transcriptText().toStdString();
        for (int i = 0, seen = 0; i < requests.size() && i < frames.size(); ++i)
            if (requests[i].request == r && ++seen == n)
                return (frames[i].first - frames[i].second) / 1'000'000;
        ADD_FAILURE() << "no " << RequestName(r).toStdString() << " " << n;
        return -1;
    }

    // Waits until the `n`-th acknowledgement since the transcript was
    // cleared has been answered and the answer taken, and gives `command`
    // while the quiet time after it runs; `quietMs` is that quiet time.
    bool giveInQuietTime(int n, TestModeLink &link, int &quietMs, const std::function<void()> &command)
    {
        return WaitLive(
            [&] {
                const QList<radiosim::WireByte> bytes = radio.transcript();
                if (requestsOf(R::Ack).size() < n || bytes.isEmpty() || bytes.last().fromPc ||
                    link.port().inBufferCountNow() != 0 || !link.frameInFlight())
                    return false;
                quietMs = link.quietMs();
                command();
                return true;
            },
            5000);
    }
};

} // namespace

TEST_P(SlowRadioTest, TheQuestionComesBeforeAnythingOfTheShiftedReplyIsUsed)
{
    const SlowCase c = GetParam();
    switch (c.kind) { // the shifted reply's last byte is 0x06 as the radio holds it
    case Kind::TuningBlock: radio.setSpareTuningByte(0x06); break;
    case Kind::PointRead:
        radioMemory[0x181] = char(0x06);
        radio.setMemory(radioMemory);
        break;
    case Kind::Measurement: radio.setMeasuredValue(0x06); break;
    }
    ASSERT_TRUE(enterTestMode());
    if (c.kind != Kind::TuningBlock) {
        ASSERT_TRUE(openItem(c.kind == Kind::PointRead ? 1 : kMeasuredItem));
    }
    const QByteArray imageBefore = Image().bytes();
    radio.setTurnaroundMs(c.turnaroundMs);
    radio.addFault(MakeFault(FaultKind::ShiftedPastNext, requestOf(c.kind), 1, 0x15));
    QObject scope;
    bool heldUp = false;
    if (c.heldUpMs)
        holdUpAt(requestOf(c.kind), 1, c.heldUpMs, &scope, &heldUp);
    // The question answered Retry (the fixture answers any later one of a
    // busy machine's Retry too).
    answers = {MsgAnswer::Retry};
    // What the program held, showed and wrote when the question came.
    QByteArray imageAtQuestion;
    int shownAtQuestion = -1, writesAtQuestion = -1;
    bool tuningOpenAtQuestion = false;
    onMessage = [&](const MsgRequest &) {
        if (busyQuestion || !imageAtQuestion.isNull())
            return; // the question of the shifted reply only
        imageAtQuestion = Image().bytes();
        writesAtQuestion = int(requestsOf(R::TuneWrite).size());
        tuningOpenAtQuestion = c.kind == Kind::TuningBlock && form->tuningWindow();
        if (points())
            shownAtQuestion = points()->valueBox(kHigh)->value();
        else if (measured())
            shownAtQuestion = measured()->valueToKeep();
    };

    switch (c.kind) {
    case Kind::TuningBlock:
        form->tuneList()->setCurrentRow(0);
        click(form->tuneButton());
        EXPECT_TRUE(WaitLive([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs));
        break;
    case Kind::PointRead:
        points()->tabs()->setCurrentIndex(kHigh);
        EXPECT_TRUE(WaitLive([this] { return !messages.isEmpty(); }, kLinkWaitMs))
            << radio.transcriptText().toStdString();
        idle();
        break;
    case Kind::Measurement:
        click(measured()->startButton());
        EXPECT_TRUE(WaitLive([this] { return measured()->valueToKeep() == 0x06; }, kLinkWaitMs));
        click(measured()->startButton()); // the cycle stops
        idle();
        break;
    }

    EXPECT_EQ(heldUp, c.heldUpMs > 0);
    EXPECT_EQ(messageTexts(), QStringList{kTimeoutText}) << radio.transcriptText().toStdString();
    // Nothing of the shifted reply was kept, shown or written back.
    EXPECT_EQ(imageAtQuestion.toHex(' '), imageBefore.toHex(' '));
    EXPECT_EQ(writesAtQuestion, 0);
    EXPECT_FALSE(tuningOpenAtQuestion);
    switch (c.kind) {
    case Kind::TuningBlock:
        EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), radio.memory().mid(0x181, 0x2F).toHex(' '));
        break;
    case Kind::PointRead: {
        EXPECT_EQ(shownAtQuestion, 0x06);
        // The High tab shows what the radio holds, and Up writes from it.
        TuningValueBox *box = points()->valueBox(kHigh);
        EXPECT_EQ(box->value(), 0x06);
        box->upDown()->clickUp();
        idle();
        ASSERT_EQ(requestsOf(R::TuneWrite).size(), 1) << radio.transcriptText().toStdString();
        EXPECT_EQ(requestsOf(R::TuneWrite)[0].bytes.toHex(' '), "32 20 07");
        break;
    }
    case Kind::Measurement:
        EXPECT_NE(shownAtQuestion, 0x15);
        // OK writes the radio's measurement.
        click(window->okButton());
        ASSERT_TRUE(waitTuningClosed());
        ASSERT_EQ(requestsOf(R::TuneWrite).size(), 1) << radio.transcriptText().toStdString();
        EXPECT_EQ(requestsOf(R::TuneWrite)[0].bytes.toHex(' '), "23 20 06");
        break;
    }
    EXPECT_FALSE(TestMode().testLinkAborted);
}

INSTANTIATE_TEST_SUITE_P(LateRadio, SlowRadioTest, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A command given during the quiet time after a reply that vouches for data
// is held: its first frame goes out only once the quiet time has run, and
// what the reply vouched for has been used by then. In the test-mode window,
// Narrow after the tuning block of Tuning Mode has been acknowledged; in a
// measured item's window, OK after the second measurement has been
// acknowledged, which writes that measurement.
TEST_F(SlowRadioTest, ACommandGivenDuringTheQuietTimeWaitsForIt)
{
    constexpr int kTurnaroundMs = 40;
    for (const bool tuningWindow : {false, true}) {
        SCOPED_TRACE(tuningWindow ? "measured item: OK" : "test-mode window: Narrow");
        ASSERT_TRUE(tuningWindow ? openItem(kMeasuredItem) != nullptr : enterTestMode() != nullptr);
        // The radio's alignment values change after the entry: the document
        // holds the new ones only once the tuning block has been used.
        QByteArray memory = radio.memory();
        for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a)
            memory[a] = char(a - 0x80);
        radio.setMemory(memory);
        radio.setMeasuredValue(0x42);
        radio.setTurnaroundMs(kTurnaroundMs);
        TestModeLink &link = tuningWindow ? window->link() : form->link();
        int quietMs = 0; // the quiet time running as the command is given
        if (tuningWindow) {
            click(measured()->startButton());
            ASSERT_TRUE(WaitLive([this] { return measured()->valueToKeep() == 0x42; }, kLinkWaitMs));
            radio.setMeasuredValue(0x43); // the second measurement differs from the first
            ASSERT_TRUE(giveInQuietTime(2, link, quietMs, [this] { click(window->okButton()); }));
        } else {
            form->tuneList()->setCurrentRow(0);
            click(form->tuneButton());
            ASSERT_TRUE(giveInQuietTime(1, link, quietMs, [this] { click(form->narrowButton()); }));
        }
        EXPECT_GT(quietMs, kTurnaroundMs);

        if (tuningWindow) {
            ASSERT_TRUE(waitTuningClosed());
            EXPECT_GE(msBefore(R::TuneWrite, 1), quietMs) << radio.transcriptText().toStdString();
            ASSERT_EQ(requestsOf(R::TuneWrite).size(), 1);
            EXPECT_EQ(requestsOf(R::TuneWrite)[0].bytes.toHex(' '), "23 20 43");
        } else {
            settle();
            EXPECT_GE(msBefore(R::Narrow, 1), quietMs) << radio.transcriptText().toStdString();
            EXPECT_TRUE(radio.narrowBand());
            EXPECT_EQ(Image().bytes().mid(0x181, 0x2F).toHex(' '), memory.mid(0x181, 0x2F).toHex(' '));
        }
        EXPECT_TRUE(messages.isEmpty()) << radio.transcriptText().toStdString();
        radio.setTurnaroundMs(0);
    }
}

} // namespace kova::test
