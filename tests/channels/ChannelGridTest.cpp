// The channel window: its grid layout, new and erased channels, the
// frequency and tone rules as the user meets them in the cells, the keys and
// clicks that open and close the in-place editors, and each column's commit.
#include "ChannelFixture.h"

#include "channels/ChannelCaption.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"

#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace kova::test {
namespace {

using ChannelGridTest = ChannelFixture;

// A size in twips as the screen shows it (whole pixels).
int onScreen(int twips) { return PixelsToTwipsX(TwipsToPixelsX(twips)); }
QRect gridPlace(int height) { return TwipsRect(120, 75, 11050, height); }

const QStringList kEnglishHeaders = {"Channel No", "RX Frequency", "TX Frequency", "QT/DQT Dec", "QT/DQT Enc",
                                     "TX Power",   "W/N",          "Scan Add",     "BCL"};

TEST_F(ChannelGridTest, LayoutBeforeAndAfterATransfer)
{
    EXPECT_EQ(grid->rows(), 17);
    EXPECT_EQ(grid->cols(), 9);
    EXPECT_EQ(grid->geometry(), gridPlace(4420));
    const int widths[] = {1070, 1500, 1500, 1400, 1400, 1000, 1000, 1000, 1100};
    for (int c = 0; c < 9; ++c) {
        EXPECT_EQ(grid->text(0, c), kEnglishHeaders[c]) << c;
        EXPECT_EQ(grid->colWidth(c), onScreen(widths[c])) << c;
    }
    EXPECT_EQ(grid->text(16, 0), "16");
    EXPECT_EQ(form->windowTitle(), " Channel Information [ Channel-1 ]");
    EXPECT_EQ(form->freeAreaLabel()->text(), "Free Area(Bytes):");
    EXPECT_EQ(form->freeAreaCount()->text(), "256");
    EXPECT_EQ(form->closeButton()->text(), "&Close");
    EXPECT_EQ(form->channelEditButton()->text(), "Channel &Edit");
    EXPECT_TRUE(EditorOpen(EditorId::ChannelForm));

    // The closing of a transfer dialog from an 8-channel radio.
    setImageByte(addr::ModelCode, 0xF9);
    setImageByte(addr::BandCode, 0x01);
    UpdateEightChannelModel();
    CallHook(Hooks().layoutChannelGrid);
    EXPECT_EQ(grid->rows(), 9);
    EXPECT_EQ(grid->geometry(), gridPlace(2400));
    EXPECT_EQ(grid->text(0, 0), "Channel No.");
    EXPECT_EQ(grid->text(0, 4), " QT/DQT Enc ");
    EXPECT_EQ(grid->colWidth(0), onScreen(1050));
    EXPECT_EQ(grid->text(8, 0), "8");
    setRecord(2, "00 20 65 14 00 20 65 14 FF FF FF FF E1 7F B0 F8");
    redraw();
    EXPECT_EQ(form->freeAreaCount()->text(), "112");

    // A completed read of a 16-channel radio redraws 17 rows.
    useModel(0xF8, 0x01);
    Link().linkDirection = 55;
    Model().eightChannelModel = true;
    redraw();
    EXPECT_EQ(grid->rows(), 17);
    EXPECT_EQ(grid->geometry(), gridPlace(4440));
    EXPECT_EQ(grid->text(16, 0), "16");
    EXPECT_EQ(form->freeAreaCount()->text(), "256");
}

TEST_F(ChannelGridTest, AnEightChannelRadioAtLoadGivesNineRows)
{
    ResetChannelWindows();
    useModel(0xF9, 0x01);
    InstallChannelWindows({mdiArea(), [this](int k) { return entries.at(k); }, [this] { return appClosing; }});
    form = ChannelWindow();
    grid = form->channelGrid();
    EXPECT_EQ(grid->rows(), 9);
    EXPECT_EQ(grid->geometry(), gridPlace(2400));
    EXPECT_EQ(grid->text(8, 0), "8");
    EXPECT_EQ(form->freeAreaCount()->text(), "128");
    CaptionChannelWindow();
    CallHook(Hooks().showChannelWindow);
    redraw();
    settle();
    for (int n = 1; n <= 8; ++n)
        enterCell(n, 1, "146.52");
    EXPECT_EQ(grid->row(), 8); // Enter on the last channel stays
    grid->setCurrentCell(1, 1);
    EXPECT_EQ(form->freeAreaCount()->text(), "0");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0xFF);
}

