// The tuning windows against the simulated radio: each of the fifteen items
// opens its window with its test points, frequencies and starting values;
// every committed change of a value reaches the radio at once; point
// selection, OK and Cancel send their frames; the measured items measure
// until stopped; and the value last shown is the value the radio holds.
#include "TuningFixture.h"
#include "WidgetFixture.h"
#include "support/LiveWait.h"

#include "link/LinkState.h"
#include "service/TuningTables.h"
#include "support/LinkTimeouts.h"

#include <QTabBar>

namespace kova::test {

namespace {

class TuningWindowTest : public TuningFixture {};

using R = radiosim::Request;

constexpr int kSlowRadioMs = 60; // well within the 100 ms the window allows for a reply

// What a screen reader finds unnamed, as the widget tests check it.
struct ControlNames : WidgetFixture {
    using WidgetFixture::unnamedControls;
};

struct ItemCase {
    int item;
    bool narrow;
    const char *title;
    int points;       // 0: the measured window
    int testPoint;    // the test-point value of the test point, -1 for none
    int addresses[6]; // the radio addresses of the other points (or of the one value)
};

const ItemCase kItems[] = {
    {1, false, "RF High Power", 6, 0, {0x185, 0x184, 0x183, 0x182, 0x181}},
    {2, false, "RF Low Power", 6, 1, {0x18A, 0x189, 0x188, 0x187, 0x186}},
    {3, false, "DQT Balance(Wide)", 4, 2, {0x18E, 0x18D, 0x18C}},
    {4, false, "Max Deviation(Wide)", 4, 3, {0x192, 0x191, 0x190}},
    {5, false, "QT Fine Deviation(Wide)", 4, 4, {0x196, 0x195, 0x194}},
    {6, false, "DQT Fine Deviation(Wide)", 4, 5, {0x19A, 0x199, 0x198}},
    {7, false, "DTMF Fine Deviation(Wide)", 1, -1, {0x19C}},
    {8, false, "Sensitivity", 4, 6, {0x19F, 0x19E, 0x19D}},
    {9, false, "Squelch(Tight)(Wide)", 4, 8, {0x1A3, 0x1A2, 0x1A1}},
    {10, false, "Squelch(Open)(Wide)", 4, 7, {0x1A7, 0x1A6, 0x1A5}},
    {11, false, "MSK Fine Deviation(Wide)", 1, -1, {0x1AA}},
    {12, false, "Battery Warning Level", 0, -1, {0x1AC}},
    {13, false, "VOX1", 0, -1, {0x1AE}},
    {14, false, "VOX10", 0, -1, {0x1AF}},
    {15, false, "RSSI", 0, -1, {0x1B2}},
    {3, true, "DQT Balance(Narrow)", 1, -1, {0x18B}},
    {4, true, "Max Deviation(Narrow)", 1, -1, {0x18F}},
    {5, true, "QT Fine Deviation(Narrow)", 1, -1, {0x193}},
    {6, true, "DQT Fine Deviation(Narrow)", 1, -1, {0x197}},
    {7, true, "DTMF Fine Deviation(Narrow)", 1, -1, {0x19B}},
    {9, true, "Squelch(Tight)(Narrow)", 1, -1, {0x1A0}},
    {10, true, "Squelch(Open)(Narrow)", 1, -1, {0x1A4}},
    {11, true, "MSK Fine Deviation(Narrow)", 1, -1, {0x1A8}},
};

} // namespace

TEST_F(TuningWindowTest, EveryItemOpensItsWindowWithItsPointsFrequenciesAndValues)
{
    for (const ItemCase &c : kItems) {
        ASSERT_TRUE(openItem(c.item, c.narrow)) << c.title;
        const QString where = QString("%1 %2").arg(c.item).arg(c.title);
        EXPECT_EQ(window->windowTitle(), c.title);
        EXPECT_FALSE(window->parent());
        EXPECT_FALSE(form->isEnabled());
        EXPECT_EQ(ControlNames::unnamedControls(window), QStringList()) << where.toStdString();
        const TestFreqEntry &channel = Link().testFreqTable[TestMode().testChannelNo - 1];
        if (c.points == 0) {
            // The value shown is the image's, which the tuning block refreshed (not RSSI's).
            const int v = Image().at(c.addresses[0]);
            if (c.item != 15) {
                EXPECT_EQ(v, radioByte(c.addresses[0])) << where.toStdString();
            }
            EXPECT_EQ(measured()->valueLabel()->text(), " " + QString::number(v));
            EXPECT_EQ(measured()->bar()->value(), v);
            EXPECT_EQ(measured()->rxFreqLabel()->text(), FreqLabelText(channel.rxMHz));
            EXPECT_FALSE(measured()->startButton()->isHidden());
        } else {
            ASSERT_TRUE(points()) << where.toStdString();
            ASSERT_EQ(points()->points(), c.points) << where.toStdString();
            EXPECT_EQ(points()->tabs()->tabText(0), "Test");
            for (int p = 0; p < c.points; ++p) {
                const int expected = c.points == 1 ? radioByte(c.addresses[0])
                                     : p == 0      ? radio.testPoints()[c.testPoint]
                                                   : radioByte(c.addresses[p - 1]);
                EXPECT_EQ(points()->valueBox(p)->value(), expected) << where.toStdString() << " point " << p;
                EXPECT_EQ(points()->valueBox(p)->text()->text(), QString::number(expected));
                EXPECT_EQ(points()->valueBox(p)->slider()->value(), expected);
                EXPECT_EQ(points()->valueBox(p)->bar()->value(), expected);
                EXPECT_EQ(points()->valueBox(p)->upDown()->value(), expected);
            }
            EXPECT_EQ(points()->rxFreqLabel(0)->text(), FreqLabelText(channel.rxMHz));
            EXPECT_EQ(points()->txFreqLabel(0)->text(), FreqLabelText(channel.txMHz));
            const bool squelchOrSensitivity = c.item == 8 || c.item == 9 || c.item == 10;
            EXPECT_EQ(points()->pttButton()->isEnabled(), !squelchOrSensitivity) << where.toStdString();
        }
        EXPECT_TRUE(radio.bytesFromPc().isEmpty()) << "nothing is sent at opening: " << where.toStdString();
        click(window->cancelButton());
        ASSERT_TRUE(waitTuningClosed()) << where.toStdString();
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TuningWindowTest, PointFrequenciesFollowTheBandAndAMissingBandShowsDashes)
{
    struct Case {
        int model, band, item;
        std::vector<std::pair<QString, QString>> labels; // points after the test point
    };
    const Case cases[] = {
        {0xF8,
         0x33,
         1,
         {{"400.05000MHz", "400.10000MHz"},
          {"417.55000MHz", "417.60000MHz"},
          {"435.05000MHz", "435.10000MHz"},
          {"452.55000MHz", "452.60000MHz"},
          {"469.95000MHz", "469.90000MHz"}}},
        {0xF8,
         0x33,
         3,
         {{"400.05000MHz", "400.10000MHz"}, {"435.05000MHz", "435.10000MHz"}, {"469.95000MHz", "469.90000MHz"}}},
        {0xF9,
         0x01,
         4,
         {{"136.05000MHz", "136.10000MHz"}, {"143.05000MHz", "143.10000MHz"}, {"149.95000MHz", "149.90000MHz"}}},
        // Pairs the window's band table does not hold: no values computed from nothing.
        {0xF9,
         0x73,
         2,
         {{"---.-----MHz", "---.-----MHz"},
          {"---.-----MHz", "---.-----MHz"},
          {"---.-----MHz", "---.-----MHz"},
          {"---.-----MHz", "---.-----MHz"},
          {"---.-----MHz", "---.-----MHz"}}},
        {0xF8,
         0x99,
         5,
         {{"---.-----MHz", "---.-----MHz"}, {"---.-----MHz", "---.-----MHz"}, {"---.-----MHz", "---.-----MHz"}}},
    };
    for (const Case &c : cases) {
        Image().set(addr::ModelCode, uint8_t(c.model));
        Image().set(addr::BandCode, uint8_t(c.band));
        ASSERT_TRUE(openItem(c.item));
        for (size_t p = 0; p < c.labels.size(); ++p) {
            EXPECT_EQ(points()->rxFreqLabel(int(p) + 1)->text(), c.labels[p].first) << c.item << " point " << p + 1;
            EXPECT_EQ(points()->txFreqLabel(int(p) + 1)->text(), c.labels[p].second) << c.item << " point " << p + 1;
        }
        EXPECT_NE(points()->rxFreqLabel(0)->text(), "---.-----MHz");
        click(window->cancelButton());
        ASSERT_TRUE(waitTuningClosed());
    }
}

TEST_F(TuningWindowTest, EveryValueChangeReachesTheRadioAtOnceWithinItsRange)
{
    ASSERT_TRUE(openItem(1));
    // The Low' point: selected, read, acknowledged.
    selectPoint(2);
    EXPECT_EQ(sent(), hex("330d"
                          "07"
                          "06"));
    EXPECT_EQ(radio.selectedCode(), 0x33);
    TuningValueBox *box = points()->valueBox(2);
    radio.clearTranscript();

    box->slider()->setValue(200); // a click on the track
    idle();
    EXPECT_EQ(sent(), hex("3320c8"));
    EXPECT_EQ(radioByte(0x184), 200);
    EXPECT_EQ(box->text()->text(), "200");
    EXPECT_EQ(box->bar()->value(), 200);
    EXPECT_EQ(box->upDown()->value(), 200);

    // Dragging shows the value and sends nothing until the slider is released.
    radio.clearTranscript();
    box->slider()->setSliderDown(true);
    box->slider()->setSliderPosition(254);
    EXPECT_EQ(box->text()->text(), "254");
    QTest::qWait(50);
    EXPECT_TRUE(sent().isEmpty());
    box->slider()->setSliderDown(false);
    idle();
    EXPECT_EQ(sent(), hex("3320fe"));

    // The arrow keys in the text box stop at 255; typing changes nothing.
    radio.clearTranscript();
    box->text()->setFocus();
    QTest::keyClick(box->text(), Qt::Key_Up);
    idle();
    EXPECT_EQ(box->text()->text(), "255");
    QTest::keyClick(box->text(), Qt::Key_Up);
    QTest::keyClicks(box->text(), "7");
    QTest::keyClick(box->text(), Qt::Key_Backspace);
    idle();
    EXPECT_EQ(box->text()->text(), "255");
    EXPECT_EQ(sent(), hex("3320ff"));
    EXPECT_EQ(radioByte(0x184), 255);

    // The up-down control steps the value, and stops at 0.
    box->setValue(1);
    radio.clearTranscript();
    box->upDown()->clickDown();
    idle();
    box->upDown()->clickDown();
    idle();
    EXPECT_EQ(box->text()->text(), "0");
    EXPECT_EQ(sent(), hex("332000"));

    // The test point, written through its own code: it reaches the radio's test-point value.
    selectPoint(0);
    radio.clearTranscript();
    points()->valueBox(0)->slider()->setValue(0x42);
    idle();
    EXPECT_EQ(sent(), hex("122042"));
    EXPECT_EQ(radio.testPoints()[0], 0x42);

    // OK ends the item at the current point; the next tuning block returns the values.
    radio.clearTranscript();
    click(window->okButton());
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_EQ(sent(), hex("120e"));
    EXPECT_TRUE(form->isEnabled());
    ASSERT_TRUE(openItem(1));
    EXPECT_EQ(points()->valueBox(2)->value(), 0);
    EXPECT_EQ(points()->valueBox(0)->value(), 0x42);
    EXPECT_EQ(Image().at(0x184), 0);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TuningWindowTest, CancelWritesEveryOpeningValueBackAndEndsTheItem)
{
    // RF High Power: every point selected and written back in tab order, then ended.
    ASSERT_TRUE(openItem(1));
    int opening[6];
    for (int p = 0; p < 6; ++p)
        opening[p] = points()->valueBox(p)->value();
    selectPoint(1);
    points()->valueBox(1)->slider()->setValue(10);
    idle();
    selectPoint(4);
    points()->valueBox(4)->slider()->setValue(20);
    idle();
    radio.clearTranscript();
    click(window->cancelButton());
    ASSERT_TRUE(waitTuningClosed());
    const int codes[] = {0x12, 0x30, 0x33, 0x31, 0x34, 0x32};
    QByteArray expected;
    for (int p = 0; p < 6; ++p)
        expected += QByteArray(1, char(codes[p])) + hex("0d") + QByteArray(1, char(codes[p])) + hex("20") +
                    QByteArray(1, char(opening[p]));
    expected += hex("320e");
    EXPECT_EQ(sent(), expected);
    EXPECT_EQ(radioByte(0x185), opening[1]);
    EXPECT_EQ(radioByte(0x182), opening[4]);

    // Squelch(Open) ends its restore with 0F; the single-value window ends none.
    struct Case {
        int item;
        bool narrow;
        QByteArray tail;
    };
    const Case cases[] = {{10, false, hex("740f")}, {3, false, hex("670e")}, {4, true, hex("170d172080")}};
    for (const Case &c : cases) {
        if (c.narrow) {
            radioMemory = radio.memory();
            radioMemory[0x18F] = char(0x80);
            radio.setMemory(radioMemory);
        }
        ASSERT_TRUE(openItem(c.item, c.narrow));
        points()->valueBox(0)->slider()->setValue(99);
        idle();
        radio.clearTranscript();
        window->close(); // the close box closes as Cancel does
        ASSERT_TRUE(waitTuningClosed());
        EXPECT_TRUE(sent().endsWith(c.tail)) << c.item << " " << sent().toHex().toStdString();
        if (c.narrow)
            EXPECT_EQ(sent(), c.tail);
        else
            EXPECT_EQ(sent().size(), 4 * 5 + 2) << c.item;
        EXPECT_TRUE(form->isEnabled());
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TuningWindowTest, HeldArrowKeyLeavesTheRadioHoldingTheLastValueShown)
{
    ASSERT_TRUE(openItem(7));
    QPointer<TuningValueBox> box = points()->valueBox(0);
    box->setValue(100);
    box->text()->setFocus();
    // Fifty changes in a second, faster than the radio acknowledges some of them.
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(box) << "the window closed after " << i << " changes";
        QTest::keyClick(box->text(), Qt::Key_Up);
        QTest::qWait(20);
    }
    EXPECT_EQ(box->text()->text(), "150");
    idle();
    EXPECT_EQ(radioByte(0x19C), 150);
    const QList<radiosim::WireFrame> frames = radio.requests();
    ASSERT_FALSE(frames.isEmpty());
    EXPECT_EQ(frames.last().bytes, hex("1d2096"));
    // The window still answers at once.
    radio.clearTranscript();
    QTest::keyClick(box->text(), Qt::Key_Down);
    idle();
    EXPECT_EQ(sent(), hex("1d2095"));
    EXPECT_TRUE(messages.isEmpty());
}

// Changes made faster than the radio acknowledges them: arrow steps and tab
// clicks on the RF High Power window, one right after the other, made while
// the link is busy with the frame of the first: the frame about to go out
// (the inputs at once), or out and awaiting a reply the radio gives late.
// Each write reaches the point it was made for, in the order made, as an
// entry of its own beside a waiting write of another point; a newer value of
// a point replaces the one of that point still waiting, so that only the
// newest goes out. A point's read shows the radio's value unless a write of
// that same point waits (a write of another point waiting or not), and the
// next arrow step writes from the value shown.
TEST_F(TuningWindowTest, WritesMadeBeforeAnotherTabIsClickedReachTheirOwnPoint)
{
    struct Point {
        int tab, code, address;
    };
    const Point kLow{1, 0x30, 0x185}, kHigh{5, 0x32, 0x181};
    // The radio's High value differs from the High box's: the box shows it
    // only where a read has been shown there.
    constexpr int kRadioHigh = 0x40;
    enum Input { Down, ClickLow, ClickHigh };
    enum Paces { AtOnce = 1, SlowRadio = 2, BothPaces = 3 };
    struct Case {
        const char *name;
        std::vector<Input> inputs; // from the Low tab
        QByteArray line;
        int low, high; // the radio's Low and High values afterwards
        Paces paces;
    };
    const Case cases[] = {
        {"two Downs, then High", {Down, Down, ClickHigh}, hex("302084 302083 320d 07 06"), 0x83, kRadioHigh, AtOnce},
        {"a Down, then High and a Down there",
         {Down, ClickHigh, Down},
         hex("302084 320d 07 06 322080"),
         0x84,
         0x80,
         AtOnce},
        {"High, then a Down there", {ClickHigh, Down}, hex("320d 07 06 322080"), 0x85, 0x80, AtOnce},
        // Low's waiting write neither takes High's value nor goes to High.
        {"two Downs, then High and a Down there",
         {Down, Down, ClickHigh, Down},
         hex("302084 302083 320d 07 06 322080"),
         0x83,
         0x80,
         BothPaces},
        // Only the newest value of a point goes out.
        {"three Downs", {Down, Down, Down}, hex("302084 302082"), 0x82, kRadioHigh, AtOnce},
        {"a Down, then High and two Downs there",
         {Down, ClickHigh, Down, Down},
         hex("302084 320d 07 06 32207f"),
         0x84,
         0x7f,
         SlowRadio},
        // High's reads come while a write of Low waits: they are shown.
        {"High, back to Low and a Down, High again",
         {ClickHigh, ClickLow, Down, ClickHigh},
         hex("320d 07 06 320d 07 06 302084"),
         0x84,
         kRadioHigh,
         BothPaces},
    };
    ASSERT_TRUE(openItem(1));
    QTabBar *tabBar = points()->tabs()->tabBar();
    const auto press = [this](const Point &point, Qt::Key key) {
        QLineEdit *text = points()->valueBox(point.tab)->text();
        text->setFocus();
        QTest::keyClick(text, key);
    };
    for (const Case &c : cases) {
        for (const Paces pace : {AtOnce, SlowRadio}) {
            if (!(c.paces & pace))
                continue;
            const std::string name = std::string(c.name) + (pace == SlowRadio ? ", slow radio" : "");
            // The Low tab shown, its box at the radio's value; the High box
            // at the value it opened with.
            QByteArray memory = radioMemory;
            memory[kHigh.address] = char(kRadioHigh);
            radio.setMemory(memory);
            if (points()->currentPoint() != kLow.tab)
                selectPoint(kLow.tab);
            points()->valueBox(kLow.tab)->setValue(0x85);
            points()->valueBox(kHigh.tab)->setValue(0x81);
            radio.clearTranscript();
            if (pace == SlowRadio)
                radio.addFault(MakeFault(FaultKind::LateReply, c.inputs.front() == Down ? R::TuneWrite : R::TuneSelect,
                                         1, 0, kSlowRadioMs));
            for (Input input : c.inputs) {
                if (input == Down)
                    press(points()->currentPoint() == kLow.tab ? kLow : kHigh, Qt::Key_Down);
                else
                    QTest::mouseClick(tabBar, Qt::LeftButton, {},
                                      tabBar->tabRect(input == ClickLow ? kLow.tab : kHigh.tab).center());
                if (pace == SlowRadio) { // the first frame is out before the next input
                    ASSERT_TRUE(WaitLive([this] { return window->link().frameInFlight(); }, 1000)) << name;
                }
            }
            idle();
            EXPECT_EQ(sent(), c.line) << name;
            EXPECT_EQ(radioByte(kLow.address), c.low) << name;
            EXPECT_EQ(radioByte(kHigh.address), c.high) << name;
            // The box shown holds the radio's value, and Up there writes from it.
            const Point &shown = points()->currentPoint() == kLow.tab ? kLow : kHigh;
            ASSERT_EQ(points()->currentPoint(), shown.tab) << name;
            const int held = radioByte(shown.address);
            EXPECT_EQ(points()->valueBox(shown.tab)->value(), held) << name;
            radio.clearTranscript();
            press(shown, Qt::Key_Up);
            idle();
            EXPECT_EQ(sent(), QByteArray(1, char(shown.code)) + hex("20") + QByteArray(1, char(held + 1))) << name;
            EXPECT_EQ(radioByte(shown.address), held + 1) << name;
            if (shown.tab != kLow.tab) {
                // Back on the Low tab, the radio's value is the one the box showed.
                selectPoint(kLow.tab);
                EXPECT_EQ(points()->valueBox(kLow.tab)->value(), c.low) << name;
            }
            radio.clearFaults();
        }
    }
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(TuningWindowTest, MeasurementsRepeatUntilStopAndOkKeepsTheLastMeasured)
{
    ASSERT_TRUE(openItem(13)); // VOX1
    const int opening = Image().at(0x1AE);
    radio.setMeasuredValue(0x42);
    click(measured()->startButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return sent().count(hex("210a")) >= 3; }, kLinkWaitMs));
    click(measured()->startButton());
    idle();
    const QByteArray cycle = sent();
    EXPECT_TRUE(cycle.startsWith(hex("210a"
                                     "06"
                                     "210a"
                                     "06"
                                     "210a")));
    EXPECT_TRUE(cycle.endsWith(hex("06")));
    QTest::qWait(700);
    EXPECT_EQ(sent(), cycle) << "no measurement after Stop";
    // The window keeps showing the value of the opening.
    EXPECT_EQ(measured()->valueLabel()->text(), " " + QString::number(opening));
    EXPECT_EQ(measured()->valueToKeep(), 0x42);

    radio.clearTranscript();
    click(window->okButton());
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_EQ(sent(), hex("212042"
                          "210e"));
    EXPECT_EQ(radioByte(0x1AE), 0x42);

    // Cancel (and the close box) give back the opening value.
    ASSERT_TRUE(openItem(12));
    const int battery = Image().at(0x1AC);
    click(measured()->startButton());
    ASSERT_TRUE(QTest::qWaitFor([this] { return sent().count(hex("1c0a")) >= 1; }, kLinkWaitMs));
    radio.clearTranscript();
    window->close();
    ASSERT_TRUE(waitTuningClosed());
    EXPECT_TRUE(sent().endsWith(hex("1c20") + QByteArray(1, char(battery)) + hex("1c0e")))
        << sent().toHex().toStdString();
    EXPECT_FALSE(sent().contains(hex("1c0a"))) << "the cycle ends with the close";
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(messages.isEmpty());
}

} // namespace kova::test
