#pragma once
// The serial control of the programming cable, on QSerialPort.
//
// It keeps the behaviour the radio link is written against: a port number
// (port n is the device of [Ports] COMn in the settings file, else
// /dev/ttyS<n-1>), a settings text such as "9600,N,8,2", open and close,
// buffer sizes and clearing, binary input, a receive threshold and a number of
// bytes to take per read. The receive event (commEvent(ComEvReceive)) is
// posted once at least `rThreshold` bytes wait, and posted again after a
// handler has taken bytes while enough still remain; a threshold of 0 raises
// no event. Output written is sent at once; closing the port first drains it.
//
// It notes, on a monotonic clock of its own, when the last byte written has
// left at the line's speed and when the first byte of the input now waiting
// was first seen: how long the far end takes to answer follows from the two.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QSerialPort>
#include <QString>

namespace kova {

class SerialPort : public QObject {
    Q_OBJECT
public:
    enum CommEvent { ComEvReceive = 2 };
    enum InputMode { InputModeText = 0, InputModeBinary = 1 };

    explicit SerialPort(QObject *parent = nullptr);
    ~SerialPort() override;

    void setCommPort(int portNumber);
    int commPort() const { return portNumber_; }
    // The device that port `commPort()` opens.
    QString deviceName() const;

    // "baud,parity,data,stop", e.g. "9600,N,8,2"; parity N, E, O, M or S; stop
    // bits 1, 1.5 or 2. Returns false and keeps the old settings for a bad text.
    bool setSettings(const QString &settings);
    QString settings() const { return settings_; }

    void setInBufferSize(int bytes);
    int inBufferSize() const { return inBufferSize_; }
    void setOutBufferSize(int bytes) { outBufferSize_ = bytes; }
    int outBufferSize() const { return outBufferSize_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode inputMode() const { return inputMode_; }

    // PortOpen. open() returns false when the device is missing, in use or
    // refuses the settings; errorString() then says why.
    bool open();
    void close(); // drains the output first; does nothing when closed
    bool isOpen() const { return port_.isOpen(); }
    QString errorString() const { return errorString_; }

    void clearInBuffer();  // InBufferCount = 0
    void clearOutBuffer(); // OutBufferCount = 0
    int inBufferCount() const;
    // InBufferCount and what the driver holds besides, now: every byte that
    // has come over the line, whether or not the event loop has read it yet.
    // Nothing is read.
    int inBufferCountNow();
    int outBufferCount() const;

    void setRThreshold(int bytes);
    int rThreshold() const { return rThreshold_; }
    void setInputLen(int bytes) { inputLen_ = bytes; }
    int inputLen() const { return inputLen_; }

    // Takes up to InputLen waiting bytes (every waiting byte when InputLen is 0).
    QByteArray input();
    // Reads what the driver holds now into InBufferCount, at once instead
    // of at a later turn of the event loop: a reply that has come is there
    // to be judged, however late the program looks. Returns InBufferCount.
    int readArrived();
    // Reads what the driver holds now and, when enough waits, runs the
    // receive event at once instead of at a later turn of the event loop.
    // True when the receive handler took bytes. For a reply timer that runs
    // out on a busy machine while the reply it waits for has already come.
    bool takeArrived();
    // Sends bytes, or a text as its Latin-1 bytes. False when the port is
    // closed or the write fails.
    bool output(const QByteArray &bytes);
    bool output(const QString &text);

    // When the last byte written has left: at the earliest, the bytes one
    // after another at the line's speed from the write (-1: nothing written).
    qint64 outputDoneNs() const { return outputDoneNs_; }
    // When the first byte of the input waiting now (InBufferCount, or what
    // the driver holds) was first seen (-1: nothing waits). A byte is seen
    // when the event loop reads it, or when inBufferCountNow() or
    // takeArrived() finds it: never before it came, later when the program
    // was held up.
    qint64 inputSinceNs() const { return inputSinceNs_; }

signals:
    void commEvent(int event);

private:
    void postReceiveEvent();
    void dispatchReceiveEvent();
    bool lineGone();
    bool enoughWaiting() const;
    void noteInput(bool waiting);
    // Nanoseconds on the port's monotonic clock.
    qint64 clockNs() const { return clock_.nsecsElapsed(); }
    // The time one character takes on the line with the current settings.
    qint64 charNs() const;
    void onError(QSerialPort::SerialPortError error);

    QSerialPort port_;
    int portNumber_ = 1;
    QString settings_ = QStringLiteral("9600,N,8,1");
    int inBufferSize_ = 1024;
    int outBufferSize_ = 512;
    InputMode inputMode_ = InputModeText;
    int rThreshold_ = 0;
    int inputLen_ = 0;
    bool eventPosted_ = false;
    QString errorString_;
    QElapsedTimer clock_;
    qint64 outputDoneNs_ = -1;
    qint64 inputSinceNs_ = -1;
};

// The pieces of a settings text; nothing when the text is not valid.
struct SerialSettings {
    qint32 baud = 9600;
    QSerialPort::Parity parity = QSerialPort::NoParity;
    QSerialPort::DataBits dataBits = QSerialPort::Data8;
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
};
bool ParseSerialSettings(const QString &text, SerialSettings *out);

} // namespace kova
