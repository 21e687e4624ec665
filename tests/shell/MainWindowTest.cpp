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
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace kova::test {
namespace {

class MainWindowTest : public ShellTest {
protected:
    // Counts the runs of every command.
    void countCommands()
    {
        for (int c = int(Command::FileNew); c <= int(Command::HelpAbout); ++c)
            window->setCommandHandler(Command(c), [this, c] { ++runs[Command(c)]; });
    }
    std::map<Command, int> runs;
};

TEST_F(MainWindowTest, StartUpInEnglishWithTheDefaultImage)
{
    recordHooks();
    MainWindow &w = start();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: KOVA-215.dat]"));
    EXPECT_FALSE(Language::flag());
    EXPECT_EQ(Image().at(addr::BandCode), 0x33);
    EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);
    EXPECT_FALSE(Model().eightChannelModel);
    EXPECT_EQ(Image().range(addr::IdentStart, 8).toHex(':').toUpper(), QByteArray("50:33:32:30:37:33:F8:FF"));
    EXPECT_EQ(Document().frameSnapshot, Image());
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_TRUE(Document().helpFile.endsWith(QStringLiteral("/KOVA-215_e.chm")));
    EXPECT_EQ(Link().comPortNo, 1);
    EXPECT_FALSE(w.windowIcon().isNull());
    // The load step shows the channel window, open, and draws no channel.
    EXPECT_TRUE(EditorOpen(EditorId::ChannelForm));
    EXPECT_TRUE(w.windowMenu()->menuAction()->isVisible());
    EXPECT_TRUE(calls.empty());
    // The settings file is created at once with the first LastModel.
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:32:32:30:37:01:F8:FF"));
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
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("2"));
    MainWindow &w = start();
    EXPECT_TRUE(Language::flag());
    EXPECT_TRUE(Document().helpFile.endsWith(QStringLiteral("/KOVA-215_c.chm")));
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));

    // What the lower libraries ask of the main window.
    EXPECT_EQ(Hooks().mainWindow, &w);
    CallHook(Hooks().setDataFileName, QStringLiteral("PELK-470.dat"));
    Image().set(addr::ModelCode, 0xF9);
    Image().set(addr::BandCode, 0x00);
    CallHook(Hooks().refreshMainTitle);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("KOVA-215(VHF2): 136-174 MHz(K) [File Name: PELK-470.dat]"));
    Link().comPortNo = 4;
    CallHook(Hooks().refreshPortStatus);
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("StatusBar1_Panel1"))->text(), QStringLiteral("COM4"));
    CallHook(Hooks().setMainWindowEnabled, false);
    EXPECT_FALSE(w.isEnabled());
    CallHook(Hooks().setMainWindowEnabled, true);
    EXPECT_TRUE(w.isEnabled());
}

