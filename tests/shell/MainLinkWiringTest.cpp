// The main window reaches the memory map by its hidden gesture, and its own
// link: Test Mode hands the radio to the test-mode window with the main window
// disabled until that window closes; a memory-map model change starts a new
// document.
#include "ShellFixture.h"
#include "SimulatedRadio.h"
#include "support/ModalInput.h"
#include "support/SentOnce.h"
#include "support/TestBytes.h"

#include "link/CPUForm.h"
#include "link/DJJInfoForm.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "service/TestForm.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>

namespace kova::test {

class MainLinkWiringTest : public ShellTest {
protected:
    void startRadio()
    {
        radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
        QString error;
        ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
        machine.setClock([this] { return radio.elapsedNs(); });
    }

    // The radio on the line, the main window up and `command` given: returns
    // once the window of type W that the command ends with is shown.
    template <typename W>
    W *showByCommand(MainWindow &w, Command command)
    {
        [&] { // for the fatal assertions
            startRadio();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            w.runCommand(command);
            ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<W>() != nullptr; }, kLinkWaitMs));
        }();
        return shownWindow<W>();
    }

    // The exchange of `command` has had its last reply on the line: the end
    // command of the radio information, the acknowledgement of the sixteenth
    // test channel.
    bool exchangeDoneOnLine(Command command) const
    {
        int acks = 0, ends = 0;
        for (const radiosim::WireFrame &f : radio.requests()) {
            acks += f.request == radiosim::Request::Ack;
            ends += f.request == radiosim::Request::End;
        }
        return command == Command::ToolRadioInformation ? ends >= 1 : acks >= 18;
    }

    // The test-mode window, once its first exchange has selected the first
    // test channel, closed as the user closes it: it takes the radio out of
    // test mode.
    void closeTestWindow()
    {
        ASSERT_TRUE(QTest::qWaitFor([this] { return radio.testChannel() == 1; }, kLinkWaitMs));
        QTest::mouseClick(theShownWindow<TestForm>()->closeButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<TestForm>() == nullptr; }, kLinkWaitMs));
        radio.waitQuiet(30, 2000);
        EXPECT_EQ(radio.mode(), radiosim::RadioMode::Idle);
    }

    radiosim::SimulatedRadio radio;
};

const Qt::KeyboardModifiers kGestureKeys = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
const QPoint kGesturePlace(807, 7);

// What the user does to the main window while its own link runs; it returns
// once any box it opened has been answered.
struct UsersAct {
    const char *name;
    std::function<void(MainWindow &)> act;
    const char *box = nullptr; // the class of the box it opens
};

std::ostream &operator<<(std::ostream &os, const UsersAct &a) { return os << a.name; }

void PressCtrl(MainWindow &w, Qt::Key key) { QTest::keyClick(&w, key, Qt::ControlModifier); }
void ChoosePort(MainWindow &w) { w.menuAction(Command::SetupCommunicationPort)->trigger(); }
void MemoryMapGesture(MainWindow &w)
{
    QTest::mouseClick(w.mdiArea()->viewport(), Qt::RightButton, kGestureKeys, kGesturePlace);
}

// A box the user opens, or has refused, while the main window's own link runs.
// Open is not held back: its file dialog comes.
const UsersAct kUsersBoxes[] = {
    {"ReadRefused", [](MainWindow &w) { PressCtrl(w, Qt::Key_R); }, "QMessageBox"},
    {"OpenFile", [](MainWindow &w) { PressCtrl(w, Qt::Key_O); }, "QFileDialog"},
    {"PortRefused", ChoosePort, "QMessageBox"},
    {"MemoryMapRefused", MemoryMapGesture, "QMessageBox"},
    {"ExitRefused", [](MainWindow &w) { w.close(); }, "QMessageBox"},
};

struct LinkEnd {
    const char *name;
    Command command;
};

std::ostream &operator<<(std::ostream &os, const LinkEnd &e) { return os << e.name; }

// A case's name: its link end's and its other part's, e.g. "TestMode_Read".
const auto NameOfPair = [](const auto &info) {
    return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
};

const LinkEnd kLinkEnds[] = {{"RadioInformation", Command::ToolRadioInformation},
                             {"TestMode", Command::ProgramTestMode}};

class BoxOpenAtTheLinksEndTest : public MainLinkWiringTest,
                                 public ::testing::WithParamInterface<std::tuple<LinkEnd, UsersAct>> {};

