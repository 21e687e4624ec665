// Reading and writing a radio through the application's transfer dialog,
// against the simulated radio on a pseudo-terminal.
#include "LinkFixture.h"

#include "platform/HelpService.h"

namespace kova::test {

namespace {

// These tests run whole reads and writes between the application and the simulated radio, then
// compare both sides: the bytes the radio received, its memory, the image, the messages shown and
// the recorded window calls. A test first prepares the image, the radio's memory and faults, the
// scripted answers and a message hook, because read(), write() and run() return only with the
// result. The hook samples what can be seen only while a message is up, such as the progress bar.
// Besides completed exchanges, the tests cover the model warning, endings before OK, attempts to
// close a running dialog, and help numbers.
class TransferTest : public LinkFixture {};

// A radio of another model (8-channel UHF2) with bytes of its own in every area.
QByteArray OtherRadioMemory()
{
    // Band 0x20 and model 0xF9 survive the loops below, since none of them touches 0x1B8-0x1BF,
    // where the model bytes lie (0x1BD and 0x1BE).
    QByteArray memory = DefaultImageOf(0x20, 0xF9);
    for (int a = 0x010; a < 0x030; ++a)
        memory[a] = char(a * 3);
    for (int a = 0x180; a <= 0x1B7; ++a) // alignment values
        memory[a] = char(0x40 + a % 50);
    // Only the low byte of the XOR is kept: 0x340 ^ 0x5A is 0x31A, stored as 0x1A.
    for (int a = 0x340; a < 0x400; ++a)
        memory[a] = char(a ^ 0x5A);
    return memory;
}

// The write plan: the address of each of the 49 frames.
QList<int> WritePlanAddresses()
{
    // The three runs give 24, 5 and 20 frames. The jump from 0x170 to 0x1B8 leaves out the
    // alignment values at 0x180-0x1B7. The second run ends with 0x1F8, so that frame (index 28)
    // may hold only 8 bytes before the third run starts at 0x200.
    QList<int> addresses;
    for (int a = 0x000; a <= 0x170; a += 16)
        addresses << a;
    for (int a = 0x1B8; a <= 0x1F8; a += 16)
        addresses << a;
    for (int a = 0x200; a <= 0x330; a += 16)
        addresses << a;
    return addresses;
}

// Expected in the first write frame whatever the image holds at 0x000-0x00F.
const QByteArray kFirstFrameData = QByteArray::fromHex("FFFFFFFFFFFFFFFFFFFFFF00FFFF03FF");

} // namespace

TEST_F(TransferTest, ReadSendsTheProtocolAndReplacesTheImageOnlyWhenComplete)
{
    const QByteArray before = Image().bytes();
    radio.setMemory(OtherRadioMemory());
    // Set beforehand so that finding it false at the end shows that the read cleared it.
    Checks().priorityChInvalid = true;
    int progressAtEnd = -1;
    bool imageUntouchedUntilTheEnd = false;
    // Runs while the completion message is up. The image must still equal the earlier one at that
    // moment, so the new data may go in only after the message. If the dialog were already gone,
    // progressAtEnd would stay -1 and fail the check for 16.
    onMessage = [&](const MsgRequest &) {
        if (ConnectForm *d = transferDialog())
            progressAtEnd = d->progressBar()->value();
        imageUntouchedUntilTheEnd = Image().bytes() == before;
    };

    EXPECT_EQ(read(), TransferResult::Completed);

    EXPECT_EQ(radio.bytesFromPc().toHex(' '), ExpectedReadBytes().toHex(' '));
    // A literal size beside the helper's bytes: a change made alike in the helper and the program
    // would still be noticed here.
    EXPECT_EQ(radio.bytesFromPc().size(), 95);
    const auto blockRequests = requestsOf(Request::ReadBlock);
    ASSERT_EQ(blockRequests.size(), 17);
    EXPECT_EQ(blockRequests[15].bytes, blockRequests[16].bytes); // 0x3C0 twice
    EXPECT_EQ(Image().bytes(), radio.memory());
    EXPECT_TRUE(imageUntouchedUntilTheEnd);
    // The bar ends at 16 although 17 block requests went out; the repeated one does not count.
    EXPECT_EQ(progressAtEnd, 16);

    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, QStringLiteral("Reading Completed"));
    EXPECT_EQ(messages[0].title, QString());
    EXPECT_EQ(messages[0].icon, MsgIcon::Information);
    // The whole list is compared, so an extra, lost or reordered window call fails the test,
    // including the second showChannelWindow.
    EXPECT_EQ(calls, QStringList({"showAllChData", "setDataFileName:PELK-470.dat", "refreshMainTitle",
                                  "setMainWindowEnabled:true", "unloadEditorWindows", "resetChannelWindow",
                                  "layoutChannelGrid", "showChannelWindow", "showChannelWindow"}));
    EXPECT_EQ(Link().linkDirection, 55);
    EXPECT_FALSE(Checks().priorityChInvalid);
    EXPECT_TRUE(Model().eightChannelModel); // the grid is laid out for the radio's model
}

