// Every window and dialog of the program, opened in each language as the user
// opens it: each caption can be read whole in its control, and every control
// the user can reach has a name a screen reader can say.
#include "CaptionRoom.h"
#include "ShellFixture.h"
#include "SimulatedRadio.h"
#include "WidgetFixture.h"

#include "channels/ChannelEditForm.h"
#include "features/OSCForm.h"
#include "link/CPUForm.h"
#include "link/ComForm.h"
#include "link/ConnectForm.h"
#include "link/DJJInfoForm.h"
#include "link/TestModeState.h"
#include "report/PrintListForm.h"
#include "service/TestForm.h"
#include "service/TuningWindow.h"
#include "shell/AboutForm.h"
#include "shell/LanguageForm.h"
#include "shell/ModelTypeForm.h"
#include "support/LinkTimeouts.h"

#include <QComboBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <utility>

namespace kova::test {
namespace {

using E = EditorId;

// Opens the program's windows one after another, once in English and once in Chinese, and asks two
// questions of each: which captions are cut, and which controls have no name. Both answers must be
// empty lists. A table pairs each window with a function that opens it and returns the widget, or
// null when that failed. The fixture runs a simulated radio behind the COM1 setting, because test
// mode and tuning need a link that answers. Dialogs are closed once measured, while the test-mode
// windows stay up for the rows that follow and are closed in TearDown.
struct Names : WidgetFixture {
    using WidgetFixture::unnamedControls;
};

class WindowCaptionsTest : public ShellTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        QString error;
        radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
        // The settings entry needs the port path of a running radio, so a failed start ends SetUp
        // here, before COM1 is written.
        ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    }

    // The order matters: the test-mode windows close while the radio still runs, pending events
    // are handled, then the radio stops, and the base fixture goes last.
    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TuningWindow *>(w) || qobject_cast<TestForm *>(w)) {
                TestMode().testLinkAborted = true; // no closing exchange after the test
                w->close();
            }
        settle();
        radio.stop();
        ShellTest::TearDown();
    }

    // The program started in the language of the test: Chinese is chosen in
    // Setup > Language, as the user chooses it.
    void startInLanguage(bool chinese)
    {
        startShown();
        if (!chinese)
            return;
        chooseLanguage(1);
        // An ASSERT leaves just this helper, so the test wraps the call in ASSERT_NO_FATAL_FAILURE
        // to stop as well.
        ASSERT_TRUE(Language::flag());
    }

    QWidget *editor(const char *command, E id)
    {
        action(command)->trigger();
        settle();
        // A command that opened nothing is caught by the null check in the test's loop.
        return window->registry().window(id);
    }

    // A dialog made as its command makes it, shown without waiting for it.
    template <typename D, typename... Args>
    QWidget *dialog(Args &&...args)
    {
        return showDialog(new D(std::forward<Args>(args)...));
    }

    // Shows a dialog that closes once it is measured.
    QWidget *showDialog(QWidget *d)
    {
        // Closing the dialog also deletes it, so the list holds QPointers, which turn null by
        // themselves.
        d->setAttribute(Qt::WA_DeleteOnClose);
        dialogs.append(d);
        d->show();
        // ASSERT macros need a function returning void; helpers that return a widget use EXPECT
        // and carry on.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        return d;
    }

    TestForm *testForm()
    {
        // A hidden test-mode window does not count, so null means that the command has to be
        // triggered.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<TestForm *>(w); f && f->isVisible())
                return f;
        return nullptr;
    }

    // Program > Test Mode with the radio on the line, up to the test-mode window.
    QWidget *testMode()
    {
        // The tuning rows come through here too and reuse the window that is already open.
        if (!testForm())
            action("MnuProgramTestMode")->trigger();
        EXPECT_TRUE(QTest::qWaitFor([this] { return testForm() != nullptr; }, kLinkWaitMs));
        TestForm *f = testForm();
        if (f) {
            // The window can appear while the link is still exchanging data; callers get it once
            // the link is idle.
            EXPECT_TRUE(QTest::qWaitFor([f] { return !f->link().busy(); }, kLinkWaitMs));
        }
        return f;
    }

    // Tuning item n opened from the test-mode window.
    QWidget *tuning(int item)
    {
        // The cast of a null widget is null as well, so a test mode that did not open ends here.
        auto *f = qobject_cast<TestForm *>(testMode());
        if (!f)
            return nullptr;
        if (QWidget *open = f->tuningWindow()) { // one tuning window at a time
            open->close();
            // Closing takes time: the next item can be chosen once the old window is gone, the
            // test-mode window accepts input again and the link is idle.
            EXPECT_TRUE(QTest::qWaitFor([f] { return !f->tuningWindow() && f->isEnabled() && !f->link().busy(); },
                                        kLinkWaitMs));
        }
        // Items count from 1 and rows from 0: tuning(12) selects row 11.
        f->tuneList()->setCurrentRow(item - 1);
        // A click on a disabled button would be lost, so the test waits for the button first.
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->tuneButton()->isEnabled() && !f->link().busy(); }, kLinkWaitMs));
        QTest::mouseClick(f->tuneButton(), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([f] { return f->tuningWindow() != nullptr; }, kLinkWaitMs));
        return f->tuningWindow();
    }

    radiosim::SimulatedRadio radio;
    QList<QPointer<QWidget>> dialogs;
};