// A box the user has open when the main window's link comes to its end stays
// answerable, the main window with it: the radio information window or the
// test-mode window comes, and the main window is disabled, only once the box
// is answered; that window can then be used, and the radio is taken out of
// test mode when it closes. The exit asked for during the exchange is refused.
TEST_P(BoxOpenAtTheLinksEndTest, StaysAnswerableAndTheLinksWindowFollows)
{
    const auto &[end, box] = GetParam();
    MainWindow &w = start();
    startRadio();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    SetMessageResponder({}); // real boxes, as the user meets them
    SetFileDialogResponder({});
    QSignalSpy exits(&w, &MainWindow::unloaded);

    struct Look {
        bool done = false;
        QString box; // the class of the box open at the exchange's end
        bool boxEnabled = false;
        bool mainEnabled = false;
        bool exchangeRunning = false;
        bool linksWindowShown = true;
        bool locked = false; // the box took no answer, and was closed by the test
    } look;
    QObject scope;
    QElapsedTimer sinceEnd;
    auto *watch = new QTimer(&scope);
    QObject::connect(watch, &QTimer::timeout, &scope, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *question = qobject_cast<QMessageBox *>(modal); question && question->button(QMessageBox::Retry)) {
            question->button(QMessageBox::Retry)->click(); // a reply late on a busy machine: the exchange again
            return;
        }
        if (!look.done) {
            if (!modal || !exchangeDoneOnLine(end.command))
                return;
            if (!sinceEnd.isValid())
                sinceEnd.start();
            if (sinceEnd.elapsed() < 300) // time enough for the hand-over to have come
                return;
            look.done = true;
            look.box = QString::fromLatin1(modal->metaObject()->className());
            look.boxEnabled = modal->isEnabled();
            look.mainEnabled = w.isEnabled();
            look.exchangeRunning = Link().exchange != nullptr;
            look.linksWindowShown = shownWindow<DJJInfoForm>() || shownWindow<TestForm>();
            QTest::keyClick(modal->windowHandle(), Qt::Key_Escape); // as the user answers it
            sinceEnd.restart();
            return;
        }
        if (!modal) {
            watch->stop();
        } else if (sinceEnd.elapsed() > 1000) { // a locked box: closed so that the test ends
            watch->stop();
            look.locked = true;
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(0);
        }
    });
    watch->start(5);

    w.runCommand(end.command);
    ASSERT_TRUE(Link().exchange);
    box.act(w);

    EXPECT_TRUE(look.done) << "no box was open when the exchange ended";
    EXPECT_EQ(look.box, QLatin1String(box.box));
    EXPECT_TRUE(look.boxEnabled) << qPrintable(look.box);
    EXPECT_TRUE(look.mainEnabled);
    EXPECT_TRUE(look.exchangeRunning);
    EXPECT_FALSE(look.linksWindowShown);
    EXPECT_FALSE(look.locked);
    EXPECT_EQ(exits.count(), 0);

    const bool info = end.command == Command::ToolRadioInformation;
    ASSERT_TRUE(QTest::qWaitFor(
        [info] { return info ? shownWindow<DJJInfoForm>() != nullptr : shownWindow<TestForm>() != nullptr; },
        kLinkWaitMs));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(Link().exchange, nullptr);
    if (info) {
        DJJInfoForm *form = shownWindow<DJJInfoForm>();
        EXPECT_TRUE(form->isEnabled());
        form->close();
    } else {
        TestForm *form = shownWindow<TestForm>();
        EXPECT_TRUE(form->isEnabled());
        EXPECT_EQ(radio.mode(), radiosim::RadioMode::Test);
        closeTestWindow();
    }
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.isVisible());
    radio.stop();
}

INSTANTIATE_TEST_SUITE_P(EveryBox, BoxOpenAtTheLinksEndTest,
                         ::testing::Combine(::testing::ValuesIn(kLinkEnds), ::testing::ValuesIn(kUsersBoxes)),
                         NameOfPair);

// A command that would take the port or copy the image, given as the user
// gives it while the main window's link runs, just as a reply of data is held
// (its acknowledgement comes 100 ms late).
const UsersAct kHeldCommands[] = {
    {"Read", [](MainWindow &w) { PressCtrl(w, Qt::Key_R); }},
    {"Write", [](MainWindow &w) { PressCtrl(w, Qt::Key_W); }},
    {"PortChoice", ChoosePort},
    {"MemoryMap", MemoryMapGesture},
};

class HeldCommandTest : public MainLinkWiringTest,
                        public ::testing::WithParamInterface<std::tuple<LinkEnd, UsersAct>> {};

