/*
 * Plays the radio's side of the serial link on a pseudo-terminal: a thread of its own collects the
 * program's bytes into requests, answers them from a 1024-byte memory and spoils chosen answers on
 * demand. Bytes pass from pollOnce into the incoming queue with their arrival times, from there
 * through runDue to receive and handleRequest, and the replies wait in the outgoing queue until
 * their time has come. That thread and the callers share the state in Private under one lock,
 * which is not recursive, so a method holding it must not call another that takes it. start opens
 * the terminal before it launches the thread, and stop joins the thread before it closes the
 * terminal.
 */
#include "SimulatedRadio.h"

#include "Alignment.h"

#include "link/RadioFrames.h"
#include "link/TuningBlockMap.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

namespace kova::radiosim {

namespace {

// The lock between the radio's thread and the program's: with priority
// inheritance, so that a program thread holding it while the machine is busy
// runs at the radio's priority until it lets go, and the radio is not held up.
class PiMutex {
public:
    PiMutex()
    {
        pthread_mutexattr_t attributes;
        pthread_mutexattr_init(&attributes);
        // Needs to be set before the mutex is made from these attributes; afterwards the attribute
        // object is no longer used and can be destroyed.
        pthread_mutexattr_setprotocol(&attributes, PTHREAD_PRIO_INHERIT);
        pthread_mutex_init(&mutex_, &attributes);
        pthread_mutexattr_destroy(&attributes);
    }
    ~PiMutex() { pthread_mutex_destroy(&mutex_); }
    PiMutex(const PiMutex &) = delete;
    PiMutex &operator=(const PiMutex &) = delete;
    // Named in lower case, like unlock, because std::lock_guard calls them by these names.
    void lock() { pthread_mutex_lock(&mutex_); }
    void unlock() { pthread_mutex_unlock(&mutex_); }

private:
    pthread_mutex_t mutex_;
};

} // namespace

namespace fr = kova::frames;

// A value outside the enumeration gives a null string. The switch has no default, so a compiler
// with that warning turned on points out a request added without a name.
QString RequestName(Request r)
{
    switch (r) {
    case Request::ProgWord: return QStringLiteral("ProgHandshake");
    case Request::InfoWord: return QStringLiteral("InfoModeWord");
    case Request::TestWord: return QStringLiteral("TestModeWord");
    case Request::Ident: return QStringLiteral("IdentRequest");
    case Request::Ack: return QStringLiteral("AckByte");
    case Request::End: return QStringLiteral("EndCommand");
    case Request::ReadBlock: return QStringLiteral("ReadBlockRequest");
    case Request::WriteBlock: return QStringLiteral("WriteBlockFrame");
    case Request::RadioInfo: return QStringLiteral("RadioInfoRequest");
    case Request::InfoExtra: return QStringLiteral("InfoExtraRequest");
    case Request::TuningData: return QStringLiteral("TuningDataRequest");
    case Request::TestChannel: return QStringLiteral("TestChannelRequest");
    case Request::TestSignal: return QStringLiteral("TestSignalCommand");
    case Request::PttOn: return QStringLiteral("PttOnCommand");
    case Request::PttOff: return QStringLiteral("PttOffCommand");
    case Request::Wide: return QStringLiteral("WideCommand");
    case Request::Narrow: return QStringLiteral("NarrowCommand");
    case Request::TuneSelect: return QStringLiteral("TuneSelectCommand");
    case Request::TuneWrite: return QStringLiteral("TuneWriteCommand");
    case Request::TuneEnd: return QStringLiteral("TuneEndCommand");
    case Request::TuneRead: return QStringLiteral("TuneReadCommand");
    case Request::TuneMeasure: return QStringLiteral("TuneMeasureCommand");
    }
    return QString();
}

static const char kDataFileTag[] = "WQ6251";
static constexpr int kImageSize = 1024;
// 6 bytes of tag, 10 filler bytes and the 1024 of the image.
static constexpr int kDataFileSize = 1040;

// Takes at most 1024 bytes of the image and does not pad a shorter one, so the result has its full
// 1040 bytes only for a complete image.
QByteArray DataFileBytes(const QByteArray &image)
{
    QByteArray file(kDataFileTag, 6);
    file.append(QByteArray(10, char(0xFF)));
    file.append(image.left(kImageSize));
    return file;
}

// Looks at the length and the tag and ignores the 10 filler bytes. On a refusal the caller's image
// is left as it was.
bool ImageFromDataFile(const QByteArray &file, QByteArray *image)
{
    if (file.size() != kDataFileSize || !file.startsWith(kDataFileTag))
        return false;
    *image = file.mid(16, kImageSize);
    return true;
}

namespace {

using Clock = std::chrono::steady_clock;

using Mode = RadioMode;

// One request the radio answers: the mode it is answered in, its first byte,
// its length (a 'W' frame's length follows from its header) and the answer.
struct Command {
    Request request;
    Mode mode; // Mode::Idle: in every mode but idle
    uint8_t first;
    int length;
};

// commandFor takes the first entry that fits both the byte and the mode. The length is the number
// of bytes after which the request is complete, except for a write frame, where the 4 bytes are
// the header and its last byte adds the data length.
const Command kCommands[] = {
    {Request::Ident, Mode::Idle, fr::IdentRequest, 1},
    {Request::Ack, Mode::Idle, fr::AckByte, 1},
    {Request::End, Mode::Idle, fr::EndCommand, 1},
    {Request::ReadBlock, Mode::Program, fr::ReadBlockRequest, 4},
    {Request::WriteBlock, Mode::Program, fr::WriteBlockFrame, 4}, // + its length byte
    {Request::RadioInfo, Mode::Info, fr::RadioInfoRequest[0], 3},
    {Request::InfoExtra, Mode::Info, fr::InfoExtraRequest, 1},
    {Request::TuningData, Mode::Test, fr::TuningDataRequest, 1},
    {Request::TestChannel, Mode::Test, fr::TestChannelRequest, 2},
    {Request::TestSignal, Mode::Test, fr::TestSignalCommand, 2},
    {Request::PttOn, Mode::Test, fr::PttCommand, 2}, // 08 0D on, 08 0E off
    {Request::Wide, Mode::Test, fr::WideCommand, 1},
    {Request::Narrow, Mode::Test, fr::NarrowCommand, 1},
    {Request::TuneRead, Mode::Test, fr::TuneReadCommand, 1},
};

// A frame that begins with an item or point code: c 0D, c 0E, c 0F, c 0A, or
// c 20 v; which request it is follows from its second byte.
const Command kTuneCommand = {Request::TuneSelect, Mode::Test, 0, 2};

// Anything unknown ends up as TuneEnd, so the answer to TuneEnd has to look at the second byte
// again before it acts.
Request TuneRequestOf(uint8_t second)
{
    switch (second) {
    case fr::TuneSelect: return Request::TuneSelect;
    case fr::TuneWrite: return Request::TuneWrite;
    case fr::TuneMeasure: return Request::TuneMeasure;
    default: return Request::TuneEnd; // 0E, 0F and anything else
    }
}

struct ModeWord {
    const char *word;
    Request request;
    Mode mode;
};

const ModeWord kModeWords[] = {
    {fr::ProgHandshake, Request::ProgWord, Mode::Program},
    {fr::InfoModeWord, Request::InfoWord, Mode::Info},
    {fr::TestModeWord, Request::TestWord, Mode::Test},
};

constexpr qint64 kFrameGapNs = 100'000'000; // a frame left unfinished this long is dropped

// Spent means that the fault strikes no more, struck that it has done so at least once. A
// repeating fault becomes struck but never spent, and so the tally can tell it from one still
// waiting.
struct ArmedFault {
    Fault fault;
    int base; // requests of its kind counted before it was added
    bool spent = false;
    bool struck = false;
};

struct OutByte {
    uint8_t value;
    qint64 at; // ns: when it has gone over the line
};

struct InByte {
    uint8_t value;
    qint64 at;       // ns: when it has arrived
    bool understood; // sent at the radio's own speed
};

// The settings a terminal's attributes describe, as "baud,parity,data,stop".
QString LineSettingsText(const termios &t, int *baudOut)
{
    // A speed that is not in this table is reported as 0, which receive later sees as a speed the
    // radio does not understand.
    static const std::pair<speed_t, int> kSpeeds[] = {
        {B300, 300},   {B600, 600},     {B1200, 1200},   {B2400, 2400},   {B4800, 4800},
        {B9600, 9600}, {B19200, 19200}, {B38400, 38400}, {B57600, 57600}, {B115200, 115200},
    };
    const speed_t speed = cfgetospeed(&t);
    int baud = 0;
    for (const auto &[code, rate] : kSpeeds)
        if (code == speed)
            baud = rate;
    char parity = 'N';
    if (t.c_cflag & PARENB) {
        const bool odd = t.c_cflag & PARODD;
        // CMSPAR turns odd and even parity into mark and space. With no parity bit, 8 data bits
        // and CSTOPB at B9600 the text becomes "9600,N,8,2".
        parity = (t.c_cflag & CMSPAR) ? (odd ? 'M' : 'S') : (odd ? 'O' : 'E');
    }
    int data = 8;
    switch (t.c_cflag & CSIZE) {
    case CS5: data = 5; break;
    case CS6: data = 6; break;
    case CS7: data = 7; break;
    default: break;
    }
    if (baudOut)
        *baudOut = baud;
    return QStringLiteral("%1,%2,%3,%4").arg(baud).arg(QLatin1Char(parity)).arg(data).arg((t.c_cflag & CSTOPB) ? 2 : 1);
}

// Sleeps to an absolute time, given as nanoseconds since t0, so a signal that interrupts the sleep
// does not lengthen it: the loop goes back to the same target. A time already past returns at
// once.
void sleepUntil(qint64 ns, Clock::time_point t0)
{
    const auto target = t0 + std::chrono::nanoseconds(ns);
    timespec ts;
    const auto since = target.time_since_epoch();
    ts.tv_sec = std::chrono::duration_cast<std::chrono::seconds>(since).count();
    ts.tv_nsec = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() % 1'000'000'000;
    // steady_clock is CLOCK_MONOTONIC on Linux
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

} // namespace

// The methods here expect the caller to hold the mutex, except now, run, pollOnce and wakeUp.
// Times are nanoseconds since t0, which is set once, so they can be compared across the queues,
// the transcript and the notes.
struct SimulatedRadio::Private {
    mutable PiMutex mutex;
    Clock::time_point t0 = Clock::now();

