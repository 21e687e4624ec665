#pragma once
// How every exchange of the programming cable sends its frames and judges the
// radio's replies: the memory read and write, the main window's link, test
// mode and the tuning windows. Each link states only its steps; the sequence
// is this one, the same in all of them:
//
//   startExchange(wait)   a new exchange: as reset(), and how late the radio
//                         answers is measured anew
//   send(frame, expect)   a frame goes out, and the reply it awaits is noted
//   judge(carries)        on the receive event: the reply taken and judged
//   settle()              the good reply the exchange went on from has held
//                         itself: what it vouches for is used
//   endOfCommand()        no frame follows the good reply just judged
//   arrivedInTime()       the reply timer ran out: a reply already come is
//                         judged instead of being missed
//   reset()               a new attempt (the start, Retry, Cancel)
//
// A reply of fixed length is exactly its bytes. It is bad when, as it is
// taken, more bytes wait than its length (what the driver holds counts too),
// when its content is wrong, or when a byte comes after it was taken and
// before the exchange's next frame goes out. Once a reply has been judged bad
// the exchange is closed to the line: nothing that arrives after it is taken,
// moves the exchange on or stops the question that follows, until reset().
//
// What a good reply carries (a block of data, a test channel, point values, a
// measurement) is used only once the reply after it has been judged good and
// has held itself: nothing came after that reply before the next frame went
// out, or, where the exchange moves on without a frame, within the quiet time
// after it (settle()). A reply shifted by noise, its last byte late, always
// leaves one byte more on the line than the program took: the radio's own
// answer to the next frame comes after the late byte, even when the late
// byte looks like that answer. So a bad reply drops what the two replies
// before it carried. With no reply awaited after it (endOfCommand, or a
// frame whose reply is not awaited), what a reply carries is used at once.
//
// The radio's own answer comes only after its turnaround (and a USB serial
// adapter adds its own delay), so the quiet time follows the radio: every
// good reply measures the time from its frame's last byte out (the write,
// and the frame's bytes at the line's speed) to its own first byte seen (not
// one awaited on past a wrong reply, whose time holds the wrong one's), and
// the quiet time is the longest such time of the exchange with a margin,
// never less than QuietMs and at most the exchange's own reply wait (a
// radio slower than that gets the question anyway). Retry keeps what was
// measured: the radio is the same; startExchange() forgets it. A reply that
// vouches for nothing adds no wait.
#include <QByteArray>
#include <QtGlobal>

#include <functional>

namespace kova {

class SerialPort;

// The reply a frame awaits.
struct ReplyExpect {
    enum class Check {
        FirstByte, // its first byte is `value`
        Length,    // exactly `length` bytes, content not checked
        AnyByte,   // whatever it holds
        None,      // no reply is awaited
    };
    int length = 1; // bytes taken, judged once that many wait; 0: every byte waiting, once one has come
    Check check = Check::FirstByte;
    int value = 0;
    // A wrong reply is dropped and the frame's reply still awaited (a mode
    // word, answered after the radio's own noise), instead of closing the
    // exchange.
    bool waitOn = false;
};

class ReplyRule {
public:
    enum class Verdict {
        NotYet, // nothing taken: no reply awaited, the exchange closed, or too few bytes yet
        Bad,    // taken and bad: closed (unless waitOn), what was held dropped
        Good,   // taken and good: what the reply before carried has been used
    };
    using Use = std::function<void()>;
    // Called with a good reply when it is judged; returns what the reply
    // carries, to be used once the reply after it has held (may be empty).
    using Carries = std::function<Use(const QByteArray &reply)>;

    explicit ReplyRule(SerialPort &port) : port_(port) {}

    // How long the line must stay quiet after a good reply before what the
    // reply before it carried is used, at the least: a few byte times at 9600
    // baud (a byte of 11 bits takes 1.15 ms), enough for a byte the radio has
    // begun when it answers at once.
    static constexpr int QuietMs = 15;
    // The quiet time now: the longest turnaround measured in this exchange,
    // half again and 5 ms more, within QuietMs and the exchange's reply wait.
    int quietMs() const;
    // The longest time the radio has taken in this exchange from a frame's
    // last byte out to its reply's first byte seen, in ms (0: none measured).
    int turnaroundMs() const { return turnaroundMs_; }

    // A new attempt: nothing awaited, judged or held. What was measured of
    // the radio is kept.
    void reset();
    // A new exchange: as reset(), and nothing is known of the radio yet.
    // `replyWaitMs` is how long the exchange waits for a reply: the longest
    // turnaround taken as measured, and the longest quiet time. A reply seen
    // later was met late by a program held up (a busy machine), and one such
    // reply slows the rest of the exchange by no more than this.
    void startExchange(int replyWaitMs);

    // Sends `frame` with the receive threshold for the reply it awaits. With
    // no reply held (the first frame of an attempt or of a command) the input
    // is cleared first: what waits is stale. With one held, false when a byte
    // came after it: that reply is judged bad, what it carried is dropped and
    // nothing is sent; the question follows. Nothing is cleared then, so that
    // a byte still on its way belongs to the next reply, which it makes bad.
    bool send(const QByteArray &frame, const ReplyExpect &expect);

    // Judges the reply to the frame out, once enough bytes wait.
    Verdict judge(const Carries &carries = {}, QByteArray *taken = nullptr);

    // True when the good reply just judged vouches for what the reply before
    // it carried: that is used once this reply has held itself, so the
    // exchange waits the quiet time (nextFrameDelay, quietMs) before it moves on.
    bool vouching() const { return bool(vouched_); }
    // The delay before the next frame after the good reply just judged: at
    // least the quiet time when it vouches for something.
    int nextFrameDelay(int delayMs) const { return vouching() ? qMax(delayMs, quietMs()) : delayMs; }

    // The good reply the exchange went on from has held itself: nothing came
    // after it. What it vouches for is used now, before the exchange moves
    // on. False when a byte came: the reply is judged bad, nothing of it or
    // of the reply before it is used, and the question follows. send() does
    // this itself; a link calls it where it acts on what a reply carried
    // before it sends, or where it moves on without a frame.
    bool settle();

    // The good reply just judged ends the command or the exchange: what it
    // carries is used now, and the next command's first frame clears the
    // input. Where the reply vouches for something, settle() comes first.
    void endOfCommand();

    // The reply timer ran out: true when the awaited reply had come and has
    // now been judged without closing the exchange (on a busy machine the
    // timer can run before the receive event of a reply that came in time).
    // False when nothing had come, or what had come was judged bad: the
    // question follows now.
    bool arrivedInTime();

    bool awaiting() const { return awaiting_; }
    bool closed() const { return bad_; }

private:
    void judgeBad();
    void measureTurnaround(qint64 outNs, qint64 inNs);
    static void use(Use &what);

    SerialPort &port_;
    ReplyExpect expect_;
    bool awaiting_ = false; // a frame is out whose reply has not been judged
    bool bad_ = false;
    bool holding_ = false;  // a good reply the exchange went on from: nothing may come after it
    Use held_;              // what it carries, once the reply after it has held
    Use vouched_;           // what the reply before it carried, once it has held itself
    bool waitedOn_ = false; // a wrong reply to the frame out was dropped (waitOn)
    int turnaroundMs_ = 0;
    int replyWaitMs_ = 100;
};

} // namespace kova
