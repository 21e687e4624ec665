// Closing the test-mode window against a radio that answers slowly: once the
// exit has begun, every control of the window is disabled and nothing the
// user does in the window replaces the exit. The radio ends unkeyed and out
// of test mode, the window goes and the main window is enabled again,
// whatever was tried at whichever step of the exit.
#include "TestModeFixture.h"

#include "link/LinkState.h"
#include "platform/SerialPort.h"
#include "support/LinkTimeouts.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <algorithm>

namespace kova::test {

namespace {

using R = Request;

constexpr int kSlowMs = 100; // well within the 200 ms the link allows

// Where the exit is when the command is given.
enum class Step {
    AtOnce,             // Close done, no frame sent yet
    PttOffAwaited,      // the transmitter-off frame awaits the radio's reply
    SignallingAwaited,  // the test-signalling frame awaits the radio's reply
    SignallingAnswered, // the signalling's reply was taken; the end command is next
};

struct ExitCase {
    std::string name;
    Step step;
    std::function<void(TestForm *)> command;
};

std::ostream &operator<<(std::ostream &os, const ExitCase &c) { return os << c.name; }

void Click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }

// What the user may try while the window closes.
const std::pair<const char *, std::function<void(TestForm *)>> kCommands[] = {
    {"Ptt", [](TestForm *f) { Click(f->pttButton()); }},
    {"Channel", [](TestForm *f) { QTest::keyClick(f->channelList(), Qt::Key_Down); }},
    {"Signalling", [](TestForm *f) { QTest::keyClick(f->signalList(), Qt::Key_Down); }},
    {"Wide", [](TestForm *f) { Click(f->wideButton()); }},
    {"Narrow", [](TestForm *f) { Click(f->narrowButton()); }},
    {"Tuning", [](TestForm *f) { Click(f->tuneButton()); }},
    {"Print", [](TestForm *f) { Click(f->printButton()); }},
    {"CloseAgain", [](TestForm *f) { f->close(); }},
};

std::vector<ExitCase> AllCases()
{
    const std::pair<const char *, Step> steps[] = {
        {"AtOnce", Step::AtOnce},
        {"PttOffAwaited", Step::PttOffAwaited},
        {"SignallingAwaited", Step::SignallingAwaited},
        {"SignallingAnswered", Step::SignallingAnswered},
    };
    std::vector<ExitCase> cases;
    for (const auto &[stepName, step] : steps)
        for (const auto &[commandName, command] : kCommands)
            cases.push_back({std::string(commandName) + "_" + stepName, step, command});
    return cases;
}

class TestModeExitTest : public TestModeFixture {
protected:
    // Test mode entered, an item chosen (so the tuning button is enabled), the
    // transmitter keyed; the radio answers the exit's frames slowly.
    void keyedWithSlowRadio()
    {
        ASSERT_TRUE(enterTestMode());
        form->tuneList()->setCurrentRow(0);
        click(form->pttButton());
        settle();
        ASSERT_TRUE(radio.transmitting());
        ASSERT_TRUE(form->tuneButton()->isEnabled());
        radio.clearTranscript();
        radio.addFault(MakeFault(FaultKind::LateReply, R::PttOff, 1, 0, kSlowMs));
        radio.addFault(MakeFault(FaultKind::LateReply, R::TestSignal, 1, 0, kSlowMs));
    }

    // The radio is out of test mode and unkeyed, the window gone, the main
    // window enabled, and only the exit's frames went over the line.
    void expectExitCompleted(const QByteArray &frames)
    {
        EXPECT_TRUE(waitClosed()) << radio.transcriptText().toStdString();
        EXPECT_EQ(sent(), frames) << radio.transcriptText().toStdString();
        EXPECT_EQ(radio.mode(), RadioMode::Idle);
        EXPECT_FALSE(radio.transmitting());
        EXPECT_FALSE(shownWindow<TuningWindow>());
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.last(), "setMainWindowEnabled:true");
        EXPECT_TRUE(messages.isEmpty());
    }
};

// The window has sent `frame` and awaits the radio's reply to it.
bool awaiting(TestForm *f, const char *frame)
{
    return f && f->link().frameInFlight() && Link().txBuffer == QByteArray::fromHex(frame);
}

// The controls of the window the user can act on (those of its own, not of
// a list's pop-up), as "class objectName" with whether each is enabled.
QMap<QString, bool> InputControls(TestForm *f)
{
    QMap<QString, bool> controls;
    int unnamed = 0;
    for (QWidget *w : f->findChildren<QWidget *>()) {
        if (w->window() != f)
            continue;
        const auto *group = qobject_cast<QGroupBox *>(w);
        const bool input = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                           qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
                           qobject_cast<QAbstractSlider *>(w) || qobject_cast<QAbstractItemView *>(w) ||
                           qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
                           (group && group->isCheckable()) || w->focusPolicy() != Qt::NoFocus;
        if (!input)
            continue;
        const QString name = w->objectName().isEmpty() ? QStringLiteral("#%1").arg(++unnamed) : w->objectName();
        controls.insert(QLatin1String(w->metaObject()->className()) + ' ' + name, w->isEnabled());
    }
    return controls;
}

