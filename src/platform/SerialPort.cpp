#include "platform/SerialPort.h"

#include "platform/SettingsFile.h"

#include <QDeadlineTimer>
#include <QStringList>

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>

namespace kova {

bool ParseSerialSettings(const QString &text, SerialSettings *out)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    SerialSettings s;
    bool ok = false;
    s.baud = parts[0].trimmed().toInt(&ok);
    if (!ok || s.baud <= 0)
        return false;

    const QString parity = parts[1].trimmed().toUpper();
    if (parity == QLatin1String("N"))
        s.parity = QSerialPort::NoParity;
    else if (parity == QLatin1String("E"))
        s.parity = QSerialPort::EvenParity;
    else if (parity == QLatin1String("O"))
        s.parity = QSerialPort::OddParity;
    else if (parity == QLatin1String("M"))
        s.parity = QSerialPort::MarkParity;
    else if (parity == QLatin1String("S"))
        s.parity = QSerialPort::SpaceParity;
    else
        return false;

    const int data = parts[2].trimmed().toInt(&ok);
    if (!ok || data < 5 || data > 8)
        return false;
    s.dataBits = static_cast<QSerialPort::DataBits>(data);

    const QString stop = parts[3].trimmed();
    if (stop == QLatin1String("1"))
        s.stopBits = QSerialPort::OneStop;
    else if (stop == QLatin1String("1.5"))
        s.stopBits = QSerialPort::OneAndHalfStop;
    else if (stop == QLatin1String("2"))
        s.stopBits = QSerialPort::TwoStop;
    else
        return false;

    if (out)
        *out = s;
    return true;
}

SerialPort::SerialPort(QObject *parent) : QObject(parent)
{
    connect(&port_, &QSerialPort::readyRead, this, &SerialPort::postReceiveEvent);
    connect(&port_, &QSerialPort::errorOccurred, this, &SerialPort::onError);
    clock_.start();
}

SerialPort::~SerialPort() { close(); }

void SerialPort::setCommPort(int portNumber) { portNumber_ = portNumber; }

QString SerialPort::deviceName() const { return SettingsFile::serialDevice(portNumber_); }

bool SerialPort::setSettings(const QString &settings)
{
    SerialSettings s;
    if (!ParseSerialSettings(settings, &s))
        return false;
    settings_ = settings;
    if (port_.isOpen()) {
        port_.setBaudRate(s.baud);
        port_.setParity(s.parity);
        port_.setDataBits(s.dataBits);
        port_.setStopBits(s.stopBits);
    }
    return true;
}

void SerialPort::setInBufferSize(int bytes) { inBufferSize_ = bytes; }

bool SerialPort::open()
{
    if (port_.isOpen())
        return true;
    SerialSettings s;
    ParseSerialSettings(settings_, &s);
    port_.setPortName(deviceName());
    port_.setBaudRate(s.baud);
    port_.setParity(s.parity);
    port_.setDataBits(s.dataBits);
    port_.setStopBits(s.stopBits);
    port_.setFlowControl(QSerialPort::NoFlowControl);
    if (!port_.open(QIODevice::ReadWrite)) {
        errorString_ = port_.errorString();
        port_.clearError();
        return false;
    }
    errorString_.clear();
    inputSinceNs_ = -1;
    eventPosted_ = false;
    return true;
}

void SerialPort::close()
{
    if (!port_.isOpen())
        return;
    // Everything written must reach the line before the port closes: Qt writes
    // from its own buffer, and the driver may still hold bytes after that.
    QDeadlineTimer deadline(2000);
    while (port_.bytesToWrite() > 0 && !deadline.hasExpired())
        if (!port_.waitForBytesWritten(int(deadline.remainingTime())))
            break;
    if (port_.handle() >= 0)
        ::tcdrain(port_.handle());
    port_.close();
    port_.clearError();
}

void SerialPort::clearInBuffer()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Input);
    inputSinceNs_ = -1;
}

void SerialPort::clearOutBuffer()
{
    if (port_.isOpen())
        port_.clear(QSerialPort::Output);
}

int SerialPort::inBufferCount() const { return port_.isOpen() ? int(port_.bytesAvailable()) : 0; }

int SerialPort::outBufferCount() const { return port_.isOpen() ? int(port_.bytesToWrite()) : 0; }

void SerialPort::setRThreshold(int bytes)
{
    rThreshold_ = bytes;
    postReceiveEvent();
}

