// The serial control on a pseudo-terminal: settings, the receive threshold,
// bytes to take, clearing, draining before close, and a port that is missing.
#include "platform/SerialPort.h"
#include "link/ReplyRule.h"
#include "platform/SettingsFile.h"
#include "support/LiveWait.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

namespace kova::test {

namespace {

// The other end of the line: a pseudo-terminal whose far end the port opens.
class LineEnd {
public:
    LineEnd()
    {
        fd_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        grantpt(fd_);
        unlockpt(fd_);
        // The port opens the far end by a name of its own, as a USB cable's
        // device node, which goes when the cable is pulled. (The number of
        // the pseudo-terminal itself is free again at once, and another test
        // program running beside this one may be given it.)
        path_ = dir_.filePath(QStringLiteral("ttyUSB0"));
        QFile::link(QString::fromLocal8Bit(ptsname(fd_)), path_);
        // Hold the far end open in raw mode so the line stays up.
        hold_ = ::open(ptsname(fd_), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios t;
        tcgetattr(hold_, &t);
        cfmakeraw(&t);
        tcsetattr(hold_, TCSANOW, &t);
    }
    ~LineEnd() { hangUp(); }
    // The far end goes away, as when the cable is pulled.
    void hangUp()
    {
        if (hold_ >= 0)
            ::close(hold_);
        if (fd_ >= 0)
            ::close(fd_);
        hold_ = fd_ = -1;
        QFile::remove(path_);
    }
    QString path() const { return path_; }
    void send(const QByteArray &bytes) { ASSERT_EQ(::write(fd_, bytes.constData(), bytes.size()), bytes.size()); }
    // Everything the port sent within `ms`.
    QByteArray receive(int ms)
    {
        QByteArray got;
        pollfd p{fd_, POLLIN, 0};
        while (::poll(&p, 1, ms) > 0) {
            char buf[4096];
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n <= 0)
                break;
            got.append(buf, int(n));
        }
        return got;
    }

private:
    QTemporaryDir dir_;
    int fd_ = -1;
    int hold_ = -1;
    QString path_;
};

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM9"), line.path());
        port.setCommPort(9);
        ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,2")));
        ASSERT_TRUE(port.open()) << qPrintable(port.errorString());
        port.setInputMode(SerialPort::InputModeBinary);
    }

    LineEnd line;
    SerialPort port;
};

} // namespace

TEST(SerialSettingsTest, ParsesTheSettingsText)
{
    SerialSettings s;
    ASSERT_TRUE(ParseSerialSettings(QStringLiteral("9600,N,8,2"), &s));
    EXPECT_EQ(s.baud, 9600);
    EXPECT_EQ(s.parity, QSerialPort::NoParity);
    EXPECT_EQ(s.dataBits, QSerialPort::Data8);
    EXPECT_EQ(s.stopBits, QSerialPort::TwoStop);
    ASSERT_TRUE(ParseSerialSettings(QStringLiteral("19200,e,7,1.5"), &s));
    EXPECT_EQ(s.parity, QSerialPort::EvenParity);
    EXPECT_EQ(s.stopBits, QSerialPort::OneAndHalfStop);
    for (const char *bad : {"9600,N,8", "fast,N,8,1", "9600,X,8,1", "9600,N,9,1", "9600,N,8,3", ""})
        EXPECT_FALSE(ParseSerialSettings(QString::fromLatin1(bad), nullptr)) << bad;
    SerialPort port;
    EXPECT_FALSE(port.setSettings(QStringLiteral("9600,N,8")));
    EXPECT_EQ(port.settings(), QStringLiteral("9600,N,8,1"));
}

TEST(SerialDeviceTest, PortNumberNamesTheDevice)
{
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM7"), QStringLiteral("/dev/ttyUSB0"));
    SerialPort port;
    port.setCommPort(7);
    EXPECT_EQ(port.deviceName(), QStringLiteral("/dev/ttyUSB0"));
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM12"), QString());
    port.setCommPort(12);
    EXPECT_EQ(port.deviceName(), QStringLiteral("/dev/ttyS11"));
}