TEST_F(ChannelGridTest, TypingAReceiveFrequencyCreatesTheChannelAndEmptyingItErasesIt)
{
    enterCell(3, 1, "146.52");
    EXPECT_EQ(row(3), QStringList({"146.52000", "146.52000", "None", "None", "High", "Wide", "Yes", "Off"}));
    // The new-channel bytes 0xE7, 0xEF, 0xF8 encoded: no signalling, VOX off.
    EXPECT_EQ(record(3), "00 20 65 14 00 20 65 14 FF FF FF FF E1 7F B0 F8");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0x04);
    EXPECT_EQ(grid->row(), 4); // Enter moved down
    EXPECT_EQ(form->freeAreaCount()->text(), "240");
    EXPECT_TRUE(messages().asked().empty());

    // A new receive frequency on an existing channel keeps its other settings.
    setImageByte(ChannelAddress(3) + 12, 0xA9); // compander, carrier lockout, SP unmute 01
    setImageByte(ChannelAddress(3) + 15, 0xFA);
    enterCell(3, 1, "150");
    EXPECT_EQ(record(3), "00 00 00 15 00 20 65 14 FF FF FF FF A9 7F B0 FA");
    EXPECT_EQ(grid->text(3, 8), "Carrier");

    enterCell(3, 1, "");
    EXPECT_EQ(row(3), QStringList(8, QString()));
    EXPECT_EQ(record(3), QString("FF ").repeated(15) + "FF");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0x04); // the scan bit stays
    EXPECT_EQ(form->freeAreaCount()->text(), "256");
}

// A record whose receive frequency is no BCD number shows "???.?????" and is
// programmed for the decoding of the image and for the grid's own count alike.
TEST_F(ChannelGridTest, AnUnreadableReceiveFrequencyCountsAsProgrammedEverywhere)
{
    for (int n = 1; n <= 16; ++n)
        setRecord(n, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
    setRecord(2, "00 20 65 14 00 20 65 14 FF FF FF FF E1 EF B0 F8");
    setRecord(5, "00 2A 65 14 00 20 65 14 FF FF FF FF E1 EF B0 F8");
    redraw();
    EXPECT_EQ(grid->text(5, 1), "???.?????");
    EXPECT_EQ(form->freeAreaCount()->text(), "224");
    clickCell(2, 3);
    EXPECT_EQ(form->freeAreaCount()->text(), "224");
    clickCell(5, 5);
    EXPECT_EQ(form->freeAreaCount()->text(), "224");
    EXPECT_EQ(record(5), "00 2A 65 14 00 20 65 14 FF FF FF FF E1 EF B0 F8");
}

// Every example of the frequency rule, typed into the receive cell of a
// programmed channel of the model named; the check always uses the limits of
// the image's own model bytes, whatever limits an earlier model left.
TEST_F(ChannelGridTest, FrequencyRuleInTheCells)
{
    const struct {
        int model, band;
        const char *typed;
        const char *shown;
        bool message;
    } cases[] = {
        {0xF8, 0x01, "146.52", "146.52000", false},    {0xF8, 0x01, "146.5", "146.50000", false},
        {0xF8, 0x01, "146.516", "146.51500", false},   {0xF8, 0x01, "146.519", "146.51875", false},
        {0xF8, 0x01, "146.5225", "146.52500", false},  {0xF8, 0x01, "146.0025", "146.00000", false},
        {0xF8, 0x01, "146.01125", "146.01000", false}, {0xF8, 0x01, "146.01375", "146.01250", false},
        {0xF8, 0x01, "174", "174.00000", false},       {0xF8, 0x01, "136", "136.00000", false},
        {0xF8, 0x01, "174.001", "174.00000", true},    {0xF8, 0x01, "135.9", "136.00000", true},
        {0xF8, 0x01, "1.2.3", "136.00000", true},      {0xF8, 0x01, ".", "136.00000", true},
        {0xF8, 0x33, "462.5625", "462.56250", false},  {0xF8, 0x33, "462.56", "462.56000", false},
        {0xF8, 0x33, "440", "440.00000", false},       {0xF8, 0x33, "475", "470.00000", true},
        {0xF9, 0x70, "512", "512.00000", false},       {0xF8, 0x01, "146.52", "146.52000", false},
    };
    for (const auto &c : cases) {
        setImageByte(addr::ModelCode, c.model);
        setImageByte(addr::BandCode, c.band);
        Model().bandLowerMHz = 440; // the default image's limits must not count
        Model().bandUpperMHz = 480;
        setRecord(1, "00 00 00 15 00 00 00 15 FF FF FF FF E1 7F B0 F8");
        redraw();
        messages().clear();
        enterCell(1, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->text(1, 1), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(DecodeImageChannel(1).strings.rxFreq, QString::fromLatin1(c.shown)) << c.typed;
        ASSERT_EQ(messages().asked().size(), c.message ? 1u : 0u) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages().asked()[0].text, "Frequency is out of range.");
            EXPECT_EQ(messages().asked()[0].title, "Caution");
            EXPECT_EQ(messages().asked()[0].icon, MsgIcon::Exclamation);
        }
    }
    // The transmit cell follows the same rule.
    messages().clear();
    enterCell(1, 2, "146.519");
    EXPECT_EQ(grid->text(1, 2), "146.51875");
    EXPECT_EQ(spaced(imageBytes(ChannelAddress(1) + 4, 4)), "75 18 65 14");
}

