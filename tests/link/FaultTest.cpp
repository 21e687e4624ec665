// Faults on the line: the time-out question, Retry from the handshake, Cancel
// leaving the document as it was; replies in pieces accepted; a port that
// cannot be opened.
#include "LinkFixture.h"

#include <QThread>

namespace kova::test {

namespace {

struct FaultCase {
    const char *name;
    bool read;
    Fault fault;
};

std::ostream &operator<<(std::ostream &os, const FaultCase &c) { return os << c.name; }

const FaultCase kFaults[] = {
    {"ReadNoReplyToHandshake", true, MakeFault(FaultKind::NoReply, Request::ProgWord, 1)},
    {"ReadShortIdentity", true, MakeFault(FaultKind::ShortReply, Request::Ident, 1, 7)},
    {"ReadWrongFirstByteOfBlock", true, MakeFault(FaultKind::WrongFirstByte, Request::ReadBlock, 3)},
    {"ReadWrongAckAfterBlock", true, MakeFault(FaultKind::WrongFirstByte, Request::Ack, 5)},
    {"ReadShortBlock", true, MakeFault(FaultKind::ShortReply, Request::ReadBlock, 9, 60)},
    {"ReadLateBlock", true, MakeFault(FaultKind::LateReply, Request::ReadBlock, 4, 0, 400)},
    {"ReadPortClosedAtBlock", true, MakeFault(FaultKind::ClosePort, Request::ReadBlock, 6, 0, 40)},
    {"WriteNoReplyToFrame", false, MakeFault(FaultKind::NoReply, Request::WriteBlock, 10)},
    {"WriteWrongAck", false, MakeFault(FaultKind::WrongFirstByte, Request::WriteBlock, 30)},
    {"WriteLateAck", false, MakeFault(FaultKind::LateReply, Request::Ack, 1, 0, 350)},
    {"WritePortClosedAtFrame", false, MakeFault(FaultKind::ClosePort, Request::WriteBlock, 20, 0, 40)},
};

class FaultTest : public LinkFixture, public ::testing::WithParamInterface<FaultCase> {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // The radio holds another image than the program.
        radioMemory = DefaultImageOf(0x33, 0xF8);
        for (int a = 0x010; a < 0x100; ++a)
            radioMemory[a] = char(a);
        radio.setMemory(radioMemory);
        for (int a = 0x200; a < 0x280; ++a)
            Image().set(a, uint8_t(a * 5));
        imageBefore = Image().bytes();
        onMessage = [this](const MsgRequest &m) {
            if (m.text == kTimeoutText)
                sentAtQuestion = radio.bytesFromPc().size();
        };
    }

    TransferResult runCase(const FaultCase &c) { return c.read ? read() : write(); }

    QByteArray radioMemory;
    QByteArray imageBefore;
    qsizetype sentAtQuestion = -1;
};

} // namespace

TEST_P(FaultTest, RetryStartsAgainFromTheHandshakeAndCompletes)
{
    const FaultCase c = GetParam();
    radio.addFault(c.fault);
    answers = {MsgAnswer::Retry};
    int progressAfterRetry = -1; // once the question has been answered
    onMessage = [this, &progressAfterRetry](const MsgRequest &m) {
        if (m.text != kTimeoutText)
            return;
        sentAtQuestion = radio.bytesFromPc().size();
        QTimer::singleShot(0, transferDialog(), [&progressAfterRetry] {
            if (ConnectForm *d = transferDialog())
                progressAfterRetry = d->progressBar()->value();
        });
    };

    EXPECT_EQ(runCase(c), TransferResult::Completed);
    EXPECT_EQ(progressAfterRetry, 0); // the progress bar starts again

    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kTimeoutText);
    EXPECT_EQ(messages[0].title, QStringLiteral("Error"));
    EXPECT_EQ(messages[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages[0].defaultButton, 1);
    EXPECT_EQ(messageTexts().mid(1),
              QStringList({c.read ? QStringLiteral("Reading Completed") : QStringLiteral("Writing Completed")}));
    const QByteArray afterRetry = radio.bytesFromPc().mid(sentAtQuestion);
    if (c.read) {
        EXPECT_EQ(afterRetry.toHex(' '), ExpectedReadBytes().toHex(' '));
        EXPECT_EQ(Image().bytes(), radioMemory);
    } else {
        EXPECT_TRUE(afterRetry.startsWith("KOVA215"));
        const QByteArray memory = radio.memory();
        EXPECT_EQ(memory.mid(0x010, 0x170), imageBefore.mid(0x010, 0x170));
        EXPECT_EQ(memory.mid(0x1B8, 0x188), imageBefore.mid(0x1B8, 0x188));
    }
}

