// The simulated radio's own exchanges: radio information and test-mode entry
// answered from its table of commands, the mode words, data files, pacing.
#include "FaultOption.h"
#include "SimulatedRadio.h"

#include "link/RadioFrames.h"
#include "link/TuningBlockMap.h"
#include "platform/SerialPort.h"
#include "platform/SettingsFile.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kova::test {

using namespace kova::radiosim;

namespace {

class RadioSimTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        memory = SimulatedRadio::DefaultMemory(0x33, 0xF8);
        for (int a = 0x180; a <= 0x1B7; ++a)
            memory[a] = char(a - 0x100);
        radio.setMemory(memory);
        ASSERT_TRUE(radio.start(dir.path() + QStringLiteral("/radio")));
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM11"), radio.portPath());
        port.setCommPort(11);
        port.setSettings(QStringLiteral("9600,N,8,2"));
        ASSERT_TRUE(port.open());
        port.setInputLen(0);
    }

    // Sends a request and returns the reply of `length` bytes.
    QByteArray ask(const QByteArray &request, int length)
    {
        port.clearInBuffer();
        port.output(request);
        EXPECT_TRUE(QTest::qWaitFor([&] { return port.inBufferCount() >= length; }, 1000));
        QTest::qWait(5);
        return port.input();
    }

    QTemporaryDir dir;
    QByteArray memory;
    SimulatedRadio radio;
    SerialPort port;
};

const QByteArray kAck(1, char(frames::AckByte));

} // namespace

TEST_F(RadioSimTest, AnswersRadioInformation)
{
    EXPECT_EQ(ask(frames::InfoModeWord, 1), kAck);
    const QByteArray ident = ask("\x02", 8);
    EXPECT_EQ(ident.toHex(), (memory.mid(0x1B8, 7) + char(0xFF)).toHex());
    EXPECT_EQ(uint8_t(ident[0]), 0x50);
    EXPECT_EQ(ask(kAck, 1), kAck);
    const QByteArray info = ask("NRK", 34);
    ASSERT_EQ(info.size(), 34);
    EXPECT_EQ(info.mid(1, 7), QByteArray("ABCDEFG"));
    EXPECT_EQ(info[13], 'X');
    EXPECT_EQ(info.mid(17, 8), QByteArray("12345678"));
    EXPECT_EQ(ask(kAck, 1), kAck);
    EXPECT_EQ(ask("P", 10).size(), 10);
    EXPECT_EQ(ask("E", 1), kAck);
}

TEST_F(RadioSimTest, AnswersTestModeEntryFromItsMemory)
{
    radio.setTestPoints({{1, 2, 3, 4, 5, 6, 7, 8, 9}});
    EXPECT_EQ(ask(frames::TestModeWord, 1), kAck);
    EXPECT_EQ(ask("\x02", 8).size(), 8);
    const QByteArray block = ask("\x05", 62);
    ASSERT_EQ(block.size(), 62);
    for (int i = 0; i < 62; ++i) {
        const TuningByte &b = TuningBlockMap[i];
        if (b.kind == TuningByte::Address) {
            EXPECT_EQ(block[i], memory[b.value]) << "byte " << i;
        } else if (b.kind == TuningByte::Point) {
            EXPECT_EQ(uint8_t(block[i]), b.value + 1) << "byte " << i;
        }
    }
    EXPECT_EQ(uint8_t(block[1]), 0xA7);  // 0x1A7
    EXPECT_EQ(uint8_t(block[54]), 0xAC); // 0x1AC
    EXPECT_EQ(uint8_t(block[10]), 1);    // RF High Power
    EXPECT_EQ(ask(QByteArray("\x10\x01", 2), 8).toHex(), memory.mid(0x280, 8).toHex());
    EXPECT_EQ(ask(QByteArray("\x10\x10", 2), 8).toHex(), memory.mid(0x2F8, 8).toHex());
}