    // the port
    int master = -1;
    int slaveHold = -1; // keeps the line up while the program has the port closed
    QString terminal;
    QString link;
    // A pipe that cuts the thread's poll short: other threads write to end 1 and the radio's
    // thread reads end 0.
    int wake[2] = {-1, -1};
    std::thread thread;
    std::atomic<bool> stopping{false};
    // Time at which a pulled cable comes back, or -1 when no return is planned.
    qint64 reconnectAt = -1;
    int reconnects = 0;

    // the radio
    QByteArray memory = QByteArray(kImageSize, char(0xFF));
    QByteArray info;
    QByteArray extra = QByteArray(fr::InfoExtraReplyLength, char(0x00));
    std::array<uint8_t, 9> testPoints{{0x80, 0x40, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80}};
    Mode mode = Mode::Idle;
    QByteArray frame; // the request being received
    // The entry that the bytes in frame are being collected for; null between requests. The two
    // are cleared together.
    const Command *command = nullptr;
    QByteArray window; // the last bytes outside write data, for the mode words
    qint64 lastIn = 0;
    // Requests seen so far, indexed by the value of Request. Clearing the transcript does not
    // reset them, since armed faults count from them.
    int counts[RequestKinds] = {};
    // test mode
    bool keyed = false;
    bool narrow = false;
    int testChannel = 0;
    int testSignal = 0;
    int selected = -1;
    // When not negative, this is the answer to a measure request whatever its code; otherwise the
    // alignment value of the code is returned.
    int measured = -1;
    uint8_t spareTuningByte = 0x00; // the tuning block's bytes that carry nothing
    uint8_t identLastByte = 0xFF;
    QList<LineChange> stateNotes; // test mode and transmitter, as they changed
    std::vector<ArmedFault> faults;
    int faultStrikes = 0; // since the radio started
    std::function<void()> sessionEnd;
    bool sessionEnded = false;

