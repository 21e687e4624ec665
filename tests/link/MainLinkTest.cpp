// The main window's own link against the simulated radio: radio information
// with its window, test-mode entry handing the radio to the test-mode window,
// a test channel that does not match, and faults on the line.
#include "LinkFixture.h"

#include "link/DJJInfoForm.h"
#include "link/LinkPort.h"
#include "link/MainLink.h"
#include "link/RadioFrames.h"
#include "link/TuningBlockMap.h"
#include "model/ChannelCodec.h"
#include "service/TestForm.h"
#include "support/LinkTimeouts.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

namespace kova::test {

namespace {

using radiosim::RadioMode;

const QString kMismatchText =
    QStringLiteral("Test Frequency mismatch.\r\nExecute read data from radio\r\nor write to radio.");

class MainLinkTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        link = MainLink::of(&mainWindow);
        // The radio's alignment values and test points differ from the image's.
        radioMemory = DefaultImageOf(0x33, 0xF8);
        for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a)
            radioMemory[a] = char(a - 0x100);
        radio.setMemory(radioMemory);
        radio.setTestPoints({{11, 12, 13, 14, 15, 16, 17, 18, 19}});
    }

    void TearDown() override
    {
        CloseLinkWindows();
        LinkFixture::TearDown();
    }

    // Runs an exchange to its end (or to the end of its retries), however
    // long a busy machine makes it take.
    MainLink::Outcome runToEnd(const std::function<void()> &command)
    {
        command();
        EXPECT_TRUE(QTest::qWaitFor([this] { return link->outcome() != MainLink::Outcome::Running; }, 60000));
        radio.waitQuiet(30, 2000);
        return link->outcome();
    }

    MainLink::Outcome radioInformation()
    {
        return runToEnd([this] { ToolRadioInformation(&mainWindow); });
    }

    MainLink::Outcome testMode()
    {
        return runToEnd([this] {
            ProgramTestMode(&mainWindow, [this] {
                ++handOvers;
                ShowTestForm();
            });
        });
    }

    // The entry alone: the hand-over is counted, no test-mode window shown.
    MainLink::Outcome testModeEntry()
    {
        return runToEnd([this] { ProgramTestMode(&mainWindow, [this] { ++handOvers; }); });
    }

    MainLink *link = nullptr;
    QByteArray radioMemory;
    int handOvers = 0;
};

// TestFreqTable holds the test channels of `image`, the empty ones as "0".
void ExpectTestFreqTableOf(const QByteArray &image)
{
    const auto &table = Link().testFreqTable;
    for (int n = 1; n <= 16; ++n) {
        const QByteArray record = image.mid(TestChannelAddress(n), 8);
        if (uint8_t(record[0]) == 0xFF) {
            EXPECT_EQ(table[n - 1].rxMHz, "0") << n;
            EXPECT_EQ(table[n - 1].txMHz, "0") << n;
        } else {
            EXPECT_EQ(table[n - 1].rxMHz, FreqText(DecodeFreqBcd(record.mid(0, 4)).units10Hz)) << n;
            EXPECT_EQ(table[n - 1].txMHz, FreqText(DecodeFreqBcd(record.mid(4, 4)).units10Hz)) << n;
        }
    }
}

} // namespace

TEST_F(MainLinkTest, RadioInformationShowsTheSerialNumberAndTheImagesModel)
{
    EXPECT_EQ(radioInformation(), MainLink::Outcome::InfoShown);

    EXPECT_EQ(radio.bytesFromPc(), ExpectedRadioInfoBytes());
    EXPECT_EQ(radio.bytesFromPc().size(), 16);
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(Image().bytes(), DefaultImageOf(0x33, 0xF8)); // the identity is not stored
    EXPECT_EQ(calls, QStringList{"setMainWindowEnabled:false"});

    DJJInfoForm *form = shownWindow<DJJInfoForm>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Radio Information");
    EXPECT_EQ(form->modelLabel()->text(), "PELK-470");
    EXPECT_EQ(form->freqLabel()->text(), "UHF: 400-470 MHz");
    EXPECT_EQ(form->serialLabel()->text(), "ABCDEFG X 12345678");
    EXPECT_EQ(form->versionLabel()->text(), "V1.01");
    EXPECT_FALSE(link->port().isOpen());

    QTest::mouseClick(form->closeButton(), Qt::LeftButton);
    EXPECT_EQ(calls.last(), "setMainWindowEnabled:true");
}