// A reply shifted past the next frame: the noise byte and all of the reply
// but its last byte come at once; the last byte waits for the program's next
// byte, however long, and comes ahead of the answer to it.
TEST_F(RadioSimTest, ShiftedPastNextHoldsTheLastByteForTheProgramsNextByte)
{
    for (const bool paced : {false, true}) {
        radio.setPaced(paced);
        EXPECT_EQ(ask(frames::InfoModeWord, 1), kAck);
        Fault fault;
        fault.kind = FaultKind::ShiftedPastNext;
        fault.on = Request::Ident;
        fault.bytes = 0x15;
        radio.addFault(fault);
        const QByteArray ident = memory.mid(0x1B8, 7) + char(0xFF);
        EXPECT_EQ(ask("\x02", 8).toHex(' '), (char(0x15) + ident.left(7)).toHex(' ')) << paced;
        QTest::qWait(150); // the reply timer of the program would have run out long before
        EXPECT_EQ(port.inBufferCount(), 0) << paced;
        EXPECT_EQ(ask(kAck, 2).toHex(' '), (ident.right(1) + kAck).toHex(' ')) << paced;
        EXPECT_EQ(ask("E", 1), kAck);
    }
}

// A radio with a turnaround answers each frame that long after the frame's
// last byte came. A reply's last byte held past the next frame still follows
// that frame's first byte after the fault's delay; the radio's own answer to
// the frame comes after its turnaround.
TEST_F(RadioSimTest, TurnaroundDelaysEveryAnswerButNotALastByteHeldForTheNextFrame)
{
    for (const int turnaround : {20, 40}) {
        SCOPED_TRACE(turnaround);
        radio.setTurnaroundMs(turnaround);
        EXPECT_EQ(ask(frames::InfoModeWord, 1), kAck);
        radio.addFault(Fault{FaultKind::ShiftedPastNext, Request::Ident, 1, 0x15, 2, true}); // the late byte 2 ms after
        radio.clearTranscript();
        EXPECT_EQ(ask("\x02", 8).size(), 8);
        EXPECT_EQ(ask(kAck, 2).toHex(' '), "ff 06");
        EXPECT_EQ(ask("E", 1), kAck);
        // Each frame, its answer's first byte and, after the acknowledgement,
        // the held byte and the radio's own answer.
        const QList<WireByte> bytes = radio.transcript();
        ASSERT_EQ(bytes.size(), 14) << radio.transcriptText().toStdString();
        const auto ms = [&bytes](int from, int to) { return double(bytes[to].ns - bytes[from].ns) / 1e6; };
        EXPECT_GE(ms(0, 1), turnaround) << "identity";
        EXPECT_GE(ms(9, 10), 2) << "the held byte";
        EXPECT_GE(ms(9, 11), turnaround) << "the acknowledgement";
        EXPECT_GE(ms(12, 13), turnaround) << "the end command";
        EXPECT_EQ(bytes[10].value, 0xFF);
        EXPECT_EQ(bytes[11].value, 0x06);
    }
}

TEST_F(RadioSimTest, HandshakeInsideWriteDataIsData)
{
    EXPECT_EQ(ask(frames::ProgHandshake, 1), kAck);
    QByteArray frame("W\x03\x00\x10", 4);
    frame.append("KOVA215KOVAINF..");
    EXPECT_EQ(ask(frame, 1), kAck);
    EXPECT_EQ(radio.memory().mid(0x300, 16), QByteArray("KOVA215KOVAINF.."));
    const QByteArray reply = ask(QByteArray("R\x03\x00\x40", 4), 68);
    EXPECT_EQ(reply.mid(4, 16), QByteArray("KOVA215KOVAINF.."));
}

TEST_F(RadioSimTest, PacedRadioTakesTheLineTime)
{
    radio.setPaced(true);
    EXPECT_EQ(ask(frames::ProgHandshake, 1), kAck);
    radio.clearTranscript();
    QElapsedTimer t;
    t.start();
    const QByteArray reply = ask(QByteArray("R\x00\x40\x40", 4), 68);
    const qint64 elapsed = t.elapsed();
    EXPECT_EQ(reply.mid(4), memory.mid(0x40, 64));
    // 4 bytes in and 68 out at 1.1458 ms a byte.
    EXPECT_GE(elapsed, 82);
    const auto transcript = radio.transcript();
    ASSERT_EQ(transcript.size(), 72);
    const double spanMs = double(transcript.last().ns - transcript[4].ns) / 1e6;
    // Never faster than the line; a loaded machine may only make it later.
    EXPECT_GE(spanMs, 67 * SimulatedRadio::LineByteMs);
}

