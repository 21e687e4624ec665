#pragma once
// A simulated KOVA-215 radio on a pseudo-terminal.
//
// It opens a pseudo-terminal in raw mode and answers, from a 1024-byte memory,
// the radio's side of every exchange of the programming cable: the memory
// read and write, radio information, and test mode with its tuning frames.
// Written frames go into its memory; alignment values written in test mode go
// to the memory bytes and test-point values that the tuning block carries. It can pace its output at the line's speed
// (9600 baud, 8 data and 2 stop bits: 1.1458 ms a byte, both ways), inject faults on request and keeps a transcript of
// every byte with its time.
//
// It reads the line settings the program gave its end of the line whenever
// bytes arrive, and understands only bytes sent at its own 9600 baud; bytes
// at another speed are kept in the transcript and otherwise ignored. A
// pseudo-terminal carries the baud rate and the stop bits the program sets,
// but the kernel holds it at 8 data bits without parity whatever is asked, so
// those two always read N and 8.
//
// Times in the transcript are lower bounds for the program: a byte to the
// program is stamped before it is written (the program cannot have it
// sooner), a byte from the program when it has been read (the program wrote
// it before then).
//
// It answers on a thread of its own, so it can run inside the program under
// test as well as on its own (the radiosim program).
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace kova::radiosim {

// What the radio was asked, as it tells its requests apart.
enum class Request {
    ProgWord,
    InfoWord,
    TestWord, // the three mode-entry words
    Ident,
    Ack,
    End,
    ReadBlock,
    WriteBlock, // programming mode
    RadioInfo,
    InfoExtra, // information mode
    TuningData,
    TestChannel, // test mode
    TestSignal,
    PttOn,
    PttOff,
    Wide,
    Narrow,
    TuneSelect,
    TuneWrite,
    TuneEnd,
    TuneRead,
    TuneMeasure, // tuning, by item or point code
};
inline constexpr int RequestKinds = int(Request::TuneMeasure) + 1;
QString RequestName(Request r);

// The mode a mode-entry word put the radio in; the end command ends it.
enum class RadioMode { Idle, Program, Info, Test };

enum class FaultKind {
    NoReply,         // the request is lost: no answer, nothing changes
    WrongFirstByte,  // the answer's first byte is replaced (by `bytes`, else 0x15)
    ShortReply,      // only the first `bytes` bytes of the answer (default: all but one)
    SplitReply,      // `bytes` bytes (default: half), then the rest `delayMs` later
    LateReply,       // the whole answer `delayMs` late
    ClosePort,       // the port closes (cable pulled); back after `delayMs` (never when < 0)
    DoubleReply,     // the answer twice, the copy `delayMs` after the first
    StrayByte,       // a stray byte (`bytes`, else 0x15) `delayMs` after the request,
                     // the answer `delayMs` after the stray byte
    TrailingByte,    // the answer, then a stray byte (`bytes`, else 0x15) `delayMs` after it
    ShiftedReply,    // a stray byte (`bytes`, else 0x15) and the answer but its last byte,
                     // which follows `delayMs` later: a reply of full length, shifted
    ShiftedPastNext, // as ShiftedReply, but the last byte waits for the program's next byte
                     // and follows `delayMs` after it, ahead of any answer to it
    HeldReply,       // the answer held until releaseHeldReplies(): later than any reply
                     // wait, however late a busy machine lets the program look
};

struct Fault {
    FaultKind kind = FaultKind::NoReply;
    Request on = Request::Ack;
    int occurrence = 1; // the n-th such request after the fault was added (block k: ReadBlock k)
    int bytes = 0;
    int delayMs = 0;
    bool once = true; // spent after it struck once
};

// The faults added now, those of them that have not struck yet, and how often
// any fault struck since the radio started (clearFaults() keeps that count).
struct FaultTally {
    int added = 0;
    int waiting = 0;
    int strikes = 0;
};

struct WireByte {
    qint64 ns;   // time since the radio started
    bool fromPc; // true: received from the program, false: sent by the radio
    uint8_t value;
};

// The line settings the program had set when bytes came, from that time on.
struct LineChange {
    qint64 ns;
    QString settings; // "baud,parity,data,stop", e.g. "9600,N,8,2"
};

struct WireFrame {
    qint64 ns;
    Request request;
    QByteArray bytes;
};

class SimulatedRadio {
public:
    static constexpr double LineByteMs = 1.1458; // 11 bits at 9600 baud
    static constexpr int LineBaud = 9600;        // the only speed it understands

    SimulatedRadio();
    ~SimulatedRadio();
    SimulatedRadio(const SimulatedRadio &) = delete;
    SimulatedRadio &operator=(const SimulatedRadio &) = delete;

    // Opens the pseudo-terminal and starts answering. With a link path, a
    // symbolic link of that name always points at the current port, also
    // after the port was closed and opened again.
    bool start(const QString &linkPath = QString(), QString *error = nullptr);
    void stop();
    bool running() const;

    // The path to open: the link when there is one, else the pseudo-terminal.
    QString portPath() const;
    QString terminalPath() const;
    int reconnects() const; // times the port came back after ClosePort

    void setPaced(bool paced);
    bool paced() const;
    // How long the radio takes to answer: every answer (a fault's too) begins
    // this long after the last byte of its request came; 0 by default. A
    // reply's last byte held for the program's next byte (ShiftedPastNext)
    // still follows that byte after the fault's delay, and the radio's own
    // answer to the frame comes after its turnaround.
    void setTurnaroundMs(int ms);

    // The radio's memory; the default image of a model, or a data file.
    void setMemory(const QByteArray &image);
    QByteArray memory() const;
    static QByteArray DefaultMemory(uint8_t bandCode, uint8_t modelCode);
    bool loadDataFile(const QString &path, QString *error = nullptr);
    bool saveDataFile(const QString &path, QString *error = nullptr) const;

    // The radio-information block (34 bytes), its extra reply (10 bytes) and
    // the test-point values of the tuning block.
    void setInfoBlock(const QByteArray &block);
    QByteArray infoBlock() const;
    void setInfoExtra(const QByteArray &bytes);
    void setTestPoints(const std::array<uint8_t, 9> &values);
    // What the tuning block sends in its bytes that carry nothing (its last
    // bytes among them); 0 by default.
    void setSpareTuningByte(uint8_t value);
    // What the identity sends as its last byte, which carries nothing; 0xFF
    // by default.
    void setIdentLastByte(uint8_t value);

    RadioMode mode() const;
    std::array<uint8_t, 9> testPoints() const;

    // Test mode: whether the transmitter is keyed, the band, test channel and
    // test signalling last commanded (0: none yet), and the item or point code
    // selected (-1: none). Leaving test mode unkeys the transmitter.
    bool transmitting() const;
    bool narrowBand() const;
    int testChannel() const;
    int testSignal() const;
    int selectedCode() const;
    // The value a measurement returns (TuneMeasure); by default the item's own value.
    void setMeasuredValue(int value);

    void addFault(const Fault &fault);
    void clearFaults();
    FaultTally faultTally() const;
    // Sends the answers held by HeldReply faults now, after anything still to send.
    void releaseHeldReplies();

    // Called on the radio's thread when an exchange ends with the end command.
    void setSessionEndHandler(std::function<void()> handler);

    // The line settings the program set, in the order they were first seen
    // since the transcript was cleared (each time they changed).
    QList<LineChange> lineChanges() const;
    QStringList lineSettingsSeen() const;

    QList<WireByte> transcript() const;
    qint64 elapsedNs() const; // now, on the transcript's clock
    QList<WireFrame> requests() const;
    // For each frame of the program, in order: when its first byte came, and
    // when the radio's last byte before it went out (-1 before any).
    QList<std::pair<qint64, qint64>> frameTimes() const;
    QByteArray bytesFromPc() const;
    QByteArray bytesToPc() const;
    void clearTranscript();
    // Text of the transcript, one line a byte: time in ms, direction, value;
    // a line with the line settings wherever they changed, and a line
    // wherever the radio entered or left test mode or keyed or unkeyed its
    // transmitter.
    QString transcriptText() const;

    // Waits (blocking) until the line has been quiet for `quietMs` from the
    // call: nothing sent, nothing left to send, and nothing the program wrote
    // still waiting to be read by the radio.
    bool waitQuiet(int quietMs = 20, int timeoutMs = 3000) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

// The data file of the application: "WQ6251", ten 0xFF, the 1024-byte image.
QByteArray DataFileBytes(const QByteArray &image);
bool ImageFromDataFile(const QByteArray &file, QByteArray *image);

} // namespace kova::radiosim