TEST_F(MainLinkTest, RadioInformationWindowClosedByItsCloseBoxEnablesTheMainWindow)
{
    ASSERT_EQ(radioInformation(), MainLink::Outcome::InfoShown);
    DJJInfoForm *form = shownWindow<DJJInfoForm>();
    ASSERT_TRUE(form);
    form->close();
    EXPECT_EQ(calls, (QStringList{"setMainWindowEnabled:false", "setMainWindowEnabled:true"}));
}

TEST_F(MainLinkTest, RadioInformationWindowInChinese)
{
    Language::setFlag(true);
    DJJInfoForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("对讲机信息"));
    QStringList captions;
    for (QLabel *label : form.findChildren<QLabel *>())
        if (label->objectName().isEmpty())
            captions << label->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("机型类型"), QStringLiteral("频率"), QStringLiteral("序号"),
                                     QStringLiteral("版本")}));
    EXPECT_EQ(form.closeButton()->text(), QStringLiteral("关闭(&C)"));
    EXPECT_EQ(form.versionLabel()->text(), "V1.01");
}

TEST_F(MainLinkTest, ModelAndFrequencyTextsComeFromTheImagesModelBytes)
{
    struct Case {
        uint8_t model, band;
        const char *modelText, *frequency;
    };
    const Case cases[] = {
        {0xF8, 0x33, "PELK-470", "UHF: 400-470 MHz"},     {0xF9, 0x33, "PELK-470", "UH2F: 440-480 MHz(C)"},
        {0xFC, 0x63, "PELK-470", "UHF: 370-390 MHz(C5)"}, {0xF9, 0x00, "", ""}, // a band not listed for the model
        {0xFF, 0x00, "PELK-470", "VHF: 136-174 MHz(K)"},
    };
    Link().radioInfoData.fill('-');
    for (const Case &c : cases) {
        Image().set(addr::ModelCode, c.model);
        Image().set(addr::BandCode, c.band);
        DJJInfoForm form;
        EXPECT_EQ(form.modelLabel()->text(), c.modelText) << int(c.model) << "/" << int(c.band);
        EXPECT_EQ(form.freqLabel()->text(), c.frequency) << int(c.model) << "/" << int(c.band);
        EXPECT_EQ(form.serialLabel()->text(), "------- - --------");
    }
}

TEST_F(MainLinkTest, IdentityNotBeginningWithP_AsksRetryOrCancel)
{
    radio.addFault(MakeFault(FaultKind::WrongFirstByte, Request::Ident, 1, 0x51));
    answers = {MsgAnswer::Cancel};

    EXPECT_EQ(radioInformation(), MainLink::Outcome::Cancelled);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kTimeoutText);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    // Cancel sends nothing more and leaves the main window enabled.
    EXPECT_EQ(radio.bytesFromPc(), QByteArray("KOVAINF\x02"));
    EXPECT_FALSE(shownWindow<DJJInfoForm>());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(link->port().isOpen());

    // The next command starts again from the mode-entry word.
    radio.clearTranscript();
    EXPECT_EQ(radioInformation(), MainLink::Outcome::InfoShown);
    EXPECT_EQ(radio.bytesFromPc(), ExpectedRadioInfoBytes());
}