TEST_F(ChannelGridTest, AModelWithoutBandLimitsNeverErasesAChannel)
{
    setRecord(1, "00 20 65 14 00 20 65 14 FF FF FF FF E1 7F B0 F8");
    redraw();
    const QString before = record(1);
    setImageByte(addr::ModelCode, 0xF9);
    setImageByte(addr::BandCode, 0x33); // no limits in the table
    enterCell(1, 1, "150");
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked()[0].text, "Frequency is out of range.");
    EXPECT_EQ(record(1), before);
    EXPECT_EQ(grid->text(1, 1), "146.52000");
    enterCell(1, 2, "150");
    EXPECT_EQ(record(1), before);
    EXPECT_EQ(grid->text(1, 2), "146.52000");
    // Nor does it create one.
    enterCell(2, 1, "150");
    EXPECT_EQ(record(2), QString("FF ").repeated(15) + "FF");
    EXPECT_TRUE(grid->text(2, 1).isEmpty());
}

// Every example of the tone-text rule, typed into the decode cell.
TEST_F(ChannelGridTest, ToneRuleInTheCells)
{
    programChannel(1);
    const struct {
        const char *typed;
        const char *shown;
        const char *word;
    } cases[] = {
        {"", "None", "FF FF"},       {"67", "67.0", "9E 02"},     {"254.2", "254.1", "ED 09"},
        {"66.9", "67.0", "9E 02"},   {"N", "67.0", "9E 02"},      {"88.59", "88.5", "75 03"},
        {"100", "100.0", "E8 03"},   {"69.3", "69.3", "B5 02"},   {"D", "D000N", "00 28"},
        {"D7", "D700N", "C0 29"},    {"D023", "D023N", "13 28"},  {"D023I", "D023I", "13 A8"},
        {"D08", "D070N", "38 28"},   {"D.23", "D023N", "13 28"},  {"D12I", "D127N", "57 28"},
        {"d23", "D230N", "98 28"},   {"D754I", "D754I", "EC A9"}, {"67.5", "67.5", "A3 02"},
        {"D000N", "D000N", "00 28"}, {"6A7x", "67.0", "9E 02"},
    };
    for (const auto &c : cases) {
        clickCell(1, 3);
        ASSERT_TRUE(form->inputList()->isVisible()) << c.typed;
        key(Qt::Key_Backspace);
        type(QString::fromLatin1(c.typed));
        pressEnter();
        EXPECT_EQ(grid->text(1, 3), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(spaced(imageBytes(ChannelAddress(1) + 8, 2)), QString::fromLatin1(c.word)) << c.typed;
    }
    // A sixth character is dropped unless part of the text is selected.
    clickCell(1, 3);
    key(Qt::Key_Backspace);
    type("D02345");
    EXPECT_EQ(form->inputList()->currentText(), "D0234");
    key(Qt::Key_Escape); // Esc commits as Enter does
    EXPECT_EQ(grid->text(1, 3), "D023N");
}

TEST_F(ChannelGridTest, KeysAndClicksOpenAndMoveTheEditors)
{
    // Any click on an empty channel opens its receive editor.
    clickCell(2, 5);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(focused(), form->inputBox());
    EXPECT_EQ(form->inputBox()->geometry().topLeft(),
              grid->mapTo(form->inputBox()->parentWidget(), grid->cellRect(2, 1).topLeft()));
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->inputBox()->isVisible());
    EXPECT_EQ(grid->col(), 2); // Esc moved right
    EXPECT_EQ(focused(), grid->table());

    // A digit on the decode cell of an empty channel opens the empty RX editor;
    // on its TX cell the RX editor holding the digit.
    grid->setCurrentCell(2, 3);
    type("4");
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(form->inputBox()->text(), "");
    key(Qt::Key_Escape);
    grid->setCurrentCell(2, 2);
    type("4");
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(form->inputBox()->text(), "4");
    type("x6.52"); // letters are dropped
    EXPECT_EQ(form->inputBox()->text(), "46.52");
    key(Qt::Key_Escape); // Esc keeps the channel as it was
    EXPECT_TRUE(grid->text(2, 1).isEmpty());
    EXPECT_EQ(record(2), QString("FF ").repeated(15) + "FF");

    // Enter on the grid opens the editor; the keypad digits type too.
    enterCell(5, 1, "146.52");
    enterCell(5, 2, ""); // no TX: the encode cell is skipped and goes to the TX editor
    EXPECT_EQ(grid->text(5, 4), "None");
    clickCell(5, 4);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_TRUE(form->inputBox()->isVisible());
    key(Qt::Key_Escape);
    grid->setCurrentCell(5, 3);
    pressEnter();
    ASSERT_TRUE(form->inputList()->isVisible());
    EXPECT_EQ(form->inputList()->count(), 265);
    pressEnter();
    EXPECT_EQ(grid->col(), 5); // the encode cell of a channel without TX is skipped
    grid->setCurrentCell(5, 3);
    QTest::keyClick(grid->table(), Qt::Key_7, Qt::KeypadModifier);
    settle();
    EXPECT_EQ(form->inputList()->currentText(), "7");
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->text(5, 3), "67.0");

    // Letters on columns 5-8 are dropped; Enter in the lockout cell goes to
    // the next channel's RX cell, and stays on the last channel.
    clickCell(5, 6);
    type("w1");
    EXPECT_EQ(form->inputList()->currentText(), "Wide");
    clickCell(5, 8);
    pressEnter();
    EXPECT_EQ(grid->row(), 6);
    EXPECT_EQ(grid->col(), 1);
    enterCell(16, 1, "146.52");
    EXPECT_EQ(grid->row(), 16);
    clickCell(16, 8);
    pressEnter();
    EXPECT_EQ(grid->row(), 16);
    EXPECT_EQ(grid->col(), 8);
}

