#pragma once
// A simulated radio on a pseudo-terminal, COM1 pointed at it, a stand-in main
// window whose hooks record what they are asked, and scripted message boxes.
// The link's time-out question that a test is about (the first its fault
// brings) is answered from the script; any other comes of a busy machine that
// let the program look after its reply wait, and is answered Retry, so that
// the exchange starts again and still ends with what the radio holds.
#include "SimulatedRadio.h"
#include "support/LinkTimeouts.h"
#include "support/ModalInput.h"
#include "support/SentOnce.h"
#include "support/TestBytes.h"

#include "link/ConnectForm.h"
#include "link/DJJInfoForm.h"
#include "link/LinkState.h"
#include "link/ProgramCommands.h"
#include "link/ProgrammingSession.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"
#include "resources/StringTable.h"
#include "service/TestForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace kova::test {

using radiosim::Fault;
using radiosim::FaultKind;
using radiosim::Request;
using radiosim::SimulatedRadio;

inline const QString kTimeoutText = QStringLiteral("please check all connections and communication port settings.");
inline const QString kModelText = QStringLiteral("Model type is wrong.Overwrite?");

inline Fault MakeFault(FaultKind kind, Request on, int occurrence, int bytes = 0, int delayMs = 0)
{
    Fault f;
    f.kind = kind;
    f.on = on;
    f.occurrence = occurrence;
    f.bytes = bytes;
    f.delayMs = delayMs;
    return f;
}

// The windows the main window's link ends with, closed and deleted. The
// test-mode window closes only once it has taken the radio out of test mode:
// that is waited for, so that nothing of it reaches the next test.
inline void CloseLinkWindows()
{
    const auto linkWindows = [] {
        QList<QWidget *> found;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<DJJInfoForm *>(w) || qobject_cast<TestForm *>(w))
                found << w;
        return found;
    };
    for (QWidget *w : linkWindows())
        w->close();
    EXPECT_TRUE(QTest::qWaitFor(
        [&linkWindows] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return linkWindows().isEmpty();
        },
        30000));
}

// The reply of data `on` (for a test channel, the `at`-th) made to end in
// 0x06 as the radio holds it; `memory` is the radio's memory, changed where
// the reply comes from it, and the document's test channel with it.
inline void EndDataReplyInAck(SimulatedRadio &radio, QByteArray &memory, Request on, int at)
{
    switch (on) {
    case Request::RadioInfo: {
        QByteArray block = radio.infoBlock();
        block[block.size() - 1] = char(0x06);
        radio.setInfoBlock(block);
        break;
    }
    case Request::TuningData: radio.setSpareTuningByte(0x06); break;
    case Request::TestChannel: {
        const int last = TestChannelAddress(at) + 7; // the transmit frequency's top digits
        memory[last] = char(0x06);
        Image().set(last, 0x06);
        break;
    }
    case Request::Ident: radio.setIdentLastByte(0x06); break;
    default: ADD_FAILURE() << "no reply of data";
    }
}

// The image of a model: its default image.
inline QByteArray DefaultImageOf(uint8_t band, uint8_t model) { return SimulatedRadio::DefaultMemory(band, model); }

// The bytes a complete read sends: handshake, identity request, ack, then 17
// block requests each acknowledged (the last two for 0x3C0), then the end.
inline QByteArray ExpectedReadBytes()
{
    QByteArray bytes("KOVA215");
    bytes.append('\x02').append('\x06');
    for (int n = 1; n <= 17; ++n) {
        const int address = 64 * (qMin(n, 16) - 1);
        bytes.append('R').append(char(address >> 8)).append(char(address & 0xFF)).append('\x40');
        bytes.append('\x06');
    }
    bytes.append('E');
    return bytes;
}

class LinkFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ResetWriteChecks();
        ResetLinkState();
        ResetHooks();
        Language::reset();
        Image().setBytes(DefaultImageOf(0x33, 0xF8));

        ASSERT_TRUE(dir_.isValid());
        radio.setMemory(DefaultImageOf(0x33, 0xF8));
        QString error;
        ASSERT_TRUE(radio.start(dir_.path() + QStringLiteral("/radio"), &error)) << qPrintable(error);
        pointComAt(1, radio.portPath());
        Link().comPortNo = 1;

        AppHooks &h = Hooks();
        h.mainWindow = &mainWindow;
        h.unloadEditorWindows = [this] { calls << QStringLiteral("unloadEditorWindows"); };
        h.resetChannelWindow = [this] { calls << QStringLiteral("resetChannelWindow"); };
        h.showAllChData = [this] { calls << QStringLiteral("showAllChData"); };
        h.layoutChannelGrid = [this] { calls << QStringLiteral("layoutChannelGrid"); };
        h.showChannelWindow = [this] { calls << QStringLiteral("showChannelWindow"); };
        h.setDataFileName = [this](const QString &name) { calls << QStringLiteral("setDataFileName:") + name; };
        h.refreshMainTitle = [this] { calls << QStringLiteral("refreshMainTitle"); };
        h.refreshPortStatus = [this] { calls << QStringLiteral("refreshPortStatus:") + PortStatusText(); };
        h.setMainWindowEnabled = [this](bool on) {
            calls << QStringLiteral("setMainWindowEnabled:%1").arg(on ? "true" : "false");
        };

        machine.setClock([this] { return radio.elapsedNs(); });
        SetMessageResponder([this](const MsgRequest &request) { return respond(request); });
    }

    void TearDown() override
    {
        SetMessageResponder(nullptr);
        radio.stop();
        ResetHooks();
    }

    static void pointComAt(int port, const QString &path)
    {
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(port), path);
    }

    static ConnectForm *transferDialog() { return qobject_cast<ConnectForm *>(QApplication::activeModalWidget()); }

    // Runs `command` with the transfer dialog up: `whenShown` acts on the
    // dialog as the user would (by default a click on OK). A dialog still up
    // after 20 s fails the test and is closed.
    TransferResult run(const std::function<TransferResult()> &command,
                       std::function<void(ConnectForm *)> whenShown = nullptr)
    {
        if (!whenShown)
            whenShown = [](ConnectForm *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); };
        dialogSeen = false;
        QObject scope; // the polls below end with this call
        std::function<void()> poll;
        poll = [this, &poll, &scope, whenShown] {
            ConnectForm *d = transferDialog();
            if (!d) {
                QTimer::singleShot(2, &scope, [&poll] { poll(); });
                return;
            }
            dialogSeen = true;
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            whenShown(d);
        };
        QTimer::singleShot(0, &scope, [&poll] { poll(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (ConnectForm *d = transferDialog()) {
                ADD_FAILURE() << "transfer dialog still up";
                d->done(0);
            }
        });
        watchdog.start(60000); // a slow radio's exchange, once more after each time-out of a busy machine
        const TransferResult result = command();
        radio.waitQuiet(30, 2000);
        return result;
    }

    TransferResult read()
    {
        return run([this] { return ProgramRead(&mainWindow); });
    }
    TransferResult write()
    {
        return run([this] { return ProgramWrite(&mainWindow); });
    }

    QStringList messageTexts() const
    {
        QStringList texts;
        for (const MsgRequest &m : messages)
            texts << m.text;
        return texts;
    }

    // Milliseconds since the radio's last byte to the program; -1 when it sent none.
    qint64 msSinceRadioSpoke() const
    {
        const QList<radiosim::WireByte> bytes = radio.transcript();
        for (auto b = bytes.crbegin(); b != bytes.crend(); ++b)
            if (!b->fromPc)
                return (radio.elapsedNs() - b->ns) / 1'000'000;
        return -1;
    }

    // Holds the program up (a busy machine) for `ms` once the radio has been
    // asked `request` for the `occurrence`-th time since its transcript was
    // cleared; `heldUp` tells that it was. The watch ends with `scope`.
    void holdUpAt(Request request, int occurrence, int ms, QObject *scope, bool *heldUp) const
    {
        auto *watch = new QTimer(scope);
        watch->setInterval(1);
        QObject::connect(watch, &QTimer::timeout, scope, [=] {
            if (requestsOf(request).size() < occurrence)
                return;
            watch->stop();
            *heldUp = true;
            QThread::msleep(ms);
        });
        watch->start();
    }

    // The program's bytes on the line since the transcript was cleared, what
    // it sent again after a busy machine's Retry standing once.
    QByteArray sentOnce() const { return SentOnce(radio, machine.busyRetriesAt()); }

    QList<radiosim::WireFrame> requestsOf(Request r) const
    {
        QList<radiosim::WireFrame> found;
        for (const radiosim::WireFrame &f : radio.requests())
            if (f.request == r)
                found.append(f);
        return found;
    }

    QTemporaryDir dir_;
    SimulatedRadio radio;
    QWidget mainWindow;
    QStringList calls;
    QList<MsgRequest> messages;
    std::deque<MsgAnswer> answers;
    std::function<void(const MsgRequest &)> onMessage;
    bool dialogSeen = false;
    // Every question other than the time-out question must have its answer
    // in `answers`: one without fails the test with its text (and is still
    // answered, so that the test goes on).
    bool everyQuestionScripted = false;
    // Every time-out question counts: it is recorded and answered from the
    // script (Cancel when the script is empty), as any other box is. For a
    // test that shows that the program does not ask where the radio answered
    // in time.
    bool everyTimeoutCounts = false;
    // Time-out questions answered Retry as a busy machine's, outside the
    // script and `messages`; `onMessage` sees them too, with `busyQuestion`
    // set while it runs.
    int busyRetries = 0;
    bool busyQuestion = false;
    // Every box of the test, the busy machine's time-out questions among
    // them; each failure of the test says it.
    MachineLog machine;

