// The line as the radio meets it: each exchange at the settings of the
// programming cable, and no frame sooner after the radio's reply than the wait
// the exchange keeps before that step. Only lower bounds: a loaded machine can
// make the program later, never sooner.
#include "LinkFixture.h"

#include "link/DJJInfoForm.h"
#include "link/MainLink.h"

#include <QEventLoop>

#include <optional>

namespace kova::test {

namespace {

using R = Request;

const QString kCableSettings = QStringLiteral("9600,N,8,2");

// After the radio has answered `answered` (itself sent after `before`, where
// that tells the steps apart), the program waits at least `ms` before it
// sends `next`.
struct Wait {
    std::optional<Request> before;
    Request answered;
    Request next;
    int ms;
};

const Wait kWaits[] = {
    // reading and writing the memory
    {{}, R::ProgWord, R::Ident, 2},
    {{}, R::Ident, R::Ack, 1},
    {R::Ident, R::Ack, R::ReadBlock, 10},
    {R::Ident, R::Ack, R::WriteBlock, 10},
    {{}, R::ReadBlock, R::Ack, 40},
    {R::ReadBlock, R::Ack, R::ReadBlock, 15},
    {R::ReadBlock, R::Ack, R::End, 250},
    {{}, R::WriteBlock, R::WriteBlock, 5},
    {{}, R::WriteBlock, R::End, 10},
    // the main window's link: radio information and test-mode entry
    {{}, R::InfoWord, R::Ident, 60},
    {{}, R::TestWord, R::Ident, 60},
    {R::Ident, R::Ack, R::RadioInfo, 10},
    {R::Ident, R::Ack, R::TuningData, 10},
    {{}, R::RadioInfo, R::Ack, 3},
    {{}, R::TuningData, R::Ack, 5},
    {R::RadioInfo, R::Ack, R::InfoExtra, 5},
    {R::TuningData, R::Ack, R::TestChannel, 5},
    {{}, R::InfoExtra, R::Ack, 3},
    {{}, R::TestChannel, R::Ack, 5},
    {R::InfoExtra, R::Ack, R::End, 5},
    {R::TestChannel, R::Ack, R::TestChannel, 5},
};
constexpr int kTransferStartMs = 10;   // OK to the handshake
constexpr int kMainLinkStartMs = 100;  // the command to the mode-entry word
constexpr int kCompletionMs = 50 + 20; // the end command to the completion message
constexpr int kWindowMs = 30;          // the last reply to the window that follows

constexpr qint64 kNsPerMs = 1'000'000;

const Wait *waitBefore(const QList<radiosim::WireFrame> &requests, int i)
{
    for (const Wait &w : kWaits)
        if (w.answered == requests[i - 1].request && w.next == requests[i].request &&
            (!w.before || (i >= 2 && *w.before == requests[i - 2].request)))
            return &w;
    return nullptr;
}

// Records when a window of type W is shown, on the radio's clock.
template <typename W>
class ShowWatch : public QObject {
public:
    explicit ShowWatch(const SimulatedRadio &radio) : radio_(radio) { qApp->installEventFilter(this); }
    ~ShowWatch() override { qApp->removeEventFilter(this); }
    qint64 shownNs = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shownNs < 0 && qobject_cast<W *>(watched))
            shownNs = radio_.elapsedNs();
        return false;
    }

private:
    const SimulatedRadio &radio_;
};

class LineTimingTest : public LinkFixture {
protected:
    void TearDown() override
    {
        CloseLinkWindows();
        LinkFixture::TearDown();
    }

    // Every frame of the exchange, from the radio's transcript: the first
    // frame no sooner than `startMs` after `startNs`, each later frame no
    // sooner after the radio's last reply than the wait of its step. Returns
    // the time of the radio's last reply before the last frame, moved on by
    // that frame's wait: the earliest the last frame may have gone out.
    qint64 checkWaits(qint64 startNs, int startMs)
    {
        const QList<radiosim::WireFrame> requests = radio.requests();
        const QList<std::pair<qint64, qint64>> frames = radio.frameTimes();
        EXPECT_EQ(frames.size(), requests.size()) << radio.transcriptText().toStdString();
        if (frames.isEmpty() || frames.size() != requests.size())
            return -1;
        EXPECT_GE(frames[0].first - startNs, startMs * kNsPerMs) << "first frame";
        qint64 earliestLast = -1;
        for (int i = 1; i < frames.size(); ++i) {
            const Wait *wait = waitBefore(requests, i);
            const std::string step = "frame " + std::to_string(i + 1) + " (" +
                                     RequestName(requests[i].request).toStdString() + " after " +
                                     RequestName(requests[i - 1].request).toStdString() + ")";
            if (!wait) {
                ADD_FAILURE() << "no wait known before " << step;
                continue;
            }
            const qint64 gapNs = frames[i].first - frames[i].second;
            EXPECT_GE(gapNs, wait->ms * kNsPerMs) << step << ": " << gapNs / 1e6 << " ms";
            earliestLast = frames[i].second + wait->ms * kNsPerMs;
        }
        return earliestLast;
    }