// A key typed on the grid opens the editor of the cell it may go to and
// starts it with the character; where no editor may take it, nothing opens.
TEST_F(ChannelGridTest, KeysTypedOnTheGrid)
{
    programChannel(1); // RX and TX
    programChannel(2);
    enterCell(2, 2, ""); // RX only
    const struct {
        int row, col;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int editorCol; // 0: no editor opens
        const char *text;
    } cases[] = {
        {1, 1, Qt::Key_Period, Qt::KeypadModifier, 1, "."},
        {1, 2, Qt::Key_5, Qt::NoModifier, 2, "5"},
        {1, 3, Qt::Key_D, Qt::NoModifier, 3, "D"},
        {1, 4, Qt::Key_I, Qt::ShiftModifier, 4, "I"},
        {2, 4, Qt::Key_N, Qt::NoModifier, 2, ""}, // no TX: the TX editor, without the letter
        {2, 4, Qt::Key_3, Qt::NoModifier, 2, ""},
        {3, 4, Qt::Key_3, Qt::NoModifier, 1, ""}, // an empty channel: its RX editor
        {1, 1, Qt::Key_N, Qt::NoModifier, 0, ""}, // letters only on the tone cells
        {1, 5, Qt::Key_4, Qt::NoModifier, 0, ""},
        {1, 8, Qt::Key_D, Qt::NoModifier, 0, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.col << " key " << c.key);
        grid->setCurrentCell(c.row, c.col);
        focus(grid->table());
        key(c.key, c.modifiers);
        const bool box = c.editorCol == 1 || c.editorCol == 2;
        EXPECT_EQ(form->inputBox()->isVisible(), box);
        EXPECT_EQ(form->inputList()->isVisible(), c.editorCol >= 3);
        if (c.editorCol) {
            EXPECT_EQ(grid->col(), c.editorCol);
            const QString text = box ? form->inputBox()->text() : form->inputList()->currentText();
            EXPECT_EQ(text, QString::fromLatin1(c.text));
            key(Qt::Key_Escape);
        }
    }
    // Esc kept the frequencies; in the tone lists it committed "D" and "I".
    EXPECT_EQ(record(1), "00 20 65 14 00 20 65 14 00 28 9E 02 E1 7F B0 F8");
}