TEST(SerialDeviceTest, MissingDeviceDoesNotOpen)
{
    QTemporaryDir dir;
    SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM8"), dir.path() + QStringLiteral("/none"));
    SerialPort port;
    port.setCommPort(8);
    EXPECT_FALSE(port.open());
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(port.errorString().isEmpty());
    EXPECT_FALSE(port.output(QByteArray("x")));
}

TEST_F(SerialPortTest, ReceiveEventWaitsForTheThresholdAndRepeatsWhileEnoughRemain)
{
    QList<QByteArray> taken;
    QObject::connect(&port, &SerialPort::commEvent, [&](int event) {
        EXPECT_EQ(event, SerialPort::ComEvReceive);
        taken.append(port.input());
    });
    port.setInputLen(2);
    port.setRThreshold(4);
    line.send("abc");
    QTest::qWait(60);
    EXPECT_TRUE(taken.isEmpty()); // 3 waiting, threshold 4

    line.send("defghi"); // 9 waiting: 2 taken per event while 4 or more remain
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken.size() == 3; }, 1000));
    QTest::qWait(40);
    EXPECT_EQ(taken, QList<QByteArray>({"ab", "cd", "ef"}));
    EXPECT_EQ(port.inBufferCount(), 3);

    port.setInputLen(0); // every byte waiting
    port.setRThreshold(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return taken.size() == 4; }, 1000));
    EXPECT_EQ(taken.last(), QByteArray("ghi"));
}

TEST_F(SerialPortTest, ThresholdZeroRaisesNoEventAndAHandlerThatTakesNothingWaitsForMore)
{
    QSignalSpy events(&port, &SerialPort::commEvent);
    port.setRThreshold(0);
    line.send("xyz");
    QTest::qWait(60);
    EXPECT_EQ(events.count(), 0);
    EXPECT_EQ(port.inBufferCount(), 3);

    port.setRThreshold(1); // a handler that leaves the bytes: one event until more arrive
    EXPECT_TRUE(events.wait(500));
    QTest::qWait(40);
    EXPECT_EQ(events.count(), 1);
    line.send("!");
    EXPECT_TRUE(events.wait(500));
    EXPECT_EQ(events.count(), 2);
}

TEST_F(SerialPortTest, ClearingTheInputDropsWaitingBytes)
{
    line.send("stale");
    EXPECT_TRUE(QTest::qWaitFor([&] { return port.inBufferCount() == 5; }, 1000));
    port.clearInBuffer();
    EXPECT_EQ(port.inBufferCount(), 0);
    port.setInputLen(0);
    EXPECT_TRUE(port.input().isEmpty());
}

TEST_F(SerialPortTest, OutputIsDrainedBeforeThePortCloses)
{
    QByteArray big;
    for (int i = 0; i < 3000; ++i)
        big.append(char(i % 251));
    ASSERT_TRUE(port.output(big));
    ASSERT_TRUE(port.output(QStringLiteral("KOVA215")));
    port.close();
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(line.receive(50), big + "KOVA215");
}

TEST_F(SerialPortTest, LineHangingUpClosesThePort)
{
    line.hangUp();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !port.isOpen(); }, 1000));
    EXPECT_FALSE(port.output(QByteArray("x")));
    LineEnd other;             // another program's line, given the pseudo-terminal just freed
    EXPECT_FALSE(port.open()); // the device is gone
}

