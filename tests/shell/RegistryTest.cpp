// The editor windows as the main window keeps them: the Edit commands open
// them, their activation moves the check mark, their Close buttons and the
// document commands close and unload them, Close All hides them, the Window
// menu's entries bring them forward and arrange them, and the Window menu
// stays while any of them is open.
#include "ProbeWindow.h"
#include "ShellFixture.h"
#include "channels/ChannelWindows.h"

#include "model/ChannelTable.h"
#include "platform/HelpService.h"
#include "shell/DataFile.h"
#include "shell/LanguageForm.h"
#include "shell/ModelTypeForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <map>

namespace kova::test {
namespace {

using E = EditorId;

class RegistryTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        HelpService::reset();
        HelpService::setRecorder([this](const HelpRequest &r) { helpRequests.push_back(r); });
    }

    void TearDown() override
    {
        window.reset();
        settle();
        HelpService::reset();
        ShellTest::TearDown();
    }

    // The program started with every editor window joined; the channel
    // window comes on screen as the load step shows it.
    MainWindow &startWithWindows()
    {
        MainWindow &w = start();
        // Probe windows take the place of the real channel windows.
        if (EditorWindow *channels = w.registry().window(E::ChannelForm))
            delete channels->subWindow();
        ResetChannelWindows();
        SetEditorOpen(E::ChannelForm, false);
        for (int k = 0; k < static_cast<int>(E::None); ++k) {
            const auto id = static_cast<EditorId>(k);
            w.setEditorFactory(id, [this, id] { return new ProbeWindow(id, &log); });
        }
        w.registry().setCurrentChannelAccess([this] { return curChannel; }, [this](int n) { curChannel = n; });
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        CallHook(Hooks().showChannelWindow);
        settle();
        return w;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    void run(const char *command)
    {
        action(command)->trigger();
        settle();
    }

    QAction *entry(int k) const { return window->windowEntry(k); }
    bool windowMenuShown() const { return window->windowMenu()->menuAction()->isVisible(); }
    ProbeWindow *probe(EditorId id) const { return qobject_cast<ProbeWindow *>(window->registry().window(id)); }
    // The MDI child of the window `id`, which the test goes on to use.
    QMdiSubWindow *sub(EditorId id) const
    {
        if (ProbeWindow *p = probe(id); p && p->subWindow())
            return p->subWindow();
        return StandIn<QMdiSubWindow>("window " + std::to_string(static_cast<int>(id)) + " is not open");
    }
    bool onScreen(EditorId id) const
    {
        return probe(id) && probe(id)->subWindow() && probe(id)->subWindow()->isVisible();
    }
    QMdiSubWindow *active() const { return window->mdiArea()->activeSubWindow(); }

    std::vector<int> visibleEntries() const
    {
        std::vector<int> v;
        for (int k = 0; k < kWindowEntries; ++k)
            if (entry(k)->isVisible())
                v.push_back(k);
        return v;
    }
    // The visible entries that carry a check mark.
    std::vector<int> checkedEntries() const
    {
        std::vector<int> v;
        for (int k : visibleEntries())
            if (entry(k)->isChecked())
                v.push_back(k);
        return v;
    }

    void clickClose(EditorId id)
    {
        QTest::mouseClick(probe(id)->cmdClose, Qt::LeftButton);
        settle();
    }

    QString otherVariantFile()
    {
        FrameData image = Image();
        image.set(addr::ModelCode, 0xF9);
        image.set(addr::BandCode, 0x00);
        const QString file = path(QStringLiteral("other.dat"));
        writeAll(file, EncodeDataFile(image));
        return file;
    }

    int curChannel = 1;
    std::vector<std::string> log;
    std::vector<HelpRequest> helpRequests;
};

using Entries = std::vector<int>;
using Log = std::vector<std::string>;

TEST_F(RegistryTest, EditCommandsOpenTheirWindowsAndActivationMovesTheCheckMark)
{
    MainWindow &w = startWithWindows();
    EXPECT_EQ(log, (Log{"load:ChannelForm", "activate:ChannelForm"}));
    EXPECT_TRUE(EditorOpen(E::ChannelForm));
    EXPECT_EQ(checkedEntries(), Entries{0});

    run("MnuEditScanInformation");
    QPointer<ProbeWindow> scan = probe(E::ScanForm);
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(EditorOpen(E::ScanForm));
    EXPECT_TRUE(windowMenuShown());
    EXPECT_EQ(visibleEntries(), (Entries{0, 3}));
    EXPECT_EQ(checkedEntries(), Entries{3});
    EXPECT_EQ(entry(3)->text(), QStringLiteral(" Scan Information"));
    EXPECT_EQ(active(), scan->subWindow());

    run("MnuEditOptionalFeatures");
    EXPECT_EQ(visibleEntries(), (Entries{0, 1, 3}));
    EXPECT_EQ(checkedEntries(), Entries{1});
    EXPECT_EQ(active(), sub(E::OptionalForm));

    // A Window-menu entry brings its window forward.
    entry(3)->trigger();
    settle();
    EXPECT_EQ(active(), scan->subWindow());
    EXPECT_EQ(checkedEntries(), Entries{3});

    // The Edit command of an open window brings the same window forward; its
    // activation moves the check mark, its fields are not loaded again.
    entry(0)->trigger();
    settle();
    log.clear();
    run("MnuEditScanInformation");
    EXPECT_EQ(probe(E::ScanForm), scan.data());
    EXPECT_EQ(log, Log{"activate:ScanForm"});
    EXPECT_EQ(checkedEntries(), Entries{3});

    // Its Close button closes it: flag, entry and window go; the next
    // opening creates a new window.
    scan->txtValue->setText(QStringLiteral("7"));
    clickClose(E::ScanForm);
    EXPECT_TRUE(scan.isNull());
    EXPECT_FALSE(EditorOpen(E::ScanForm));
    EXPECT_EQ(visibleEntries(), (Entries{0, 1}));
    EXPECT_NE(std::find(log.begin(), log.end(), "unload(UserClose):ScanForm"), log.end());
    run("MnuEditScanInformation");
    ASSERT_NE(probe(E::ScanForm), nullptr);
    EXPECT_TRUE(probe(E::ScanForm)->txtValue->text().isEmpty());
    EXPECT_EQ(checkedEntries(), Entries{3});

    // The close box of the frame does the same.
    sub(E::OptionalForm)->close();
    settle();
    EXPECT_FALSE(EditorOpen(E::OptionalForm));
    EXPECT_EQ(visibleEntries(), (Entries{0, 3}));
    EXPECT_EQ(probe(E::OptionalForm), nullptr);
    EXPECT_TRUE(w.registry().window(E::ChannelForm)->isVisible());
}

TEST_F(RegistryTest, EntriesAreCaptionedInTheLanguageOfTheMomentTheyAreShown)
{
    struct Row {
        EditorId id;
        const char *english;
        const char *chinese;
    };
    const Row rows[] = {
        {E::OptionalForm, " Optional Features", " 可选功能"},  {E::KeyAssign, " Key Assignment", " 键设定"},
        {E::ScanForm, " Scan Information", " 扫描信息"},       {E::DTMFForm, " DTMF", " DTMF(双音多频)"},
        {E::FleetsigForm, " FleetSig", " FleetSig(队列信令)"}, {E::TestChannelForm, " Test Frequency", " 测试频率"},
        {E::EmbedInfoForm, " Embedded Message", " 嵌入信息"},  {E::ChannelEditForm, " Channel Edit", " 信道编辑"},
    };
    MainWindow &w = startWithWindows();
    for (const bool chinese : {false, true}) {
        Language::setFlag(chinese);
        for (const Row &row : rows) {
            w.registry().openEditorWindow(row.id);
            settle();
        }
        // A shown entry keeps the language it was captioned in.
        Language::setFlag(!chinese);
        for (const Row &row : rows) {
            const int k = WindowMenuEntry(row.id);
            EXPECT_TRUE(entry(k)->isVisible()) << k;
            EXPECT_EQ(entry(k)->text(), QString::fromUtf8(chinese ? row.chinese : row.english)) << k;
        }
        EXPECT_EQ(checkedEntries(), Entries{8});
        CallHook(Hooks().unloadEditorWindows);
        settle();
    }

    // Entry 0 names the current channel when Edit > Channel Information
    // shows it again.
    clickClose(E::ChannelForm);
    EXPECT_EQ(visibleEntries(), Entries{});
    curChannel = 12;
    Language::setFlag(false);
    run("MnuEditChannelInformation");
    EXPECT_EQ(entry(0)->text(), QStringLiteral(" Channel Information [ Channel - 12 ]"));
    clickClose(E::ChannelForm);
    Language::setFlag(true);
    run("MnuEditChannelInformation");
    EXPECT_EQ(entry(0)->text(), QStringLiteral(" 信道信息 [ 信道 - 12 ]"));
    EXPECT_TRUE(onScreen(E::ChannelForm));
}

TEST_F(RegistryTest, CloseAllHidesTheWindowsAndKeepsTheirFlags)
{
    startWithWindows();
    run("MnuEditScanInformation");
    QPointer<ProbeWindow> scan = probe(E::ScanForm);
    scan->txtValue->setText(QStringLiteral("125"));
    run("MnuViewTreeView");

    run("MnuWindowCloseAll");
    EXPECT_FALSE(onScreen(E::ChannelForm));
    EXPECT_FALSE(onScreen(E::ScanForm));
    EXPECT_FALSE(onScreen(E::TreeViewForm));
    EXPECT_EQ(visibleEntries(), Entries{});
    EXPECT_FALSE(windowMenuShown());
    EXPECT_TRUE(EditorOpen(E::ChannelForm));
    EXPECT_TRUE(EditorOpen(E::ScanForm));
    EXPECT_TRUE(EditorOpen(E::TreeViewForm));

    // View > Tree View never shows the Window menu.
    run("MnuViewTreeView");
    EXPECT_TRUE(onScreen(E::TreeViewForm));
    EXPECT_FALSE(windowMenuShown());

    // A closed window opened after Close All: its entry alone comes back.
    run("MnuEditOptionalFeatures");
    EXPECT_TRUE(windowMenuShown());
    EXPECT_EQ(visibleEntries(), Entries{1});
    EXPECT_EQ(checkedEntries(), Entries{1});

    // A hidden window comes back as it was.
    run("MnuEditScanInformation");
    EXPECT_EQ(probe(E::ScanForm), scan.data());
    EXPECT_TRUE(onScreen(E::ScanForm));
    EXPECT_EQ(scan->txtValue->text(), QStringLiteral("125"));
    EXPECT_EQ(visibleEntries(), (Entries{1, 3}));
    EXPECT_EQ(checkedEntries(), Entries{3});
    EXPECT_FALSE(onScreen(E::ChannelForm));
}

TEST_F(RegistryTest, TheWindowMenuHidesOnlyWhenNoWindowIsOpen)
{
    startWithWindows();
    run("MnuEditScanInformation");
    clickClose(E::ChannelForm);
    EXPECT_FALSE(EditorOpen(E::ChannelForm));
    EXPECT_FALSE(onScreen(E::ChannelForm));
    EXPECT_TRUE(windowMenuShown());

    // The tree view alone keeps the menu, with no entry in it.
    run("MnuViewTreeView");
    clickClose(E::ScanForm);
    EXPECT_TRUE(windowMenuShown());
    EXPECT_EQ(visibleEntries(), Entries{});

    clickClose(E::TreeViewForm);
    EXPECT_FALSE(EditorOpen(E::TreeViewForm));
    EXPECT_FALSE(windowMenuShown());

    // Edit > Channel Information brings both back.
    run("MnuEditChannelInformation");
    EXPECT_TRUE(windowMenuShown());
    EXPECT_TRUE(onScreen(E::ChannelForm));
    EXPECT_EQ(checkedEntries(), Entries{0});
}

TEST_F(RegistryTest, UnloadingFollowsTheFixedOrderAndLeavesTheChannelWindow)
{
    MainWindow &w = startWithWindows();
    // Opened in another order, some of them hidden by Close All since.
    for (const EditorId id : {E::ChannelEditForm, E::TreeViewForm, E::EmbedInfoForm, E::DTMFForm})
        w.registry().openEditorWindow(id);
    run("MnuWindowCloseAll");
    for (const EditorId id : {E::TestChannelForm, E::FleetsigForm, E::ScanForm, E::KeyAssign, E::OptionalForm})
        w.registry().openEditorWindow(id);
    settle();
    log.clear();

    CallHook(Hooks().unloadEditorWindows);
    settle();
    const Log order = {"OptionalForm",    "KeyAssign",     "ScanForm",     "DTMFForm",       "FleetsigForm",
                       "TestChannelForm", "EmbedInfoForm", "TreeViewForm", "ChannelEditForm"};
    Log expected;
    for (const std::string &name : order)
        expected.push_back("unload(ImageReplaced):" + name);
    EXPECT_EQ(log, expected);
    for (int k = 1; k < static_cast<int>(E::None); ++k) {
        EXPECT_FALSE(EditorOpen(static_cast<EditorId>(k))) << k;
        EXPECT_EQ(probe(static_cast<EditorId>(k)), nullptr) << k;
    }
    EXPECT_EQ(visibleEntries(), Entries{});
    // The channel window stays loaded, hidden by Close All, its flag set:
    // the Window menu that the later openings showed stays.
    EXPECT_NE(probe(E::ChannelForm), nullptr);
    EXPECT_FALSE(onScreen(E::ChannelForm));
    EXPECT_TRUE(EditorOpen(E::ChannelForm));
    EXPECT_TRUE(windowMenuShown());
}

TEST_F(RegistryTest, NewUnloadsTheEditorsAndPutsTheChannelWindowBackAtTheTopLeft)
{
    MainWindow &w = startWithWindows();
    run("MnuEditDTMF");
    run("MnuViewTreeView");
    QMdiSubWindow *channel = sub(E::ChannelForm);
    channel->move(60, 40);
    channel->showMaximized();
    settle();
    log.clear();

    answers = {MsgAnswer::Ok};
    run("MnuFileNew");
    EXPECT_EQ(log.at(0), "unload(ImageReplaced):DTMFForm");
    EXPECT_EQ(log.at(1), "unload(ImageReplaced):TreeViewForm");
    EXPECT_FALSE(EditorOpen(E::DTMFForm));
    EXPECT_FALSE(EditorOpen(E::TreeViewForm));
    EXPECT_EQ(visibleEntries(), Entries{0});
    EXPECT_EQ(entry(0)->text(), QStringLiteral(" Channel Information [ Channel-1 ]"));
    EXPECT_EQ(sub(E::ChannelForm), channel);
    EXPECT_FALSE(probe(E::ChannelForm)->mayWriteBack()); // it stayed loaded over a new image
    EXPECT_TRUE(channel->isVisible());
    EXPECT_FALSE(channel->isMaximized());
    EXPECT_EQ(channel->pos(), QPoint(0, 0));

    // A language change keeps the image: the windows unload with that reason.
    run("MnuEditKeyAssignment");
    log.clear();
    whenModal<LanguageForm>([](LanguageForm *d) {
        childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(1);
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    run("MnuSetupLanguageFileSetup");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "unload(LanguageChange):KeyAssign");
    EXPECT_EQ(visibleEntries(), Entries{0});
    EXPECT_TRUE(w.registry().window(E::ChannelForm)->isVisible());
}

// After a real change of language, closing the language dialog with its
// close box is a Cancel: the change is not run a second time, so the windows
// opened in the new language stay, the channel window stays where the user
// put it and is not captioned again.
TEST_F(RegistryTest, TheLanguageDialogsCloseBoxAfterAChangeRunsNothingAgain)
{
    MainWindow &w = startWithWindows();
    int channelCaptions = 0;
    w.setChannelWindowCaptioner([&] { ++channelCaptions; });
    auto choose = [this](int item, bool ok) {
        whenModal<LanguageForm>([item, ok](LanguageForm *d) {
            childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(item);
            if (ok)
                QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
            else
                d->close(); // the close box
        });
        run("MnuSetupLanguageFileSetup");
    };
    run("MnuEditScanInformation");
    choose(1, true);
    ASSERT_TRUE(Language::flag());
    ASSERT_TRUE(Document().languageChanged);
    ASSERT_EQ(std::count(log.begin(), log.end(), "unload(LanguageChange):ScanForm"), 1);
    ASSERT_EQ(channelCaptions, 1);

    run("MnuEditKeyAssignment");
    QMdiSubWindow *channel = sub(E::ChannelForm);
    channel->move(60, 40);
    settle();
    log.clear();
    channelCaptions = 0;
    const QString helpFile = Document().helpFile;
    const QString entryZero = entry(0)->text();

    choose(0, false);
    EXPECT_TRUE(Language::flag());
    EXPECT_FALSE(Document().languageChanged);
    EXPECT_EQ(Document().helpFile, helpFile);
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string &e) { return e.rfind("unload", 0) == 0; }), 0);
    EXPECT_TRUE(EditorOpen(E::KeyAssign));
    EXPECT_NE(probe(E::KeyAssign), nullptr);
    EXPECT_EQ(visibleEntries(), (Entries{0, 2}));
    EXPECT_EQ(sub(E::ChannelForm), channel);
    EXPECT_EQ(channel->pos(), QPoint(60, 40));
    EXPECT_EQ(channelCaptions, 0);
    EXPECT_EQ(entry(0)->text(), entryZero);
    EXPECT_EQ(action("MnuFileNew")->text(), QStringLiteral("新建(&N)"));
    // The language reaches the settings file only at the exit.
    EXPECT_FALSE(setting("Language").has_value());
}