TEST_P(FaultTest, CancelLeavesTheImageAsItWas)
{
    const FaultCase c = GetParam();
    radio.addFault(c.fault);
    answers = {MsgAnswer::Cancel};

    EXPECT_EQ(runCase(c), TransferResult::Cancelled);

    EXPECT_EQ(messageTexts(), QStringList({kTimeoutText}));
    EXPECT_EQ(Image().bytes(), imageBefore);
    EXPECT_FALSE(calls.contains("showAllChData"));
    EXPECT_FALSE(calls.join(' ').contains("setDataFileName"));
    EXPECT_EQ(Link().linkDirection, c.read ? 0 : 1);
    // Cancel ends the exchange with the end command.
    EXPECT_TRUE(radio.bytesFromPc().endsWith('E')) << radio.transcriptText().right(3000).toStdString();
    EXPECT_TRUE(calls.contains("unloadEditorWindows"));
}

INSTANTIATE_TEST_SUITE_P(Faults, FaultTest, ::testing::ValuesIn(kFaults),
                         [](const auto &info) { return std::string(info.param.name); });

// A wrong block reply or acknowledgement in the block steps raises the
// question at once (after its 100 ms pause); a wrong acknowledgement of the
// identity waits for the reply time (300 ms read, 200 ms write) to run out.
TEST_F(LinkFixture, WrongReplyAsksAtOnceInTheBlockStepsOnly)
{
    struct Case {
        const char *name;
        bool read;
        Fault fault;
        bool atOnce;
    };
    const Case cases[] = {
        {"read block", true, MakeFault(FaultKind::WrongFirstByte, Request::ReadBlock, 3), true},
        {"read block ack", true, MakeFault(FaultKind::WrongFirstByte, Request::Ack, 5), true},
        {"write frame ack", false, MakeFault(FaultKind::WrongFirstByte, Request::WriteBlock, 7), true},
        {"read identity ack", true, MakeFault(FaultKind::WrongFirstByte, Request::Ack, 1), false},
        {"write identity ack", false, MakeFault(FaultKind::WrongFirstByte, Request::Ack, 1), false},
    };
    for (const Case &c : cases) {
        radio.clearFaults();
        radio.addFault(c.fault);
        messages.clear();
        qint64 askedAfterMs = -1;
        onMessage = [&](const MsgRequest &m) {
            if (m.text == kTimeoutText)
                askedAfterMs = msSinceRadioSpoke();
        };
        answers = {MsgAnswer::Cancel};
        EXPECT_EQ(c.read ? read() : write(), TransferResult::Cancelled) << c.name;
        if (c.atOnce) {
            EXPECT_GE(askedAfterMs, 0) << c.name;
            EXPECT_LT(askedAfterMs, 250) << c.name;
        } else {
            EXPECT_GE(askedAfterMs, 250) << c.name;
        }
    }
}

// Replies that come in two pieces or late but within the reply time are taken.
struct PieceCase {
    const char *name;
    Fault fault;
};

std::ostream &operator<<(std::ostream &os, const PieceCase &c) { return os << c.name; }