TEST_F(MainLinkTest, AnyIdentityBeginningWithP_IsAccepted)
{
    QByteArray memory = radioMemory;
    memory.replace(0x1B9, 6, QByteArray("\x01\x02\x03\x04\x05\x06", 6));
    radio.setMemory(memory);
    EXPECT_EQ(radioInformation(), MainLink::Outcome::InfoShown);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(MainLinkTest, TestModeEntryHandsTheRadioOverWithEverythingRead)
{
    EXPECT_EQ(testMode(), MainLink::Outcome::TestHandedOver);

    EXPECT_EQ(radio.bytesFromPc(), ExpectedTestEntryBytes(16));
    EXPECT_EQ(radio.requests().size(), 37);
    EXPECT_EQ(radio.mode(), RadioMode::Test);
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(calls, QStringList{"setMainWindowEnabled:false"});
    EXPECT_FALSE(link->port().isOpen());

    // TuningArea: 0x181-0x1AF from the radio's block; 0x180 and 0x1B0-0x1B7 as they were.
    const QByteArray before = DefaultImageOf(0x33, 0xF8);
    for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a) {
        const bool fromBlock = a >= 0x181 && a <= 0x1AF;
        EXPECT_EQ(Image().at(a), uint8_t(fromBlock ? radioMemory[a] : before[a])) << std::hex << a;
    }
    EXPECT_EQ(Image().range(0, 0x180), before.left(0x180));
    EXPECT_EQ(Image().range(0x1B8, 0x400 - 0x1B8), before.mid(0x1B8));
    const std::array<uint8_t, 9> points{{11, 12, 13, 14, 15, 16, 17, 18, 19}};
    EXPECT_EQ(Link().testPointValues, points);

    // TestFreqTable: the six test channels of the default image, the rest empty.
    ExpectTestFreqTableOf(before);
}

TEST_F(MainLinkTest, TestWindowListsTheChannelsAndTakesTheRadioOutOfTestModeWhenClosed)
{
    ASSERT_EQ(testMode(), MainLink::Outcome::TestHandedOver);
    TestForm *form = shownWindow<TestForm>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), "Test Mode");
    QStringList listed;
    for (int i = 0; i < form->channelList()->count(); ++i)
        listed << form->channelList()->itemText(i);
    EXPECT_EQ(listed, (QStringList{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(form->rxFreqLabel()->text(), Link().testFreqTable[0].rxMHz + "MHz");
    EXPECT_EQ(form->txFreqLabel()->text(), Link().testFreqTable[0].txMHz + "MHz");
    form->channelList()->setCurrentIndex(2);
    EXPECT_EQ(form->rxFreqLabel()->text(), Link().testFreqTable[2].rxMHz + "MHz");

    ASSERT_TRUE(
        QTest::qWaitFor([this, form] { return radio.testChannel() == 3 && !form->link().busy(); }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);
    radio.clearTranscript();
    QTest::mouseClick(form->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<TestForm>() == nullptr; }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);
    EXPECT_EQ(sentOnce(), QByteArray("\x11\x01"
                                     "E"));
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    EXPECT_EQ(calls.last(), "setMainWindowEnabled:true");
    EXPECT_FALSE(shownWindow<TestForm>());
}

TEST_F(MainLinkTest, TestChannelWithoutDecimalDigitsIsShownEmpty)
{
    const QByteArray record = QByteArray::fromHex("0a20651400216514");
    radioMemory.replace(TestChannelAddress(7), 8, record);
    radio.setMemory(radioMemory);
    Image().setRange(TestChannelAddress(7), record); // the same bytes: a match

    ASSERT_EQ(testMode(), MainLink::Outcome::TestHandedOver);
    EXPECT_EQ(Link().testFreqTable[6].rxMHz, "0");
    EXPECT_EQ(Link().testFreqTable[6].txMHz, "0");
    TestForm *form = shownWindow<TestForm>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->channelList()->findText("7"), -1);
}

TEST_F(MainLinkTest, TestWindowWithoutProgrammedChannelsShowsNone)
{
    for (auto &entry : Link().testFreqTable)
        entry = {QStringLiteral("0"), QStringLiteral("0")};
    TestForm form;
    EXPECT_EQ(form.channelList()->count(), 1);
    EXPECT_EQ(form.channelList()->currentText(), "1");
    EXPECT_EQ(form.rxFreqLabel()->text(), "FFF.FFFFFMHz");
    EXPECT_EQ(form.txFreqLabel()->text(), "None");
}

TEST_F(MainLinkTest, TestWindowActivatedMarksTheTestFrequencyEntry)
{
    std::vector<int> marked;
    Hooks().markWindowMenuEntry = [&marked](int k) { marked.push_back(k); };
    answers = {MsgAnswer::Cancel}; // the radio is not in test mode: the window's first exchange goes unanswered
    ShowTestForm();
    TestForm *form = shownWindow<TestForm>();
    ASSERT_TRUE(form);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    ASSERT_FALSE(marked.empty());
    EXPECT_EQ(marked.back(), 6);
}

TEST_F(MainLinkTest, MismatchingTestChannelStopsAndTakesTheRadioOutOfTestMode)
{
    radioMemory[TestChannelAddress(3) + 1] = char(uint8_t(radioMemory[TestChannelAddress(3) + 1]) ^ 0x01);
    radio.setMemory(radioMemory);

    EXPECT_EQ(testMode(), MainLink::Outcome::Mismatch);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kMismatchText);
    EXPECT_EQ(messages[0].title, "Error");
    EXPECT_EQ(messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(messages[0].buttons, MsgButtons::Ok);
    // Channels 4-16 are not asked for; the end command takes the radio out of test mode.
    EXPECT_EQ(radio.bytesFromPc(), ExpectedTestEntryBytes(3) + "E");
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    EXPECT_EQ(handOvers, 0);
    EXPECT_TRUE(calls.isEmpty()); // the main window stays enabled
    EXPECT_FALSE(link->port().isOpen());
    EXPECT_EQ(Link().testFreqTable[2].rxMHz,
              FreqText(DecodeFreqBcd(radioMemory.mid(TestChannelAddress(3), 4)).units10Hz));
    EXPECT_EQ(Link().testFreqTable[3].rxMHz, "");
}

TEST_F(MainLinkTest, MismatchMessageInChinese)
{
    Language::setFlag(true);
    radioMemory[TestChannelAddress(9)] = 0x00; // programmed in the radio, empty in the image
    radio.setMemory(radioMemory);
    EXPECT_EQ(testMode(), MainLink::Outcome::Mismatch);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text,
              QStringLiteral("测试频率不匹配。\r\n执行\"从对讲机读取数据\"\r\n或\"向对讲机写入数据\"。"));
    EXPECT_EQ(messages[0].title, QStringLiteral("警告"));
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
}

