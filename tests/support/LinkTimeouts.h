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

// More time-out questions in one test than a busy machine brings: the program
// asks where it should not.
inline constexpr int kBusyRetries = 5;

// Whether the script answers the time-out question: a test about the
// question scripts Retry or Cancel as its next answer.
inline bool ScriptAnswersTheTimeout(const std::deque<MsgAnswer> &answers)
{
    return !answers.empty() && (answers.front() == MsgAnswer::Retry || answers.front() == MsgAnswer::Cancel);
}

// A busy machine's time-out question, the `retries`-th of the test: answered
// Retry, so that the exchange starts again; more than a busy machine brings
// fails the test, and is answered Cancel so that it ends.
inline MsgAnswer BusyMachinesAnswer(int &retries)
{
    if (++retries <= kBusyRetries)
        return MsgAnswer::Retry;
    ADD_FAILURE() << "the time-out question came " << retries << " times where the test asks for none";
    return MsgAnswer::Cancel;
}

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

// The script of ScriptedAnswers, but the time-out question (the only one
// with Retry and Cancel) goes to it only when its next answer is Retry or
// Cancel: a test about the question scripts its answer. Any other comes of a
// busy machine that let the program look after its reply wait: it is answered
// Retry and not recorded, and the exchange starts again; more than a busy
// machine brings fails the test, and is answered Cancel so that it ends.
inline MessageResponder ScriptedAnswersRetryingTimeouts(std::deque<MsgAnswer> &answers,
                                                        std::vector<MsgRequest> &messages)
{
    return [&answers, scripted = ScriptedAnswers(answers, messages), retries = 0](const MsgRequest &r) mutable {
        if (r.buttons != MsgButtons::RetryCancel || ScriptAnswersTheTimeout(answers))
            return scripted(r);
        return BusyMachinesAnswer(retries);
    };
}

// How long a test waits for a state an exchange with the radio brings (a
// window shown or gone): many seconds, for a busy machine; the wait ends as
// soon as the state is reached.
inline constexpr int kLinkWaitMs = 30000;

} // namespace kova::test