// The rule every link sends and judges by, on the line itself: a reply is
// exactly its bytes, counting what the driver holds and the program has not
// read yet; what a reply carries is used only once the reply after it has
// held; a byte after a reply stops the next frame; once a reply is judged
// bad, nothing more is taken.
TEST_F(SerialPortTest, AReplyIsExactlyItsBytesAndWhatItCarriesWaitsForTheNextReply)
{
    using V = ReplyRule::Verdict;
    ReplyRule rule(port);
    QByteArray used;
    auto arrived = [this](int n) { return QTest::qWaitFor([&] { return port.inBufferCount() == n; }, 1000); };
    auto inDriver = [this](int n) {
        QDeadlineTimer deadline(1000);
        while (port.inBufferCountNow() < n && !deadline.hasExpired())
            QThread::usleep(200);
        return port.inBufferCountNow() == n;
    };
    auto keep = [&used](const QByteArray &reply) { return ReplyRule::Use([&used, reply] { used = reply; }); };
    ReplyExpect ack; // one byte, 06
    ack.value = 0x06;
    ReplyExpect block;
    block.length = 6;
    block.check = ReplyExpect::Check::Length;

    // A byte in the driver beyond the reply, not yet read by the program
    // (no event is let run): the reply is bad, and nothing more is taken.
    ASSERT_TRUE(rule.send("A", ack));
    EXPECT_EQ(line.receive(50), "A");
    line.send("\x06");
    ASSERT_TRUE(arrived(1));
    line.send("\x15");
    ASSERT_TRUE(inDriver(2));
    ASSERT_EQ(port.inBufferCount(), 1);
    EXPECT_EQ(rule.judge(), V::Bad);
    EXPECT_TRUE(rule.closed());
    EXPECT_TRUE(arrived(1));
    EXPECT_EQ(rule.judge(), V::NotYet);

    // A clean block, then a byte after it before the next frame: the frame
    // does not go out, and nothing of the block is used.
    rule.reset();
    ASSERT_TRUE(rule.send("B", block)); // the stale byte is cleared
    EXPECT_EQ(line.receive(50), "B");
    line.send(QByteArray::fromHex("808584838281"));
    ASSERT_TRUE(arrived(6));
    EXPECT_EQ(rule.judge(keep), V::Good);
    line.send("\x81");
    ASSERT_TRUE(inDriver(1));
    EXPECT_FALSE(rule.send("C", ack));
    EXPECT_EQ(line.receive(50), "");
    EXPECT_TRUE(used.isEmpty());
    EXPECT_TRUE(rule.closed());

    // A block and the acknowledgement that follows it, with these replies.
    auto blockThenAck = [&](const char *blockReply, const char *ackReply) {
        port.clearInBuffer();
        rule.reset();
        ASSERT_TRUE(rule.send("B", block));
        line.send(QByteArray::fromHex(blockReply));
        ASSERT_TRUE(arrived(6));
        EXPECT_EQ(rule.judge(keep), V::Good);
        QTest::qWait(20); // nothing more comes before the next frame
        ASSERT_TRUE(rule.send("C", ack));
        EXPECT_TRUE(used.isEmpty()); // not at the send
        line.send(QByteArray::fromHex(ackReply));
        ASSERT_TRUE(arrived(int(strlen(ackReply)) / 2));
    };

    // A block shifted by noise whose acknowledgement is spoiled by the
    // block's own late byte: the block was never used.
    blockThenAck("158085848382", "8106");
    EXPECT_EQ(rule.judge(), V::Bad);
    EXPECT_TRUE(used.isEmpty());

    // A block shifted by noise whose late last byte is 06, like the
    // acknowledgement: that byte passes as the acknowledgement, and the
    // radio's own acknowledgement after it keeps it from holding itself.
    // The block is never used.
    blockThenAck("158085848382", "06");
    EXPECT_EQ(rule.judge(), V::Good);
    EXPECT_TRUE(rule.vouching());
    line.send("\x06");
    ASSERT_TRUE(inDriver(1));
    EXPECT_FALSE(rule.settle());
    EXPECT_TRUE(rule.closed());
    EXPECT_TRUE(used.isEmpty());

    // A clean block followed by a clean acknowledgement: used once the
    // acknowledgement has held itself through the quiet time, not before.
    blockThenAck("808584838281", "06");
    EXPECT_EQ(rule.judge(), V::Good);
    EXPECT_TRUE(used.isEmpty());
    EXPECT_EQ(rule.nextFrameDelay(5), rule.quietMs());
    EXPECT_GE(rule.quietMs(), ReplyRule::QuietMs);
    QTest::qWait(ReplyRule::QuietMs);
    EXPECT_TRUE(rule.settle());
    EXPECT_EQ(used.toHex(), "808584838281");
    EXPECT_FALSE(rule.vouching());

    // The command ends with a block: used at once. A byte that comes after
    // the command's last reply is stale to the next command, whose first
    // frame clears it.
    used.clear();
    ASSERT_TRUE(rule.send("B", block));
    line.send(QByteArray::fromHex("808584838281"));
    ASSERT_TRUE(arrived(6));
    EXPECT_EQ(rule.judge(keep), V::Good);
    rule.endOfCommand();
    EXPECT_EQ(used.toHex(), "808584838281");
    line.send("\x15");
    ASSERT_TRUE(inDriver(1));
    ASSERT_TRUE(rule.send("D", ack));
    line.send("\x06");
    ASSERT_TRUE(arrived(1));
    EXPECT_EQ(rule.judge(), V::Good);

    // Every byte waiting: always alone.
    ReplyExpect all;
    all.length = 0;
    all.check = ReplyExpect::Check::AnyByte;
    rule.endOfCommand();
    ASSERT_TRUE(rule.send("E", all));
    line.send("ABC");
    ASSERT_TRUE(arrived(3));
    QByteArray taken;
    EXPECT_EQ(rule.judge({}, &taken), V::Good);
    EXPECT_EQ(taken, QByteArray("ABC"));
}

