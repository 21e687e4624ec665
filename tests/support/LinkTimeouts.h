#pragma once
// Message boxes answered from a script, and the link's time-out question
// answered Retry in a test that is not about time-outs: on a busy machine the
// simulated radio can answer after the program's reply wait, and the exchange
// then starts again instead of ending half done.
#include "platform/MessageBox.h"

#include <QList>

#include <cstdio>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kova::test {

// What the machine did in a test that talks to the radio: every box shown,
// with its title, its text and the answer it was given, the busy machine's
// time-out questions (answered Retry so that the exchange starts again)
// marked and counted. A test's failures say it (SayWhatTheMachineDid), so
// that a failure on a busy machine tells how that machine took the test.
class MachineLog {
public:
    // A box shown: `busy` when it is a busy machine's time-out question, not
    // the script's. Recorded before it is answered, so that a failure while
    // it is up names it too.
    void shown(const MsgRequest &box, bool busy = false)
    {
        boxes_.push_back({box, busy, std::nullopt, clock_ ? clock_() : -1});
    }
    // The answer to the box shown last.
    MsgAnswer answered(MsgAnswer answer)
    {
        if (!boxes_.empty())
            boxes_.back().answer = answer;
        return answer;
    }

    // What tells the time a box is shown (the simulated radio's clock, so
    // that it can be set against the line); none by default.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }

    // When the busy machine's time-out questions answered Retry came, on the clock.
    QList<qint64> busyRetriesAt() const
    {
        QList<qint64> at;
        for (const Box &b : boxes_)
            if (b.busy && b.answer == MsgAnswer::Retry)
                at.append(b.at);
        return at;
    }

    // The busy machine's time-out questions answered Retry so far.
    int busyRetries() const
    {
        int n = 0;
        for (const Box &b : boxes_)
            n += b.busy && b.answer == MsgAnswer::Retry;
        return n;
    }

    // "the time-out question answered Retry 2 times as a busy machine's;
    // boxes: "Error": "please check ..." (Retry, a busy machine's) x2;"
    std::string text() const
    {
        const int retries = busyRetries();
        std::string s = "the time-out question answered Retry " + std::to_string(retries) +
                        (retries == 1 ? " time" : " times") + " as a busy machine's; boxes:";
        if (boxes_.empty())
            s += " none;";
        for (size_t i = 0; i < boxes_.size();) {
            const Box &b = boxes_[i];
            size_t same = 1; // the same box, answered alike, shown again at once
            while (i + same < boxes_.size() && boxes_[i + same].like(b))
                ++same;
            s += " \"" + Flat(b.box.title) + "\": \"" + Flat(b.box.text) + "\" (" +
                 (b.answer ? AnswerName(*b.answer) : "still up") + (b.busy ? ", a busy machine's)" : ")") +
                 (same > 1 ? " x" + std::to_string(same) : std::string()) + ";";
            i += same;
        }
        return s;
    }

private:
    struct Box {
        MsgRequest box;
        bool busy;
        std::optional<MsgAnswer> answer;
        qint64 at; // on the clock; -1 without one
        bool like(const Box &o) const
        {
            return box.title == o.box.title && box.text == o.box.text && busy == o.busy && answer == o.answer;
        }
    };

    static std::string Flat(QString text)
    {
        return text.replace(QLatin1String("\r\n"), QLatin1String(" / ")).toStdString();
    }
    static const char *AnswerName(MsgAnswer a)
    {
        switch (a) {
        case MsgAnswer::Ok: return "OK";
        case MsgAnswer::Cancel: return "Cancel";
        case MsgAnswer::Abort: return "Abort";
        case MsgAnswer::Retry: return "Retry";
        case MsgAnswer::Ignore: return "Ignore";
        case MsgAnswer::Yes: return "Yes";
        case MsgAnswer::No: return "No";
        }
        return "?";
    }

    std::vector<Box> boxes_;
    std::function<qint64()> clock_;
};

// While it lives, each failure of the running test is followed by "What the
// machine did: " and what `say` tells (a MachineLog's text, and what else the
// fixture knows of the exchange), so that every check of a fixture that talks
// to the radio, the bytes on the line and the boxes asked among them, says it
// without each test asking for it.
class SayWhatTheMachineDid : public ::testing::EmptyTestEventListener {
public:
    explicit SayWhatTheMachineDid(std::function<std::string()> say) : say_(std::move(say))
    {
        ::testing::UnitTest::GetInstance()->listeners().Append(this);
    }
    ~SayWhatTheMachineDid() override { ::testing::UnitTest::GetInstance()->listeners().Release(this); }
    SayWhatTheMachineDid(const SayWhatTheMachineDid &) = delete;
    SayWhatTheMachineDid &operator=(const SayWhatTheMachineDid &) = delete;

    void OnTestPartResult(const ::testing::TestPartResult &result) override
    {
        if (!result.failed())
            return;
        std::printf("What the machine did: %s\n", say_().c_str());
        std::fflush(stdout);
    }

private:
    std::function<std::string()> say_;
};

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
// Every box goes to `log`, the busy machine's questions marked.
inline MessageResponder ScriptedAnswersRetryingTimeouts(std::deque<MsgAnswer> &answers,
                                                        std::vector<MsgRequest> &messages, MachineLog &log)
{
    return [&answers, &log, scripted = ScriptedAnswers(answers, messages), retries = 0](const MsgRequest &r) mutable {
        const bool busy = r.buttons == MsgButtons::RetryCancel && !ScriptAnswersTheTimeout(answers);
        log.shown(r, busy);
        return log.answered(busy ? BusyMachinesAnswer(retries) : scripted(r));
    };
}

// How long a test waits for a state an exchange with the radio brings (a
// window shown or gone): many seconds, for a busy machine; the wait ends as
// soon as the state is reached.
inline constexpr int kLinkWaitMs = 30000;

} // namespace kova::test