// The channel window shown by New, Open or a model change after its Close
// button hid it is open again: its flag is set, so closing another window
// does not take the Window menu away while the channel window is on screen.
TEST_F(RegistryTest, TheChannelWindowShownAgainIsOpenAndKeepsTheWindowMenu)
{
    struct Trigger {
        const char *name;
        std::function<void()> prepare; // before the channel window is closed
        std::function<void()> show;
    };
    auto openOtherVariant = [this] {
        files = {otherVariantFile()};
        run("MnuFileOpen");
    };
    const Trigger triggers[] = {
        {"New", [] {},
         [this] {
             answers = {MsgAnswer::Ok};
             run("MnuFileNew");
         }},
        {"Open", [] {}, openOtherVariant},
        {"model change", openOtherVariant,
         [this] {
             whenModal<ModelTypeForm>([](ModelTypeForm *d) { d->accept(); });
             run("MnuModelInformation");
             EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);
         }},
    };
    for (const Trigger &trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        startWithWindows();
        trigger.prepare();
        clickClose(E::ChannelForm);
        ASSERT_FALSE(onScreen(E::ChannelForm));
        ASSERT_FALSE(windowMenuShown());

        trigger.show();
        EXPECT_TRUE(onScreen(E::ChannelForm));
        EXPECT_TRUE(EditorOpen(E::ChannelForm));
        EXPECT_TRUE(windowMenuShown());
        EXPECT_EQ(visibleEntries(), Entries{0});

        run("MnuEditScanInformation");
        clickClose(E::ScanForm);
        EXPECT_TRUE(windowMenuShown());
        EXPECT_EQ(visibleEntries(), Entries{0});
        window.reset();
        settle();
        ResetEditorOpenFlags();
    }
}