// The opener is stored rather than its result, so a window is created when its turn comes, after
// the dialogs before it were closed. The name tells in a failure message which window it was.
struct WindowCase {
    const char *name;
    std::function<QWidget *()> open;
};

TEST_P(WindowCaptionsTest, EveryCaptionFitsAndEveryControlHasAName)
{
    ASSERT_NO_FATAL_FAILURE(startInLanguage(GetParam()));
    const WindowCase windows[] = {
        {"channels", [this]() -> QWidget * { return editor("MnuEditChannelInformation", E::ChannelForm); }},
        {"channel edit", []() -> QWidget * { return ShowChannelEditWindow(1); }},
        {"optional features", [this]() -> QWidget * { return editor("MnuEditOptionalFeatures", E::OptionalForm); }},
        {"key assignment", [this]() -> QWidget * { return editor("MnuEditKeyAssignment", E::KeyAssign); }},
        {"scan", [this]() -> QWidget * { return editor("MnuEditScanInformation", E::ScanForm); }},
        {"DTMF", [this]() -> QWidget * { return editor("MnuEditDTMF", E::DTMFForm); }},
        {"FleetSig", [this]() -> QWidget * { return editor("MnuEditFleetSig", E::FleetsigForm); }},
        {"test frequencies", [this]() -> QWidget * { return editor("MnuEditTestFrequency", E::TestChannelForm); }},
        {"embedded message", [this]() -> QWidget * { return editor("MnuEditEmbeddedMessage", E::EmbedInfoForm); }},
        {"tree view",
         [this]() -> QWidget * {
             action("MnuViewTreeView")->trigger();
             settle();
             return window->registry().window(E::TreeViewForm);
         }},
        {"oscillator",
         [this]() -> QWidget * {
             // The generic helper shows a dialog as soon as it is constructed; this one has to
             // load its data in between.
             auto *d = new OSCForm(window.get());
             d->load();
             return showDialog(d);
         }},
        {"memory map", [this]() -> QWidget * { return dialog<CPUForm>(window.get()); }},
        {"radio information", [this]() -> QWidget * { return dialog<DJJInfoForm>(); }},
        {"transfer", [this]() -> QWidget * { return dialog<ConnectForm>(window.get()); }},
        {"port", [this]() -> QWidget * { return dialog<ComForm>(window.get()); }},
        {"model", [this]() -> QWidget * { return dialog<ModelTypeForm>(window.get()); }},
        {"language", [this]() -> QWidget * { return dialog<LanguageForm>(window.get()); }},
        {"about", [this]() -> QWidget * { return dialog<AboutForm>(window.get()); }},
        {"print list", [this]() -> QWidget * { return dialog<PrintListForm>([] { return QString(); }, window.get()); }},
        {"test mode", [this]() -> QWidget * { return testMode(); }},
        {"tuning with test points", [this]() -> QWidget * { return tuning(1); }},
        {"tuning by measure", [this]() -> QWidget * { return tuning(12); }},
    };
    for (const WindowCase &c : windows) {
        // Guarded, because a window may delete itself while events are handled; the assertion
        // below then sees null instead of a dangling pointer.
        QPointer<QWidget> w = c.open();
        settle();
        ASSERT_TRUE(w) << c.name;
        // Comparing joined text with an empty string makes a failure print the offending captions,
        // one to a line.
        EXPECT_EQ(CutCaptions(w).join(QLatin1Char('\n')).toStdString(), "") << c.name;
        EXPECT_EQ(Names::unnamedControls(w).join(QLatin1Char('\n')).toStdString(), "") << c.name;
        // The member list is emptied before the first close, so the loop runs over a list of its
        // own and the next window starts with none recorded.
        for (const QPointer<QWidget> &d : std::exchange(dialogs, {}))
            if (d)
                d->close();
        settle();
    }
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowCaptionsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                             // The suffix names the language in the test's name, in place of a
                             // bare parameter index.
                             return std::string(info.param ? "Chinese" : "English");
                         });

} // namespace
} // namespace kova::test
