// The main window as the user meets it: start-up, the menus with their
// shortcuts, the toolbar, the status bar, the background, the memory-map
// gesture, the language and the about box.
#include "ShellFixture.h"

#include "platform/HelpService.h"
#include "shell/AboutForm.h"
#include "shell/Images.h"
#include "shell/LanguageForm.h"
#include "shell/ModelTypeForm.h"
#include "shell/StatusClock.h"

#include <QComboBox>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace kova::test {
namespace {

// Adds a tally of command runs to the shared shell fixture. A test that wants to know which
// command a key, button or gesture reached calls start() first and countCommands() after it, then
// compares runs.
class MainWindowTest : public ShellTest {
protected:
    // Counts the runs of every command.
    void countCommands()
    {
        // The loop walks the numeric values from FileNew to HelpAbout, so a command placed outside
        // that span in the enum would keep its real handler and go uncounted. Each counted handler
        // is replaced, which keeps dialogs and questions from opening when the command is
        // triggered.
        for (int c = int(Command::FileNew); c <= int(Command::HelpAbout); ++c)
            window->setCommandHandler(Command(c), [this, c] { ++runs[Command(c)]; });
    }
    // A key appears with its first run, so comparing the whole map also proves that no other
    // counted command ran. Reading through operator[] adds a zero entry, which would upset such a
    // comparison.
    std::map<Command, int> runs;
};

TEST_F(MainWindowTest, StartUpInEnglishWithTheDefaultImage)
{
    // The hooks are recorded before start() so that calls made during start-up land in the list.
    // Installed later, the check for an empty list below would prove nothing.
    recordHooks();
    MainWindow &w = start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: KOVA-215.dat]"));
    EXPECT_FALSE(Language::flag());
    EXPECT_EQ(Image().at(addr::BandCode), 0x33);
    EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);
    EXPECT_FALSE(Model().eightChannelModel);
    // The sixth and seventh bytes, 33 and F8, are the same values as the band code and model code
    // checked above.
    EXPECT_EQ(Image().range(addr::IdentStart, 8).toHex(':').toUpper(), QByteArray("50:33:32:30:37:33:F8:FF"));
    // Straight after loading, the snapshot equals the image byte for byte.
    EXPECT_EQ(Document().frameSnapshot, Image());
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    // Only the end of the path is compared, because the folder in front depends on where the
    // program runs. The suffix _e goes with English and _c with Chinese.
    EXPECT_TRUE(Document().helpFile.endsWith(QStringLiteral("/KOVA-215_e.chm")));
    EXPECT_EQ(Link().comPortNo, 1);
    EXPECT_FALSE(w.windowIcon().isNull());
    // The load step shows the channel window, open, and draws no channel.
    EXPECT_TRUE(EditorOpen(EditorId::ChannelForm));
    EXPECT_TRUE(w.windowMenu()->menuAction()->isVisible());
    EXPECT_TRUE(calls.empty());
    // The settings file is created at once with the first LastModel.
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:32:32:30:37:01:F8:FF"));
    // Start-up creates the file without a language entry. Closing the main window writes one, as
    // the language change test shows.
    EXPECT_FALSE(setting("Language").has_value());
    // Window entry 0 names channel 1 and, the channel window being the
    // active window, carries the check mark; the entries 1-8 are hidden.
    EXPECT_TRUE(w.windowEntry(0)->isVisible());
    EXPECT_TRUE(w.windowEntry(0)->isChecked());
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" Channel Information [ Channel-1 ]"));
    for (int k = 1; k < kWindowEntries; ++k)
        EXPECT_FALSE(w.windowEntry(k)->isVisible()) << k;
    // The designed client area, 12375 x 7785 twips.
    EXPECT_EQ(w.width(), 825);
}

TEST_F(MainWindowTest, LanguageOfTheSettingsFileAndTheHooks)
{
    // The setting has to be in place before start(), which reads it. Here "2" selects Chinese, and
    // a later test gets the same result from "1", the value the program itself writes on exit.
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("2"));
    MainWindow &w = start();
    EXPECT_TRUE(Language::flag());
    EXPECT_TRUE(Document().helpFile.endsWith(QStringLiteral("/KOVA-215_c.chm")));
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));

    // What the lower libraries ask of the main window.
    EXPECT_EQ(Hooks().mainWindow, &w);
    // The title is built from three things: the data file name, the model code and the band code.
    // All are changed first and the refresh hook comes last, so one title proves that each was
    // read anew: F9 with 00 gives the VHF2 band text in place of the UHF one.
    CallHook(Hooks().setDataFileName, QStringLiteral("PELK-470.dat"));
    Image().set(addr::ModelCode, 0xF9);
    Image().set(addr::BandCode, 0x00);
    CallHook(Hooks().refreshMainTitle);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KOVA-215(VHF2): 136-174 MHz(K) [File Name: PELK-470.dat]"));
    // Setting the number alone is not relied on to update the panel; the hook is called to carry 4
    // into the text "COM4".
    Link().comPortNo = 4;
    CallHook(Hooks().refreshPortStatus);
    EXPECT_EQ(childOf<QLabel>(&w, QStringLiteral("StatusBar1_Panel1"))->text(), QStringLiteral("COM4"));
    // The hook takes the wanted state as its argument, so both directions are tried, and the
    // window ends up enabled again.
    CallHook(Hooks().setMainWindowEnabled, false);
    EXPECT_FALSE(w.isEnabled());
    CallHook(Hooks().setMainWindowEnabled, true);
    EXPECT_TRUE(w.isEnabled());
}

