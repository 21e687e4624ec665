// The test-mode window on the simulated radio: the test channels it lists,
// the frames each choice sends and the radio's state after them, the tuning
// command, the exit whichever way the window closes, and its captions.
#include "TestModeFixture.h"
#include "WidgetFixture.h"

#include "link/LinkState.h"
#include "platform/SerialPort.h"
#include "service/PointTuningForm.h"
#include "service/TuningValueBox.h"
#include "support/LinkTimeouts.h"

#include <QSlider>
#include <QTabWidget>

#include <QGroupBox>
#include <QWindow>

namespace kova::test {

namespace {

// Adds nothing to the fixture and only gives these tests a suite name. The order inside a test
// matters: enterTestMode(), an action, settle(), then sent(), with the transcript cleared between
// actions, because sent() covers what went out since the last clearing.
class TestModeWindowTest : public TestModeFixture {};

// Keeps the order of the rows, so a comparison with the result checks the sorting of the list as
// well as its content.
QStringList listed(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

TEST_F(TestModeWindowTest, ListsTheValidTestChannelsAndSendsEachChoice)
{
    // Test channel 2 empty, 4 at 600 MHz: neither is listed.
    radioMemory.replace(TestChannelAddress(2), 8, QByteArray(8, '\xFF'));
    // The two four-byte halves are equal. Read from the last byte to the first, each gives the
    // digits 60000000, the 600.00000 MHz named above.
    radioMemory.replace(TestChannelAddress(4), 8, hex("0000006000000060"));
    radio.setMemory(radioMemory);
    // The image gets the same two entries as the radio, so both sides agree on which channels drop
    // out. This has to come before enterTestMode(), which builds the list the test looks at.
    Image().setRange(TestChannelAddress(2), radioMemory.mid(TestChannelAddress(2), 8));
    Image().setRange(TestChannelAddress(4), radioMemory.mid(TestChannelAddress(4), 8));
    ASSERT_TRUE(enterTestMode());

    // Loading selects the first channel: its request and acknowledgement, nothing else.
    EXPECT_EQ(loadBytes, hex("100106"));
    EXPECT_EQ(listed(form->channelList()), (QStringList{"1", "3", "5", "6"}));
    // The table counts from 0 and the channels from 1, so channel 1 is entry 0.
    EXPECT_EQ(form->rxFreqLabel()->text(), Link().testFreqTable[0].rxMHz + "MHz");
    EXPECT_EQ(form->txFreqLabel()->text(), Link().testFreqTable[0].txMHz + "MHz");
    EXPECT_EQ(form->rxSignalLabel()->text(), "None");
    EXPECT_EQ(form->txSignalLabel()->text(), "None");
    EXPECT_FALSE(form->tuneButton()->isEnabled());
    EXPECT_FALSE(TestMode().narrowBand);

    // With channel 2 left out, row 1 holds "3". The frame must carry the channel number and not
    // the row: 10 03, then the acknowledgement 06.
    form->channelList()->setCurrentIndex(1); // "3"
    settle();
    EXPECT_EQ(sent(), hex("100306"));
    EXPECT_EQ(radio.testChannel(), 3);
    EXPECT_EQ(TestMode().testChannelNo, 3);
    // Entry 2 is channel 3 less one. The row number, 1, would lead to the empty channel 2.
    EXPECT_EQ(form->rxFreqLabel()->text(), Link().testFreqTable[2].rxMHz + "MHz");
    EXPECT_EQ(form->txFreqLabel()->text(), Link().testFreqTable[2].txMHz + "MHz");

    // A signalling right after a channel: the channel again, then the signalling.
    radio.clearTranscript();
    // Signalling rows count from 0 and the frame from 1, so row 8 sends 11 09.
    form->signalList()->setCurrentIndex(8); // "9"
    settle();
    EXPECT_EQ(sent(), hex("1003061109"));
    EXPECT_EQ(radio.testSignal(), 9);
    EXPECT_EQ(form->rxSignalLabel()->text(), "None");
    EXPECT_EQ(form->txSignalLabel()->text(), "DTMF Tone 9");

    // The next signalling alone.
    radio.clearTranscript();
    form->signalList()->setCurrentIndex(7); // "8"
    settle();
    EXPECT_EQ(sent(), hex("1108"));
    EXPECT_EQ(radio.testSignal(), 8);
    EXPECT_EQ(form->rxSignalLabel()->text(), "DTMF DEC(159D)");
    EXPECT_EQ(form->txSignalLabel()->text(), "DTMF ENC(159D)");
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TestModeWindowTest, WithoutValidTestChannelsTheListHoldsOnlyOne)
{
    // Both frequencies of every entry become "0", which leaves no channel to list. The form is
    // then built directly, without a radio in test mode, since only its first display is checked.
    for (auto &entry : Link().testFreqTable)
        entry = {QStringLiteral("0"), QStringLiteral("0")};
    Language::setFlag(true);
    TestForm local;
    EXPECT_EQ(listed(local.channelList()), QStringList{"1"});
    // The Chinese flag shows only in the transmit label; the receive label keeps its placeholder
    // digits.
    EXPECT_EQ(local.rxFreqLabel()->text(), "FFF.FFFFFMHz");
    EXPECT_EQ(local.txFreqLabel()->text(), QStringLiteral("无"));
}

TEST_F(TestModeWindowTest, PttWideAndNarrowSendTheirFramesAndTheRadioFollows)
{
    ASSERT_TRUE(enterTestMode());
    struct Step {
        const char *name;
        QPushButton *button;
        const char *bytes;
        bool transmitting;
        bool narrow;
    };
    // The steps build on each other. The one PTT button keys on the first click and unkeys on the
    // second, and "wide" shows a change only because "narrow" came before it.
    const Step steps[] = {
        {"PTT on", form->pttButton(), "080d", true, false},
        {"PTT off", form->pttButton(), "080e", false, false},
        {"narrow", form->narrowButton(), "47", false, true},
        {"wide", form->wideButton(), "46", false, false},
    };
    for (const Step &s : steps) {
        radio.clearTranscript();
        click(s.button);
        settle();
        EXPECT_EQ(sent(), hex(s.bytes)) << s.name;
        // The state is compared in three places, the simulated radio, the shared TestMode() state
        // and the window's indicators, so one of them falling behind is noticed.
        EXPECT_EQ(radio.transmitting(), s.transmitting) << s.name;
        EXPECT_EQ(TestMode().pttActive, s.transmitting) << s.name;
        EXPECT_EQ(transmitIndicators(), s.transmitting) << s.name;
        EXPECT_EQ(radio.narrowBand(), s.narrow) << s.name;
        EXPECT_EQ(TestMode().narrowBand, s.narrow) << s.name;
        EXPECT_EQ(form->indicator("PicNarrow")->isVisibleTo(form), s.narrow) << s.name;
        EXPECT_EQ(form->indicator("PicWide")->isVisibleTo(form), !s.narrow) << s.name;
        // The wide and narrow steps leave the transmitter alone, so only the PTT steps look for
        // its line in the transcript. The clearing at the top of the loop keeps the line of an
        // earlier step from counting.
        if (s.button == form->pttButton()) {
            EXPECT_TRUE(
                radio.transcriptText().contains(s.transmitting ? "radio: transmitter keyed" : "radio: transmitter off"))
                << s.name;
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TestModeWindowTest, WithTheTransmitterOnAnotherCommandSwitchesItOffFirst)
{
    ASSERT_TRUE(enterTestMode());
    click(form->pttButton());
    settle();
    // Without a keyed transmitter the rest of the test would prove nothing, so it stops here.
    ASSERT_TRUE(radio.transmitting());
    radio.clearTranscript();
    form->signalList()->setCurrentIndex(2); // "3", after the PTT command: the signalling alone
    settle();
    // The transmitter-off frame 08 0e comes first, then signalling 3 as 11 03. No channel frame
    // stands between them, because the last command was PTT and not a channel choice.
    EXPECT_EQ(sent(), hex("080e1103"));
    EXPECT_FALSE(radio.transmitting());
    EXPECT_EQ(radio.testSignal(), 3);
    EXPECT_FALSE(TestMode().pttActive);
    EXPECT_FALSE(transmitIndicators());
    EXPECT_EQ(form->rxSignalLabel()->text(), "QT 67.0Hz");
}

TEST_F(TestModeWindowTest, PttPressedTwiceAtOnceKeysAndUnkeysOnce)
{
    ASSERT_TRUE(enterTestMode());
    // The second click comes while the first frame awaits the radio's slow
    // reply; its frame goes out once that reply has come.
    radio.addFault(MakeFault(FaultKind::LateReply, Request::PttOn, 1, 0, 150));
    click(form->pttButton());
    // The second click has to fall between the first frame and its reply. Clicking without this
    // wait could come before the first frame is on its way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->link().frameInFlight(); }, kLinkWaitMs));
    click(form->pttButton());
    settle();
    // Compared as exchanges and not with sent(), because the order of the replies is the point.
    // Had the second frame gone out early, both would stand in one run, 080d080e, instead of two
    // entries with an 06 each.
    EXPECT_EQ(exchanges(), (QList<Exchange>{{hex("080d"), hex("06")}, {hex("080e"), hex("06")}})) << text(exchanges());
    EXPECT_FALSE(radio.transmitting());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TestModeWindowTest, TuningModeReadsTheTuningBlockAndOpensTheItemsWindow)
{
    ASSERT_TRUE(enterTestMode());
    // The radio's values changed since the entry: the tuning command reads them afresh.
    radioMemory[0x185] = char(0x5A);
    radio.setMemory(radioMemory);
    form->tuneList()->setCurrentRow(0); // RF High Power
    EXPECT_TRUE(form->tuneButton()->isEnabled());
    click(form->tuneButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);
    EXPECT_EQ(sent(), hex("0506120d"));
    EXPECT_EQ(radio.selectedCode(), 0x12);
    // The fixture's pattern for this address is 0x85 (0x185 - 0x100), and 0x5A was put into the
    // radio only after the entry. Finding it in the image shows that the tuning command made a new
    // reading.
    EXPECT_EQ(Image().at(0x185), 0x5A);
    EXPECT_FALSE(form->isEnabled());
    // The tuning window exchanges its own frames with the same radio, so the form is disabled and
    // its port closed while that window is open.
    EXPECT_FALSE(form->link().port().isOpen());
    auto *tuning = qobject_cast<TuningWindow *>(form->tuningWindow());
    ASSERT_TRUE(tuning);
    EXPECT_EQ(tuning->kind(), TuningWindowKind::PointsSix);
    EXPECT_EQ(tuning->windowTitle(), "RF High Power");
    // Having no parent, the window is not deleted along with the form; the fixture's tear-down
    // looks for it among the top-level widgets.
    EXPECT_FALSE(tuning->parent());

    // A value written to the radio in the tuning window and kept with OK
    // comes back in the next tuning block.
    auto *points = qobject_cast<PointTuningForm *>(tuning);
    ASSERT_TRUE(points);
    points->tabs()->setCurrentIndex(1); // Low
    // Box 1 belongs to the Low tab and to address 0x185, the byte checked before and after.
    points->valueBox(1)->slider()->setValue(0x77);
    click(points->okButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->tuningWindow() == nullptr; }, kLinkWaitMs));
    EXPECT_TRUE(form->isEnabled());
    // Drops the write and the closing frames of the first tuning window, so that sent() below
    // holds the second tuning command alone.
    radio.clearTranscript();
    click(form->tuneButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs));
    EXPECT_EQ(Image().at(0x185), 0x77);
    EXPECT_EQ(sent(), hex("0506120d"));
    ASSERT_TRUE(closeTuning());
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TestModeWindowTest, TheBandChoosesTheTuningWindow)
{
    ASSERT_TRUE(enterTestMode());
    struct Case {
        bool narrow;
        int item;
        int code;
        TuningWindowKind kind;
    };
    // Items count from 1. Item 3 keeps its code 0x18 in both bands but opens a single value in
    // narrow and four points in wide, while item 7 opens the same window in both. The codes do not
    // follow the item numbers, so each case names its own.
    const Case cases[] = {
        {true, 3, 0x18, TuningWindowKind::SingleValue}, {true, 8, 0x1F, TuningWindowKind::PointsFour},
        {true, 7, 0x1D, TuningWindowKind::SingleValue}, {false, 7, 0x1D, TuningWindowKind::SingleValue},
        {false, 3, 0x18, TuningWindowKind::PointsFour}, {false, 12, 0x1C, TuningWindowKind::Measured},
    };
    for (const Case &c : cases) {
        click(c.narrow ? form->narrowButton() : form->wideButton());
        settle();
        radio.clearTranscript();
        // A double-click opens the item at once.
        QListWidget *list = form->tuneList();
        QListWidgetItem *item = list->item(c.item - 1);
        const QPoint at = list->visualItemRect(item).center();
        // Scrolling can move the row, so the clicks below work out its centre again afterwards.
        // They go to the viewport, whose coordinates visualItemRect() uses.
        list->scrollToItem(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        Q_UNUSED(at);
        ASSERT_TRUE(QTest::qWaitFor([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs)) << c.item;
        auto *tuning = qobject_cast<TuningWindow *>(form->tuningWindow());
        ASSERT_TRUE(tuning);
        EXPECT_EQ(tuning->kind(), c.kind) << c.item << (c.narrow ? " narrow" : " wide");
        EXPECT_EQ(radio.selectedCode(), c.code) << c.item;
        radio.waitQuiet(30, 2000);
        // For item 3 this is 05 06 18 0d. It is read before closeTuning(), whose closing frames
        // would otherwise be added to it.
        EXPECT_EQ(sent(), hex("0506") + QByteArray(1, char(c.code)) + hex("0d")) << c.item;
        ASSERT_TRUE(closeTuning());
        // The next case starts with a click on a band button, which a disabled form would ignore.
        ASSERT_TRUE(form->isEnabled());
    }
}

// Whichever way the window closes, the radio leaves test mode with its
// transmitter off, and then the main window is enabled.
TEST_F(TestModeWindowTest, ClosingTakesTheRadioOutOfTestModeWhicheverWay)
{
    struct Case {
        const char *name;
        bool keyed;
        std::function<void(TestForm *)> close;
    };
    // The last two differ in where the closing starts: close() on the widget, or on the native
    // window behind it, which exists because the form has been shown.
    const Case cases[] = {
        {"Close button", false, [](TestForm *f) { click(f->closeButton()); }},
        {"Close button, transmitting", true, [](TestForm *f) { click(f->closeButton()); }},
        {"close box", true, [](TestForm *f) { f->close(); }},
        {"the system", true, [](TestForm *f) { f->windowHandle()->close(); }},
    };
    for (const Case &c : cases) {
        // The previous pass ended with the main window enabled again; without this, that call
        // would still be in the list compared below.
        calls.clear();
        ASSERT_TRUE(enterTestMode()) << c.name;
        if (c.keyed) {
            click(form->pttButton());
            settle();
            ASSERT_TRUE(radio.transmitting());
            radio.clearTranscript();
        }
        ASSERT_EQ(calls, QStringList{"setMainWindowEnabled:false"});
        c.close(form);
        EXPECT_TRUE(waitClosed()) << c.name;
        // The exit is signalling 1 (11 01) followed by 45. A keyed transmitter puts 08 0e in
        // front, and an unkeyed one adds no frame.
        EXPECT_EQ(sent(), hex(c.keyed ? "080e110145" : "110145")) << c.name;
        // From here on the checks avoid the form, which deletes itself on closing and may leave
        // the pointer null.
        EXPECT_EQ(radio.mode(), RadioMode::Idle) << c.name;
        EXPECT_FALSE(radio.transmitting()) << c.name;
        EXPECT_EQ(calls.last(), "setMainWindowEnabled:true") << c.name;
        EXPECT_TRUE(messages.isEmpty()) << c.name;
        // enterTestMode() takes the whole transcript as its entry bytes, so the closing frames
        // left here would be counted among those of the next pass.
        radio.clearTranscript();
    }
}

TEST_F(TestModeWindowTest, CaptionsInBothLanguagesAndEveryControlNamed)
{
    // Makes the helper reachable from outside the fixture class. It is called through the type, so
    // no fixture object is created.
    struct Names : WidgetFixture {
        using WidgetFixture::unnamedControls;
    };
    struct Case {
        bool chinese;
        QStringList captions; // window, frames, labels, buttons
        QStringList items;
    };
    // Most Chinese texts are fetched by resource number, so those entries check which resource a
    // control shows and not its wording. PTT, VOX1, VOX10 and RSSI are the same in both languages.
    const Case cases[] = {
        {false,
         {"Test Mode", "Test Channel", "Test Signalling", "Channel No.", "Signalling", "RX", "TX", "&Wide", "&Narrow",
          "&Tuning Mode", "&Close", "&Print", "PTT"},
         {"RF High Power", "RF Low Power", "DQT Balance", "Max Deviation", "QT Fine Deviation", "DQT Fine Deviation",
          "DTMF Fine Deviation", "Sensitivity", "Squelch(Tight)", "Squelch(Open)", "MSK Fine Deviation",
          "Battery Warning Level", "VOX1", "VOX10", "RSSI"}},
        {true,
         {QStringLiteral("测试模式"), LoadResString(1198), LoadResString(1199), LoadResString(1200),
          LoadResString(1201), LoadResString(1202), LoadResString(1203), LoadResString(1204), LoadResString(1205),
          LoadResString(1206), QStringLiteral("关闭(&C)"), LoadResString(1207), "PTT"},
         {QStringLiteral("RF高功率"), LoadResString(1209), LoadResString(1210), LoadResString(1211),
          LoadResString(1212), LoadResString(1213), LoadResString(1214), LoadResString(1215), LoadResString(1216),
          LoadResString(1217), LoadResString(1218), LoadResString(1219), "VOX1", "VOX10", "RSSI"}},
    };
    for (const Case &c : cases) {
        Language::setFlag(c.chinese);
        TestForm f;
        const auto label = [&f](const char *name) { return childOf<QLabel>(&f, QLatin1String(name))->text(); };
        // The order must match the captions in the cases above. The frame titles are read as a
        // property of each list's parent, so the lists have to sit directly in their frames.
        const QStringList captions{f.windowTitle(),
                                   f.channelList()->parentWidget()->property("title").toString(),
                                   f.signalList()->parentWidget()->property("title").toString(),
                                   label("lblChannelNo"),
                                   label("lblSignal"),
                                   label("lblCHRx"),
                                   label("lblCHTx"),
                                   f.wideButton()->text(),
                                   f.narrowButton()->text(),
                                   f.tuneButton()->text(),
                                   f.closeButton()->text(),
                                   f.printButton()->text(),
                                   f.pttButton()->text()};
        EXPECT_EQ(captions, c.captions);
        // The signalling frame repeats the RX and TX captions of the channel frame, so these are
        // compared with each other instead of being listed twice.
        EXPECT_EQ(label("lblSignalRx"), label("lblCHRx"));
        EXPECT_EQ(label("lblSignalTx"), label("lblCHTx"));
        QStringList items;
        for (int i = 0; i < f.tuneList()->count(); ++i)
            items << f.tuneList()->item(i)->text();
        EXPECT_EQ(items, c.items);
        f.show();
        // Comparing with an empty list makes a failure print the controls that have no name.
        EXPECT_EQ(Names::unnamedControls(&f), QStringList()) << c.chinese;
    }
}

} // namespace kova::test