TEST_F(MainWindowTest, MenusAsDesigned)
{
    MainWindow &w = start();
    const char *hidden[] = {"MnuFilePrint", "MnuFilePreview", "MnuFileBlank2", "MnuEditBlank2", "MnuEditDTMF",
                            "MnuEditFleetSig", "MnuEditTestFrequency", "MnuProgramTestMode",
                            "MnuProgramMemoryMap", "MnuTool", "MnuSetupOSCSetup", "MnuHelpTopics",
                            "MnuHelpBlank"};
    for (const char *name : hidden) {
        ASSERT_NE(action(name), nullptr) << name;
        EXPECT_FALSE(action(name)->isVisible()) << name;
    }
    int visible = 0;
    for (const MenuItemDesign &item : MainMenuDesign()) {
        if (item.kind == MenuItemDesign::WindowEntries)
            continue;
        QAction *a = action(item.name);
        ASSERT_NE(a, nullptr) << item.name;
        EXPECT_EQ(a->isVisible(), !item.hidden) << item.name;
        EXPECT_TRUE(a->isEnabled() || item.hidden) << item.name;
        if (item.caption) {
            EXPECT_EQ(a->text(), LoadLangString(item.caption)) << item.name;
        }
        if (item.helpContext) {
            EXPECT_EQ(HelpIdOf(a), item.helpContext) << item.name;
        }
        visible += a->isVisible();
    }
    EXPECT_GT(visible, 30);
    EXPECT_EQ(action("MnuFileNew")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(action("MnuProgramWrite")->shortcut(), QKeySequence(QStringLiteral("Ctrl+W")));
    EXPECT_TRUE(action("MnuViewToolbar")->isChecked());
    EXPECT_TRUE(action("MnuViewStatusBar")->isChecked());
    EXPECT_TRUE(w.windowMenu()->menuAction()->isVisible());

    // The English captions, once the string table holds them.
    if (!HasResString(2001) || !HasResString(2254))
        GTEST_SKIP() << "the string table has no menu captions yet";
    const std::pair<const char *, const char *> english[] = {
        {"MnuFile", "&File"}, {"MnuFileSaveAs", "Save &As"}, {"MnuProgramRead", "&Read from Radio"},
        {"MnuSetupOSCSetup", "&OSC Setup"}, {"MnuWindowCloseAll", "Close All &Windows"},
        {"MnuHelpAbout", "&About..."},
    };
    for (const auto &[name, text] : english)
        EXPECT_EQ(action(name)->text(), QString::fromUtf8(text)) << name;
}

TEST_F(MainWindowTest, ShortcutsOfVisibleCommandsOnly)
{
    MainWindow &w = start();
    countCommands();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const std::pair<Qt::Key, Command> keys[] = {
        {Qt::Key_N, Command::FileNew},       {Qt::Key_O, Command::FileOpen},
        {Qt::Key_S, Command::FileSave},      {Qt::Key_R, Command::ProgramRead},
        {Qt::Key_W, Command::ProgramWrite},  {Qt::Key_P, Command::FilePrint},
        {Qt::Key_T, Command::ProgramTestMode}, {Qt::Key_M, Command::ProgramMemoryMap},
    };
    for (const auto &[key, command] : keys)
        QTest::keyClick(&w, key, Qt::ControlModifier);
    const std::map<Command, int> expected = {
        {Command::FileNew, 1}, {Command::FileOpen, 1}, {Command::FileSave, 1},
        {Command::ProgramRead, 1}, {Command::ProgramWrite, 1},
    };
    EXPECT_EQ(runs, expected);
}

TEST_F(MainWindowTest, ToolbarButtonsTooltipsAndPrint)
{
    MainWindow &w = start();
    countCommands();
    QToolBar *bar = w.toolBar();
    const QList<QAction *> items = bar->actions();
    ASSERT_EQ(items.size(), 11);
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
        QTest::mouseClick(bar->widgetForAction(items[i]), Qt::LeftButton);
    }
    // Print reaches the print dialog although its menu command is hidden.
    const std::map<Command, int> expected = {
        {Command::FileNew, 1}, {Command::FileOpen, 1}, {Command::FileSave, 1}, {Command::FilePrint, 1},
        {Command::ProgramRead, 1}, {Command::ProgramWrite, 1}, {Command::HelpAbout, 1},
    };
    EXPECT_EQ(runs, expected);
}

TEST_F(MainWindowTest, ToolbarNewAsksAsFileNew)
{
    MainWindow &w = start();
    answers = {MsgAnswer::Cancel};
    QTest::mouseClick(w.toolBar()->widgetForAction(action("Toolbar1_New")), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("All data will be cleared."));
}

TEST_F(MainWindowTest, ViewTogglesHideAndRestoreTheBars)
{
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
    auto panel = [&](int n) { return w.findChild<QLabel *>(QStringLiteral("StatusBar1_Panel%1").arg(n))->text(); };
    EXPECT_EQ(panel(1), QStringLiteral("COM1"));
    EXPECT_EQ(panel(2), FormatStatusDate(QDate::currentDate()));
    EXPECT_TRUE(panel(3).endsWith(QStringLiteral("AM")) || panel(3).endsWith(QStringLiteral("PM")));
    w.tickClock(QDateTime(QDate(2026, 1, 5), QTime(0, 5, 9)));
    EXPECT_EQ(panel(2), QStringLiteral("01/05/26"));
    EXPECT_EQ(panel(3), QStringLiteral("12:05:09 AM"));
    w.tickClock(QDateTime(QDate(2011, 8, 14), QTime(12, 30, 0)));
    EXPECT_EQ(panel(3), QStringLiteral("12:30:00 PM"));
    // The clock runs by itself.
    auto *timer = w.findChild<QTimer *>(QStringLiteral("tmrStatusBar"));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 1000);
}