    // the line
    bool paced = false;
    qint64 byteNs = qint64(LineByteMs * 1e6);
    std::deque<InByte> incoming;
    // Time at which the last byte given a place on the incoming line has fully arrived; the next
    // paced byte cannot start before it. outLineFree does the same for the other direction.
    qint64 inLineFree = 0;
    std::deque<OutByte> outgoing;
    qint64 outLineFree = 0;
    QByteArray heldForNextByte; // sent once the program's next byte has come (ShiftedPastNext)
    int heldDelayMs = 0;
    QByteArray heldReplies;  // sent once the test lets them go (HeldReply)
    qint64 turnaroundNs = 0; // from a request's last byte to the answer
    qint64 lastActivity = 0;
    // Time of the first write in a row that took nothing, or -1 while the line accepts bytes.
    qint64 blockedSince = -1;

    QList<WireByte> transcript;
    QList<WireFrame> requests;
    QList<LineChange> lineChanges;
    QString lineSettings; // as last read from the line
    int lineBaud = LineBaud;

    qint64 now() const { return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - t0).count(); }

    // ---- the port -------------------------------------------------------

    bool openTerminal(QString *error)
    {
        auto fail = [&](const char *what) {
            if (error)
                *error = QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(errno)));
            closeTerminal();
            return false;
        };
        master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (master < 0)
            return fail("posix_openpt");
        // The other end of the pseudo-terminal can be opened by name only after these two calls.
        if (grantpt(master) != 0 || unlockpt(master) != 0)
            return fail("unlockpt");
        char name[PATH_MAX];
        if (ptsname_r(master, name, sizeof name) != 0)
            return fail("ptsname");
        terminal = QString::fromLocal8Bit(name);
        slaveHold = ::open(name, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (slaveHold < 0)
            return fail("open");
        // The radio's own settings, 9600,N,8,2, until the program sets its
        // own; the port goes back to them when the program closes it.
        termios t;
        if (tcgetattr(slaveHold, &t) == 0) {
            // Raw mode on both ends, because the frames carry control bytes such as 0D, which a
            // terminal in its normal mode would translate, act on or echo back.
            cfmakeraw(&t);
            cfsetispeed(&t, B9600);
            cfsetospeed(&t, B9600);
            t.c_cflag |= CSTOPB;
            tcsetattr(slaveHold, TCSANOW, &t);
        }
        if (tcgetattr(master, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(master, TCSANOW, &t);
        }
        if (!link.isEmpty()) {
            const QByteArray path = link.toLocal8Bit();
            struct stat st;
            if (lstat(path.constData(), &st) == 0) {
                if (!S_ISLNK(st.st_mode)) {
                    errno = EEXIST;
                    return fail("link path exists and is not a symbolic link");
                }
                ::unlink(path.constData());
            }
            if (::symlink(name, path.constData()) != 0)
                return fail("symlink");
        }
        return true;
    }

    void closeTerminal()
    {
        if (!link.isEmpty())
            ::unlink(link.toLocal8Bit().constData());
        if (slaveHold >= 0)
            ::close(slaveHold);
        if (master >= 0)
            ::close(master);
        slaveHold = master = -1;
    }

    // The cable is pulled: the program's end of the line hangs up.
    void pullCable(int backAfterMs, qint64 t)
    {
        closeTerminal();
        // What was under way in both directions is lost with the line, and so is a half-received
        // request. Memory, request counts, armed faults and the transcript survive the break.
        incoming.clear();
        heldForNextByte.clear();
        heldReplies.clear();
        outgoing.clear();
        frame.clear();
        command = nullptr;
        window.clear();
        setMode(Mode::Idle);
        // A negative delay leaves the port gone for good; with 0 it comes back on the next pass of
        // runDue.
        reconnectAt = backAfterMs >= 0 ? t + qint64(backAfterMs) * 1'000'000 : -1;
    }

    // ---- answering -------------------------------------------------------

    QByteArray identReply() const
    {
        // Seven bytes of the memory and one that a test can set, eight in all. Writing to the
        // memory at 0x1B8 therefore changes how the radio identifies itself.
        QByteArray r = memory.mid(0x1B8, 7);
        r.append(char(identLastByte));
        return r;
    }

    QByteArray tuningBlock() const
    {
        // The block starts filled with the spare byte, so positions that the map ties to neither
        // an address nor a test point keep that value.
        QByteArray block(fr::TuningBlockLength, char(spareTuningByte));
        for (int i = 0; i < fr::TuningBlockLength; ++i) {
            const TuningByte &b = TuningBlockMap[i];
            if (b.kind == TuningByte::Address)
                block[i] = memory[b.value];
            else if (b.kind == TuningByte::Point)
                block[i] = char(testPoints[b.value]);
        }
        return block;
    }

    // The answer to a complete request; may change the memory and the mode.
    QByteArray answer(Request r, const QByteArray &f)
    {
        const auto u = [&f](int i) { return uint8_t(f[i]); };
        switch (r) {
        case Request::ProgWord:
        case Request::InfoWord:
        case Request::TestWord:
        case Request::Ack: return QByteArray(1, char(fr::AckByte));
        case Request::End:
            // The mode changes here, before the acknowledgement has been queued. The flag makes
            // run call the session-end handler later, once the lock has been released.
            setMode(Mode::Idle);
            sessionEnded = true;
            return QByteArray(1, char(fr::AckByte));
        case Request::Ident: return identReply();
        case Request::ReadBlock: {
            // High byte first: 02 80 is 2 * 256 + 128 = 640, or 0x280. The reply repeats the
            // request's address and count behind a write frame's first byte, so a count of 64
            // gives 4 + 64 = 68 bytes.
            const int address = u(1) * 256 + u(2);
            QByteArray reply = f.left(4);
            reply[0] = char(fr::WriteBlockFrame);
            // Addresses beyond the image read as FF, so the reply has the requested length even
            // where the block runs over the end.
            for (int i = 0; i < u(3); ++i)
                reply.append(address + i < kImageSize ? memory[address + i] : char(0xFF));
            return reply;
        }
        case Request::WriteBlock: {
            const int address = u(1) * 256 + u(2);
            // Data that would land beyond the image is dropped, yet the frame is acknowledged like
            // any other.
            for (int i = 0; i < u(3) && address + i < kImageSize; ++i)
                memory[address + i] = f[4 + i];
            return QByteArray(1, char(fr::AckByte));
        }
        case Request::RadioInfo:
            // The table matched the first byte alone. If the other two differ, the empty answer
            // means silence, though the request has already been counted and recorded.
            if (f != QByteArray(reinterpret_cast<const char *>(fr::RadioInfoRequest), 3))
                return QByteArray();
            return info;
        case Request::InfoExtra: return extra;
        case Request::TuningData: return tuningBlock();
        case Request::TestChannel: {
            const int n = u(1);
            // A channel outside 1 to 16 is answered with FF bytes and leaves the current test
            // channel as it was. Valid ones have 8 bytes each from 0x280 on, so channel 3 is read
            // at 0x280 + 16 = 0x290.
            if (n < 1 || n > 16)
                return QByteArray(fr::TestChannelReplyLength, char(0xFF));
            testChannel = n;
            return memory.mid(0x280 + 8 * (n - 1), 8);
        }
        case Request::TestSignal: testSignal = u(1); return QByteArray(1, char(fr::AckByte));
        case Request::PttOn:
        case Request::PttOff: setKeyed(r == Request::PttOn); return QByteArray(1, char(fr::AckByte));
        case Request::Wide:
        case Request::Narrow: narrow = r == Request::Narrow; return QByteArray(1, char(fr::AckByte));
        case Request::TuneSelect: selected = u(0); return QByteArray(1, char(fr::AckByte));
        case Request::TuneEnd:
            // Two second bytes end the selection. Any other gets no answer and leaves the item
            // selected.
            if (u(1) != fr::TuneEnd && u(1) != fr::TuneRestoreEnd)
                return QByteArray();
            selected = -1;
            return QByteArray(1, char(fr::AckByte));
        // The code comes from the frame itself, so the write does not depend on the selected item
        // and does not change it. A code without a target is acknowledged but stores nothing.
        case Request::TuneWrite: setAlignment(u(0), u(2)); return QByteArray(1, char(fr::AckByte));
        case Request::TuneRead: {
            QByteArray values;
            // With nothing selected, or an item without points, the reply is empty and no byte
            // goes out.
            if (selected >= 0)
                for (uint8_t c : PointsOfItem(uint8_t(selected)))
                    values.append(char(alignment(c)));
            return values;
        }
        case Request::TuneMeasure: return QByteArray(1, char(measured >= 0 ? measured : alignment(u(0))));
        }
        return QByteArray();
    }

    // Reads the value for the band in force, so the same code can give another value after a Wide
    // or Narrow command. A code that stands for nothing gives 0xFF.
    int alignment(uint8_t code) const
    {
        const AlignmentTarget t = AlignmentTargetOf(code, narrow);
        // Without the cast a byte from 0x80 up could turn negative where char is signed.
        if (t.kind == AlignmentTarget::Address)
            return uint8_t(memory[t.value]);
        if (t.kind == AlignmentTarget::Point)
            return testPoints[t.value];
        return 0xFF;
    }

    void setAlignment(uint8_t code, uint8_t value)
    {
        const AlignmentTarget t = AlignmentTargetOf(code, narrow);
        if (t.kind == AlignmentTarget::Address)
            memory[t.value] = char(value);
        else if (t.kind == AlignmentTarget::Point)
            testPoints[t.value] = value;
    }

    void note(const char *text) { stateNotes.append({now(), QString::fromLatin1(text)}); }

    void setKeyed(bool on)
    {
        // Only a real change is noted; keying a transmitter that is already on leaves no second
        // line in the log.
        if (keyed != on)
            note(on ? "transmitter keyed" : "transmitter off");
        keyed = on;
    }

    void setMode(Mode m)
    {
        // The test settings are reset on entry and not on leaving, so a caller can still read the
        // last channel, signal and band after the session. A test-mode word received while already
        // in test mode resets nothing.
        if (m == Mode::Test && mode != Mode::Test) {
            note("test mode");
            narrow = false;
            testChannel = testSignal = 0;
            selected = -1;
        }
        if (m != Mode::Test && mode == Mode::Test) {
            // Switched off before the end is noted, so the log shows "transmitter off" ahead of
            // "test mode ended".
            setKeyed(false);
            note("test mode ended");
        }
        mode = m;
    }

    ArmedFault *faultFor(Request r)
    {
        // The count includes the present request and is taken from the moment the fault was added:
        // with base 2 and occurrence 3 the fault strikes at the fifth request of its kind. An
        // exact hit goes before a repeating fault that is already running.
        const int count = counts[int(r)];
        for (ArmedFault &a : faults)
            if (!a.spent && a.fault.on == r && count - a.base == a.fault.occurrence)
                return &a;
        for (ArmedFault &a : faults) // a fault that is not spent strikes again on later requests
            if (!a.spent && !a.fault.once && a.fault.on == r && count - a.base >= a.fault.occurrence)
                return &a;
        return nullptr;
    }

    // With pacing, a byte is due one byte time after the later of its start and the end of the
    // byte before it. If a byte took 1 ms, three bytes queued from 10 ms on a free line would be
    // due at 11, 12 and 13 ms. Without pacing they are all due at the start time.
    void queueReply(const QByteArray &bytes, qint64 from)
    {
        qint64 t = from;
        for (char c : bytes) {
            if (paced) {
                t = std::max(t, outLineFree) + byteNs;
                outLineFree = t;
            }
            outgoing.push_back({uint8_t(c), t});
        }
    }

    void handleRequest(Request r, const QByteArray &f, qint64 t)
    {
        // Counted before faultFor looks, so that the first request has number 1. Requests that a
        // fault leaves unanswered are counted and recorded as well.
        ++counts[int(r)];
        requests.append({t, r, f});
        ArmedFault *armed = faultFor(r);
        if (armed) {
            armed->struck = true;
            ++faultStrikes;
            if (armed->fault.once)
                armed->spent = true;
            const Fault &fault = armed->fault;
            switch (fault.kind) {
            // These two kinds return before answer is called, so the request has no effect: a
            // write does not reach the memory, and a mode word does not change the mode. With the
            // other kinds the radio carries out the request and only the reply is spoiled.
            case FaultKind::NoReply: return;
            case FaultKind::ClosePort: pullCable(fault.delayMs, t); return;
            default: break;
            }
        }
        QByteArray reply = answer(r, f);
        const qint64 from = t + turnaroundNs; // the radio's answer begins after its turnaround
        if (r == Request::ProgWord)
            setMode(Mode::Program);
        else if (r == Request::InfoWord)
            setMode(Mode::Info);
        else if (r == Request::TestWord)
            setMode(Mode::Test);
        if (!armed) {
            queueReply(reply, from);
            return;
        }
        const Fault &fault = armed->fault;
        const qint64 delay = qint64(fault.delayMs) * 1'000'000;
        switch (fault.kind) {
        case FaultKind::WrongFirstByte:
            // Where the fault gives no byte, 0x15 is sent. A bytes value of 0 counts as not given,
            // so a zero byte cannot be asked for.
            if (!reply.isEmpty())
                reply[0] = char(fault.bytes ? fault.bytes : 0x15);
            queueReply(reply, from);
            break;
        case FaultKind::ShortReply:
            // Without a byte count just the last byte is missing. A count at or above the reply's
            // length leaves the reply whole.
            reply.truncate(fault.bytes > 0 ? fault.bytes : qMax(0, int(reply.size()) - 1));
            queueReply(reply, from);
            break;
        case FaultKind::SplitReply: {
            // Without a byte count the reply is cut in half: 8 bytes go out as 4 and 4, with the
            // delay counted from the time the first part's last byte is due.
            const int first = fault.bytes > 0 ? fault.bytes : int(reply.size()) / 2;
            queueReply(reply.left(first), from);
            const qint64 lastOut = outgoing.empty() ? from : outgoing.back().at;
            queueReply(reply.mid(first), lastOut + delay);
            break;
        }
        case FaultKind::LateReply: queueReply(reply, from + delay); break;
        // Nothing is queued; replies pile up in order until releaseHeldReplies sends them
        // together.
        case FaultKind::HeldReply: heldReplies += reply; break;
        case FaultKind::StrayByte:
            // The delay is used twice: with 20 ms the stray byte starts at 20 ms and the real
            // reply at 40 ms after the normal time.
            queueReply(QByteArray(1, char(fault.bytes ? fault.bytes : 0x15)), from + delay);
            queueReply(reply, from + 2 * delay);
            break;
        case FaultKind::TrailingByte: {
            queueReply(reply, from);
            const qint64 lastOut = outgoing.empty() ? from : outgoing.back().at;
            queueReply(QByteArray(1, char(fault.bytes ? fault.bytes : 0x15)), lastOut + delay);
            break;
        }
        case FaultKind::ShiftedReply: {
            // A reply A B C D goes out as 15 A B C, then D after the delay. The first part is as
            // long as the true reply, so a reader that counts bytes believes it complete and finds
            // D in front of what follows.
            queueReply(QByteArray(1, char(fault.bytes ? fault.bytes : 0x15)) + reply.left(reply.size() - 1), from);
            const qint64 lastOut = outgoing.empty() ? from : outgoing.back().at;
            queueReply(reply.right(1), lastOut + delay);
            break;
        }
        case FaultKind::ShiftedPastNext:
            queueReply(QByteArray(1, char(fault.bytes ? fault.bytes : 0x15)) + reply.left(reply.size() - 1), from);
            // The last byte waits for the program's next byte instead of a time; receive queues it
            // then, after the delay.
            heldForNextByte = reply.right(1);
            heldDelayMs = fault.delayMs;
            break;
        case FaultKind::DoubleReply: {
            queueReply(reply, from);
            const qint64 lastOut = outgoing.empty() ? from : outgoing.back().at;
            queueReply(reply, lastOut + delay);
            break;
        }
        default: break;
        }
    }

    const Command *commandFor(uint8_t b) const
    {
        if (mode == Mode::Idle)
            return nullptr;
        // Fixed commands are tried before the item and point codes, so in test mode a byte that is
        // both is taken as the command.
        for (const Command &c : kCommands)
            if (c.first == b && (c.mode == Mode::Idle || c.mode == mode))
                return &c;
        if (mode == Mode::Test && IsAlignmentCode(b))
            return &kTuneCommand;
        return nullptr;
    }

    // One byte from the program, at the time it has come over the line.
    void receive(uint8_t b, qint64 t, bool understood)
    {
        transcript.append({t, true, b});
        // This comes before the speed check, so even a byte that the radio cannot understand lets
        // the held one go.
        if (!heldForNextByte.isEmpty()) {
            const qint64 lastOut = outgoing.empty() ? t : outgoing.back().at;
            queueReply(heldForNextByte, std::max(lastOut, t) + qint64(heldDelayMs) * 1'000'000);
            heldForNextByte.clear();
        }
        if (!understood)
            return; // sent at another speed: garbage to the radio
        // A half-sent request must not swallow the start of the next one. The mode-word window is
        // kept, so a word may still arrive with long gaps between its bytes.
        if (command && t - lastIn > kFrameGapNs) {
            frame.clear();
            command = nullptr;
        }
        lastIn = t;

        // The mode words are looked for outside the data of write frames.
        const bool writeData = command && command->request == Request::WriteBlock && frame.size() >= 4;
        if (!writeData) {
            window.append(char(b));
            if (window.size() > fr::ModeWordLength)
                window.remove(0, window.size() - fr::ModeWordLength);
            for (const ModeWord &w : kModeWords) {
                if (window == QByteArray(w.word)) {
                    // The first bytes of the word also went through the command lookup and may
                    // have begun a frame; the match throws that away. Clearing the window keeps
                    // these bytes from counting towards another word.
                    window.clear();
                    frame.clear();
                    command = nullptr;
                    handleRequest(w.request, QByteArray(w.word), t);
                    return;
                }
            }
        }

        if (!command) {
            command = commandFor(b);
            if (!command)
                return; // not a request in this mode: ignored
        }
        frame.append(char(b));
        int length = command->length;
        // The length is known once the header is in: a length byte of 16 makes the frame complete
        // at 20 bytes, and one of 0 completes it at the header.
        if (command->request == Request::WriteBlock && frame.size() >= 4)
            length = 4 + uint8_t(frame[3]);
        if (command == &kTuneCommand && frame.size() >= 2 && uint8_t(frame[1]) == fr::TuneWrite)
            length = 3;
        if (frame.size() >= length) {
            // The frame and the command are copied and cleared first, so that the radio is ready
            // for a new request whatever the handler does.
            const Command *done = command;
            const QByteArray f = frame;
            frame.clear();
            command = nullptr;
            Request r = done->request;
            if (done == &kTuneCommand)
                r = TuneRequestOf(uint8_t(f[1]));
            else if (r == Request::PttOn && uint8_t(f[1]) != fr::PttOn)
                r = Request::PttOff;
            handleRequest(r, f, t);
        }
    }

    // ---- the thread ------------------------------------------------------

    // Everything that is due by `t`; returns the time of the next thing to do (-1: none).
    qint64 runDue(qint64 t)
    {
        if (reconnectAt >= 0 && t >= reconnectAt) {
            // Cleared before the attempt, so the port is opened once and not again on each pass.
            reconnectAt = -1;
            if (openTerminal(nullptr))
                ++reconnects;
        }
        while (!incoming.empty() && incoming.front().at <= t) {
            // Copied and taken off the queue before it is handled, because a request that pulls
            // the cable clears the whole queue during the call.
            const InByte in = incoming.front();
            incoming.pop_front();
            receive(in.value, in.at, in.understood);
            lastActivity = t;
        }
        if (master >= 0 && !outgoing.empty() && outgoing.front().at <= t) {
            QByteArray chunk;
            // Bytes leave in the order they were queued, so a delayed one at the front also holds
            // back those behind it. The write may accept fewer than offered; the rest stays
            // queued.
            for (const OutByte &o : outgoing) {
                if (o.at > t)
                    break;
                chunk.append(char(o.value));
                if (paced)
                    break; // one byte at a time, each in its own line time
            }
            const qint64 sentAt = now(); // the program cannot have the bytes sooner
            const ssize_t n = ::write(master, chunk.constData(), size_t(chunk.size()));
            if (n > 0) {
                for (ssize_t i = 0; i < n; ++i) {
                    transcript.append({sentAt, false, outgoing.front().value});
                    outgoing.pop_front();
                }
                // A byte written late holds back the next: the line takes a
                // byte's time for each, however late the first one went.
                if (paced && !outgoing.empty())
                    outgoing.front().at = std::max(outgoing.front().at, sentAt + byteNs);
                lastActivity = t;
                blockedSince = -1;
            } else if (blockedSince < 0) {
                blockedSince = t;
            } else if (t - blockedSince > 1'000'000'000) {
                // If the first failed write was at 2.0 s, the queue is dropped at the first
                // failure after 3.0 s. Otherwise old replies would sit there and reach the program
                // long afterwards.
                outgoing.clear(); // nobody reads the line: the answer is lost
                blockedSince = -1;
            }
        }
        qint64 next = -1;
        auto consider = [&next](qint64 at) {
            if (at >= 0 && (next < 0 || at < next))
                next = at;
        };
        if (!incoming.empty())
            consider(incoming.front().at);
        if (!outgoing.empty())
            consider(blockedSince >= 0 ? t + 5'000'000 : outgoing.front().at);
        consider(reconnectAt);
        return next;
    }

    void run()
    {
        // A radio is a device of its own: what the computer is busy with does
        // not make it answer late. Where it may (as root), the radio's thread
        // runs ahead of every ordinary one; it sleeps between its bytes.
        sched_param priority{};
        priority.sched_priority = 1;
        pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
        std::function<void()> endHandler;
        while (!stopping.load()) {
            qint64 next;
            int fd;
            {
                std::lock_guard<PiMutex> lock(mutex);
                next = runDue(now());
                // The descriptor can be used after the lock is released, because the terminal is
                // closed by this thread itself or by stop after the join.
                fd = master;
                if (sessionEnded) {
                    sessionEnded = false;
                    endHandler = sessionEnd;
                }
            }
            if (endHandler) {
                // Called on the radio's thread without the lock, so the handler may use the
                // radio's other methods. With pacing or a turnaround, the acknowledgement of the
                // end command may still be queued at this point.
                endHandler();
                endHandler = nullptr;
                continue;
            }
            // Sleep to the next byte's time precisely when it is near; else poll.
            const qint64 t = now();
            if (next >= 0 && next - t < 2'000'000) {
                if (next > t)
                    sleepUntil(next, t0);
                pollOnce(fd, 0);
                continue;
            }
            // Wakes 1 ms early and leaves the rest to the precise sleep: with a byte due in 10 ms
            // it polls for up to 9. With nothing due it looks again after 100 ms, sooner if bytes
            // or a wake-up arrive.
            pollOnce(fd, next < 0 ? 100'000'000 : next - t - 1'000'000);
        }
    }

    void pollOnce(int fd, qint64 timeoutNs)
    {
        pollfd fds[2] = {{wake[0], POLLIN, 0}, {fd, POLLIN, 0}};
        timespec ts{time_t(timeoutNs / 1'000'000'000), long(timeoutNs % 1'000'000'000)};
        // While the cable is out there is no terminal to watch, and the wake pipe alone is polled.
        const int n = ppoll(fds, fd >= 0 ? 2 : 1, &ts, nullptr);
        if (n <= 0)
            return;
        if (fds[0].revents & POLLIN) {
            char buf[64];
            // Empties the pipe, which would otherwise keep the poll returning at once. Its ends do
            // not block, so the loop stops when nothing is left.
            while (::read(wake[0], buf, sizeof buf) > 0) {
            }
        }
        if (fd >= 0 && (fds[1].revents & POLLIN)) {
            // Read with the lock held, so that bytes the radio has taken off
            // the line are never out of waitQuiet's sight, between the line
            // and the queue.
            std::lock_guard<PiMutex> lock(mutex);
            char buf[4096];
            const ssize_t got = ::read(fd, buf, sizeof buf);
            const qint64 t = now(); // when the bytes came
            if (got > 0) {
                // The speed is read once for the whole chunk and kept with its bytes, since the
                // program may have changed it by the time a paced byte is handled.
                const bool understood = readLineSettings(t) == LineBaud;
                for (ssize_t i = 0; i < got; ++i) {
                    qint64 at = t;
                    if (paced) {
                        // Bytes that come in one read are spread out as on a real line: if a byte
                        // took 1 ms, three read together at 10 ms would arrive at 11, 12 and 13
                        // ms.
                        at = std::max(t, inLineFree) + byteNs;
                        inLineFree = at;
                    }
                    incoming.push_back({uint8_t(buf[i]), at, understood});
                }
                lastActivity = t;
            }
        }
    }

    // The settings the program set on its end of the line (the master of a
    // pseudo-terminal reports its slave's); noted when they change. Returns
    // the baud rate.
    int readLineSettings(qint64 t)
    {
        termios attrs;
        // With the cable out, the last known speed stays in force.
        if (master < 0 || tcgetattr(master, &attrs) != 0)
            return lineBaud;
        const QString text = LineSettingsText(attrs, &lineBaud);
        if (text != lineSettings) {
            lineSettings = text;
            lineChanges.append({t, text});
        }
        return lineBaud;
    }

    // Bytes the program wrote that the radio has not read yet.
    int unreadFromProgram() const
    {
        int waiting = 0;
        if (master < 0 || ioctl(master, FIONREAD, &waiting) != 0)
            return 0;
        return waiting;
    }

    void wakeUp() const
    {
        if (wake[1] >= 0) {
            const char c = 1;
            [[maybe_unused]] ssize_t n = ::write(wake[1], &c, 1);
        }
    }
};

SimulatedRadio::SimulatedRadio() : d(std::make_unique<Private>())
{
    // The reply starts as spaces, and the fields are written over it. Each replacement is as long
    // as the stretch it covers, so the block keeps its length.
    QByteArray info(fr::RadioInfoReplyLength, char(0x20));
    info[0] = 0x00;
    info.replace(1, 7, "ABCDEFG");
    info[13] = 'X';
    info.replace(17, 8, "12345678");
    d->info = info;
}

// The thread works on this object, so it has to end before the members go.
SimulatedRadio::~SimulatedRadio() { stop(); }

bool SimulatedRadio::start(const QString &linkPath, QString *error)
{
    // A radio that already runs stays on its old path, and the new one is ignored.
    if (running())
        return true;
    std::lock_guard<PiMutex> lock(d->mutex);
    d->link = linkPath;
    if (!d->openTerminal(error))
        return false;
    if (pipe2(d->wake, O_NONBLOCK | O_CLOEXEC) != 0) {
        if (error)
            *error = QStringLiteral("pipe: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        d->closeTerminal();
        return false;
    }
    // Reset before the thread exists, because an earlier stop leaves it set and the new thread
    // would end at once. The lock is still held here, so the thread's first pass waits until start
    // is done.
    d->stopping = false;
    d->thread = std::thread([this] { d->run(); });
    return true;
}

// Must not be called from the session-end handler, which runs on the very thread that is joined
// here. Memory, mode and transcript are kept for a later start.
void SimulatedRadio::stop()
{
    if (!d->thread.joinable())
        return;
    d->stopping = true;
    d->wakeUp();
    // Joined before the lock is taken: the thread may need the lock to finish its pass, and
    // holding it here would leave both waiting for good.
    d->thread.join();
    std::lock_guard<PiMutex> lock(d->mutex);
    d->closeTerminal();
    ::close(d->wake[0]);
    ::close(d->wake[1]);
    d->wake[0] = d->wake[1] = -1;
}

bool SimulatedRadio::running() const { return d->thread.joinable(); }

// The link path, when one was given, stays the same after a pulled cable returns, while the
// terminal behind it is a new one and may have another name.
QString SimulatedRadio::portPath() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->link.isEmpty() ? d->terminal : d->link;
}

QString SimulatedRadio::terminalPath() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->terminal;
}