// The menu bar as designed, written out here on its own: each menu and
// command in display order with its caption in English and in Chinese, its
// shortcut, whether the design hides it, its check mark at start and its
// help context number (0 for none).
struct MenuRow {
    // WindowEntries is one row that stands for a run of kWindowEntries actions. Inside this struct
    // the enumerator Command hides the Command enum of the program, so code using both must
    // qualify the name.
    enum Kind { Menu, Command, Separator, WindowEntries };
    Kind kind;
    // The object name of the action. For the WindowEntries row it is only the stem, to which the
    // index is added, as in MnuWindowSub0.
    const char *name;
    // Captions stay null for separators and for the window entries, and the comparison skips both
    // kinds before it would use them.
    const char *english = nullptr;
    const char *chinese = nullptr;
    // Null means that the action must have no shortcut at all, not that the shortcut goes
    // unchecked.
    const char *shortcut = nullptr;
    // The action's own visibility. An item below a hidden menu is still listed as not hidden:
    // MnuTool is hidden while MnuToolRadioInformation is not.
    bool hidden = false;
    // Doubles as the checkable flag, since the comparison expects isCheckable() to equal it. An
    // item that can be checked but starts unchecked could not be described by this field alone.
    bool checked = false;
    int help = 0;
};

// The rows are matched to the actions by position, so their order is part of what is tested. A new
// menu item needs its row at the same place here. The table is built on the first call and shared
// by later ones.
const std::vector<MenuRow> &DesignedMenus()
{
    constexpr MenuRow::Kind M = MenuRow::Menu, C = MenuRow::Command, S = MenuRow::Separator, W = MenuRow::WindowEntries;
    static const std::vector<MenuRow> rows = {
        {M, "MnuFile", "&File", "文件(&F)", nullptr, false, false, 2},
        {C, "MnuFileNew", "&New", "新建(&N)", "Ctrl+N", false, false, 2100},
        {C, "MnuFileOpen", "&Open", "打开(&O)", "Ctrl+O", false, false, 2200},
        {C, "MnuFileSave", "&Save", "保存(&S)", "Ctrl+S", false, false, 2300},
        {C, "MnuFileSaveAs", "Save &As", "另存为(&A)", nullptr, false, false, 2400},
        {S, "MnuFileBlank1", nullptr, nullptr, nullptr, false},
        {C, "MnuFilePrint", "&Print", "打印(&P)", "Ctrl+P", true, false, 2500},
        {C, "MnuFilePreview", "Print Pre&view", "打印预览(&V)", nullptr, true, false, 2600},
        {S, "MnuFileBlank2", nullptr, nullptr, nullptr, true},
        {C, "MnuFileExit", "E&xit", "退出(&X)", nullptr, false, false, 2700},
        {M, "MnuModel", "&Model", "机型(&M)", nullptr, false, false, 2},
        {C, "MnuModelInformation", "&Model Information", "机型信息(&M)", nullptr, false, false, 3},
        {M, "MnuEdit", "&Edit", "编辑(&E)", nullptr, false, false, 2},
        {C, "MnuEditChannelInformation", "&Channel Information", "信道信息(&C)", nullptr, false, false, 4100},
        {S, "MnuEditBlank1", nullptr, nullptr, nullptr, false},
        {C, "MnuEditOptionalFeatures", "&Optional Features", "可选功能(&O)", nullptr, false, false, 4200},
        {C, "MnuEditKeyAssignment", "&Key Assignment", "键设定(&K)", nullptr, false, false, 4300},
        {C, "MnuEditScanInformation", "&Scan Information", "扫描信息(&S)", nullptr, false, false, 4400},
        {S, "MnuEditBlank2", nullptr, nullptr, nullptr, true},
        {C, "MnuEditDTMF", "&DTMF", "DTMF(双音多频)(&D)", nullptr, true, false, 4500},
        {C, "MnuEditFleetSig", "&FleetSig", "FleetSig(队列信令)(&F)", nullptr, true, false, 4600},
        {S, "MnuEditBlank3", nullptr, nullptr, nullptr, false},
        {C, "MnuEditTestFrequency", "&Test Frequency", "测试频率(&T)", nullptr, true, false, 4700},
        {C, "MnuEditEmbeddedMessage", "Embedded &Message", "嵌入信息(&M)", nullptr, false, false, 4800},
        {M, "MnuProgram", "&Program", "编程(&P)", nullptr, false, false, 2},
        {C, "MnuProgramRead", "&Read from Radio", "从对讲机读取数据(&R)", "Ctrl+R", false, false, 5100},
        {C, "MnuProgramWrite", "&Write to Radio", "向对讲机写入数据(&W)", "Ctrl+W", false, false, 5200},
        {C, "MnuProgramTestMode", "&Test Mode", "测试模式(&T)", "Ctrl+T", true, false, 5200},
        {C, "MnuProgramMemoryMap", "&Memory Map", "内存指针图(&M)", "Ctrl+M", true, false, 0},
        {M, "MnuTool", "&Tools", "工具(&T)", nullptr, true, false, 2},
        {C, "MnuToolRadioInformation", "&Radio Information", "对讲机信息(&R)", nullptr, false, false, 6100},
        {M, "MnuSetup", "&Setup", "设置(&S)", nullptr, false, false, 2},
        {C, "MnuSetupCommunicationPort", "&Communication Port", "通信端口(&C)", nullptr, false, false, 7100},
        {C, "MnuSetupLanguageFileSetup", "&Language File Setup", "语言文件设置(&L)", nullptr, false, false, 7200},
        {C, "MnuSetupOSCSetup", "&OSC Setup", "晶振设置(&O)", nullptr, true, false, 0},
        {M, "MnuView", "&View", "视图(&V)", nullptr, false, false, 2},
        {C, "MnuViewTreeView", "Tree &View", "树视图(&V)", nullptr, false, false, 8100},
        {S, "MnuViewBlank", nullptr, nullptr, nullptr, false},
        {C, "MnuViewToolbar", "&Toolbar", "工具栏(&T)", nullptr, false, true, 8200},
        {C, "MnuViewStatusBar", "&Status bar", "状态栏(&S)", nullptr, false, true, 8300},
        {M, "MnuWindow", "&Window", "窗口(&W)", nullptr, false, false, 2},
        {C, "MnuWindowCascade", "&Cascade", "层叠(&C)", nullptr, false, false, 9100},
        {C, "MnuWindowHorizontally", "Tile Windows &Horizontally", "横向平铺窗口(&H)", nullptr, false, false, 9200},
        {C, "MnuWindowVertically", "Tile Windows &Vertically", "纵向平铺窗口(&V)", nullptr, false, false, 9300},
        {C, "MnuWindowArrangeIcon", "&Arrange Icons", "排列图标(&A)", nullptr, false, false, 9400},
        {S, "MnuWindowBlank1", nullptr, nullptr, nullptr, false},
        {C, "MnuWindowCloseAll", "Close All &Windows", "关闭所有窗口(&W)", nullptr, false, false, 9500},
        {S, "MnuWindowBlank2", nullptr, nullptr, nullptr, false},
        {W, "MnuWindowSub"},
        {M, "MnuHelp", "&Help", "帮助(&H)", nullptr, false, false, 2},
        {C, "MnuHelpTopics", "&Help Topics", "帮助主题(&H)", nullptr, true, false, 0},
        {S, "MnuHelpBlank", nullptr, nullptr, nullptr, true},
        {C, "MnuHelpAbout", "&About...", "关于...(&A)", nullptr, false, false, 0},
    };
    return rows;
}