TEST_F(ChannelGridTest, EachColumnWritesItsBytes)
{
    programChannel(3);
    const int base = ChannelAddress(3);
    chooseEntry(3, 5, 1); // Low
    EXPECT_EQ(grid->text(3, 5), "Low");
    EXPECT_EQ(imageByte(base + 13), 0x5F);
    chooseEntry(3, 6, 0); // Narrow
    EXPECT_EQ(grid->text(3, 6), "Narrow");
    EXPECT_EQ(imageByte(base + 13), 0x4F);
    chooseEntry(3, 7, 1); // No
    EXPECT_EQ(grid->text(3, 7), "No");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0x00);

    // The lockout list offers QT/DQT only with a decode tone.
    clickCell(3, 8);
    EXPECT_EQ(form->inputList()->count(), 2);
    key(Qt::Key_Down); // Carrier: written at once
    EXPECT_EQ(imageByte(base + 12), 0xE9);
    pressEnter();
    EXPECT_EQ(grid->text(3, 8), "Carrier");
    enterCell(3, 3, "D023");
    clickCell(3, 8);
    ASSERT_EQ(form->inputList()->count(), 3);
    key(Qt::Key_Down);
    pressEnter();
    EXPECT_EQ(grid->text(3, 8), "QT/DQT");
    EXPECT_EQ(imageByte(base + 12), 0xF1);

    chooseEntry(3, 4, 2); // the third tone of the list
    EXPECT_EQ(grid->text(3, 4), "69.3");
    EXPECT_EQ(spaced(imageBytes(base + 10, 2)), "B5 02");
    // Emptying the TX cell sets the encode tone to None.
    enterCell(3, 2, "");
    EXPECT_EQ(grid->text(3, 2), "");
    EXPECT_EQ(grid->text(3, 4), "None");
    EXPECT_EQ(spaced(imageBytes(base + 4, 8)), "FF FF FF FF 13 28 FF FF");
}