TEST_F(MainWindowTest, BackgroundIsOneScreenSizedTiledPicture)
{
    MainWindow &w = start();
    const QBrush brush = w.mdiArea()->background();
    const QImage picture = brush.texture().toImage();
    ASSERT_EQ(picture.size(), w.screen()->size());
    const QImage tile = BackgroundTile().convertToFormat(picture.format());
    EXPECT_EQ(picture.pixel(145 * 2 + 40, 148 + 60), tile.pixel(40, 60));
}

struct GestureCase {
    QPoint pixel; // 15 twips a pixel
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    bool opens;
};

TEST_F(MainWindowTest, MemoryMapGesture)
{
    MainWindow &w = start();
    countCommands();
    ASSERT_EQ(w.logicalDpiX(), 96);
    QWidget *area = w.mdiArea()->viewport();
    ASSERT_GT(area->width(), 815);
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    const GestureCase cases[] = {
        {{807, 7}, Qt::RightButton, all, true},     // 12105, 105 twips
        {{801, 3}, Qt::RightButton, all, true},     // 12015, 45
        {{813, 13}, Qt::RightButton, all, true},    // 12195, 195
        {{800, 7}, Qt::RightButton, all, false},    // X = 12000
        {{814, 7}, Qt::RightButton, all, false},    // X = 12210
        {{807, 2}, Qt::RightButton, all, false},    // Y = 30
        {{807, 14}, Qt::RightButton, all, false},   // Y = 210
        {{807, 7}, Qt::LeftButton, all, false},
        {{807, 7}, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, false},
        {{807, 7}, Qt::RightButton, Qt::NoModifier, false},
    };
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
    w.setChannelWindowCaptioner([&] { ++channelCaptions; });
    calls.clear();
    const QString title = w.windowTitle();

    whenModal<LanguageForm>([](LanguageForm *d) {
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("ComLanguage"));
        EXPECT_EQ(combo->currentIndex(), 0);
        EXPECT_EQ(combo->itemText(0), LoadLangString(121));
        EXPECT_EQ(combo->itemText(1), LoadLangString(122));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::mouseClick(d->findChild<QPushButton *>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuSetupLanguageFileSetup")->trigger();

    EXPECT_TRUE(Language::flag());
    EXPECT_TRUE(Document().languageChanged);
    EXPECT_TRUE(Document().helpFile.endsWith(QStringLiteral("/KOVA-215_c.chm")));
    EXPECT_EQ(calls, (std::vector<std::string>{"resetChannelWindow", "showAllChData"}));
    EXPECT_EQ(channelCaptions, 1);
    EXPECT_EQ(w.windowTitle(), title);
    EXPECT_EQ(action("MnuFileNew")->text(), LoadLangString(2));
    EXPECT_EQ(action("Toolbar1_Open")->toolTip(), LoadLangString(53));
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));
    if (HasResString(1002)) {
        EXPECT_EQ(action("MnuFileNew")->text(), QStringLiteral("新建(&N)"));
    }

    // The exit writes the language the next start comes up in.
    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(w.close());
    EXPECT_EQ(messages.back().text, QStringLiteral("是否要退出KOVA-215程序？"));
    EXPECT_EQ(setting("Language"), QStringLiteral("1"));
}