// Every action of the menu bar in display order: each menu's own action,
// then its items.
std::vector<QAction *> MenuBarActions(MainWindow &w)
{
    // Goes one level deep: a menu of the bar is followed by its items, but a submenu among those
    // items would be listed without its own content.
    std::vector<QAction *> actions;
    for (QAction *menu : w.menuBar()->actions()) {
        actions.push_back(menu);
        if (menu->menu())
            for (QAction *item : menu->menu()->actions())
                actions.push_back(item);
    }
    return actions;
}

// Walks the rows and the actions side by side, with i as the position in the actions. It returns
// void because the ASSERT macros inside leave by a plain return; a failed one ends this function,
// not the calling test.
void ExpectMenusAsDesigned(MainWindow &w, bool chinese)
{
    SCOPED_TRACE(chinese ? "Chinese" : "English");
    const std::vector<QAction *> actions = MenuBarActions(w);
    size_t i = 0;
    for (const MenuRow &row : DesignedMenus()) {
        SCOPED_TRACE(row.name);
        // One row covers several actions here, so i advances kWindowEntries times. Captions,
        // visibility and check marks are left out, as they follow the open windows and not the
        // design.
        if (row.kind == MenuRow::WindowEntries) {
            for (int k = 0; k < kWindowEntries; ++k, ++i) {
                ASSERT_LT(i, actions.size());
                EXPECT_EQ(actions[i]->objectName(), QLatin1String(row.name) + QString::number(k));
                EXPECT_TRUE(actions[i]->isCheckable());
                EXPECT_TRUE(actions[i]->shortcut().isEmpty());
            }
            continue;
        }
        // The bound is checked before the access, so a missing action ends the comparison with a
        // message and not with a read past the end.
        ASSERT_LT(i, actions.size());
        QAction *a = actions[i++];
        EXPECT_EQ(a->objectName(), QLatin1String(row.name));
        EXPECT_EQ(a->menu() != nullptr, row.kind == MenuRow::Menu);
        EXPECT_EQ(a->isSeparator(), row.kind == MenuRow::Separator);
        // Separator rows hold null captions, and comparing a std::string with a null pointer is
        // undefined, so the text check is skipped for them.
        if (row.kind != MenuRow::Separator) {
            EXPECT_EQ(a->text().toStdString(), chinese ? row.chinese : row.english);
        }
        // toString() gives the portable form by default, such as "Ctrl+N", so the table holds on
        // each platform.
        EXPECT_EQ(a->shortcut().toString().toStdString(), row.shortcut ? row.shortcut : "");
        EXPECT_EQ(a->isVisible(), !row.hidden);
        // Only visible actions must be enabled; for a hidden one either state passes.
        EXPECT_TRUE(a->isEnabled() || row.hidden);
        EXPECT_EQ(a->isCheckable(), row.checked);
        EXPECT_EQ(a->isChecked(), row.checked);
        EXPECT_EQ(HelpIdOf(a), row.help);
    }
    // Catches surplus actions after the last row, which the loop alone would not notice.
    EXPECT_EQ(i, actions.size());
}