// The controls among them still enabled.
QStringList Enabled(TestForm *f)
{
    QStringList enabled;
    const QMap<QString, bool> controls = InputControls(f);
    for (auto c = controls.cbegin(); c != controls.cend(); ++c)
        if (c.value())
            enabled << c.key();
    return enabled;
}

class TestModeExitCase : public TestModeExitTest, public ::testing::WithParamInterface<ExitCase> {};

} // namespace

TEST_P(TestModeExitCase, ACommandGivenDuringTheExitDoesNotReplaceIt)
{
    const ExitCase &c = GetParam();
    keyedWithSlowRadio();
    QPointer<TestForm> f = form;
    bool given = false;
    auto give = [&] {
        if (!given && f) {
            given = true;
            c.command(f);
        }
    };
    // The moment the signalling's reply has been taken, on the link's own
    // receive event (this handler runs after the link's).
    QObject scope;
    if (c.step == Step::SignallingAnswered)
        QObject::connect(&f->link().port(), &SerialPort::commEvent, &scope, [&] {
            if (f && TestMode().testCommand == ExitCmd && f->link().step() == 2 && !f->link().frameInFlight())
                give();
        });

    form->close();
    switch (c.step) {
    case Step::AtOnce: give(); break;
    case Step::PttOffAwaited:
        ASSERT_TRUE(QTest::qWaitFor([&] { return awaiting(f, "080e"); }, kLinkWaitMs));
        give();
        break;
    case Step::SignallingAwaited:
        ASSERT_TRUE(QTest::qWaitFor([&] { return awaiting(f, "1101"); }, kLinkWaitMs));
        give();
        break;
    case Step::SignallingAnswered: break;
    }
    expectExitCompleted(hex("080e110145"));
    EXPECT_TRUE(given);
}

// From the moment the exit begins, and while each of its frames awaits the
// slow radio's reply, no control of the window can be used.
TEST_F(TestModeExitTest, EveryControlIsDisabledFromTheStartOfTheExit)
{
    keyedWithSlowRadio();
    QPointer<TestForm> f = form;
    const QMap<QString, bool> before = InputControls(form);
    for (const char *name :
         {"ComChannel", "ComSignal", "LvwTuneSel", "CmdTune", "CmdPtt", "cmdWide", "CmdNarrow", "CmdPrint", "cmdClose"})
        EXPECT_TRUE(std::any_of(before.keyBegin(), before.keyEnd(),
                                [&](const QString &k) { return k.endsWith(' ' + QLatin1String(name)); }))
            << name << " is not among the window's controls";
    EXPECT_EQ(Enabled(form).size(), before.size()) << "not every control is enabled before the exit";

    form->close();
    EXPECT_EQ(Enabled(form), QStringList()) << "at the start of the exit";
    ASSERT_TRUE(QTest::qWaitFor([&] { return awaiting(f, "080e"); }, kLinkWaitMs));
    EXPECT_EQ(Enabled(form), QStringList()) << "while the transmitter-off frame awaits its reply";
    ASSERT_TRUE(QTest::qWaitFor([&] { return awaiting(f, "1101"); }, kLinkWaitMs));
    EXPECT_EQ(Enabled(form), QStringList()) << "while the signalling frame awaits its reply";
    expectExitCompleted(hex("080e110145"));
}

INSTANTIATE_TEST_SUITE_P(Steps, TestModeExitCase, ::testing::ValuesIn(AllCases()),
                         [](const auto &info) { return info.param.name; });

// Close while the radio is selecting a tuning item: the exit follows the
// selection's reply, and no tuning window opens.
TEST_F(TestModeExitTest, CloseWhileATuningItemIsSelectedExitsInstead)
{
    ASSERT_TRUE(enterTestMode());
    radio.addFault(MakeFault(FaultKind::LateReply, R::TuneSelect, 1, 0, kSlowMs));
    form->tuneList()->setCurrentRow(0);
    click(form->tuneButton());
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return sent().endsWith(hex("120d")) && form->link().frameInFlight(); }, kLinkWaitMs));
    form->close();
    radio.waitQuiet(30, 2000);
    EXPECT_TRUE(waitClosed());
    EXPECT_TRUE(sent().endsWith(hex("120d110145"))) << radio.transcriptText().toStdString();
    EXPECT_EQ(radio.mode(), RadioMode::Idle);
    EXPECT_FALSE(shownWindow<TuningWindow>());
    EXPECT_EQ(calls.last(), "setMainWindowEnabled:true");
    EXPECT_TRUE(messages.isEmpty());
}

// Close while the printout waits for the transmitter-off exchange: the
// printout goes on, and the exit follows it.
TEST_F(TestModeExitTest, CloseDuringThePrintoutExitsOnceItIsDone)
{
    ASSERT_TRUE(enterTestMode());
    QPointer<TestForm> f = form;
    QTimer::singleShot(50, [f] {
        if (f)
            f->close();
    });
    answers = {MsgAnswer::Cancel}; // the printout's confirmation: nothing printed
    click(form->printButton());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "All tuning data print out.");
    messages.clear();
    expectExitCompleted(hex("080e110145"));
}

} // namespace kova::test
