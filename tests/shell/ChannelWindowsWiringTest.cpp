// The channel window and the channel edit dialog inside the real main window:
// opened, closed and unloaded through the window registry.
#include "ShellFixture.h"

#include "channels/ChannelEditForm.h"
#include "channels/ChannelForm.h"
#include "model/ChannelCodec.h"
#include "model/DefaultImage.h"
#include "platform/EditorFlags.h"
#include "platform/Grid.h"
#include "shell/DataFile.h"
#include "shell/LanguageForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace kova::test {
namespace {

using E = EditorId;

class ChannelWindowsWiringTest : public ShellTest {
protected:
    void clickCell(int row, int col)
    {
        QTableWidget *table = ChannelWindow()->channelGrid()->table();
        const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
    }

    // The header row of the channel grid.
    static QStringList headers(Grid *grid)
    {
        QStringList row;
        for (int c = 0; c < 9; ++c)
            row << grid->text(0, c);
        return row;
    }

    void openChannelEdit()
    {
        QTest::mouseClick(ChannelWindow()->channelEditButton(), Qt::LeftButton);
        settle();
    }
};

TEST_F(ChannelWindowsWiringTest, ChannelEditButtonOpensTheDialogThroughTheRegistry)
{
    MainWindow &w = startShown();
    ASSERT_TRUE(ChannelWindow()->subWindow());
    EXPECT_TRUE(ChannelWindow()->subWindow()->isVisible());

    openChannelEdit();
    ASSERT_TRUE(ChannelEditWindow());
    EXPECT_TRUE(EditorOpen(E::ChannelEditForm));
    EXPECT_EQ(w.registry().window(E::ChannelEditForm), ChannelEditWindow());
    EXPECT_TRUE(w.windowEntry(8)->isVisible());
    EXPECT_EQ(w.windowEntry(8)->text(), QStringLiteral(" Channel Edit"));
    EXPECT_TRUE(w.windowEntry(8)->isChecked());
    EXPECT_FALSE(w.windowEntry(0)->isChecked());

    // Close All hides both windows and keeps their flags; Edit > Channel
    // Information brings the channel window back with its entry.
    action("MnuWindowCloseAll")->trigger();
    settle();
    EXPECT_FALSE(ChannelWindow()->subWindow()->isVisible());
    EXPECT_FALSE(ChannelEditWindow()->subWindow()->isVisible());
    EXPECT_TRUE(EditorOpen(E::ChannelForm));
    EXPECT_TRUE(EditorOpen(E::ChannelEditForm));
    EXPECT_FALSE(w.windowMenu()->menuAction()->isVisible());
    action("MnuEditChannelInformation")->trigger();
    settle();
    EXPECT_TRUE(ChannelWindow()->subWindow()->isVisible());
    EXPECT_TRUE(w.windowEntry(0)->isVisible());
    EXPECT_TRUE(w.windowMenu()->menuAction()->isVisible());
}

TEST_F(ChannelWindowsWiringTest, NewUnloadsTheDialogAndDropsAnOpenCellEditor)
{
    MainWindow &w = startShown();
    openChannelEdit();
    ASSERT_TRUE(EditorOpen(E::ChannelEditForm));

    // A receive frequency typed into the grid, its editor still open.
    clickCell(2, 1);
    QLineEdit *box = ChannelWindow()->inputBox();
    ASSERT_TRUE(box->isVisible());
    QTest::keyClicks(box, QStringLiteral("446.1"));

    answers = {MsgAnswer::Ok};
    action("MnuFileNew")->trigger();
    settle();
    EXPECT_FALSE(EditorOpen(E::ChannelEditForm));
    EXPECT_FALSE(ChannelEditWindow());
    EXPECT_FALSE(w.windowEntry(8)->isVisible());
    EXPECT_FALSE(box->isVisible());
    EXPECT_TRUE(EditorOpen(E::ChannelForm));

    // Moving on in the grid afterwards writes nothing into the new image.
    const FrameData fresh = Image();
    clickCell(3, 2);
    QTest::keyClick(ChannelWindow()->channelGrid()->table(), Qt::Key_Escape);
    settle();
    EXPECT_EQ(Image(), fresh);
    EXPECT_EQ(Image().range(ChannelAddress(2), 16), QByteArray(16, '\xFF'));
    EXPECT_TRUE(ChannelWindow()->channelGrid()->text(2, 1).isEmpty());
}

// New and Open start the grid at channel 1: what the user types next goes
// into channel 1, and the captions name it.
TEST_F(ChannelWindowsWiringTest, NewAndOpenStartTheGridAtChannelOne)
{
    struct Command {
        const char *name;
        std::function<void()> run;
        const char *typed; // then typed on the grid
        const char *shown; // the cell's text
        const char *bcd;   // the receive frequency in the image
    };
    const QString file = path(QStringLiteral("saved.dat"));
    const Command commands[] = {
        {"New",
         [this] {
             answers = {MsgAnswer::Ok};
             action("MnuFileNew")->trigger();
         },
         "446.1", "446.10000", "00006144"},
        {"Open",
         [this, file] {
             writeAll(file, EncodeDataFile(Image()));
             files = {file};
             answers = {MsgAnswer::No}; // what was typed after New is not saved
             action("MnuFileOpen")->trigger();
         },
         "447.2", "447.20000", "00007244"},
    };
    MainWindow &w = startShown();
    Grid *grid = ChannelWindow()->channelGrid();
    for (const Command &command : commands) {
        SCOPED_TRACE(command.name);
        clickCell(5, 3);
        QTest::keyClick(grid->table(), Qt::Key_Escape);
        settle();
        ASSERT_EQ(ChannelEdit().curChannel, 5);

        command.run();
        settle();
        EXPECT_EQ(grid->row(), 1);
        EXPECT_EQ(grid->col(), 1);
        EXPECT_EQ(ChannelEdit().curChannel, 1);
        EXPECT_EQ(ChannelWindow()->windowTitle(), QStringLiteral(" Channel Information [ Channel - 1 ]"));
        EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" Channel Information [ Channel - 1 ]"));