TEST_F(MainWindowTest, MenusAsDesigned)
{
    MainWindow &w = start();
    ExpectMenusAsDesigned(w, false);

    // The language step captions every menu and command again.
    whenModal<LanguageForm>([](LanguageForm *d) {
        childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(1);
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuSetupLanguageFileSetup")->trigger();
    // Stops here if the language did not change; otherwise nearly every row of the Chinese
    // comparison would fail for that one reason.
    ASSERT_TRUE(Language::flag());
    ExpectMenusAsDesigned(w, true);
}

TEST_F(MainWindowTest, ShortcutsOfVisibleCommandsOnly)
{
    MainWindow &w = start();
    countCommands();
    // Qt delivers window shortcuts only in the active window, so the keys are held back until the
    // window has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The eight shortcuts of the menu table. P, T and M belong to commands whose menu items are
    // hidden, and Qt does not fire the shortcut of an invisible action.
    const std::pair<Qt::Key, Command> keys[] = {
        {Qt::Key_N, Command::FileNew},         {Qt::Key_O, Command::FileOpen},         {Qt::Key_S, Command::FileSave},
        {Qt::Key_R, Command::ProgramRead},     {Qt::Key_W, Command::ProgramWrite},     {Qt::Key_P, Command::FilePrint},
        {Qt::Key_T, Command::ProgramTestMode}, {Qt::Key_M, Command::ProgramMemoryMap},
    };
    for (const auto &[key, command] : keys)
        QTest::keyClick(&w, key, Qt::ControlModifier);
    const std::map<Command, int> expected = {
        {Command::FileNew, 1},     {Command::FileOpen, 1},     {Command::FileSave, 1},
        {Command::ProgramRead, 1}, {Command::ProgramWrite, 1},
    };
    // Comparing whole maps checks both sides at once: the five visible commands ran exactly once,
    // and the three hidden ones have no entry.
    EXPECT_EQ(runs, expected);
}

TEST_F(MainWindowTest, ToolbarButtonsTooltipsAndPrint)
{
    MainWindow &w = start();
    countCommands();
    QToolBar *bar = w.toolBar();
    const QList<QAction *> items = bar->actions();
    ASSERT_EQ(items.size(), 11);
    // Runs parallel to tooltips below: a null key marks a separator and its 0 is never looked up.
    // Seven buttons and four separators make the 11 items asserted above.
    const char *keys[] = {"New", "Open", "Save", nullptr, "Print", nullptr, "Read", nullptr, "Write", nullptr, "About"};
    const int tooltips[] = {52, 53, 54, 0, 55, 0, 56, 0, 57, 0, 58};
    for (int i = 0; i < 11; ++i) {
        if (!keys[i]) {
            EXPECT_TRUE(items[i]->isSeparator()) << i + 1;
            continue;
        }
        EXPECT_EQ(items[i]->objectName(), QStringLiteral("Toolbar1_") + QLatin1String(keys[i]));
        EXPECT_EQ(items[i]->toolTip(), LoadLangString(tooltips[i]));
        EXPECT_FALSE(items[i]->icon().isNull());
        // The button widget is clicked, not the action triggered, so the test also covers the path
        // from the mouse to the command.
        QTest::mouseClick(bar->widgetForAction(items[i]), Qt::LeftButton);
    }
    // Print reaches the print dialog although its menu command is hidden.
    const std::map<Command, int> expected = {
        {Command::FileNew, 1},     {Command::FileOpen, 1},     {Command::FileSave, 1},  {Command::FilePrint, 1},
        {Command::ProgramRead, 1}, {Command::ProgramWrite, 1}, {Command::HelpAbout, 1},
    };
    EXPECT_EQ(runs, expected);
}

TEST_F(MainWindowTest, ToolbarNewAsksAsFileNew)
{
    MainWindow &w = start();
    // The answer is queued before the click because the question comes up during it. The commands
    // are not counted in this test, so the real handler of File New runs and asks.
    answers = {MsgAnswer::Cancel};
    QTest::mouseClick(w.toolBar()->widgetForAction(action("Toolbar1_New")), Qt::LeftButton);
    // One message exactly, checked before the index is used. It shows that the toolbar goes
    // through the same question and does not clear the data directly.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("All data will be cleared."));
}

TEST_F(MainWindowTest, ViewTogglesHideAndRestoreTheBars)
{
    // isVisible() is true only when the parents are visible too, so the checks below need the
    // window that start() has shown. Each command is triggered twice, which leaves the bars as
    // they were.
    MainWindow &w = start();
    action("MnuViewToolbar")->trigger();
    EXPECT_FALSE(w.toolBar()->isVisible());
    EXPECT_FALSE(action("MnuViewToolbar")->isChecked());
    action("MnuViewToolbar")->trigger();
    EXPECT_TRUE(w.toolBar()->isVisible());
    EXPECT_TRUE(action("MnuViewToolbar")->isChecked());
    action("MnuViewStatusBar")->trigger();
    EXPECT_FALSE(w.statusBar()->isVisible());
    action("MnuViewStatusBar")->trigger();
    EXPECT_TRUE(w.statusBar()->isVisible());
}

TEST_F(MainWindowTest, StatusBarPortDateAndClock)
{
    MainWindow &w = start();
    auto panel = [&](int n) { return childOf<QLabel>(&w, QStringLiteral("StatusBar1_Panel%1").arg(n))->text(); };
    EXPECT_EQ(panel(1), QStringLiteral("COM1"));
    EXPECT_EQ(panel(2), FormatStatusDate(QDate::currentDate()));
    // The time at which the test runs is unknown, so only the ending is checked here. Exact texts
    // follow with fixed times.
    EXPECT_TRUE(panel(3).endsWith(QStringLiteral("AM")) || panel(3).endsWith(QStringLiteral("PM")));
    // Passing the time in makes the result repeatable. Five past midnight must read 12:05:09 AM,
    // not 00:05:09, and 5 January 2026 must read month first, 01/05/26.
    w.tickClock(QDateTime(QDate(2026, 1, 5), QTime(0, 5, 9)));
    EXPECT_EQ(panel(2), QStringLiteral("01/05/26"));
    EXPECT_EQ(panel(3), QStringLiteral("12:05:09 AM"));
    // The other edge of the 12-hour clock: noon keeps the hour 12 and changes to PM.
    w.tickClock(QDateTime(QDate(2011, 8, 14), QTime(12, 30, 0)));
    EXPECT_EQ(panel(3), QStringLiteral("12:30:00 PM"));
    // The clock runs by itself.
    auto *timer = w.findChild<QTimer *>(QStringLiteral("tmrStatusBar"));
    // The calls above bypass the timer, so it is checked separately that it exists, runs and fires
    // once a second.
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

// Every control of the main window shows with the window itself. A control
// shown later, once the window is on the screen, makes Qt ask the display
// where the pointer is, which waits for the display to draw the whole window
// before the program can go on. The status bar's size grip, the one control
// Qt shows late of its own, sits in the bar's bottom right corner and hides
// while the window is maximized.
TEST_F(MainWindowTest, EveryControlShowsWithTheWindow)
{
    // Notes the class and object name of each widget that receives a Show event while the filter
    // is installed, so a failure names the control to look at.
    struct LateShows : QObject {
        QStringList widgets;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            // A filter on the application sees the events of other objects as well, windows
            // included; isWidgetType() keeps the list to widgets.
            if (event->type() == QEvent::Show && watched->isWidgetType())
                widgets << QString::fromLatin1(watched->metaObject()->className()) + QLatin1Char(' ') +
                               watched->objectName();
            // False lets the event go on to its receiver, so watching does not change what is
            // shown.
            return false;
        }
    } late;
    MainWindow &w = start();
    // Installed after start(), so the widgets shown together with the window are not counted, and
    // before the wait for exposure, during which a late one would appear.
    qApp->installEventFilter(&late);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    settle();
    // Removed before the window is maximized and restored below, since those steps show the size
    // grip again on purpose.
    qApp->removeEventFilter(&late);
    EXPECT_TRUE(late.widgets.isEmpty()) << late.widgets.join(QStringLiteral(", ")).toStdString();

    QStatusBar *bar = w.statusBar();
    const QList<QSizeGrip *> grips = bar->findChildren<QSizeGrip *>();
    ASSERT_EQ(grips.size(), 1);
    QSizeGrip *grip = grips.front();
    ASSERT_TRUE(grip->isVisible());
    // The grip's geometry is given in its parent's coordinates and the bar's rect in its own, so
    // equal right and bottom edges place it in the corner without a gap.
    EXPECT_EQ(grip->geometry().right(), bar->rect().right());
    EXPECT_EQ(grip->geometry().bottom(), bar->rect().bottom());
    w.showMaximized();
    // The change of window state may arrive from the window system a moment later, so the check is
    // repeated until it holds or times out.
    QTRY_VERIFY(!grip->isVisible());
    w.showNormal();
    QTRY_VERIFY(grip->isVisible());
}

// The client area shows the 145 x 148 tile over white, repeated from its top
// left corner across and down to its far edges, wherever no window covers it.
TEST_F(MainWindowTest, BackgroundTilesTheClientAreaFromTheTopLeft)
{
    MainWindow &w = start();
    QWidget *area = w.mdiArea()->viewport();
    // The expected tile is composed as the window should show it: white first, the image over it.
    // RGB32 on both sides leaves no alpha to differ.
    QImage tile(BackgroundTile().size(), QImage::Format_RGB32);
    // The literal 145 and 148 used in the remainders below depend on this size, so a different
    // image stops the test here.
    ASSERT_EQ(tile.size(), QSize(145, 148));
    tile.fill(Qt::white);
    // The painter is a temporary that ends with the statement, so the drawing is finished before
    // tile is read.
    QPainter(&tile).drawImage(0, 0, BackgroundTile());
    // grab() renders the child windows too, which is why covered points are skipped in the loop.
    const QImage shown = area->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QList<QMdiSubWindow *> windows = w.mdiArea()->subWindowList();
    // More than 435 pixels, so at least three repeats across are sampled.
    ASSERT_GT(shown.width(), 3 * 145);
    int seen = 0;
    for (int y = 0; y < shown.height(); y += 23) {
        for (int x = 0; x < shown.width(); x += 29) {
            const bool covered = std::any_of(windows.begin(), windows.end(),
                                             [&](QMdiSubWindow *sub) { return sub->geometry().contains(x, y); });
            if (covered)
                continue;
            // The remainder maps a point back into the first tile: (174, 161) becomes (29, 13). A
            // background that was centred or stretched would give other pixels.
            ASSERT_EQ(shown.pixel(x, y), tile.pixel(x % 145, y % 148)) << x << "," << y;
            ++seen;
        }
    }
    // Guards against an empty success when the windows cover nearly all sample points.
    EXPECT_GT(seen, 20);
    // The steps of 29 and 23 can miss the last column and row, so the far corner is tested on its
    // own. It has to be free of windows for this to hold.
    const QPoint corner(shown.width() - 1, shown.height() - 1);
    EXPECT_EQ(shown.pixel(corner), tile.pixel(corner.x() % 145, corner.y() % 148));
}

struct GestureCase {
    QPoint pixel; // 15 twips a pixel
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    // Whether this click is expected to run the memory map command.
    bool opens;
};

TEST_F(MainWindowTest, MemoryMapGesture)
{
    MainWindow &w = start();
    countCommands();
    // A twip is 1/1440 inch, so the 15 twips a pixel used in the cases are right only at 96 dots
    // an inch.
    ASSERT_EQ(w.logicalDpiX(), 96);
    QWidget *area = w.mdiArea()->viewport();
    // The rightmost case clicks at x = 814, which must still lie inside the area.
    ASSERT_GT(area->width(), 815);
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // The limits are exclusive: X between 12000 and 12210 twips and Y between 30 and 210. That
    // accepts pixels 801 to 813 and 3 to 13, and the cases take both ends and the first pixel
    // beyond each. The last three miss the button or a modifier key.
    const GestureCase cases[] = {
        {{807, 7}, Qt::RightButton, all, true},   // 12105, 105 twips
        {{801, 3}, Qt::RightButton, all, true},   // 12015, 45
        {{813, 13}, Qt::RightButton, all, true},  // 12195, 195
        {{800, 7}, Qt::RightButton, all, false},  // X = 12000
        {{814, 7}, Qt::RightButton, all, false},  // X = 12210
        {{807, 2}, Qt::RightButton, all, false},  // Y = 30
        {{807, 14}, Qt::RightButton, all, false}, // Y = 210
        {{807, 7}, Qt::LeftButton, all, false},
        {{807, 7}, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, false},
        {{807, 7}, Qt::RightButton, Qt::NoModifier, false},
    };
    // A running total, because runs is not reset between the cases. One wrong opening therefore
    // makes the following cases fail too, and the first failure is the one to read.
    int expected = 0;
    for (const GestureCase &c : cases) {
        QTest::mouseClick(area, c.button, c.modifiers, c.pixel);
        expected += c.opens;
        EXPECT_EQ(runs[Command::ProgramMemoryMap], expected) << c.pixel.x() << "," << c.pixel.y();
    }
}

TEST_F(MainWindowTest, LanguageChangeRecaptionsAndClosesTheEditors)
{
    recordHooks();
    MainWindow &w = start();
    int channelCaptions = 0;
    // Installed after start(), and calls is cleared below, so both record only what the language
    // change causes.
    w.setChannelWindowCaptioner([&] { ++channelCaptions; });
    calls.clear();
    const QString title = w.windowTitle();

    whenModal<LanguageForm>([](LanguageForm *d) {
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("ComLanguage"));
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->itemText(0), LoadLangString(121));
        EXPECT_EQ(combo->itemText(1), LoadLangString(122));
        combo->setFocus();
        // Down moves from entry 0, English, to entry 1, Chinese. Working by keyboard checks that
        // the box can be used without the mouse.
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuSetupLanguageFileSetup")->trigger();

    EXPECT_TRUE(Language::flag());
    EXPECT_TRUE(Document().languageChanged);
    EXPECT_TRUE(Document().helpFile.endsWith(QStringLiteral("/KOVA-215_c.chm")));
    // The order counts as well: the channel window is reset before the channel data is shown
    // again.
    EXPECT_EQ(calls, (std::vector<std::string>{"resetChannelWindow", "showAllChData"}));
    EXPECT_EQ(channelCaptions, 1);
    // The title has no translated part, so it reads the same in both languages.
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(action("MnuFileNew")->text(), LoadLangString(2));
    EXPECT_EQ(action("Toolbar1_Open")->toolTip(), LoadLangString(53));
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));
    // LoadLangString() follows the current language, so the comparison with it above could agree
    // even if both sides were wrong. The literal pins the Chinese text itself.
    EXPECT_EQ(action("MnuFileNew")->text(), QStringLiteral("新建(&N)"));

    // The exit writes the language the next start comes up in.
    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(messages.back().text, QStringLiteral("是否要退出KOVA-215程序？"));
    EXPECT_EQ(setting("Language"), QStringLiteral("1"));
}