TEST_F(MainWindowTest, LanguageDialogCancelOkUnchangedAndCloseBoxChangeNothing)
{
    recordHooks();
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
    MainWindow &w = start();
    int channelCaptions = 0;
    w.setChannelWindowCaptioner([&] { ++channelCaptions; });
    calls.clear();

    using Act = std::function<void(LanguageForm *)>;
    auto choose = [](int item, const char *button) {
        return Act([item, button](LanguageForm *d) {
            d->findChild<QComboBox *>(QStringLiteral("ComLanguage"))->setCurrentIndex(item);
            if (button)
                QTest::mouseClick(d->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
            else
                d->close(); // the close box
        });
    };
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
    struct Case {
        bool chinese;
        const char *command;
        Texts texts;
        int help;
    };
    const Case cases[] = {
        {false, "MnuModelInformation",
         {{"", "Model Information"}, {"lblModelType", "Model Type"}, {"lblFreq", "Frequency"}, {"cmdOK", "&OK"},
          {"cmdCancel", "&Cancel"}},
         3100},
        {true, "MnuModelInformation",
         {{"", "机型信息"}, {"lblModelType", "机型类型"}, {"lblFreq", "频率"}, {"cmdOK", "确定(&O)"},
          {"cmdCancel", "取消(&C)"}},
         3100},
        {false, "MnuSetupLanguageFileSetup",
         {{"", "Language File Setup"}, {"labLanguage", "Language Mode"}, {"cmdOK", "&OK"}, {"cmdCancel", "&Cancel"}},
         7200},
        {true, "MnuSetupLanguageFileSetup",
         {{"", "语言文件设置"}, {"labLanguage", "语言模式"}, {"cmdOK", "确定(&O)"}, {"cmdCancel", "取消(&C)"}},
         7200},
    };
    std::vector<HelpRequest> help;
    HelpService::reset();
    HelpService::setRecorder([&help](const HelpRequest &r) { help.push_back(r); });
    MainWindow &w = start();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.chinese ? " Chinese" : " English"));
        Language::setFlag(c.chinese);
        help.clear();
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
            for (QPushButton *b : d->findChildren<QPushButton *>())
                buttons += b->isVisible();
            EXPECT_EQ(buttons, 2); // OK and Cancel, no Help button
            EXPECT_FALSE(d->windowIcon().isNull());
            d->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([d] { return QApplication::activeWindow() == d; }, 2000));
            auto *combo = d->findChildren<QComboBox *>().value(0);
            ASSERT_NE(combo, nullptr);
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_F1);
            d->reject();
        });
        action(c.command)->trigger();
        ASSERT_EQ(help.size(), 1u);
        EXPECT_EQ(help[0].contextId, c.help);
        EXPECT_TRUE(help[0].file.endsWith(c.chinese ? QStringLiteral("/KOVA-215_c.chm")
                                                    : QStringLiteral("/KOVA-215_e.chm")));
    }
    HelpService::reset();
}

TEST_F(MainWindowTest, AboutBoxStandsBesideTheMainWindow)
{
    MainWindow &w = start();
    action("MnuHelpAbout")->trigger();
    QPointer<AboutForm> box = w.aboutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->parentWidget(), nullptr);
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About KOVA-215"));
    const QStringList lines = box->findChild<QLabel *>(QStringLiteral("LblAbout"))->text().split(QLatin1Char('\n'));
    const QString release = QLocale::system().toString(QDate(2011, 8, 14), QLocale::ShortFormat);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("KOVA-215 RADIO PROGRAMMING SOFTWARE"), QStringLiteral("FOR KOVA-215"),
                                  QString(), QStringLiteral("VERSION v1.34"), QStringLiteral("RELEASE ") + release}));
    auto *ok = box->findChild<QPushButton *>(QStringLiteral("cmdClose"));
    EXPECT_EQ(ok->text(), QStringLiteral("确定(&O)"));
    EXPECT_FALSE(box->findChild<QLabel *>(QStringLiteral("Picture1"))->pixmap().isNull());

    // A second request brings the same box forward; the language of an open
    // box stays until it is opened again.
    Language::setFlag(true);
    QTest::mouseClick(w.toolBar()->widgetForAction(action("Toolbar1_About")), Qt::LeftButton);
    EXPECT_EQ(w.aboutBox(), box.data());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("About KOVA-215"));

    // The main window disabled (a link window is up) leaves the box usable.
    w.setEnabled(false);
    EXPECT_TRUE(box->isEnabled());
    w.setEnabled(true);

    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.isNull(); }, 2000));
    action("MnuHelpAbout")->trigger();
    ASSERT_NE(w.aboutBox(), nullptr);
    EXPECT_EQ(w.aboutBox()->windowTitle(), QStringLiteral("关于 KOVA-215"));
    EXPECT_TRUE(w.aboutBox()->findChild<QLabel *>(QStringLiteral("LblAbout"))->text().startsWith(
        QStringLiteral("KOVA-215对讲机编程软件\n用于KOVA-215\n\n版本 v1.34\n发布 ")));
}

} // namespace
} // namespace kova::test