TEST_F(TransferTest, ReadInChineseShowsTheChineseCompletion)
{
    Language::setFlag(true);
    EXPECT_EQ(read(), TransferResult::Completed);
    EXPECT_EQ(messageTexts(), QStringList({QStringLiteral("读取完毕")}));
}

// The questions and the write's completion in Chinese: text, title, buttons.
TEST_F(TransferTest, WriteInChineseAsksAndCompletesInChinese)
{
    Language::setFlag(true);
    QByteArray memory = DefaultImageOf(0x33, 0xF8);
    memory[0x1BE] = char(0xFC); // another model: the warning
    radio.setMemory(memory);
    radio.addFault(MakeFault(FaultKind::NoReply, Request::WriteBlock, 3)); // the time-out question
    // Ok accepts the model warning, Retry answers the time-out, and the last Ok accepts the
    // warning again, because Retry starts the exchange from the beginning.
    answers = {MsgAnswer::Ok, MsgAnswer::Retry, MsgAnswer::Ok};

    EXPECT_EQ(write(), TransferResult::Completed);

    ASSERT_EQ(messages.size(), 4);
    EXPECT_EQ(messages[0].text, QStringLiteral("机型类型错误。是否改写？"));
    EXPECT_EQ(messages[0].title, QStringLiteral("警告"));
    EXPECT_EQ(messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages[1].text, QStringLiteral("检查所有连接及通信端口设置。"));
    EXPECT_EQ(messages[1].title, QStringLiteral("错误"));
    EXPECT_EQ(messages[1].buttons, MsgButtons::RetryCancel);
    EXPECT_EQ(messages[2].text, QStringLiteral("机型类型错误。是否改写？")); // asked again after Retry
    EXPECT_EQ(messages[3].text, QStringLiteral("写入完毕"));
    EXPECT_EQ(messages[3].title, QString());
    EXPECT_EQ(messages[3].icon, MsgIcon::Information);
    // The first attempt sent three frames, the third of them unanswered; after Retry all 49 go out
    // again rather than the remaining ones.
    EXPECT_EQ(requestsOf(Request::WriteBlock).size(), 3 + 49);
}