TEST_F(ChannelGridTest, EnteringACellCaptionsTheWindowAndTakesTheVoxBit)
{
    setRecord(12, "00 20 65 14 00 20 65 14 FF FF FF FF E1 EF B0 F8");
    setRecord(11, "00 20 65 14 00 20 65 14 FF FF FF FF E1 6F B0 F8");
    redraw();
    grid->setCurrentCell(12, 2);
    EXPECT_EQ(form->windowTitle(), ChannelEntryCaption(12));
    EXPECT_EQ(form->windowTitle(), " Channel Information [ Channel - 12 ]");
    EXPECT_EQ(entries[0]->text(), form->windowTitle());
    EXPECT_TRUE(Model().cur.vox);
    EXPECT_EQ(ChannelEdit().curChannel, 12);
    EXPECT_EQ(HelpIdOf(grid), 4102);
    grid->setCurrentCell(11, 2);
    EXPECT_FALSE(Model().cur.vox);
    // A commit keeps the channel's VOX bit.
    chooseEntry(12, 5, 1); // Low
    EXPECT_EQ(imageByte(ChannelAddress(12) + 13), 0xCF);
}

TEST_F(ChannelGridTest, AfterALanguageChangeTheListsAreInTheNewLanguage)
{
    programChannel(2);
    Language::setFlag(true);
    CaptionChannelWindow();
    redraw();
    EXPECT_EQ(grid->text(0, 1), "接收频率");
    EXPECT_EQ(grid->text(2, 3), "无");
    chooseEntry(2, 3, 1);
    EXPECT_EQ(grid->text(2, 3), "67.0");
    chooseEntry(2, 3, 0); // the None item of the new language
    EXPECT_EQ(grid->text(2, 3), "无");
    EXPECT_EQ(spaced(imageBytes(ChannelAddress(2) + 8, 2)), "FF FF");
    // The English None typed after the switch is still None.
    clickCell(2, 4);
    key(Qt::Key_Backspace);
    form->inputList()->setEditText("None");
    pressEnter();
    EXPECT_EQ(grid->text(2, 4), "无");
    EXPECT_EQ(spaced(imageBytes(ChannelAddress(2) + 10, 2)), "FF FF");
}

// Scrolling the grid while an editor is open closes it as Esc does: the text
// box keeps the channel as it was, the list commits what it shows.
TEST_F(ChannelGridTest, ScrollingTheGridClosesAnOpenEditor)
{
    grid->setRowHeight(16, 3000); // a tall row, as large fonts give, so the grid scrolls
    settle();
    QScrollBar *bar = grid->table()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    programChannel(1);
    clickCell(1, 1);
    type("150");
    bar->setValue(bar->maximum());
    settle();
    EXPECT_FALSE(form->inputBox()->isVisible());
    EXPECT_EQ(grid->text(1, 1), "146.52000");
    EXPECT_EQ(record(1), "00 20 65 14 00 20 65 14 FF FF FF FF E1 7F B0 F8");
    EXPECT_EQ(focused(), grid->table());

    bar->setValue(0);
    settle();
    clickCell(1, 3);
    key(Qt::Key_Backspace);
    type("d23");
    bar->setValue(bar->maximum());
    settle();
    EXPECT_FALSE(form->inputList()->isVisible());
    EXPECT_EQ(grid->text(1, 3), "D230N");
    EXPECT_EQ(spaced(imageBytes(ChannelAddress(1) + 8, 2)), "98 28");
}

TEST_F(ChannelGridTest, CloseBoxAndCloseButtonOnlyHideTheWindow)
{
    QMdiSubWindow *sub = form->subWindow();
    ASSERT_TRUE(sub);
    sub->close();
    settle();
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(EditorOpen(EditorId::ChannelForm));
    EXPECT_FALSE(entries[0]->isVisible());
    EXPECT_EQ(ChannelWindow(), form); // still loaded

    openChannelWindow();
    settle();
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(EditorOpen(EditorId::ChannelForm));
    EXPECT_TRUE(entries[0]->isVisible());
    click(form->closeButton());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_FALSE(EditorOpen(EditorId::ChannelForm));
    EXPECT_EQ(ChannelWindow(), form);

    // At the exit the window unloads.
    appClosing = true;
    openChannelWindow();
    settle();
    QPointer<ChannelForm> guard(form);
    sub->close();
    settle();
    EXPECT_FALSE(guard);
}

} // namespace
} // namespace kova::test