// Model Information, whatever its answer, brings back the Window menu and
// entry 0 that Close All hid, entry 0 named for channel 1 and unchecked.
TEST_F(RegistryTest, ModelInformationShowsTheWindowMenuAndEntryZeroAgain)
{
    startWithWindows();
    curChannel = 9;
    run("MnuWindowCloseAll");
    ASSERT_FALSE(windowMenuShown());
    const FrameData image = Image();

    whenModal<ModelTypeForm>([](ModelTypeForm *d) { d->reject(); });
    run("MnuModelInformation");
    EXPECT_TRUE(windowMenuShown());
    EXPECT_EQ(visibleEntries(), Entries{0});
    EXPECT_EQ(entry(0)->text(), QStringLiteral(" Channel Information [ Channel - 1 ]"));
    EXPECT_FALSE(entry(0)->isChecked());
    EXPECT_EQ(curChannel, 1);
    EXPECT_EQ(Image(), image);
}

TEST_F(RegistryTest, WindowsAreTiledCascadedAndTheirIconsArranged)
{
    MainWindow &w = startWithWindows();
    run("MnuEditOptionalFeatures");
    run("MnuEditScanInformation"); // the front window
    const QSize client = w.mdiArea()->viewport()->size();
    const EditorId three[] = {E::ScanForm, E::OptionalForm, E::ChannelForm}; // front first

    run("MnuWindowHorizontally");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(sub(three[i])->geometry(), QRect(0, client.height() * i / 3, client.width(),
                                                   client.height() * (i + 1) / 3 - client.height() * i / 3));
    }
    run("MnuWindowVertically");
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(
            sub(three[i])->geometry(),
            QRect(client.width() * i / 3, 0, client.width() * (i + 1) / 3 - client.width() * i / 3, client.height()));
    }

    run("MnuWindowCascade");
    EXPECT_LT(sub(E::ChannelForm)->y(), sub(E::OptionalForm)->y());
    EXPECT_LT(sub(E::OptionalForm)->y(), sub(E::ScanForm)->y());

    // A minimised window lies at the bottom left; the others tile above it.
    sub(E::OptionalForm)->showMinimized();
    sub(E::OptionalForm)->move(200, 100);
    settle();
    run("MnuWindowArrangeIcon");
    const QRect icon = sub(E::OptionalForm)->geometry();
    EXPECT_EQ(icon.topLeft(), QPoint(0, client.height() - icon.height()));
    run("MnuWindowVertically");
    EXPECT_EQ(sub(E::OptionalForm)->geometry(), icon);
    const int half = client.width() / 2;
    EXPECT_EQ(sub(E::ScanForm)->geometry().size(), QSize(half, icon.top()));
    EXPECT_EQ(sub(E::ChannelForm)->geometry(), QRect(half, 0, client.width() - half, icon.top()));

    // Five windows: two columns, the last one taking three; a maximised
    // window is restored first; a window hidden by Close All stays out.
    sub(E::OptionalForm)->showNormal();
    run("MnuEditDTMF");
    run("MnuWindowCloseAll");
    for (const char *command : {"MnuEditChannelInformation", "MnuEditOptionalFeatures", "MnuEditScanInformation",
                                "MnuEditKeyAssignment", "MnuEditEmbeddedMessage"})
        run(command);
    sub(E::EmbedInfoForm)->showMaximized();
    settle();
    const QRect hidden = sub(E::DTMFForm)->geometry();
    run("MnuWindowVertically");
    EXPECT_FALSE(onScreen(E::DTMFForm));
    EXPECT_EQ(sub(E::DTMFForm)->geometry(), hidden);
    std::map<int, int> perColumn; // left edge, windows
    for (QMdiSubWindow *s : w.mdiArea()->subWindowList()) {
        if (!s->isVisible())
            continue;
        EXPECT_FALSE(s->isMaximized());
        EXPECT_EQ(s->width(), s->x() == 0 ? half : client.width() - half);
        ++perColumn[s->x()];
    }
    EXPECT_EQ(perColumn, (std::map<int, int>{{0, 2}, {half, 3}}));
    EXPECT_EQ(sub(E::EmbedInfoForm)->pos(), QPoint(0, 0));
}