    qint64 lastReplyNs() const
    {
        const QList<radiosim::WireByte> bytes = radio.transcript();
        for (auto b = bytes.crbegin(); b != bytes.crend(); ++b)
            if (!b->fromPc)
                return b->ns;
        return -1;
    }

    // A read or a write through the transfer dialog, checked step by step.
    void checkTransfer(bool read)
    {
        qint64 okNs = -1, completedNs = -1;
        QString portSettings;
        onMessage = [&](const MsgRequest &m) {
            if (m.icon != MsgIcon::Information)
                return;
            completedNs = radio.elapsedNs();
            if (ConnectForm *d = transferDialog())
                portSettings = d->session()->port().settings();
        };
        const TransferResult result =
            run([this, read] { return read ? ProgramRead(&mainWindow) : ProgramWrite(&mainWindow); },
                [&](ConnectForm *d) {
                    okNs = radio.elapsedNs();
                    QTest::mouseClick(d->okButton(), Qt::LeftButton);
                });
        ASSERT_EQ(result, TransferResult::Completed);
        EXPECT_EQ(requestsOf(read ? R::ReadBlock : R::WriteBlock).size(), read ? 17 : 49);

        const qint64 endSentNs = checkWaits(okNs, kTransferStartMs);
        EXPECT_GE(completedNs - endSentNs, kCompletionMs * kNsPerMs) << "completion";
        EXPECT_EQ(radio.lineSettingsSeen(), QStringList({kCableSettings}));
        EXPECT_EQ(portSettings, kCableSettings);
    }

    // Radio information or test-mode entry from the main window, checked step
    // by step up to the window shown at its end.
    void checkMainLink(bool test)
    {
        MainLink *link = MainLink::of(&mainWindow);
        ShowWatch<DJJInfoForm> infoShown(radio);
        qint64 handedOverNs = -1;
        const qint64 startNs = radio.elapsedNs();
        if (test)
            ProgramTestMode(&mainWindow, [&] { handedOverNs = radio.elapsedNs(); });
        else
            ToolRadioInformation(&mainWindow);
        // An event loop of its own: timers and the line are served at once
        // (QTest::qWaitFor sleeps between its turns, which would hide waits
        // that are too short).
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (link->outcome() != MainLink::Outcome::Running)
                loop.quit();
        });
        poll.start(10);
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
        ASSERT_NE(link->outcome(), MainLink::Outcome::Running);
        radio.waitQuiet(30, 2000);
        ASSERT_EQ(link->outcome(), test ? MainLink::Outcome::TestHandedOver : MainLink::Outcome::InfoShown)
            << radio.transcriptText().right(1500).toStdString();
        EXPECT_TRUE(messages.isEmpty());

        checkWaits(startNs, kMainLinkStartMs);
        const qint64 windowNs = test ? handedOverNs : infoShown.shownNs;
        EXPECT_GE(windowNs - lastReplyNs(), kWindowMs * kNsPerMs) << "window";
        EXPECT_EQ(radio.lineSettingsSeen(), QStringList({kCableSettings}));
        EXPECT_EQ(link->port().settings(), kCableSettings);
    }
};

} // namespace

TEST_F(LineTimingTest, ReadKeepsTheCableSettingsAndEveryWait) { checkTransfer(true); }

TEST_F(LineTimingTest, WriteKeepsTheCableSettingsAndEveryWait) { checkTransfer(false); }

TEST_F(LineTimingTest, RadioInformationKeepsTheCableSettingsAndEveryWait) { checkMainLink(false); }

TEST_F(LineTimingTest, TestModeEntryKeepsTheCableSettingsAndEveryWait) { checkMainLink(true); }

} // namespace kova::test
