#include "link/LinkPort.h"

#include "link/LinkState.h"
#include "link/RadioFrames.h"
#include "platform/SerialPort.h"
#include "resources/StringTable.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

namespace kova {

void PrepareLinkPort(SerialPort &port)
{
    port.setInBufferSize(1024);
    port.setOutBufferSize(512);
    port.setInputMode(SerialPort::InputModeBinary);
}

bool EnsureLinkPortOpen(SerialPort &port)
{
    if (port.isOpen())
        return true;
    port.setCommPort(Link().comPortNo);
    port.setSettings(QStringLiteral("9600,N,8,2"));
    return port.open();
}

MsgAnswer AskLinkRetry(QWidget *parent, bool &asking)
{
    asking = true;
    const MsgAnswer answer = ShowMessage(
        LangText("检查所有连接及通信端口设置。", "please check all connections and communication port settings."),
        LangText("错误", "Error"), MsgButtons::RetryCancel, MsgIcon::Critical, 1, parent);
    asking = false;
    return answer;
}

bool SendEndCommand(SerialPort &port, int timeoutMs)
{
    if (!port.isOpen())
        return false;
    port.clearInBuffer();
    Link().txBuffer = QByteArray(1, char(frames::EndCommand));
    port.setRThreshold(0); // no receive event: the reply is taken here
    if (!port.output(Link().txBuffer))
        return false;
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    // What the port holds is looked at before the time is: an
    // acknowledgement that came in time is taken, however late a busy
    // machine lets the program look.
    while (port.readArrived() == 0) {
        if (deadline.hasExpired())
            return false;
        WaitProcessingEvents(2);
    }
    port.setInputLen(1);
    return port.input() == QByteArray(1, char(frames::AckByte));
}

void PauseBlocking(int ms) { QThread::msleep(ulong(ms)); }

void WaitProcessingEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace kova