TEST_F(MainWindowTest, LanguageDialogCancelOkUnchangedAndCloseBoxChangeNothing)
{
    recordHooks();
    // Starts in Chinese so that entry 0 would be a real change: cancelling it or using the close
    // box must then drop the choice.
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
    MainWindow &w = start();
    int channelCaptions = 0;
    w.setChannelWindowCaptioner([&] { ++channelCaptions; });
    calls.clear();

    using Act = std::function<void(LanguageForm *)>;
    // Builds the steps for one dialog: pick an entry, then press the named button, or close the
    // dialog if no button is given.
    auto choose = [](int item, const char *button) {
        return Act([item, button](LanguageForm *d) {
            childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(item);
            if (button)
                QTest::mouseClick(childOf<QPushButton>(d, QLatin1String(button)), Qt::LeftButton);
            else
                d->close(); // the close box
        });
    };
    // Two ways of leaving with another language picked, then OK with the current one. None may
    // count as a change.
    const Act acts[] = {choose(0, "cmdCancel"), choose(0, nullptr), choose(1, "cmdOK")};
    for (const Act &act : acts) {
        whenModal<LanguageForm>(act);
        action("MnuSetupLanguageFileSetup")->trigger();
        EXPECT_TRUE(Language::flag());
        EXPECT_FALSE(Document().languageChanged);
    }
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(channelCaptions, 0);
}

