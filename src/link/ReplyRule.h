#pragma once
// How every exchange of the programming cable judges the radio's replies: the
// memory read and write, the main window's link, test mode and the tuning
// windows.
//
// A reply of fixed length is exactly its bytes. It is bad when, as it is
// taken, more bytes wait than its length, or when a byte comes after it was
// taken and before the exchange's next frame goes out (a noise byte in front
// of a reply that came in pieces is found that way). So what a good reply
// carries is put to use only when the next frame is about to go out
// (holdUntilNextSend, beforeSend); a reply found bad by then is
// dropped whole: nothing of it is shown, stored or used.
//
// Once a reply has been judged bad the exchange is closed to the line:
// nothing that arrives after it moves the exchange on, counts a frame or
// stops the question that follows, until a new attempt starts (reset).
#include <QByteArray>

#include <functional>

namespace kova {

class SerialPort;

class ReplyRule {
public:
    explicit ReplyRule(SerialPort &port) : port_(port) {}

    // A new attempt (the start, Retry, Cancel): nothing judged, nothing held.
    void reset();

    // Takes the reply: `length` bytes, or every byte waiting when `length` is
    // 0. `alone` is set false when more bytes were waiting than `length`
    // (what the driver holds counts too). A reply of every byte waiting is
    // always alone.
    QByteArray take(int length, bool *alone);

    // The reply was judged bad: nothing more is taken until reset().
    void judgeBad();
    bool closed() const { return bad_; }

    // A good reply that the exchange goes on from: the next send first checks
    // that nothing came after it, and only then runs `use` (may be empty).
    void holdUntilNextSend(std::function<void()> use = {});
    // Just before a frame goes out. With no reply held (the first frame of an
    // attempt or of a command) the input is cleared: what waits is stale.
    // With one held: false when a byte came after it, which is then judged
    // bad and dropped; else true, once what was held has run. Nothing is
    // cleared then, so that a byte still on its way belongs to the next
    // reply, which it makes bad.
    bool beforeSend();

private:
    SerialPort &port_;
    bool bad_ = false;
    bool holding_ = false;
    std::function<void()> use_;
};

} // namespace kova