TEST_F(RegistryTest, F1OnAMenuCommandAsksForItsNumberInTheHelpFileOfTheLanguage)
{
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese);
        if (chinese)
            SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
        MainWindow &w = start();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        const QString file = HelpService::helpFile();
        EXPECT_TRUE(file.endsWith(chinese ? QStringLiteral("/KOVA-215_c.chm") : QStringLiteral("/KOVA-215_e.chm")));
        // A dialog's control: the Model Information dialog.
        helpRequests.clear();
        whenModal<ModelTypeForm>([](ModelTypeForm *d) {
            auto *combo = d->findChild<QComboBox *>(QStringLiteral("cboFreq"));
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 2000));
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F1);
            d->reject();
        });
        run("MnuModelInformation");
        ASSERT_EQ(helpRequests.size(), 1u);
        EXPECT_EQ(helpRequests[0].contextId, 3100);
        EXPECT_EQ(helpRequests[0].file, file);
        helpRequests.clear();

        std::vector<int> expected;
        QMenu *menu = nullptr;
        auto pressF1 = [&](QAction *highlighted) {
            menu->setActiveAction(highlighted);
            QTest::keyClick(menu, Qt::Key_F1);
        };
        for (const MenuItemDesign &item : MainMenuDesign()) {
            if (item.kind == MenuItemDesign::Menu) {
                if (menu)
                    menu->hide();
                menu = w.menuBar()->findChild<QMenu *>(QLatin1String(item.name));
                ASSERT_NE(menu, nullptr) << item.name;
                if (!menu->menuAction()->isVisible()) {
                    menu = nullptr; // the Tools menu: hidden with its commands
                    continue;
                }
                menu->popup(w.mapToGlobal(QPoint(10, 30)));
                ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) << item.name;
                pressF1(nullptr); // the menu title's own number
                expected.push_back(2);
                continue;
            }
            if (!menu || item.kind != MenuItemDesign::Item || !item.helpContext)
                continue;
            QAction *a = action(item.name);
            if (!a->isVisible())
                continue;
            pressF1(a);
            expected.push_back(item.helpContext);
        }
        menu->hide();
        std::vector<int> asked;
        for (const HelpRequest &r : helpRequests) {
            asked.push_back(r.contextId);
            EXPECT_EQ(r.file, file);
        }
        EXPECT_EQ(asked, expected);
        EXPECT_NE(std::find(asked.begin(), asked.end(), 9500), asked.end()); // Close All Windows

        window.reset();
        settle();
    }
}

} // namespace
} // namespace kova::test