TEST_F(MainLinkTest, ReadThenTestModeEntryLeavesTheImageUnchanged)
{
    ASSERT_EQ(read(), TransferResult::Completed);
    ASSERT_EQ(Image().bytes(), radioMemory);
    EXPECT_EQ(testMode(), MainLink::Outcome::TestHandedOver);
    EXPECT_EQ(Image().bytes(), radioMemory);
}

// The program is held up (a busy machine) past its reply time while the
// radio's replies come: each reply already there is judged, and the entry
// ends without a question.
TEST_F(MainLinkTest, RepliesThatCameWhileTheProgramWasHeldUpAreTaken)
{
    // The radio answers the mode word and the tuning-data request 50 ms
    // late; the program is held up from when it has sent each of them.
    radio.addFault(MakeFault(FaultKind::LateReply, Request::TestWord, 1, 0, 50));
    radio.addFault(MakeFault(FaultKind::LateReply, Request::TuningData, 1, 0, 50));
    everyTimeoutCounts = true;
    ProgramTestMode(&mainWindow, [this] { ++handOvers; });
    for (const QByteArray &frame : {QByteArray("KOVATST"), QByteArray("\x05", 1)}) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return radio.bytesFromPc().contains(frame); }, kLinkWaitMs));
        QThread::msleep(300);
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return link->outcome() != MainLink::Outcome::Running; }, 60000));
    radio.waitQuiet(30, 2000);
    EXPECT_EQ(link->outcome(), MainLink::Outcome::TestHandedOver);
    EXPECT_TRUE(messages.isEmpty()) << messageTexts().join(", ").toStdString();
    EXPECT_EQ(handOvers, 1);
}