// The quiet time follows how late the far end answers, from the frame's last
// byte out (the write, and the frame at the line's speed) to the reply's
// first byte seen: the longest answer of the exchange, half again and 5 ms
// more. A new attempt keeps it, a new exchange starts afresh, and a reply the
// program met late because it was held up counts no more than the exchange's
// reply wait.
TEST_F(SerialPortTest, TheQuietTimeFollowsHowLateTheFarEndAnswers)
{
    ReplyRule rule(port);
    constexpr int replyWaitMs = 200;
    rule.startExchange(replyWaitMs);
    ReplyExpect ack;
    ack.value = 0x06;
    // One frame, answered `afterMs` later; the program held up `heldUpMs`
    // once the frame is out.
    auto exchange = [&](int afterMs, int heldUpMs) {
        ASSERT_TRUE(rule.send("A", ack));
        QTimer::singleShot(afterMs, Qt::PreciseTimer, &port, [this] { line.send("\x06"); });
        if (heldUpMs) {
            QThread::msleep(heldUpMs);
            QTest::qWait(afterMs);
        }
        ReplyRule::Verdict verdict = ReplyRule::Verdict::NotYet;
        ASSERT_TRUE(WaitLive(
            [&] {
                if (verdict == ReplyRule::Verdict::NotYet)
                    verdict = rule.judge();
                return verdict != ReplyRule::Verdict::NotYet;
            },
            1000));
        EXPECT_EQ(verdict, ReplyRule::Verdict::Good);
        rule.endOfCommand();
        EXPECT_EQ(line.receive(1), "A");
    };
    EXPECT_EQ(rule.quietMs(), ReplyRule::QuietMs);
    // A quick answer, yet one that comes after the frame's last byte has left
    // at the line's speed (1.15 ms at 9600 baud), so it is measured: small,
    // but not nothing. (An answer sooner than that is measured as none.)
    constexpr int quickMs = 8;
    exchange(quickMs, 0);
    EXPECT_GE(rule.turnaroundMs(), quickMs - 2);
    exchange(40, 0);
    EXPECT_GE(rule.turnaroundMs(), 38);
    EXPECT_GE(rule.quietMs(), 38 + 38 / 2 + 5);
    exchange(quickMs, 0); // a quick answer takes nothing away: the longest of the exchange counts
    EXPECT_GE(rule.turnaroundMs(), 38);
    EXPECT_GE(rule.quietMs(), 38 + 38 / 2 + 5);
    rule.reset(); // Retry: the same radio
    EXPECT_GE(rule.quietMs(), 38 + 38 / 2 + 5);
    exchange(0, 300);
    EXPECT_EQ(rule.turnaroundMs(), replyWaitMs);
    EXPECT_EQ(rule.quietMs(), replyWaitMs);
    rule.startExchange(replyWaitMs);
    EXPECT_EQ(rule.turnaroundMs(), 0);
    EXPECT_EQ(rule.quietMs(), ReplyRule::QuietMs);
}

// A read that finds the driver empty (what it held was taken by an earlier
// read, as when a reply timer and the bytes it waits for come due at once) is
// no hung-up line: the port stays open and takes what comes next.
TEST_F(SerialPortTest, AReadThatFindsNothingLeavesThePortOpen)
{
    port.setRThreshold(1);
    for (int round = 0; round < 20; ++round) {
        line.send("\x06");
        QTimer::singleShot(0, &port, [this] { port.takeArrived(); });
        QTest::qWait(5);
        ASSERT_TRUE(port.isOpen()) << round;
        port.clearInBuffer();
    }
}

} // namespace kova::test
