// kova-link-bench: times a full read and a full write of the application's
// transfer dialog against the simulated radio paced at the line's speed, and
// compares each with the least time that the line and the exchange's own
// waits allow. Not a test: run it by hand on a quiet machine.
//
//   build/tools/radiosim/kova-link-bench [runs]
#include "SimulatedRadio.h"

#include "link/ConnectForm.h"
#include "link/LinkState.h"
#include "link/ProgramCommands.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

using namespace kova;
using namespace kova::radiosim;

namespace {

// The least time of an exchange: its bytes on the line, one after another,
// and the waits of its send timer and of its completion. The end command and
// its acknowledgement overlap the completion wait and are not counted.
struct LeastTime {
    int bytes;
    int sendWaitsMs;
    int completionWaitsMs;
    double ms() const { return bytes * SimulatedRadio::LineByteMs + sendWaitsMs + completionWaitsMs; }
};

// Read: handshake 7 + ack 1, identity request 1 + reply 8, ack 1 + 1, then
// 17 times a request 4 + block reply 68 and an ack 1 + 1.
const LeastTime kRead{7 + 1 + 1 + 8 + 1 + 1 + 17 * (4 + 68 + 1 + 1), 10 + 2 + 1 + 10 + 17 * 40 + 16 * 15 + 250,
                      50 + 20};
// Write: the same opening, then 48 frames of 20 bytes and one of 12, each
// acknowledged with 1.
const LeastTime kWrite{7 + 1 + 1 + 8 + 1 + 1 + 48 * (20 + 1) + (12 + 1), 10 + 2 + 1 + 10 + 48 * 5 + 10, 50 + 20};

qint64 g_clickedAt = -1;
qint64 g_completedAt = -1;
QElapsedTimer g_clock;

void ClickOkWhenShown()
{
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<ConnectForm *>(QApplication::activeModalWidget());
        if (!dialog) {
            ClickOkWhenShown();
            return;
        }
        g_clickedAt = g_clock.nsecsElapsed();
        dialog->okButton()->click();
    });
}

double RunOnce(bool read)
{
    g_clickedAt = g_completedAt = -1;
    ClickOkWhenShown();
    const TransferResult result = read ? ProgramRead(nullptr) : ProgramWrite(nullptr);
    if (result != TransferResult::Completed || g_completedAt < 0)
        return -1;
    return double(g_completedAt - g_clickedAt) / 1e6;
}

void Report(const char *what, double ms, const LeastTime &least)
{
    if (ms < 0) {
        std::printf("%-5s failed\n", what);
        return;
    }
    std::printf("%-5s %7.1f ms   least %6.1f ms (%d bytes on the line, %d ms send-timer waits, "
                "%d ms completion waits)   ratio %.3f\n",
                what, ms, least.ms(), least.bytes, least.sendWaitsMs, least.completionWaitsMs, ms / least.ms());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // the user's own settings stay untouched
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(1, atoi(argv[1])) : 1;

    SimulatedRadio radio;
    radio.setMemory(SimulatedRadio::DefaultMemory(0x33, 0xF8));
    radio.setPaced(true);
    QString error;
    if (!radio.start(config.path() + QStringLiteral("/radio"), &error)) {
        std::fprintf(stderr, "kova-link-bench: %s\n", qPrintable(error));
        return 1;
    }
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    Link().comPortNo = 1;
    Image().set(addr::BandCode, 0x33);
    Image().set(addr::ModelCode, 0xF8);
    InitAllFrameData();

    SetMessageResponder([](const MsgRequest &request) {
        if (request.icon == MsgIcon::Information)
            g_completedAt = g_clock.nsecsElapsed();
        else
            std::printf("unexpected message: %s\n", qPrintable(request.text));
        return request.buttons == MsgButtons::RetryCancel ? MsgAnswer::Cancel : MsgAnswer::Ok;
    });
    g_clock.start();

    std::printf("KOVA-215 link at 9600 baud, 8 data and 2 stop bits (%.4f ms a byte), radio paced\n",
                SimulatedRadio::LineByteMs);
    double worst = 0;
    for (int i = 0; i < runs; ++i) {
        const double readMs = RunOnce(true);
        Report("read", readMs, kRead);
        const double writeMs = RunOnce(false);
        Report("write", writeMs, kWrite);
        if (readMs < 0 || writeMs < 0)
            return 1;
        worst = qMax(worst, qMax(readMs / kRead.ms(), writeMs / kWrite.ms()));
    }
    radio.stop();
    std::printf("worst ratio %.3f (%s 1.05)\n", worst, worst <= 1.05 ? "within" : "above");
    return worst <= 1.05 ? 0 : 1;
}