TEST_F(TransferTest, WriteSendsTheWritePlanAndTheRadioHoldsTheImage)
{
    // An image with its own byte at every address, the model bytes kept.
    FrameData &image = Image();
    for (int a = 0; a < 0x400; ++a)
        if (a < 0x1B8 || a > 0x1BF)
            image.set(a, uint8_t(a * 7 + 1));
    const QByteArray written = image.bytes();
    QByteArray radioBefore(1024, '\0');
    // The radio gets the image's own model bytes, so no warning interrupts the write. Everything
    // else in it is zero, which makes written and untouched areas easy to tell apart.
    radioBefore.replace(0x1B8, 8, written.mid(0x1B8, 8));
    radio.setMemory(radioBefore);
    Checks().pttCodeCheck = true; // no channel uses PTT ID: the write goes on
    Checks().pttCodeMissing = 3;
    int progressAtEnd = -1;
    onMessage = [&](const MsgRequest &) {
        if (ConnectForm *d = transferDialog())
            progressAtEnd = d->progressBar()->value();
    };
    // Must come after the fill above, which would overwrite these bytes, and before imageBefore is
    // taken, since the frames are compared with that copy.
    for (int k = 1; k <= 16; ++k)
        image.set(ChannelAddress(k) + 14, 0xB0);
    const QByteArray imageBefore = Image().bytes();

    EXPECT_EQ(write(), TransferResult::Completed);

    const auto frames = requestsOf(Request::WriteBlock);
    ASSERT_EQ(frames.size(), 49);
    const QList<int> plan = WritePlanAddresses();
    for (int i = 0; i < frames.size(); ++i) {
        const QByteArray &f = frames[i].bytes;
        // The address is sent high byte first: 0x01 and 0xB8 give 256 + 184 = 0x1B8. Without the
        // casts, a signed char would turn 0xB8 negative.
        const int address = uint8_t(f[1]) * 256 + uint8_t(f[2]);
        const int length = uint8_t(f[3]);
        EXPECT_EQ(address, plan[i]) << "frame " << i + 1;
        EXPECT_EQ(length, i == 28 ? 8 : 16) << "frame " << i + 1;
        EXPECT_EQ(f.size(), 4 + length);
        // An overlap test for 0x180-0x1B7. The frame at 0x170 ends exactly at 0x180 and passes, as
        // does the one starting at 0x1B8.
        EXPECT_FALSE(address + length > 0x180 && address <= 0x1B7) << "frame " << i + 1;
        // The end may be 0x340 at most, which the last frame reaches: 0x330 + 16.
        EXPECT_LT(address + length, 0x341) << "frame " << i + 1;
        const QByteArray expected = i == 0 ? kFirstFrameData : imageBefore.mid(address, length);
        EXPECT_EQ(f.mid(4).toHex(), expected.toHex()) << "frame " << i + 1;
    }
    const QByteArray pc = radio.bytesFromPc();
    EXPECT_TRUE(pc.startsWith(QByteArray("KOVA215\x02\x06")));
    EXPECT_TRUE(pc.endsWith('E'));

    const QByteArray memory = radio.memory();
    EXPECT_EQ(memory.mid(0x000, 16).toHex(), kFirstFrameData.toHex());
    EXPECT_EQ(memory.mid(0x010, 0x170).toHex(), imageBefore.mid(0x010, 0x170).toHex());
    EXPECT_EQ(memory.mid(0x1B8, 0x188).toHex(), imageBefore.mid(0x1B8, 0x188).toHex());
    EXPECT_EQ(memory.mid(0x180, 0x38), radioBefore.mid(0x180, 0x38)); // alignment values kept
    EXPECT_EQ(memory.mid(0x340), radioBefore.mid(0x340));

    // The fixed data of the first frame went to the radio only; the image keeps its own first 16
    // bytes.
    EXPECT_EQ(Image().bytes(), imageBefore);
    EXPECT_EQ(progressAtEnd, 49);
    EXPECT_EQ(messageTexts(), QStringList({"Writing Completed"}));
    // Unlike a read, a write leaves the displayed data and the file name alone, but it still
    // unloads the editors.
    EXPECT_FALSE(calls.contains("showAllChData"));
    EXPECT_FALSE(calls.join(' ').contains("setDataFileName"));
    EXPECT_TRUE(calls.contains("unloadEditorWindows"));
    EXPECT_FALSE(Checks().pttCodeCheck);
    EXPECT_EQ(Link().linkDirection, 55);
}

// One pairing of the radio's band and model bytes with the image's, and whether a write must ask
// before going on.
struct ModelCase {
    uint8_t radioBand, radioModel, imageBand, imageModel;
    bool warns;
};

// Lets a failing case show its bytes. The casts to int matter: streamed as uint8_t, 0x33 would
// appear as the character 3.
std::ostream &operator<<(std::ostream &os, const ModelCase &c)
{
    return os << "radio " << std::hex << int(c.radioBand) << "/" << int(c.radioModel) << " image " << int(c.imageBand)
              << "/" << int(c.imageModel);
}

class ModelWarningTest : public LinkFixture, public ::testing::WithParamInterface<ModelCase> {};

