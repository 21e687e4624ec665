/*
 * Runs the main window's link commands on two paths. Memory transfers block in a modal dialog
 * whose session does the exchange and leaves an outcome, translated here into a TransferResult; a
 * write first has to pass the setting checks. Radio information and test mode only start the main
 * window's MainLink and return while it works on timers. The paths share Link(), where the
 * direction is set and a running exchange is found.
 */
#include "link/ProgramCommands.h"

#include "link/ComForm.h"
#include "link/ConnectForm.h"
#include "link/LinkState.h"
#include "link/MainLink.h"
#include "link/ProgrammingSession.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

#include <QProgressBar>

namespace kova {

namespace {

TransferResult RunTransferDialog(QWidget *mainWindow, int direction)
{
    // Set anew for each transfer, before the dialog runs: the session takes its direction from
    // here when it starts, and a completed transfer leaves 55 behind.
    Link().linkDirection = direction;
    ConnectForm dialog(mainWindow);
    dialog.progressBar()->setValue(0);
    // A read acknowledges 17 blocks, the last a repeat, and the bar stops at 16; a write counts 49
    // frames.
    dialog.progressBar()->setMaximum(direction == 0 ? 16 : 49);
    dialog.setWindowTitle(LoadLangString(direction == 0 ? 186 : 187));
    dialog.exec();
    CallHook(Hooks().showChannelWindow);

    switch (dialog.session()->outcome()) {
    case ProgrammingSession::Outcome::ReadCompleted:
    case ProgrammingSession::Outcome::WriteCompleted: return TransferResult::Completed;
    case ProgrammingSession::Outcome::Aborted: return TransferResult::Aborted;
    case ProgrammingSession::Outcome::Cancelled: return TransferResult::Cancelled;
    // Also the result when the port could not be opened and the user gave up.
    case ProgrammingSession::Outcome::None: break;
    }
    return TransferResult::NotStarted;
}

// Channel k uses PTT ID when its PTT ID byte has a low digit other than F
// and bit 0 set.
bool AnyChannelUsesPttId()
{
    const int channels = Model().eightChannelModel ? 8 : 16;
    for (int k = 1; k <= channels; ++k) {
        const uint8_t code = Image().at(ChannelAddress(k) + 14);
        // Low digit F has bit 0 set too, so it needs its own test: 0x21 counts, 0x2F and 0x22 do
        // not.
        if ((code & 0x0F) != 0x0F && (code & 0x01))
            return true;
    }
    return false;
}

// `settings` brings its own leading line breaks.
void ShowRefusal(QWidget *parent, const QString &settings)
{
    const QString text = LangText("以下设置错误。", "The following setting is incorrect.") + settings;
    ShowMessage(text, LangText("错误", "Error"), MsgButtons::Ok, MsgIcon::Critical, 1, parent);
}

QString Quoted(const char *chinese, const char *english)
{
    return QLatin1Char('"') + LangText(chinese, english) + QLatin1Char('"');
}

} // namespace

bool RefusedWhileExchangeRuns(QWidget *mainWindow)
{
    if (!Link().exchange)
        return false;
    ShowMessage(LangText("正在与对讲机通信。请在通信结束后再试。",
                         "An exchange with the radio is running. Try again when it has ended."),
                LangText("警告", "Warning"), MsgButtons::Ok, MsgIcon::Exclamation, 1, mainWindow);
    return true;
}

bool CheckWriteAllowed(QWidget *parent)
{
    const QString crlf = QStringLiteral("\r\n");
    WriteChecks &checks = Checks();
    if (checks.priorityChInvalid) {
        ShowRefusal(parent, crlf + crlf + Quoted("优先信道", "Priority Channel"));
        return false;
    }
    if (checks.fleetOwnInvalid) {
        const QString fleet = Quoted("队列（自身）", "Fleet(Own)");
        ShowRefusal(parent, crlf + crlf + fleet + crlf + Quoted("ID（自身）", "ID(Own)"));
        return false;
    }
    // Missing codes don't matter when no channel sends them; the shared flag stays cleared after
    // this call.
    if (checks.pttCodeCheck && !AnyChannelUsesPttId())
        checks.pttCodeCheck = false;
    if (checks.pttCodeCheck) {
        const QString begin = Quoted("发射开始代码", "Begin of TX code");
        const QString end = Quoted("发射结束代码", "End of TX code");
        switch (checks.pttCodeMissing) {
        case 1: ShowRefusal(parent, crlf + begin); return false;
        case 2: ShowRefusal(parent, crlf + crlf + end); return false;
        case 3: ShowRefusal(parent, crlf + begin + crlf + end); return false;
        default: break;
        }
    }
    return true;
}

TransferResult ProgramRead(QWidget *mainWindow) { return RunTransferDialog(mainWindow, 0); }

TransferResult ProgramWrite(QWidget *mainWindow)
{
    if (!CheckWriteAllowed(mainWindow))
        return TransferResult::Refused;
    return RunTransferDialog(mainWindow, 1);
}

void ToolRadioInformation(QWidget *mainWindow) { MainLink::of(mainWindow)->startRadioInfo(); }

void ProgramTestMode(QWidget *mainWindow, std::function<void()> openTestWindow)
{
    // The callback is kept in the link and runs after this function has returned, so what it
    // captures must live until then.
    MainLink::of(mainWindow)->startTestMode(std::move(openTestWindow));
}

void ShowPortDialog(QWidget *mainWindow)
{
    ComForm dialog(mainWindow);
    dialog.exec();
}

QString PortStatusText() { return QStringLiteral("COM%1").arg(Link().comPortNo); }

} // namespace kova