// The end command's acknowledgement comes within its wait while the program
// is held up past it (a busy machine): what the port holds is taken before
// the wait is judged over, and the acknowledgement is not missed.
TEST_F(LinkFixture, EndCommandsAcknowledgementThatCameWhileTheProgramWasHeldUpIsTaken)
{
    SerialPort port;
    PrepareLinkPort(port);
    ASSERT_TRUE(EnsureLinkPortOpen(port));
    port.output(QByteArray(frames::TestModeWord)); // the end command is answered in a mode only
    ASSERT_TRUE(QTest::qWaitFor([this] { return radio.mode() == RadioMode::Test; }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);
    constexpr int waitMs = 200;
    QTimer::singleShot(0, [] { QThread::msleep(waitMs + 150); }); // met in the wait's first turn of the events
    const bool acknowledged = SendEndCommand(port, waitMs);
    radio.waitQuiet(30, 2000);
    const QList<std::pair<qint64, qint64>> times = radio.frameTimes();
    const QList<radiosim::WireByte> bytes = radio.transcript();
    ASSERT_TRUE(!times.isEmpty() && !bytes.last().fromPc);
    if ((bytes.last().ns - times.last().first) / 1'000'000 >= waitMs)
        GTEST_SKIP() << "the simulated radio answered later than the wait on this machine";
    EXPECT_TRUE(acknowledged);
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
}

TEST_F(MainLinkTest, FirstWrongReplyToTheModeWordWaitsForTheFullTimeOut)
{
    radio.addFault(MakeFault(FaultKind::WrongFirstByte, Request::InfoWord, 1));
    answers = {MsgAnswer::Cancel};
    QElapsedTimer sinceStart;
    qint64 askedAt = -1;
    onMessage = [&](const MsgRequest &) { askedAt = sinceStart.elapsed(); };
    sinceStart.start();
    EXPECT_EQ(radioInformation(), MainLink::Outcome::Cancelled);
    // 100 ms to the first send, then 200 ms from the wrong byte.
    EXPECT_GE(askedAt, 300);
    EXPECT_EQ(radio.bytesFromPc(), QByteArray("KOVAINF"));
}

TEST_F(MainLinkTest, GoodReplyToTheModeWordAfterAWrongByteIsTaken)
{
    // A wrong byte 110 ms after the word, the 0x06 110 ms after it: 220 ms
    // after the send, so it is taken only when the 200 ms run anew from the
    // wrong byte. A late radio makes the sum only longer, and each wait keeps
    // 90 ms to spare.
    radio.addFault(MakeFault(FaultKind::StrayByte, Request::InfoWord, 1, 0, 110));
    everyTimeoutCounts = true;
    EXPECT_EQ(radioInformation(), MainLink::Outcome::InfoShown);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(radio.bytesFromPc(), ExpectedRadioInfoBytes());
}

// A wrong byte in any step after the mode word's raises the question at
// once, not when the 200 ms reply time runs out.
TEST_F(MainLinkTest, WrongByteInALaterStepAsksAtOnce)
{
    struct Case {
        const char *name;
        bool test;
        Fault fault;
    };
    const Case cases[] = {
        {"identity", false, MakeFault(FaultKind::WrongFirstByte, Request::Ident, 1, 0x51)},
        {"ack in the test-channel loop", true, MakeFault(FaultKind::WrongFirstByte, Request::Ack, 9)},
        {"ack of the end command", false, MakeFault(FaultKind::WrongFirstByte, Request::End, 1)},
    };
    for (const Case &c : cases) {
        radio.clearFaults();
        radio.addFault(c.fault);
        messages.clear();
        qint64 askedAfterMs = -1;
        onMessage = [&](const MsgRequest &) { askedAfterMs = msSinceRadioSpoke(); };
        answers = {MsgAnswer::Cancel};
        EXPECT_EQ(c.test ? testMode() : radioInformation(), MainLink::Outcome::Cancelled) << c.name;
        EXPECT_GE(askedAfterMs, 0) << c.name;
        EXPECT_LT(askedAfterMs, 150) << c.name;
    }
}

struct EntryFault {
    const char *name;
    bool test; // the test-mode entry, else the radio information
    Fault fault;
    Request restartsWith;
};

std::ostream &operator<<(std::ostream &os, const EntryFault &c) { return os << c.name; }

// A reply held by the radio (the late test channel) comes while the question
// is on screen: later than the reply wait, however late the program looked.
class MainLinkFaultTest : public MainLinkTest, public ::testing::WithParamInterface<EntryFault> {
protected:
    void SetUp() override
    {
        MainLinkTest::SetUp();
        radio.addFault(GetParam().fault);
        onMessage = [this](const MsgRequest &) {
            radio.releaseHeldReplies();
            radio.waitQuiet(30, 2000); // a busy machine may keep what was sent from the radio a while
        };
    }
};

const EntryFault kEntryFaults[] = {
    {"TestNoReplyToModeWord", true, MakeFault(FaultKind::NoReply, Request::TestWord, 1), Request::TestWord},
    {"TestShortIdentity", true, MakeFault(FaultKind::ShortReply, Request::Ident, 1, 7), Request::TestWord},
    {"TestShortTuningBlock", true, MakeFault(FaultKind::ShortReply, Request::TuningData, 1, 61), Request::TestWord},
    {"TestWrongAckInLoop", true, MakeFault(FaultKind::WrongFirstByte, Request::Ack, 9), Request::TestWord},
    {"TestLateChannel", true, MakeFault(FaultKind::HeldReply, Request::TestChannel, 7), Request::TestWord},
    {"TestPortClosedAtChannel", true, MakeFault(FaultKind::ClosePort, Request::TestChannel, 5, 0, 40),
     Request::TestWord},
    {"InfoShortBlock", false, MakeFault(FaultKind::ShortReply, Request::RadioInfo, 1, 33), Request::InfoWord},
    {"InfoShortExtra", false, MakeFault(FaultKind::ShortReply, Request::InfoExtra, 1, 9), Request::InfoWord},
    {"InfoWrongAckToEnd", false, MakeFault(FaultKind::WrongFirstByte, Request::End, 1), Request::InfoWord},
};

TEST_P(MainLinkFaultTest, RetryStartsAgainFromTheModeWordAndCompletes)
{
    const EntryFault c = GetParam();
    answers = {MsgAnswer::Retry};

    const MainLink::Outcome outcome = c.test ? testMode() : radioInformation();

    EXPECT_EQ(outcome, c.test ? MainLink::Outcome::TestHandedOver : MainLink::Outcome::InfoShown);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(requestsOf(c.restartsWith).size(), 2 + busyRetries); // and once more after a busy machine's question
    if (c.test) {
        EXPECT_EQ(handOvers, 1);
        EXPECT_EQ(radio.mode(), RadioMode::Test);
        EXPECT_EQ(radio.bytesFromPc().right(ExpectedTestEntryBytes(16).size()), ExpectedTestEntryBytes(16));
    } else {
        EXPECT_EQ(theShownWindow<DJJInfoForm>()->serialLabel()->text(), "ABCDEFG X 12345678");
    }
}

TEST_P(MainLinkFaultTest, CancelSendsNothingMore)
{
    const EntryFault c = GetParam();
    qsizetype sentAtQuestion = -1;
    // Everything the program wrote before the question, once the radio has
    // read it (the fixture's answer waits for that).
    onMessage = [&, release = onMessage](const MsgRequest &m) {
        release(m);
        sentAtQuestion = radio.bytesFromPc().size();
    };
    answers = {MsgAnswer::Cancel};

    EXPECT_EQ(c.test ? testMode() : radioInformation(), MainLink::Outcome::Cancelled);

    EXPECT_EQ(radio.bytesFromPc().size(), sentAtQuestion);
    EXPECT_EQ(handOvers, 0);
    EXPECT_FALSE(shownWindow<DJJInfoForm>());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(link->port().isOpen());
}

INSTANTIATE_TEST_SUITE_P(Faults, MainLinkFaultTest, ::testing::ValuesIn(kEntryFaults),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(MainLinkTest, InformationBlockInPiecesIsWaitedFor)
{
    radio.addFault(MakeFault(FaultKind::SplitReply, Request::RadioInfo, 1, 10, 50));
    EXPECT_EQ(radioInformation(), MainLink::Outcome::InfoShown);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(theShownWindow<DJJInfoForm>()->serialLabel()->text(), "ABCDEFG X 12345678");
}

// The acknowledgement of a test channel is lost: Retry enters test mode
// again from its first frame, and every test channel is read anew, each into
// its own place, none from the attempt that failed.
TEST_F(MainLinkTest, LostAcknowledgementOfATestChannelThenRetryReadsEveryChannelAgain)
{
    radio.addFault(MakeFault(FaultKind::NoReply, Request::Ack, 7)); // test channel 5's
    answers = {MsgAnswer::Retry};
    EXPECT_EQ(testMode(), MainLink::Outcome::TestHandedOver);
    EXPECT_EQ(messageTexts(), QStringList{kTimeoutText});
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(radio.bytesFromPc().endsWith(ExpectedTestEntryBytes(16)));
    EXPECT_EQ(radio.bytesFromPc().size(), ExpectedTestEntryBytes(5).size() + ExpectedTestEntryBytes(16).size());
    ExpectTestFreqTableOf(Image().bytes());
}

// A wrong reply (a noise byte in front) that the program, held up while it
// came, meets only when its reply timer runs out: the question, and Retry
// completes.
TEST_F(MainLinkTest, WrongReplyMetByTheReplyTimerBringsTheQuestion)
{
    for (const auto &[on, at] : {std::pair{Request::Ident, 1}, std::pair{Request::TestChannel, 5}}) {
        SCOPED_TRACE(RequestName(on).toStdString());
        radio.clearTranscript();
        messages.clear();
        handOvers = 0;
        radio.addFault(MakeFault(FaultKind::StrayByte, on, at, 0x15, 50));
        QObject scope;
        bool heldUp = false;
        holdUpAt(on, at, 450, &scope, &heldUp);
        answers = {MsgAnswer::Retry};
        EXPECT_EQ(testModeEntry(), MainLink::Outcome::TestHandedOver);
        EXPECT_TRUE(heldUp);
        EXPECT_EQ(messageTexts(), QStringList{kTimeoutText});
        EXPECT_EQ(handOvers, 1);
        EXPECT_TRUE(radio.bytesFromPc().endsWith(ExpectedTestEntryBytes(16)));
    }
}

// However the main window's link ends, it no longer counts as running (the
// main window refuses nothing more for it), and a memory read asked for next
// shows its dialog.
TEST_F(MainLinkTest, EveryEndOfTheLinkLeavesTheMemoryTransferFree)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        std::function<MainLink::Outcome()> run;
        MainLink::Outcome outcome;
    };
    const Case cases[] = {
        {"radio information shown", [] {}, [this] { return radioInformation(); }, MainLink::Outcome::InfoShown},
        {"radio handed over", [] {}, [this] { return testModeEntry(); }, MainLink::Outcome::TestHandedOver},
        {"test channel mismatch",
         [this] {
             QByteArray memory = radioMemory;
             memory[TestChannelAddress(3) + 1] = char(uint8_t(memory[TestChannelAddress(3) + 1]) ^ 0x01);
             radio.setMemory(memory);
         },
         [this] { return testModeEntry(); }, MainLink::Outcome::Mismatch},
        {"question cancelled",
         [this] {
             radio.addFault(MakeFault(FaultKind::NoReply, Request::TuningData, 1));
             answers = {MsgAnswer::Cancel};
         },
         [this] { return testModeEntry(); }, MainLink::Outcome::Cancelled},
        {"port that cannot be opened",
         [this] {
             pointComAt(1, dir_.path() + QStringLiteral("/no-such-port"));
             answers = {MsgAnswer::Cancel};
         },
         [this] {
             ToolRadioInformation(&mainWindow);
             return link->outcome();
         },
         MainLink::Outcome::Cancelled},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        radio.setMemory(radioMemory);
        radio.clearFaults();
        pointComAt(1, radio.portPath());
        messages.clear();
        c.arrange();
        EXPECT_EQ(c.run(), c.outcome);
        CloseLinkWindows();
        EXPECT_EQ(Link().exchange, nullptr);
        messages.clear();
        pointComAt(1, radio.portPath());
        const TransferResult result =
            run([this] { return ProgramRead(&mainWindow); }, [](ConnectForm *d) { d->done(0); });
        EXPECT_TRUE(dialogSeen);
        EXPECT_NE(result, TransferResult::Refused);
        EXPECT_TRUE(messages.isEmpty());
    }
}

TEST_F(MainLinkTest, PortThatCannotBeOpenedIsReported)
{
    pointComAt(1, dir_.path() + QStringLiteral("/no-such-port"));
    answers = {MsgAnswer::Cancel};
    ToolRadioInformation(&mainWindow);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kTimeoutText);
    EXPECT_EQ(link->outcome(), MainLink::Outcome::Cancelled);
    EXPECT_TRUE(radio.bytesFromPc().isEmpty());
}

} // namespace kova::test