TEST_P(ModelWarningTest, WarnsWhenBandOrModelDifferAndCancelWritesNothing)
{
    const ModelCase c = GetParam();
    Image().setBytes(DefaultImageOf(c.imageBand, c.imageModel));
    QByteArray memory = DefaultImageOf(0x33, 0xF8);
    memory[0x1BD] = char(c.radioBand);
    memory[0x1BE] = char(c.radioModel);
    radio.setMemory(memory);
    // While the warning is up, nothing moves on the line.
    qsizetype sentAtWarning = -1, sentAfterWait = -1;
    // Waits with the event loop running, so a timer or a late reply handled behind the warning
    // would have its chance to send, and the second count would differ.
    onMessage = [&](const MsgRequest &m) {
        if (m.text != kModelText)
            return;
        sentAtWarning = radio.bytesFromPc().size();
        QTest::qWait(150);
        sentAfterWait = radio.bytesFromPc().size();
    };
    answers = {MsgAnswer::Cancel};

    const TransferResult result = write();

    // Cases without a warning end here; the checks below are for the refused write.
    if (!c.warns) {
        EXPECT_EQ(result, TransferResult::Completed);
        EXPECT_EQ(requestsOf(Request::WriteBlock).size(), 49);
        return;
    }
    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages[0].text, kModelText);
    EXPECT_EQ(messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    // The second button is Cancel, so overwriting a different model takes a deliberate choice.
    EXPECT_EQ(messages[0].defaultButton, 2);
    EXPECT_EQ(messages.size(), 1);
    // Both counts start at -1 and would also match had the hook not run; the check of the first
    // message's text rules that out.
    EXPECT_EQ(sentAtWarning, sentAfterWait);
    // Aborted, not NotStarted: the identification had already gone over the line when the user
    // refused.
    EXPECT_EQ(result, TransferResult::Aborted);
    // The literal is split because a hex escape takes in every hex digit that follows: "\x06E"
    // would be read as a single escape.
    EXPECT_EQ(radio.bytesFromPc(), QByteArray("KOVA215\x02\x06"
                                              "E"));
    EXPECT_EQ(radio.memory(), memory);
    // A completed write leaves 55 here instead.
    EXPECT_EQ(Link().linkDirection, 1);
    EXPECT_TRUE(calls.contains("unloadEditorWindows")); // a refused warning closes like any end
}

// The value 0x33 as a model matches only from the radio's side in these rows, and the last row
// shows that it does not excuse a different band.
INSTANTIATE_TEST_SUITE_P(Models, ModelWarningTest,
                         ::testing::Values(ModelCase{0x33, 0xF8, 0x33, 0xF8, false},
                                           ModelCase{0x33, 0x33, 0x33, 0xF9, false},  // 0x33 matches any model
                                           ModelCase{0x21, 0xF8, 0x33, 0xF8, true},   // band differs
                                           ModelCase{0x33, 0xF9, 0x33, 0xF8, true},   // model differs
                                           ModelCase{0x21, 0x33, 0x33, 0xF8, true})); // band differs

TEST_F(TransferTest, ModelWarningAnsweredOkWritesAnyway)
{
    QByteArray memory = DefaultImageOf(0x33, 0xF8);
    memory[0x1BE] = char(0xFC);
    radio.setMemory(memory);
    answers = {MsgAnswer::Ok};
    EXPECT_EQ(write(), TransferResult::Completed);
    EXPECT_EQ(messageTexts(), QStringList({kModelText, "Writing Completed"}));
    EXPECT_EQ(requestsOf(Request::WriteBlock).size(), 49);
    // Address 0x1BE travels in the 25th frame, which starts at 0x1B8. The cast keeps 0xF8 from
    // comparing as -8 where char is signed.
    EXPECT_EQ(uint8_t(radio.memory()[0x1BE]), 0xF8); // the image's own model byte went over
}

TEST_F(TransferTest, CancelBeforeOkKeepsTheEditorsAndSendsNothing)
{
    // The second argument acts on the dialog once it is up. Cancel there still lays out the grid
    // and enables the main window again, but leaves the editors open.
    const TransferResult result = run([this] { return ProgramRead(&mainWindow); },
                                      [](ConnectForm *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); });
    EXPECT_EQ(result, TransferResult::NotStarted);
    EXPECT_TRUE(radio.bytesFromPc().isEmpty());
    EXPECT_FALSE(calls.contains("unloadEditorWindows"));
    EXPECT_TRUE(calls.contains("layoutChannelGrid"));
    EXPECT_TRUE(calls.contains("setMainWindowEnabled:true"));
}