private:
    MsgAnswer respond(const MsgRequest &request)
    {
        const bool timeout = request.buttons == MsgButtons::RetryCancel;
        const bool busy = timeout && !everyTimeoutCounts && !portMissing() && !questionOfTheTest();
        machine.shown(request, busy);
        if (busy) {
            busyQuestion = true;
            if (onMessage)
                onMessage(request);
            busyQuestion = false;
            return machine.answered(BusyMachinesAnswer(busyRetries));
        }
        messages.append(request);
        if (timeout)
            strikesAtQuestion_ = radio.faultTally().strikes;
        if (onMessage)
            onMessage(request);
        if (!answers.empty()) {
            const MsgAnswer a = answers.front();
            answers.pop_front();
            return machine.answered(a);
        }
        if (everyQuestionScripted && !timeout)
            ADD_FAILURE() << "a question the test did not expect: " << request.text.toStdString();
        return machine.answered(timeout ? MsgAnswer::Cancel : MsgAnswer::Ok);
    }

    // The port the link opens is not there (never a busy machine's doing).
    static bool portMissing() { return !QFileInfo::exists(SettingsFile::serialDevice(Link().comPortNo)); }

    // Whether a time-out question is the one the test is about: the script
    // answers it, and it comes once the test's faults have struck, the first
    // after their latest strike (the first at all when the radio has none).
    // Any other comes of a busy machine that let the program look after its
    // reply wait: it is answered Retry, and the exchange starts again.
    bool questionOfTheTest() const
    {
        if (!ScriptAnswersTheTimeout(answers))
            return false;
        const radiosim::FaultTally faults = radio.faultTally();
        return faults.waiting == 0 && (faults.added == 0 || faults.strikes != strikesAtQuestion_);
    }

    // What the machine did, for the test's failures: the boxes, the radio's
    // faults, and after a busy machine's Retry the line as it went.
    std::string whatTheMachineDid() const
    {
        const radiosim::FaultTally faults = radio.faultTally();
        std::string s = machine.text() + " the radio's faults: " + std::to_string(faults.added) + " added, " +
                        std::to_string(faults.waiting) + " yet to strike, struck " + std::to_string(faults.strikes) +
                        " times.";
        if (machine.busyRetries() > 0) {
            const QByteArray line = radio.bytesFromPc();
            s += " The program's " + std::to_string(line.size()) + " bytes on the line" +
                 (line.size() > 64 ? ", the last 64: " : ": ") + line.right(64).toHex(' ').toStdString();
        }
        return s;
    }

    int strikesAtQuestion_ = -1;
    SayWhatTheMachineDid saysWhatTheMachineDid_{[this] { return whatTheMachineDid(); }};
};

} // namespace kova::test