int SimulatedRadio::reconnects() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->reconnects;
}

// Applies to bytes queued from now on; those already waiting keep the times they were given.
void SimulatedRadio::setPaced(bool paced)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->paced = paced;
}

bool SimulatedRadio::paced() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->paced;
}

void SimulatedRadio::setTurnaroundMs(int ms)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->turnaroundNs = qint64(qMax(0, ms)) * 1'000'000;
}

// Cut or filled with FF to exactly 1024 bytes, because the answers index the memory without
// checking its size.
void SimulatedRadio::setMemory(const QByteArray &image)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->memory = image.left(kImageSize);
    if (d->memory.size() < kImageSize)
        d->memory.append(QByteArray(kImageSize - d->memory.size(), char(0xFF)));
}

QByteArray SimulatedRadio::memory() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    // A new array with its own bytes instead of a shared one, so that the caller holds nothing the
    // radio's thread writes to.
    return QByteArray(d->memory.constData(), d->memory.size());
}

QByteArray SimulatedRadio::DefaultMemory(uint8_t bandCode, uint8_t modelCode)
{
    // The application's own default image, built without disturbing its state.
    const ModelState saved = Model();
    Image().set(addr::BandCode, bandCode);
    Image().set(addr::ModelCode, modelCode);
    InitAllFrameData();
    const QByteArray image = Image().bytes();
    Model() = saved;
    return image;
}