class PiecesTest : public LinkFixture, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PiecesTest, ReplyIsAccepted)
{
    radio.addFault(GetParam().fault);
    EXPECT_EQ(read(), TransferResult::Completed);
    EXPECT_EQ(messageTexts(), QStringList({"Reading Completed"}));
    EXPECT_EQ(radio.bytesFromPc(), ExpectedReadBytes());
    EXPECT_EQ(Image().bytes(), radio.memory());
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, PiecesTest,
    ::testing::Values(
        PieceCase{"IdentityInTwoPieces", MakeFault(FaultKind::SplitReply, Request::Ident, 1, 3, 40)},
        PieceCase{"BlockInTwoPieces", MakeFault(FaultKind::SplitReply, Request::ReadBlock, 5, 20, 60)},
        PieceCase{"HandshakeAckLateButInTime", MakeFault(FaultKind::LateReply, Request::ProgWord, 1, 0, 150)},
        PieceCase{"BlockLateButInTime", MakeFault(FaultKind::LateReply, Request::ReadBlock, 2, 0, 200)},
        // A wrong byte 160 ms after the handshake, the 0x06 160 ms later: the
        // reply time (300 ms) runs anew from the wrong byte.
        PieceCase{"HandshakeAckAfterAStrayByte", MakeFault(FaultKind::StrayByte, Request::ProgWord, 1, 0, 160)}),
    [](const auto &info) { return std::string(info.param.name); });

// A reply the radio sends twice: the copy comes with it, or while the next
// frame waits to be sent. A radio never sends one, so it is no clean reply:
// the question follows, and Retry does it all again, every step once. The
// copy never counts as the reply to the next frame, which would skip that
// frame.
struct RepeatCase {
    const char *name;
    bool read;
    Fault fault;
};

std::ostream &operator<<(std::ostream &os, const RepeatCase &c) { return os << c.name; }

class RepeatedReplyTest : public LinkFixture, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RepeatedReplyTest, TheQuestionFollowsAndRetrySendsEveryStepOnce)
{
    const RepeatCase c = GetParam();
    for (int a = 0x010; a < 0x340; ++a) // a write has bytes of its own to send
        if (a < 0x180 || a >= 0x1C0)
            Image().set(a, uint8_t(a * 11 + 3));
    const QByteArray image = Image().bytes();
    radio.addFault(c.fault);
    answers = {MsgAnswer::Retry};
    onMessage = [this](const MsgRequest &m) {
        if (m.text == kTimeoutText) {
            radio.waitQuiet(30, 2000);
            radio.clearTranscript();
        }
    };

    EXPECT_EQ(c.read ? read() : write(), TransferResult::Completed);