        // A frequency typed on the grid goes into channel 1.
        const QString typed = QLatin1String(command.typed);
        grid->table()->setFocus();
        QTest::keyClick(grid->table(), typed.at(0).toLatin1());
        QLineEdit *box = ChannelWindow()->inputBox();
        ASSERT_TRUE(box->isVisible());
        QTest::keyClicks(box, typed.mid(1));
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_EQ(grid->text(1, 1), QLatin1String(command.shown));
        EXPECT_TRUE(grid->text(5, 1).isEmpty());
        EXPECT_EQ(Image().range(ChannelAddress(1), 4), QByteArray::fromHex(command.bcd));
    }
}

// English at start; a change to Chinese recaptions the grid and names
// channel 1 in the window's caption and in Window entry 0, whichever channel
// was current.
TEST_F(ChannelWindowsWiringTest, LanguageChangeRecaptionsTheGridAndNamesChannelOne)
{
    MainWindow &w = startShown();
    Grid *grid = ChannelWindow()->channelGrid();
    EXPECT_EQ(headers(grid), (QStringList{"Channel No", "RX Frequency", "TX Frequency", "QT/DQT Dec", "QT/DQT Enc",
                                          "TX Power", "W/N", "Scan Add", "BCL"}));
    clickCell(7, 2);
    QTest::keyClick(grid->table(), Qt::Key_Escape);
    settle();
    ASSERT_EQ(ChannelEdit().curChannel, 7);
    ASSERT_EQ(w.windowEntry(0)->text(), QStringLiteral(" Channel Information [ Channel - 7 ]"));

    whenModal<LanguageForm>([](LanguageForm *d) {
        childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(1);
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuSetupLanguageFileSetup")->trigger();
    settle();
    EXPECT_EQ(headers(grid), (QStringList{"信道", "接收频率", "发射频率", "QT/DQT解码", "QT/DQT编码", "发射功率",
                                          "宽带/窄带", "扫描添加", "繁忙锁定"}));
    EXPECT_EQ(ChannelWindow()->windowTitle(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));
    EXPECT_EQ(w.windowEntry(0)->text(), QStringLiteral(" 信道信息 [ 信道 - 1 ]"));
    EXPECT_EQ(ChannelWindow()->channelEditButton()->text(), QStringLiteral("信道编辑(&E)"));
    EXPECT_EQ(action("MnuFileOpen")->text(), QStringLiteral("打开(&O)"));
    EXPECT_EQ(action("Toolbar1_Read")->toolTip(), QStringLiteral("读取"));
}

// The exit with both channel windows open ends the program and writes the
// settings; an exit given up at the save question leaves the channel window's
// close box hiding it, as before.
TEST_F(ChannelWindowsWiringTest, ExitClosesTheChannelWindowsOnlyWhenItGoesAhead)
{
    MainWindow &w = startShown();
    openChannelEdit();
    ASSERT_TRUE(ChannelEditWindow());
    Image().set(0x300, 0x41);

    answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(w.close());
    settle();
    QPointer<ChannelForm> channels = ChannelWindow();
    channels->subWindow()->close(); // the close box
    settle();
    ASSERT_FALSE(channels.isNull());
    EXPECT_FALSE(channels->subWindow()->isVisible());
    EXPECT_FALSE(EditorOpen(E::ChannelForm));
    action("MnuEditChannelInformation")->trigger();
    settle();
    EXPECT_EQ(ChannelWindow(), channels.data());
    EXPECT_TRUE(channels->subWindow()->isVisible());

    openChannelEdit();
    ASSERT_TRUE(ChannelEditWindow());
    answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_TRUE(w.close());
    settle();
    EXPECT_FALSE(EditorOpen(E::ChannelForm));
    EXPECT_FALSE(EditorOpen(E::ChannelEditForm));
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:33:32:30:37:33:F8:FF"));
    EXPECT_EQ(setting("Language"), QStringLiteral("0"));
}

TEST_F(ChannelWindowsWiringTest, OpenLaysOutTheRowsOfTheFilesChannelCountOnly)
{
    startShown();
    Grid *grid = ChannelWindow()->channelGrid();
    const QStringList languageHeaders = headers(grid);
    const auto openVariant = [this](uint8_t model, uint8_t band) {
        FrameData image = Image();
        image.set(addr::ModelCode, model);
        image.set(addr::BandCode, band);
        const QString file = path(QStringLiteral("variant.dat"));
        writeAll(file, EncodeDataFile(image));
        files.push_back(file);
        action("MnuFileOpen")->trigger();
        settle();
    };

    openVariant(0xF9, 0x00); // 8 channels
    EXPECT_EQ(grid->rows(), 9);
    EXPECT_EQ(headers(grid), languageHeaders); // the headers of the language stay
    openVariant(0xF8, 0x33);
    EXPECT_EQ(grid->rows(), 17);
    EXPECT_EQ(grid->text(16, 0), QStringLiteral("16"));
    EXPECT_EQ(headers(grid), languageHeaders);
}

// The channel window's close box only hides the dialog; a language change or
// a new document while it is hidden must not bring back a dialog that speaks
// the old language or shows the old image's lists.
TEST_F(ChannelWindowsWiringTest, ADialogHiddenWithTheChannelWindowComesBackInTheNewLanguage)
{
    MainWindow &w = startShown();
    Image().set(addr::PttIdType, 1); // FleetSig: ten PTT ID items
    openChannelEdit();
    ASSERT_TRUE(ChannelEditWindow());
    ChannelWindow()->subWindow()->close();
    settle();
    ASSERT_FALSE(EditorOpen(E::ChannelEditForm));

    whenModal<LanguageForm>([](LanguageForm *d) {
        auto *combo = d->findChild<QComboBox *>(QStringLiteral("ComLanguage"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuSetupLanguageFileSetup")->trigger();
    settle();
    ASSERT_TRUE(Language::flag());
    action("MnuEditChannelInformation")->trigger();
    settle();
    openChannelEdit();
    ChannelEditForm *dialog = ChannelEditWindow();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral(" 信道编辑"));
    EXPECT_EQ(dialog->closeButton()->text(), QStringLiteral("关闭(&C)"));
    EXPECT_EQ(dialog->signallingList()->itemText(0), QStringLiteral("无"));
    EXPECT_EQ(w.windowEntry(8)->text(), QStringLiteral(" 信道编辑"));
    EXPECT_EQ(dialog->pttIdList()->count(), 10);

    // New gives the default image, whose PTT ID type is DTMF.
    ChannelWindow()->subWindow()->close();
    settle();
    answers = {MsgAnswer::Ok};
    action("MnuFileNew")->trigger();
    settle();
    action("MnuEditChannelInformation")->trigger();
    settle();
    openChannelEdit();
    ASSERT_TRUE(ChannelEditWindow());
    EXPECT_EQ(ChannelEditWindow()->pttIdList()->count(), 2);
}

} // namespace
} // namespace kova::test