bool SimulatedRadio::loadDataFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray image;
    // The radio's memory is replaced only after the whole file has been accepted; a refused file
    // changes nothing.
    if (!ImageFromDataFile(file.readAll(), &image)) {
        if (error)
            *error = QStringLiteral("not a KOVA-215 data file (1040 bytes beginning WQ6251)");
        return false;
    }
    setMemory(image);
    return true;
}

bool SimulatedRadio::saveDataFile(const QString &path, QString *error) const
{
    QSaveFile file(path);
    // The steps run in this order and stop at the first failure. QSaveFile puts the new file in
    // place at the commit, so a failed write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(DataFileBytes(memory())) != kDataFileSize || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

void SimulatedRadio::setInfoBlock(const QByteArray &block)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->info = block;
}

QByteArray SimulatedRadio::infoBlock() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->info;
}

void SimulatedRadio::setInfoExtra(const QByteArray &bytes)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->extra = bytes;
}

void SimulatedRadio::setTestPoints(const std::array<uint8_t, 9> &values)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->testPoints = values;
}

RadioMode SimulatedRadio::mode() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->mode;
}

std::array<uint8_t, 9> SimulatedRadio::testPoints() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->testPoints;
}

bool SimulatedRadio::transmitting() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->keyed;
}

bool SimulatedRadio::narrowBand() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->narrow;
}