// A reply whose time came while the radio was held up still goes out at the
// line's pace from its first byte, not all at once.
TEST_F(RadioSimTest, PacedReplyHeldUpStillTakesTheLineTime)
{
    radio.setPaced(true);
    EXPECT_EQ(ask(frames::ProgHandshake, 1), kAck);
    // The end command's handler holds the radio up while the handshake and
    // the identity request behind it are due.
    radio.setSessionEndHandler([] { std::this_thread::sleep_for(std::chrono::milliseconds(40)); });
    radio.clearTranscript();
    EXPECT_EQ(ask(QByteArray("E") + frames::ProgHandshake + '\x02', 10).size(), 10);
    QList<qint64> identity;
    for (const WireByte &b : radio.transcript())
        if (!b.fromPc)
            identity.append(b.ns);
    ASSERT_EQ(identity.size(), 10); // the end's and the handshake's acknowledgements, the identity
    identity = identity.mid(2);
    for (int i = 1; i < identity.size(); ++i)
        EXPECT_GE(identity[i] - identity[i - 1], qint64(SimulatedRadio::LineByteMs * 1e6)) << "byte " << i;
}

// The radio reads the settings the program gives its end of the line, and
// understands only what comes at its own speed.
TEST_F(RadioSimTest, ReadsTheLineSettingsAndIgnoresBytesAtAnotherSpeed)
{
    radio.clearTranscript();
    ASSERT_TRUE(port.setSettings(QStringLiteral("19200,N,8,1")));
    port.output(QByteArray(frames::ProgHandshake));
    EXPECT_TRUE(radio.waitQuiet(50));
    EXPECT_EQ(radio.bytesFromPc(), QByteArray(frames::ProgHandshake));
    EXPECT_TRUE(radio.bytesToPc().isEmpty());
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,N,8,2")));
    EXPECT_EQ(ask(frames::ProgHandshake, 1), kAck);
    EXPECT_EQ(radio.lineSettingsSeen(), QStringList({"19200,N,8,1", "9600,N,8,2"}));
    EXPECT_TRUE(radio.transcriptText().contains(QStringLiteral(" line 19200,N,8,1\n")));
    // A pseudo-terminal keeps 8 data bits without parity whatever is asked.
    ASSERT_TRUE(port.setSettings(QStringLiteral("9600,E,7,2")));
    EXPECT_EQ(ask(frames::ProgHandshake, 1), kAck);
    EXPECT_EQ(radio.lineSettingsSeen().last(), QStringLiteral("9600,N,8,2"));
}

