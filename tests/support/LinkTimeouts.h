#pragma once
// Message boxes answered from a script, and the link's time-out question
// answered Retry in a test that is not about time-outs: on a busy machine the
// simulated radio can answer after the program's reply wait, and the exchange
// then starts again instead of ending half done.
#include "platform/MessageBox.h"

#include <deque>
#include <gtest/gtest.h>
#include <vector>

namespace kova::test {

// Each box recorded in `messages` and answered with the next of `answers`; a
// box the script did not expect fails the test and is answered Cancel.
inline MessageResponder ScriptedAnswers(std::deque<MsgAnswer> &answers, std::vector<MsgRequest> &messages)
{
    return [&answers, &messages](const MsgRequest &r) {
        messages.push_back(r);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << r.text.toStdString();
            return MsgAnswer::Cancel;
        }
        const MsgAnswer a = answers.front();
        answers.pop_front();
        return a;
    };
}

// The time-out question (the only one with Retry and Cancel) answered Retry,
// and not recorded; every other box goes to `others`.
inline MessageResponder RetryingLinkTimeouts(MessageResponder others)
{
    return [others = std::move(others)](const MsgRequest &r) {
        return r.buttons == MsgButtons::RetryCancel ? MsgAnswer::Retry : others(r);
    };
}

// How long a test waits for a state an exchange with the radio brings (a
// window shown or gone): many seconds, for a busy machine; the wait ends as
// soon as the state is reached.
inline constexpr int kLinkWaitMs = 30000;

} // namespace kova::test