QByteArray SerialPort::input()
{
    if (!port_.isOpen())
        return {};
    const qint64 waiting = port_.bytesAvailable();
    const qint64 take = inputLen_ > 0 ? qMin<qint64>(inputLen_, waiting) : waiting;
    const QByteArray bytes = port_.read(take);
    // What is left is noted as seen now: when it came is not known, but not
    // later than now.
    inputSinceNs_ = -1;
    noteInput(port_.bytesAvailable() > 0);
    return bytes;
}

int SerialPort::inBufferCountNow()
{
    int inDriver = 0;
    if (port_.isOpen() && port_.handle() >= 0 && ::ioctl(port_.handle(), FIONREAD, &inDriver) < 0)
        inDriver = 0;
    const int waiting = inBufferCount() + inDriver;
    noteInput(waiting > 0);
    return waiting;
}

int SerialPort::readArrived()
{
    if (!port_.isOpen() || port_.handle() < 0)
        return 0;
    pollfd fd{port_.handle(), POLLIN, 0};
    if (::poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN))
        port_.waitForReadyRead(0);
    noteInput(port_.bytesAvailable() > 0);
    return inBufferCount();
}

bool SerialPort::takeArrived()
{
    if (readArrived() == 0 || !enoughWaiting())
        return false;
    const qint64 before = port_.bytesAvailable();
    dispatchReceiveEvent();
    return !port_.isOpen() || port_.bytesAvailable() < before;
}

bool SerialPort::output(const QByteArray &bytes)
{
    if (!port_.isOpen())
        return false;
    const qint64 written = port_.write(bytes);
    port_.flush(); // to the driver now, not at the next turn of the event loop
    if (written > 0)
        outputDoneNs_ = qMax(clockNs(), outputDoneNs_) + written * charNs();
    return written == bytes.size();
}

qint64 SerialPort::charNs() const
{
    SerialSettings s;
    ParseSerialSettings(settings_, &s);
    // A start bit, the data bits, the parity bit and the stop bits.
    const double stop = s.stopBits == QSerialPort::OneStop ? 1 : s.stopBits == QSerialPort::TwoStop ? 2 : 1.5;
    const double bits = 1 + int(s.dataBits) + (s.parity == QSerialPort::NoParity ? 0 : 1) + stop;
    return qint64(bits * 1e9 / s.baud);
}

void SerialPort::noteInput(bool waiting)
{
    if (!waiting)
        inputSinceNs_ = -1;
    else if (inputSinceNs_ < 0)
        inputSinceNs_ = clockNs();
}

bool SerialPort::output(const QString &text) { return output(text.toLatin1()); }

bool SerialPort::enoughWaiting() const
{
    return port_.isOpen() && rThreshold_ > 0 && port_.bytesAvailable() >= rThreshold_;
}

void SerialPort::postReceiveEvent()
{
    if (port_.isOpen() && port_.bytesAvailable() > 0)
        noteInput(true);
    if (eventPosted_ || !enoughWaiting())
        return;
    eventPosted_ = true;
    QMetaObject::invokeMethod(this, &SerialPort::dispatchReceiveEvent, Qt::QueuedConnection);
}

void SerialPort::dispatchReceiveEvent()
{
    eventPosted_ = false;
    if (!enoughWaiting())
        return;
    const qint64 before = port_.bytesAvailable();
    emit commEvent(ComEvReceive);
    // Again while enough remain, but only when the handler took something:
    // a handler that leaves the bytes waits for more to arrive.
    if (port_.isOpen() && port_.bytesAvailable() < before)
        postReceiveEvent();
}

// Whether a failed read means the line hung up. A read also fails when it
// finds nothing because an earlier read (waitForReadyRead) already took what
// the driver held; the line is still there then.
bool SerialPort::lineGone()
{
    if (port_.handle() < 0)
        return true;
    pollfd fd{port_.handle(), POLLIN, 0};
    return ::poll(&fd, 1, 0) < 0 || (fd.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void SerialPort::onError(QSerialPort::SerialPortError error)
{
    if (error == QSerialPort::NoError)
        return;
    errorString_ = port_.errorString();
    if (error == QSerialPort::ResourceError || (error == QSerialPort::ReadError && lineGone())) {
        // The device went away (cable unplugged, line hung up): the port is
        // closed, and the next open finds the device again when it is back.
        port_.close();
    }
    port_.clearError();
}

} // namespace kova