TEST_F(TransferTest, TitleBarCloseBeforeOkUnloadsTheEditors)
{
    // The result is the same as for Cancel, yet closing by the title bar also unloads the editors
    // and resets the channel window.
    const TransferResult result = run([this] { return ProgramWrite(&mainWindow); }, [](ConnectForm *d) { d->close(); });
    EXPECT_EQ(result, TransferResult::NotStarted);
    EXPECT_TRUE(radio.bytesFromPc().isEmpty());
    EXPECT_TRUE(calls.contains("unloadEditorWindows"));
    EXPECT_TRUE(calls.contains("resetChannelWindow"));
}

TEST_F(TransferTest, DialogCannotBeClosedWhileTheExchangeRuns)
{
    bool stillUp = false;
    bool buttonsDisabled = false;
    const TransferResult result = run([this] { return ProgramRead(&mainWindow); },
                                      [&](ConnectForm *d) {
                                          QTest::mouseClick(d->okButton(), Qt::LeftButton);
                                          // Fires 100 ms after OK, during the exchange. With d as
                                          // context, the call is dropped if the dialog is
                                          // destroyed first; stillUp then stays false and the test
                                          // fails. The pointer d is captured by value because the
                                          // outer lambda's parameter is gone by then.
                                          QTimer::singleShot(100, d, [&, d] {
                                              d->close();
                                              QTest::keyClick(d, Qt::Key_Escape);
                                              stillUp = d->isVisible();
                                              buttonsDisabled =
                                                  !d->okButton()->isEnabled() && !d->cancelButton()->isEnabled();
                                          });
                                      });
    EXPECT_TRUE(stillUp);
    EXPECT_TRUE(buttonsDisabled);
    EXPECT_EQ(result, TransferResult::Completed);
}

TEST_F(TransferTest, TheSessionWithItsPortAndTimersGoesWithTheDialog)
{
    const std::function<void(ConnectForm *)> endings[] = {
        [](ConnectForm *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); },     // completed read
        [](ConnectForm *d) { QTest::mouseClick(d->cancelButton(), Qt::LeftButton); }, // Cancel before OK
        [](ConnectForm *d) { d->close(); },                                           // title bar before OK
    };
    for (const auto &ending : endings) {
        QPointer<ProgrammingSession> session;
        run([this] { return ProgramRead(&mainWindow); },
            [&](ConnectForm *d) {
                // Taken before the ending runs, as that may close the dialog. The QPointer turns
                // null when the session is destroyed.
                session = d->session();
                ending(d);
            });
        // Without this check, a dialog that did not appear would leave the pointer null and let
        // the next line pass.
        EXPECT_TRUE(dialogSeen);
        EXPECT_TRUE(session.isNull());
    }
}

TEST_F(TransferTest, HelpNumberFollowsTheDirection)
{
    std::vector<int> asked; // F1 on the dialog's buttons
    // The recorder holds a reference to the local vector, so it has to be reset before the test
    // returns.
    HelpService::setRecorder([&asked](const HelpRequest &r) { asked.push_back(r.contextId); });
    auto pressF1 = [](ConnectForm *d) {
        for (QPushButton *b : {d->okButton(), d->cancelButton()}) {
            // The window must be active before setFocus() can really give the button the keyboard
            // focus.
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(d));
            b->setFocus();
            QTest::keyClick(b, Qt::Key_F1);
        }
    };
    int readHelp = 0, writeHelp = 0;
    run([this] { return ProgramRead(&mainWindow); },
        [&](ConnectForm *d) {
            readHelp = d->helpContext();
            EXPECT_EQ(d->windowTitle(), LoadLangString(186));
            pressF1(d);
            d->cancelButton()->click();
        });
    run([this] { return ProgramWrite(&mainWindow); },
        [&](ConnectForm *d) {
            writeHelp = d->helpContext();
            EXPECT_EQ(d->windowTitle(), LoadLangString(187));
            pressF1(d);
            d->cancelButton()->click();
        });
    HelpService::reset();
    EXPECT_EQ(readHelp, 5100);
    EXPECT_EQ(writeHelp, 5200);
    // Two entries per dialog, one for each button: first the read's number, then the write's.
    EXPECT_EQ(asked, (std::vector<int>{5100, 5100, 5200, 5200}));
}

} // namespace kova::test