// Refused with the message Read and Write give, before anything opens: no
// transfer, no port choice (which would hold the program up probing the
// ports, and could move the port under the radio in test mode), no memory
// map (which would write back its copy of the image over what the entry
// reads). The exchange runs on to its window; the radio in test mode is
// taken out of it by that window, on the port it was entered on.
TEST_P(HeldCommandTest, IsRefusedAndTheExchangeRunsOn)
{
    const auto &[end, command] = GetParam();
    const bool info = end.command == Command::ToolRadioInformation;
    MainWindow &w = start();
    startRadio();
    QByteArray memory = radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8);
    for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a) // the radio's alignment differs from the image's
        memory[a] = char(a - 0x100);
    radio.setMemory(memory);
    radiosim::Fault late;
    late.kind = radiosim::FaultKind::LateReply;
    late.occurrence = info ? 2 : 5; // after the information block, after test channel 3
    late.delayMs = 100;
    radio.addFault(late);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    answers = {MsgAnswer::Ok};

    QObject scope;
    bool given = false;
    QStringList opened; // the dialogs that came, closed so that the test ends
    auto *closer = new QTimer(&scope);
    QObject::connect(closer, &QTimer::timeout, &scope, [&opened] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            opened << QString::fromLatin1(modal->metaObject()->className());
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->done(0);
        }
    });
    closer->start(5);
    auto *watch = new QTimer(&scope);
    QObject::connect(watch, &QTimer::timeout, &scope, [&] {
        if (given)
            return;
        int acks = 0;
        for (const radiosim::WireFrame &f : radio.requests())
            acks += f.request == radiosim::Request::Ack;
        if (acks < late.occurrence)
            return;
        given = true;
        EXPECT_TRUE(Link().exchange);
        command.act(w);
    });
    watch->start(1);

    w.runCommand(end.command);
    ASSERT_TRUE(QTest::qWaitFor(
        [info] { return info ? shownWindow<DJJInfoForm>() != nullptr : shownWindow<TestForm>() != nullptr; },
        kLinkWaitMs));
    watch->stop();
    closer->stop();

    EXPECT_TRUE(given);
    const QByteArray exchange = info ? ExpectedRadioInfoBytes() : ExpectedTestEntryBytes();
    EXPECT_TRUE(radio.bytesFromPc().contains(exchange)) << radio.bytesFromPc().toHex().toStdString();
    EXPECT_TRUE(opened.isEmpty()) << qPrintable(opened.join(QLatin1Char(' ')));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), "An exchange with the radio is running. Try again when it has ended.");
    EXPECT_EQ(Link().comPortNo, 1);
    EXPECT_FALSE(w.isEnabled());
    if (info) {
        EXPECT_EQ(radio.mode(), radiosim::RadioMode::Idle);
        theShownWindow<DJJInfoForm>()->close();
    } else {
        const int first = 0x181, count = 0x1AF - first + 1; // the alignment values the entry reads
        EXPECT_EQ(Image().bytes().mid(first, count), memory.mid(first, count));
        EXPECT_EQ(radio.mode(), radiosim::RadioMode::Test);
        closeTestWindow();
    }
    EXPECT_TRUE(w.isEnabled());
    radio.stop();
}

INSTANTIATE_TEST_SUITE_P(DuringTheLink, HeldCommandTest,
                         ::testing::Combine(::testing::ValuesIn(kLinkEnds), ::testing::ValuesIn(kHeldCommands)),
                         NameOfPair);

// The main window's close box during the test-mode entry: refused, saying
// why, and the entry goes on to hand the radio over; the exit asked once the
// test-mode window has taken the radio out of test mode goes ahead.
TEST_F(MainLinkWiringTest, TheExitIsRefusedWhileTheTestModeEntryRuns)
{
    MainWindow &w = start();
    startRadio();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QSignalSpy exits(&w, &MainWindow::unloaded);
    answers = {MsgAnswer::Ok};

    w.runCommand(Command::ProgramTestMode);
    EXPECT_FALSE(w.close());

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text.toStdString(), "An exchange with the radio is running. Try again when it has ended.");
    EXPECT_EQ(messages[0].title.toStdString(), "Warning");
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<TestForm>() != nullptr; }, kLinkWaitMs));
    EXPECT_EQ(radio.mode(), radiosim::RadioMode::Test);
    closeTestWindow();
    EXPECT_EQ(exits.count(), 0);

    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(exits.count(), 1);
    radio.stop();
}