int SimulatedRadio::testChannel() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->testChannel;
}

int SimulatedRadio::testSignal() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->testSignal;
}

int SimulatedRadio::selectedCode() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->selected;
}

void SimulatedRadio::setSpareTuningByte(uint8_t value)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->spareTuningByte = value;
}

void SimulatedRadio::setIdentLastByte(uint8_t value)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->identLastByte = value;
}

void SimulatedRadio::setMeasuredValue(int value)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->measured = value;
}

// The present count becomes the fault's zero point, so occurrence 1 means the next request of its
// kind, however many have gone before.
void SimulatedRadio::addFault(const Fault &fault)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->faults.push_back({fault, d->counts[int(fault.on)]});
}

// A repeating fault that has struck no longer counts as waiting, although it stays armed. The
// strike total is kept apart from the list, so clearFaults does not set it back.
FaultTally SimulatedRadio::faultTally() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    FaultTally tally;
    tally.added = int(d->faults.size());
    tally.waiting =
        int(std::count_if(d->faults.begin(), d->faults.end(), [](const ArmedFault &a) { return !a.struck; }));
    tally.strikes = d->faultStrikes;
    return tally;
}

void SimulatedRadio::clearFaults()
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->faults.clear();
}

void SimulatedRadio::releaseHeldReplies()
{
    std::lock_guard<PiMutex> lock(d->mutex);
    if (d->heldReplies.isEmpty())
        return;
    // Sent from the present moment, without the turnaround. The wake-up below is needed because
    // the thread may be in a poll of up to 100 ms that knows nothing of the new bytes.
    d->queueReply(d->heldReplies, d->now());
    d->heldReplies.clear();
    d->wakeUp();
}