TEST_F(RadioSimTest, DataFilesRoundTrip)
{
    const QString path = dir.path() + QStringLiteral("/radio.dat");
    ASSERT_TRUE(radio.saveDataFile(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.size(), 1040);
    EXPECT_TRUE(bytes.startsWith("WQ6251"));
    EXPECT_EQ(bytes.mid(6, 10), QByteArray(10, char(0xFF)));
    EXPECT_EQ(bytes.mid(16), memory);
    radio.setMemory(QByteArray(1024, '\0'));
    ASSERT_TRUE(radio.loadDataFile(path));
    EXPECT_EQ(radio.memory(), memory);
    EXPECT_FALSE(radio.loadDataFile(dir.path() + QStringLiteral("/missing.dat")));
}

TEST(FaultOptionTest, ReadsFaultsFromText)
{
    auto f = ParseFault(QStringLiteral("close,on=read,at=6,delay=300"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, FaultKind::ClosePort);
    EXPECT_EQ(f->on, Request::ReadBlock);
    EXPECT_EQ(f->occurrence, 6);
    EXPECT_EQ(f->delayMs, 300);
    EXPECT_TRUE(f->once);
    f = ParseFault(QStringLiteral("split,on=ident,bytes=3,delay=40,repeat"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, FaultKind::SplitReply);
    EXPECT_EQ(f->bytes, 3);
    EXPECT_FALSE(f->once);
    f = ParseFault(QStringLiteral("double,on=write,at=10"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, FaultKind::DoubleReply);
    EXPECT_EQ(f->on, Request::WriteBlock);
    f = ParseFault(QStringLiteral("stray,on=info,bytes=0x21,delay=150"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kind, FaultKind::StrayByte);
    EXPECT_EQ(f->bytes, 0x21);
    QString error;
    EXPECT_FALSE(ParseFault(QStringLiteral("explode"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(ParseFault(QStringLiteral("late,on=nothing")));
    EXPECT_FALSE(ParseFault(QStringLiteral("late,at=x")));
}

} // namespace kova::test

namespace kova::test {

// In test mode the radio answers every test-mode and tuning frame from one
// alignment state: values written with an item or point code come back in
// the point reads and in the tuning block, at the block's own places.
TEST_F(RadioSimTest, AnswersTheTuningFramesFromOneAlignmentState)
{
    const auto hex = [](const char *h) { return QByteArray::fromHex(h); };
    ASSERT_EQ(ask(frames::TestModeWord, 1), kAck);
    struct Exchange {
        const char *frame;
        const char *reply; // hex; "" for a reply checked below
    };
    const Exchange exchanges[] = {
        {"1103", "06"},   {"080d", "06"},   {"47", "06"},           {"120d", "06"},
        {"122055", "06"}, {"302077", "06"}, {"07", "557700000000"}, // test point, then Low (0x185)...
        {"120e", "06"},   {"46", "06"},     {"180d", "06"},         {"182011", "06"},
        {"120f", "06"},   {"1c0a", ""},     {"080e", "06"},
    };
    for (const Exchange &e : exchanges) {
        const QByteArray reply = ask(hex(e.frame), qMax(1, int(strlen(e.reply) / 2)));
        if (QByteArray(e.frame) == "07") {
            ASSERT_EQ(reply.size(), 6);
            EXPECT_EQ(reply.left(2), hex("5577")) << e.frame;
            EXPECT_EQ(uint8_t(reply[2]), uint8_t(memory[0x184])) << e.frame;
        } else if (QByteArray(e.frame) == "1c0a") {
            EXPECT_EQ(reply, QByteArray(1, memory[0x1AC])) << e.frame;
        } else {
            EXPECT_EQ(reply, hex(e.reply)) << e.frame;
        }
        if (QByteArray(e.frame) == "080d") {
            EXPECT_TRUE(radio.transmitting());
            EXPECT_EQ(radio.testSignal(), 3);
        }
        if (QByteArray(e.frame) == "47") {
            EXPECT_TRUE(radio.narrowBand());
        }
    }
    EXPECT_FALSE(radio.transmitting());
    EXPECT_FALSE(radio.narrowBand());
    // 30 20 77 went to 0x185; 12 20 55 to the RF High Power test point; 18 20 11
    // in the wide band to the DQT Balance test point.
    const QByteArray block = ask(QByteArray(1, char(frames::TuningDataRequest)), frames::TuningBlockLength);
    ASSERT_EQ(block.size(), frames::TuningBlockLength);
    EXPECT_EQ(uint8_t(block[11]), 0x77); // byte 12: 0x185
    EXPECT_EQ(uint8_t(block[10]), 0x55); // byte 11: RF High Power test point
    EXPECT_EQ(uint8_t(block[28]), 0x11); // byte 29: DQT Balance test point
    EXPECT_EQ(radio.testPoints()[0], 0x55);
    EXPECT_EQ(radio.memory()[0x185], char(0x77));

    // The end of test mode unkeys the transmitter.
    EXPECT_EQ(ask("\x08\x0d", 1), kAck);
    EXPECT_EQ(ask("E", 1), kAck);
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    EXPECT_FALSE(radio.transmitting());
    EXPECT_TRUE(radio.transcriptText().contains("radio: test mode ended"));
}

} // namespace kova::test