// While the radio information or the test-mode window holds the main window
// disabled, the hidden memory-map gesture does nothing.
TEST_F(MainLinkWiringTest, TheDisabledMainWindowTakesNoMemoryMapGesture)
{
    for (const LinkEnd &end : kLinkEnds) {
        SCOPED_TRACE(end.name);
        MainWindow &w = start();
        const bool info = end.command == Command::ToolRadioInformation;
        QWidget *form = info ? static_cast<QWidget *>(showByCommand<DJJInfoForm>(w, end.command))
                             : static_cast<QWidget *>(showByCommand<TestForm>(w, end.command));
        ASSERT_TRUE(form);
        ASSERT_FALSE(w.isEnabled());
        bool mapShown = false;
        QTimer::singleShot(50, [&mapShown] { // a map that came is closed, so that the test ends
            if (auto *map = qobject_cast<CPUForm *>(QApplication::activeModalWidget())) {
                mapShown = true;
                map->done(0);
            }
        });
        MemoryMapGesture(w);
        QTest::qWait(80);
        EXPECT_FALSE(mapShown);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        if (info) {
            form->close();
        } else {
            closeTestWindow();
        }
        EXPECT_TRUE(w.isEnabled());
        radio.stop();
        window.reset();
    }
}

TEST_F(MainLinkWiringTest, GestureOpensTheMemoryMapAndAModelChangeStartsANewDocument)
{
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Document().dataFileName = QStringLiteral("/somewhere/radio.dat");
    whenModal<CPUForm>([](CPUForm *d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        d->grid()->setCurrentCell(28, 15); // ModelCode 0x1BE
        FieldTable::of(d->grid())->setFocus(d->grid());
        QCoreApplication::processEvents();
        QTest::keyClick(d->windowHandle(), Qt::Key_F);
        QCoreApplication::processEvents();
        QTest::keyClick(d->windowHandle(), Qt::Key_9);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    MemoryMapGesture(w);

    EXPECT_EQ(Image().at(addr::ModelCode), 0xF9);
    EXPECT_EQ(Image().bytes(), radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF9));
    EXPECT_EQ(Document().dataFileName, kDefaultDataFileName);
    EXPECT_FALSE(FrameDataChanged());
}

TEST_F(MainLinkWiringTest, TestModeDisablesTheMainWindowUntilTheTestWindowCloses)
{
    MainWindow &w = start();
    ASSERT_TRUE(showByCommand<TestForm>(w, Command::ProgramTestMode));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_EQ(radio.mode(), radiosim::RadioMode::Test);

    // The window's first exchange selects the first test channel.
    ASSERT_TRUE(QTest::qWaitFor([this] { return radio.testChannel() == 1; }, kLinkWaitMs));
    radio.waitQuiet(30, 2000);
    radio.clearTranscript();
    QTest::mouseClick(theShownWindow<TestForm>()->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(w.isEnabled()); // until the radio is out of test mode
    ASSERT_TRUE(QTest::qWaitFor([] { return shownWindow<TestForm>() == nullptr; }, kLinkWaitMs));
    EXPECT_TRUE(w.isEnabled());
    radio.waitQuiet(30, 2000);
    EXPECT_EQ(SentOnce(radio, machine.busyRetriesAt()), QByteArray("\x11\x01"
                                                                   "E"));
    EXPECT_EQ(radio.mode(), radiosim::RadioMode::Idle);
    radio.stop();
}

TEST_F(MainLinkWiringTest, RadioInformationDisablesTheMainWindowUntilItsWindowCloses)
{
    MainWindow &w = start();
    ASSERT_TRUE(showByCommand<DJJInfoForm>(w, Command::ToolRadioInformation));
    EXPECT_FALSE(w.isEnabled());
    theShownWindow<DJJInfoForm>()->close();
    EXPECT_TRUE(w.isEnabled());
    radio.stop();
}

// The main window's close box while the radio information is shown: refused
// without a question, the information window stays in front; once it is
// closed the exit asks as before.
TEST_F(MainLinkWiringTest, TheMainWindowDoesNotCloseBehindTheRadioInformation)
{
    MainWindow &w = start();
    DJJInfoForm *info = showByCommand<DJJInfoForm>(w, Command::ToolRadioInformation);
    ASSERT_TRUE(info);
    ASSERT_TRUE(QTest::qWaitForWindowActive(info));

    EXPECT_FALSE(w.close());
    settle();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(QApplication::activeWindow(), info);

    info->close();
    answers = {MsgAnswer::No};
    EXPECT_FALSE(w.close());
    EXPECT_EQ(messages.size(), 1u);
    radio.stop();
}

} // namespace kova::test
