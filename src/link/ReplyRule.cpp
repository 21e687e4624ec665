#include "link/ReplyRule.h"

#include "platform/SerialPort.h"

namespace kova {

void ReplyRule::reset()
{
    bad_ = false;
    holding_ = false;
    use_ = nullptr;
}

QByteArray ReplyRule::take(int length, bool *alone)
{
    const int waiting = port_.inBufferCountNow();
    port_.setInputLen(length);
    const QByteArray reply = port_.input();
    if (alone)
        *alone = length <= 0 || waiting <= length;
    return reply;
}

void ReplyRule::judgeBad()
{
    bad_ = true;
    holding_ = false;
    use_ = nullptr;
}

void ReplyRule::holdUntilNextSend(std::function<void()> use)
{
    holding_ = true;
    use_ = std::move(use);
}

bool ReplyRule::beforeSend()
{
    if (!holding_) {
        port_.clearInBuffer();
        return true;
    }
    if (port_.inBufferCountNow() > 0) {
        judgeBad();
        return false;
    }
    holding_ = false;
    const std::function<void()> use = std::move(use_);
    use_ = nullptr;
    if (use)
        use();
    return true;
}

} // namespace kova