// The model and language dialogs take their captions in the language of
// the moment they open, show no Help button, and F1 asks for their number.
TEST_F(MainWindowTest, ModelAndLanguageDialogsInBothLanguages)
{
    using Texts = std::vector<std::pair<const char *, const char *>>; // object name ("" the dialog), text
    // One opening of a dialog: the language flag set beforehand, the menu action, the expected
    // texts and the number F1 must request.
    struct Case {
        bool chinese;
        const char *command;
        Texts texts;
        int help;
    };
    const Case cases[] = {
        {false,
         "MnuModelInformation",
         {{"", "Model Information"},
          {"lblModelType", "Model Type"},
          {"lblFreq", "Frequency"},
          {"cmdOK", "&OK"},
          {"cmdCancel", "&Cancel"}},
         3100},
        {true,
         "MnuModelInformation",
         {{"", "机型信息"},
          {"lblModelType", "机型类型"},
          {"lblFreq", "频率"},
          {"cmdOK", "确定(&O)"},
          {"cmdCancel", "取消(&C)"}},
         3100},
        {false,
         "MnuSetupLanguageFileSetup",
         {{"", "Language File Setup"}, {"labLanguage", "Language Mode"}, {"cmdOK", "&OK"}, {"cmdCancel", "&Cancel"}},
         7200},
        {true,
         "MnuSetupLanguageFileSetup",
         {{"", "语言文件设置"}, {"labLanguage", "语言模式"}, {"cmdOK", "确定(&O)"}, {"cmdCancel", "取消(&C)"}},
         7200},
    };
    std::vector<HelpRequest> help;
    HelpService::reset();
    // The recorder keeps a reference to the local vector, so the reset at the end of the test is
    // needed before that vector goes away.
    HelpService::setRecorder([&help](const HelpRequest &r) { help.push_back(r); });
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.chinese ? " Chinese" : " English"));
        // Sets the flag alone, without the language step of the main window. The dialog must
        // therefore read its captions when it opens.
        Language::setFlag(c.chinese);
        help.clear();
        // Asks for the base class, as the cases open two different dialog types.
        whenModal<QDialog>([&c](QDialog *d) {
            for (const auto &[name, text] : c.texts) {
                const QString expected = QString::fromUtf8(text);
                if (!*name) {
                    EXPECT_EQ(d->windowTitle(), expected);
                } else if (auto *label = d->findChild<QLabel *>(QLatin1String(name))) {
                    EXPECT_EQ(label->text(), expected) << name;
                } else if (auto *button = d->findChild<QPushButton *>(QLatin1String(name))) {
                    EXPECT_EQ(button->text(), expected) << name;
                } else {
                    ADD_FAILURE() << "no control " << name;
                }
            }
            int buttons = 0;
            // Visible buttons are counted, so a Help button that exists but is hidden would pass.
            for (QPushButton *b : d->findChildren<QPushButton *>())
                buttons += b->isVisible();
            EXPECT_EQ(buttons, 2); // OK and Cancel, no Help button
            EXPECT_FALSE(d->windowIcon().isNull());
            d->activateWindow();
            // The dialog must be active before F1 is sent to its combo box, hence the wait of up
            // to two seconds.
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 2000));
            auto *combo = d->findChildren<QComboBox *>().value(0);
            ASSERT_NE(combo, nullptr);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F1);
            // Ends the modal dialog without applying anything, so that trigger() below returns and
            // the next case starts from the same state.
            d->reject();
        });
        action(c.command)->trigger();
        ASSERT_EQ(help.size(), 1u);
        // The number belongs to the dialog, not to its menu item: Model Information asks for 3100
        // while its menu row carries 3.
        EXPECT_EQ(help[0].contextId, c.help);
        EXPECT_TRUE(
            help[0].file.endsWith(c.chinese ? QStringLiteral("/KOVA-215_c.chm") : QStringLiteral("/KOVA-215_e.chm")));
    }
    HelpService::reset();
}