void SimulatedRadio::setSessionEndHandler(std::function<void()> handler)
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->sessionEnd = std::move(handler);
}

QList<LineChange> SimulatedRadio::lineChanges() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->lineChanges;
}

QStringList SimulatedRadio::lineSettingsSeen() const
{
    // Settings in the order of their first appearance, without repeats. lineChanges takes the lock
    // itself, so it is not held here.
    QStringList seen;
    for (const LineChange &c : lineChanges())
        if (!seen.contains(c.settings))
            seen.append(c.settings);
    return seen;
}

QList<WireByte> SimulatedRadio::transcript() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->transcript;
}

// Needs no lock, since t0 does not change. The result is on the same scale as the times in the
// transcript.
qint64 SimulatedRadio::elapsedNs() const { return d->now(); }

// Gives, for each unbroken run of bytes from the program, the time of its first byte and that of
// the radio's last byte before it, or -1 if there was none. Program bytes at 0 and 1, radio bytes
// at 5 and 6 and a program byte at 9 give (0, -1) and (9, 6). Two requests with no radio byte
// between them count as one run.
QList<std::pair<qint64, qint64>> SimulatedRadio::frameTimes() const
{
    QList<std::pair<qint64, qint64>> frames;
    qint64 lastReplyNs = -1;
    bool inFrame = false;
    for (const WireByte &b : transcript()) {
        if (b.fromPc && !inFrame)
            frames.append({b.ns, lastReplyNs});
        if (!b.fromPc)
            lastReplyNs = b.ns;
        inFrame = b.fromPc;
    }
    return frames;
}