    EXPECT_EQ(messageTexts(), QStringList({kTimeoutText, c.read ? "Reading Completed" : "Writing Completed"}));
    if (c.read) {
        EXPECT_EQ(radio.bytesFromPc().toHex(' '), ExpectedReadBytes().toHex(' '));
        EXPECT_EQ(Image().bytes(), radio.memory());
        return;
    }
    const auto frames = requestsOf(Request::WriteBlock);
    EXPECT_EQ(frames.size(), 49);
    const QByteArray memory = radio.memory();
    EXPECT_EQ(memory.mid(0x010, 0x170).toHex(), image.mid(0x010, 0x170).toHex());
    EXPECT_EQ(memory.mid(0x1B8, 0x188).toHex(), image.mid(0x1B8, 0x188).toHex());
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, RepeatedReplyTest,
    ::testing::Values(RepeatCase{"WriteFrameAckedTwice", false,
                                 MakeFault(FaultKind::DoubleReply, Request::WriteBlock, 10)},
                      RepeatCase{"IdentityAckedTwice", false, MakeFault(FaultKind::DoubleReply, Request::Ack, 1)},
                      RepeatCase{"BlockSentTwice", true, MakeFault(FaultKind::DoubleReply, Request::ReadBlock, 5)},
                      RepeatCase{"BlockAckedTwice", true, MakeFault(FaultKind::DoubleReply, Request::Ack, 3)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LinkFixture, LateReplyWhileTheQuestionIsUpMovesNothingOn)
{
    // The block reply comes 150 ms after the question went up.
    radio.addFault(MakeFault(FaultKind::LateReply, Request::ReadBlock, 3, 0, 550));
    qsizetype sentBefore = -1, sentAfter = -1;
    onMessage = [&](const MsgRequest &m) {
        if (m.text != kTimeoutText)
            return;
        sentBefore = radio.bytesFromPc().size();
        QTest::qWait(400);
        sentAfter = radio.bytesFromPc().size();
    };
    answers = {MsgAnswer::Retry};

    EXPECT_EQ(read(), TransferResult::Completed);
    EXPECT_EQ(sentBefore, sentAfter);
    EXPECT_EQ(radio.bytesFromPc().mid(sentAfter), ExpectedReadBytes());
    EXPECT_EQ(Image().bytes(), radio.memory());
}

// The program is held up (a busy machine) past its reply time while the
// radio's reply has come: the reply is judged, not missed, and no question
// is asked.
TEST_F(LinkFixture, ReplyThatCameWhileTheProgramWasHeldUpIsTaken)
{
    for (const bool reading : {true, false}) {
        radio.clearTranscript();
        messages.clear();
        const Request request = reading ? Request::ReadBlock : Request::WriteBlock;
        radio.addFault(MakeFault(FaultKind::LateReply, request, 5, 0, 50));
        QObject scope;
        bool heldUp = false;
        holdUpAt(request, 5, 450, &scope, &heldUp); // past the reply time of either direction
        ASSERT_EQ(reading ? read() : write(), TransferResult::Completed) << reading;
        EXPECT_TRUE(heldUp);
        EXPECT_EQ(messageTexts(), QStringList{reading ? "Reading Completed" : "Writing Completed"});
    }
}

// A wrong reply (a noise byte in front of it) that the program, held up
// while it came, meets only when its reply timer runs out: the timer's look
// judges it bad, and the question follows at every step; Retry completes.
TEST_F(LinkFixture, WrongReplyMetByTheReplyTimerBringsTheQuestion)
{
    struct Case {
        const char *name;
        bool reading;
        Request on;
        int at;
    };
    const Case cases[] = {
        {"read: identity", true, Request::Ident, 1},       {"read: its acknowledgement", true, Request::Ack, 1},
        {"read: block 5", true, Request::ReadBlock, 5},    {"read: acknowledgement of block 5", true, Request::Ack, 6},
        {"write: identity", false, Request::Ident, 1},     {"write: its acknowledgement", false, Request::Ack, 1},
        {"write: frame 5", false, Request::WriteBlock, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        radio.clearTranscript();
        messages.clear();
        // The noise 50 ms after the request, the reply 50 ms after the noise;
        // the program held up 450 ms from the request.
        radio.addFault(MakeFault(FaultKind::StrayByte, c.on, c.at, 0x15, 50));
        QObject scope;
        bool heldUp = false;
        holdUpAt(c.on, c.at, 450, &scope, &heldUp);
        answers = {MsgAnswer::Retry};
        ASSERT_EQ(c.reading ? read() : write(), TransferResult::Completed);
        EXPECT_TRUE(heldUp);
        EXPECT_EQ(messageTexts(), QStringList({kTimeoutText, c.reading ? "Reading Completed" : "Writing Completed"}));
        if (c.reading) {
            EXPECT_EQ(Image().bytes(), radio.memory());
        }
    }
}

// A radio of another model fails half-way through a read: its identity,
// already received, must not reach the document, nor its title or grid.
TEST_F(LinkFixture, FailedReadOfAnotherModelKeepsTheDocumentsIdentity)
{
    radio.setMemory(DefaultImageOf(0x20, 0xF9)); // an 8-channel UHF2 radio
    radio.addFault(MakeFault(FaultKind::ShortReply, Request::ReadBlock, 9, 60));
    const QByteArray before = Image().bytes();
    answers = {MsgAnswer::Cancel};

    EXPECT_EQ(read(), TransferResult::Cancelled);

    EXPECT_EQ(messageTexts(), QStringList({kTimeoutText}));
    EXPECT_EQ(Image().bytes().mid(0x1B8, 8).toHex(' '), before.mid(0x1B8, 8).toHex(' '));
    EXPECT_EQ(Image().bytes(), before);
    EXPECT_FALSE(Model().eightChannelModel);
    EXPECT_FALSE(calls.contains("refreshMainTitle"));
    EXPECT_FALSE(calls.contains("showAllChData"));
    EXPECT_FALSE(calls.join(' ').contains("setDataFileName"));
}

TEST_F(LinkFixture, PortThatCannotOpenIsReportedAndTheSessionStaysIdle)
{
    pointComAt(1, dir_.path() + QStringLiteral("/no-such-port"));
    const QByteArray before = Image().bytes();
    bool idleAfterQuestion = false;
    const TransferResult result =
        run([this] { return ProgramRead(&mainWindow); },
            [&](ConnectForm *d) {
                QTest::mouseClick(d->okButton(), Qt::LeftButton); // the question is answered Cancel
                idleAfterQuestion = d->isVisible() && d->okButton()->isEnabled() && d->cancelButton()->isEnabled() &&
                                    !d->session()->running();
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            });
    EXPECT_TRUE(idleAfterQuestion);
    EXPECT_EQ(result, TransferResult::NotStarted);
    EXPECT_EQ(messageTexts(), QStringList({kTimeoutText}));
    EXPECT_EQ(Image().bytes(), before);
    EXPECT_FALSE(calls.contains("unloadEditorWindows"));
}

// The cable is pulled for good half-way through: the time-out question, and
// Cancel closes the dialog as after any fault, with the document as it was;
// Retry first tries the missing port again and asks once more.
TEST_F(LinkFixture, CablePulledForGoodCancelClosesTheDialog)
{
    struct Case {
        const char *name;
        bool read;
        Fault fault;
        std::deque<MsgAnswer> answers;
    };
    const Case cases[] = {
        {"read, Cancel", true, MakeFault(FaultKind::ClosePort, Request::ReadBlock, 4, 0, -1), {MsgAnswer::Cancel}},
        {"write, Retry then Cancel",
         false,
         MakeFault(FaultKind::ClosePort, Request::WriteBlock, 12, 0, -1),
         {MsgAnswer::Retry, MsgAnswer::Cancel}},
    };
    for (const Case &c : cases) {
        radio.stop();
        radio.clearFaults();
        ASSERT_TRUE(radio.start(dir_.path() + QStringLiteral("/radio")));
        radio.addFault(c.fault);
        const QByteArray before = Image().bytes();
        const QByteArray radioBefore = radio.memory();
        messages.clear();
        calls.clear();
        answers = c.answers;
        Link().linkDirection = c.read ? 0 : 1;

        EXPECT_EQ(c.read ? read() : write(), TransferResult::Cancelled) << c.name;

        EXPECT_TRUE(dialogSeen) << c.name;
        EXPECT_FALSE(transferDialog()) << c.name;
        EXPECT_EQ(messageTexts(), QStringList(c.answers.size(), kTimeoutText)) << c.name;
        EXPECT_EQ(Image().bytes(), before) << c.name;
        EXPECT_FALSE(calls.contains("showAllChData")) << c.name;
        EXPECT_FALSE(calls.join(' ').contains("setDataFileName")) << c.name;
        EXPECT_TRUE(calls.contains("unloadEditorWindows")) << c.name;
        EXPECT_TRUE(calls.contains("setMainWindowEnabled:true")) << c.name;
        EXPECT_EQ(Link().linkDirection, c.read ? 0 : 1) << c.name;
    }
}

TEST_F(LinkFixture, PortPluggedInBeforeRetryCompletes)
{
    pointComAt(1, dir_.path() + QStringLiteral("/no-such-port"));
    onMessage = [this](const MsgRequest &m) {
        if (m.text == kTimeoutText)
            pointComAt(1, radio.portPath()); // the cable is plugged in now
    };
    answers = {MsgAnswer::Retry};
    EXPECT_EQ(read(), TransferResult::Completed);
    EXPECT_EQ(messageTexts(), QStringList({kTimeoutText, "Reading Completed"}));
    EXPECT_EQ(radio.bytesFromPc(), ExpectedReadBytes());
}

} // namespace kova::test