TEST_F(MainWindowTest, AboutBoxStandsBesideTheMainWindow)
{
    MainWindow &w = start();
    action("MnuHelpAbout")->trigger();
    // A QPointer turns null when the box is deleted, which the wait further down relies on.
    QPointer<AboutForm> box = w.aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    // Without a parent the box is not disabled together with the main window, as checked below.
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About KOVA-215"));
    const QStringList lines = childOf<QLabel>(box, QStringLiteral("LblAbout"))->text().split(QLatin1Char('\n'));
    // The release date is shown in the short form of the system locale, so the expected text is
    // built the same way and not written out.
    const QString release = QLocale::system().toString(QDate(2011, 8, 14), QLocale::ShortFormat);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("KOVA-215 RADIO PROGRAMMING SOFTWARE"), QStringLiteral("FOR KOVA-215"),
                                  QString(), QStringLiteral("VERSION v1.34"), QStringLiteral("RELEASE ") + release}));
    auto *ok = box->findChild<QPushButton *>(QStringLiteral("cmdClose"));
    EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
    EXPECT_FALSE(childOf<QLabel>(box, QStringLiteral("Picture1"))->pixmap().isNull());

    // A second request brings the same box forward; the language of an open
    // box stays until it is opened again.
    Language::setFlag(true);
    // Takes the second way to the box, the toolbar button, and must find the open one and not
    // create another.
    QTest::mouseClick(w.toolBar()->widgetForAction(action("Toolbar1_About")), Qt::LeftButton);
    EXPECT_EQ(w.aboutBox(), box.data());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About KOVA-215"));

    // The main window disabled (a link window is up) leaves the box usable.
    w.setEnabled(false);
    EXPECT_TRUE(box->isEnabled());
    w.setEnabled(true);

    QTest::mouseClick(ok, Qt::LeftButton);
    // The box is deleted after closing, not necessarily within the click, so the test waits for
    // the pointer to turn null. Only then does the next request build a new box.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 2000));
    action("MnuHelpAbout")->trigger();
    ASSERT_NE(w.aboutBox(), nullptr);
    // The flag was set while the first box was open; the new one picks it up.
    EXPECT_EQ(w.aboutBox()->windowTitle(), QStringLiteral("关于 KOVA-215"));
    // Only the beginning is compared, as the date that follows depends on the locale.
    EXPECT_TRUE(w.aboutBox()
                    ->findChild<QLabel *>(QStringLiteral("LblAbout"))
                    ->text()
                    .startsWith(QStringLiteral("KOVA-215对讲机编程软件\n用于KOVA-215\n\n版本 v1.34\n发布 ")));
}

} // namespace
} // namespace kova::test