QList<WireFrame> SimulatedRadio::requests() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    return d->requests;
}

QByteArray SimulatedRadio::bytesFromPc() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    QByteArray bytes;
    for (const WireByte &b : d->transcript)
        if (b.fromPc)
            bytes.append(char(b.value));
    return bytes;
}

QByteArray SimulatedRadio::bytesToPc() const
{
    std::lock_guard<PiMutex> lock(d->mutex);
    QByteArray bytes;
    for (const WireByte &b : d->transcript)
        if (!b.fromPc)
            bytes.append(char(b.value));
    return bytes;
}

// The request counts and the armed faults stay, so clearing in the middle of a test does not shift
// the occurrence at which a fault strikes.
void SimulatedRadio::clearTranscript()
{
    std::lock_guard<PiMutex> lock(d->mutex);
    d->transcript.clear();
    d->requests.clear();
    d->lineChanges.clear();
    d->stateNotes.clear();
    d->lineSettings.clear(); // noted again with the next bytes
}

QString SimulatedRadio::transcriptText() const
{
    // Two time-ordered lists are joined and sorted again. The sort is stable, so at equal times
    // line settings stay ahead of the radio's own notes.
    QList<LineChange> changes = lineChanges();
    {
        std::lock_guard<PiMutex> lock(d->mutex);
        changes.append(d->stateNotes);
    }
    std::stable_sort(changes.begin(), changes.end(),
                     [](const LineChange &a, const LineChange &b) { return a.ns < b.ns; });
    auto change = changes.cbegin();
    QString text;
    auto time = [](qint64 ns) { return QStringLiteral("%1").arg(double(ns) / 1e6, 10, 'f', 3); };
    // Line settings begin with their baud rate; the radio's own state notes do not.
    auto noteLine = [&time](const LineChange &c) {
        return c.settings.front().isDigit() ? QStringLiteral("%1 line %2\n").arg(time(c.ns), c.settings)
                                            : QStringLiteral("%1 radio: %2\n").arg(time(c.ns), c.settings);
    };
    for (const WireByte &b : transcript()) {
        // Changes with the same time as a byte are printed before it, so that new line settings
        // stand above the first byte read under them.
        for (; change != changes.cend() && change->ns <= b.ns; ++change)
            text += noteLine(*change);
        text += QStringLiteral("%1 %2 %3\n")
                    .arg(time(b.ns))
                    .arg(b.fromPc ? QStringLiteral("PC>") : QStringLiteral("<RA"))
                    .arg(b.value, 2, 16, QLatin1Char('0'));
    }
    for (; change != changes.cend(); ++change)
        text += noteLine(*change);
    return text;
}

// Returns true once both queues and the line are empty and nothing has moved for quietMs. With
// quietMs 50, a call at 1000 ms and the last activity at 800 ms, the earliest success is at 1050
// ms, so timeoutMs has to be larger than quietMs. Replies held back by a fault are not counted as
// traffic.
bool SimulatedRadio::waitQuiet(int quietMs, int timeoutMs) const
{
    // The radio's thread may be slow to read what the program has just
    // written (a loaded machine): bytes waiting on the line are not quiet,
    // and the quiet time counts from the call, not from the radio's last
    // move, which may lie long before the program's last write. What the
    // program writes reaches the radio's end of the terminal only when a
    // worker of the kernel hands it over, on a busy machine tens of
    // milliseconds later, and until then nothing counts it: polling the
    // radio's end waits for that hand-over (outside the lock, so that the
    // radio's thread goes on meanwhile).
    const qint64 from = d->now();
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Clock::now() < deadline) {
        int fd;
        {
            std::lock_guard<PiMutex> lock(d->mutex);
            fd = d->master;
        }
        if (fd >= 0) {
            pollfd handOver{fd, POLLIN, 0};
            ::poll(&handOver, 1, 0);
        }
        {
            std::lock_guard<PiMutex> lock(d->mutex);
            if (d->incoming.empty() && d->outgoing.empty() && d->unreadFromProgram() == 0 &&
                d->now() - std::max(from, d->lastActivity) >= qint64(quietMs) * 1'000'000)
                return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

} // namespace kova::radiosim
