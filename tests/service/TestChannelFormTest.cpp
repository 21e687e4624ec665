// The test frequency window: the sixteen test channels loaded into the grid
// and stored back as records, the band and raster of a typed frequency, the
// default test channels, the keys of the in-place editor, the Close warning,
// and the captions and help numbers in both languages.
#include "TestFreqFixture.h"

#include "platform/Twips.h"

#include <QMdiSubWindow>
#include <QPushButton>

namespace kova::test {
namespace {

using TestChannelFormTest = TestFreqFixture;

const QString kOutOfRange = QStringLiteral("Frequency is out of range.");
const QString kChangedText = QStringLiteral(
    "Test Frequency data have changed.\r\nplease execute write to radio before entering into Test Mode.");
const QString kInvalid = QStringLiteral("???.?????");

// The FreqBcd of a "000.00000" text: the last digit pair first.
QString bcdOf(const QString &text)
{
    const QString digits = QString(text).remove(QLatin1Char('.'));
    QStringList pairs;
    for (int i = digits.size() - 2; i >= 0; i -= 2)
        pairs << digits.mid(i, 2);
    return pairs.join(QLatin1Char(' '));
}

TEST_F(TestChannelFormTest, AllSixteenTestChannelsLoadAndStoreAsRecords)
{
    const struct {
        const char *bytes; // as the image holds it; nullptr: empty
        const char *rx;    // the cells shown
        const char *tx;
        const char *stored; // after a receive frequency 140 + n MHz was typed into row n
    } rows[16] = {
        {"00 20 65 14 00 20 65 14", "146.52000", "146.52000", "00 00 10 14 00 20 65 14"},
        // Byte 0 alone marks an empty record.
        {"FF 20 65 14 00 20 65 14", "", "", "00 00 20 14 00 00 20 14"},
        // No transmit frequency: the cell is empty and the receive commit fills it.
        {"00 20 65 14 FF FF FF FF", "146.52000", "", "00 00 30 14 00 00 30 14"},
        // Bytes that are no decimal digits keep their bytes.
        {"0A 20 65 14 00 50 62 14", "???.?????", "146.25000", "00 00 40 14 00 50 62 14"},
        {"00 00 00 00 00 25 51 14", "000.00000", "145.12500", "00 00 50 14 00 25 51 14"},
        {"00 50 62 14 00 FF 65 14", "146.25000", "???.?????", "00 00 60 14 00 FF 65 14"},
        {nullptr, "", "", "00 00 70 14 00 00 70 14"},
        {nullptr, "", "", "00 00 80 14 00 00 80 14"},
        {nullptr, "", "", "00 00 90 14 00 00 90 14"},
        {nullptr, "", "", "00 00 00 15 00 00 00 15"},
        {nullptr, "", "", "00 00 10 15 00 00 10 15"},
        {nullptr, "", "", "00 00 20 15 00 00 20 15"},
        {nullptr, "", "", "00 00 30 15 00 00 30 15"},
        {nullptr, "", "", "00 00 40 15 00 00 40 15"},
        {nullptr, "", "", "00 00 50 15 00 00 50 15"},
        {"75 18 65 14 25 51 65 14", "146.51875", "146.55125", "00 00 60 15 25 51 65 14"},
    };
    emptyAllTestChannels();
    for (int n = 1; n <= 16; ++n)
        if (rows[n - 1].bytes)
            setRecord(n, rows[n - 1].bytes);
    const QByteArray before = imageBytes(0, 1024);
    ASSERT_TRUE(open());
    EXPECT_EQ(imageBytes(0, 1024), before); // opening writes nothing
    EXPECT_EQ(grid->rows(), 17);
    for (int n = 1; n <= 16; ++n) {
        EXPECT_EQ(grid->text(n, 0), QString::number(n));
        EXPECT_EQ(cells(n), QStringList({rows[n - 1].rx, rows[n - 1].tx})) << n;
    }

    // Rows 1-8 by a click on their receive cell, rows 9-16 by typing on the grid.
    for (int n = 1; n <= 16; ++n) {
        const QString typed = QString::number(140 + n);
        if (n <= 8) {
            enterCell(n, 1, typed);
        } else {
            grid->setCurrentCell(n, 1);
            focus(grid);
            type(typed);
            pressEnter();
            EXPECT_EQ(grid->row(), n);
            EXPECT_EQ(grid->col(), 2); // Enter moved to the transmit cell
        }
        EXPECT_EQ(record(n), rows[n - 1].stored) << n;
        EXPECT_EQ(grid->text(n, 1), typed + ".00000") << n;
    }
    EXPECT_TRUE(messages().asked().empty());
    // Nothing outside the test channels changed.
    const QByteArray after = imageBytes(0, 1024);
    EXPECT_EQ(after.left(0x280), before.left(0x280));
    EXPECT_EQ(after.mid(0x300), before.mid(0x300));
}

// The band a typed frequency is held in comes from one table keyed by the
// model and the band byte, the same the radio's channels use; inside it the
// frequency goes onto the nearer 5 kHz or 6.25 kHz step, in whole 10 Hz units.
TEST_F(TestChannelFormTest, StepsAndBandRange)
{
    const struct {
        int model, band;
        const char *typed;
        const char *shown;
        bool outOfRange;
    } cases[] = {
        {0xF8, 0x01, "146.52", "146.52000", false},
        {0xF8, 0x01, "146.513", "146.51250", false},
        {0xF8, 0x01, "146.5045", "146.50500", false},
        {0xF8, 0x01, "146.51125", "146.51250", false},
        {0xF8, 0x01, "146.01125", "146.01250", false},
        {0xF8, 0x01, "146.519", "146.51875", false},
        {0xF8, 0x01, "146.0025", "146.00000", false},
        {0xF8, 0x01, "174", "174.00000", false},
        {0xF8, 0x01, "136", "136.00000", false},
        {0xF8, 0x01, "100", "136.00000", true},
        {0xF8, 0x01, "200", "174.00000", true},
        {0xF8, 0x01, ".", "136.00000", true},
        {0xF8, 0x01, "174.00001", "174.00000", true},
        // The start-up model: 400-470 MHz.
        {0xF8, 0x33, "440", "440.00000", false},
        {0xF8, 0x33, "462.5625", "462.56250", false},
        {0xF8, 0x33, "475", "470.00000", true},
        {0xF8, 0x33, "399.99", "400.00000", true},
        {0xF8, 0x21, "449", "450.00000", true},
        {0xF8, 0x21, "490", "490.00000", false},
        {0xF9, 0x70, "512", "512.00000", false},
        {0xF9, 0x70, "469", "470.00000", true},
        {0xFC, 0x41, "430.5", "430.00000", true},
        {0xF8, 0x00, "146.52", "400.00000", true},
        // A radio whose model is not set: 400-470 MHz whatever its band.
        {0xFF, 0x01, "146.52", "400.00000", true},
    };
    ASSERT_TRUE(open());
    for (const auto &c : cases) {
        setImageByte(addr::ModelCode, c.model);
        setImageByte(addr::BandCode, c.band);
        messages().clear();
        enterCell(1, 1, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid->text(1, 1), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(spaced(imageBytes(TestChannelAddress(1), 4)), bcdOf(QString::fromLatin1(c.shown))) << c.typed;
        ASSERT_EQ(messages().asked().size(), c.outOfRange ? 1u : 0u) << c.typed;
        if (c.outOfRange) {
            const MsgRequest &m = messages().asked()[0];
            EXPECT_EQ(m.text, kOutOfRange);
            EXPECT_EQ(m.title, "Warning");
            EXPECT_EQ(m.icon, MsgIcon::Exclamation);
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
        }
    }

    // The transmit cell follows the same rule; typed into an empty row it
    // fills both cells.
    setImageByte(addr::ModelCode, 0xF8);
    setImageByte(addr::BandCode, 0x01);
    grid->setCurrentCell(8, 2);
    focus(grid);
    type("150");
    EXPECT_TRUE(form->editor()->isVisible());
    pressEnter();
    EXPECT_EQ(cells(8), QStringList({"150.00000", "150.00000"}));
    EXPECT_EQ(record(8), "00 00 00 15 00 00 00 15");
    EXPECT_EQ(grid->row(), 9);
    EXPECT_EQ(grid->col(), 1);
    enterCell(8, 2, "146.519");
    EXPECT_EQ(record(8), "00 00 00 15 75 18 65 14");
}

// A radio whose model and band have no limits takes no test frequency and
// gets no default test channels.
TEST_F(TestChannelFormTest, ARadioWithoutBandLimitsTakesNoFrequency)
{
    useModel(0xF9, 0x33);
    setRecord(1, "00 20 65 14 00 20 65 14");
    ASSERT_TRUE(open());
    enterCell(1, 1, "150");
    EXPECT_EQ(messageTexts(), QStringList{kOutOfRange});
    EXPECT_EQ(cells(1), QStringList({"146.52000", "146.52000"}));
    EXPECT_EQ(record(1), "00 20 65 14 00 20 65 14");

    emptyAllTestChannels();
    messages().clear();
    enterCell(9, 1, "");
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(record(n), emptyRecord()) << n;
    EXPECT_TRUE(messages().asked().empty());
}

TEST_F(TestChannelFormTest, DefaultTestChannelsComeBackWhenTheLastOneIsCleared)
{
    emptyAllTestChannels();
    ASSERT_TRUE(open());
    for (int n = 1; n <= 16; ++n)
        EXPECT_EQ(cells(n), QStringList({"", ""})) << n;

    // A click on an empty transmit cell opens the receive cell; Enter without
    // typing writes the six defaults of 136-174 MHz.
    clickCell(5, 2);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_TRUE(form->editor()->isVisible());
    pressEnter();
    const QStringList defaults[6] = {{"155.05000", "155.10000"}, {"136.05000", "136.10000"},
                                     {"173.95000", "173.90000"}, {"155.00000", "155.00000"},
                                     {"155.20000", "155.20000"}, {"155.40000", "155.40000"}};
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(cells(n), defaults[n - 1]) << n;
        EXPECT_EQ(record(n), bcdOf(defaults[n - 1][0]) + ' ' + bcdOf(defaults[n - 1][1])) << n;
    }
    EXPECT_EQ(record(1), "00 50 50 15 00 00 51 15");
    for (int n = 7; n <= 16; ++n)
        EXPECT_EQ(record(n), emptyRecord()) << n;
    EXPECT_EQ(grid->row(), 5);
    EXPECT_EQ(grid->col(), 2);
    EXPECT_FALSE(form->editor()->isVisible());

    // Clearing the one programmed test channel, in any row, brings them back.
    enterCell(9, 1, "150");
    for (int n = 1; n <= 6; ++n)
        enterCell(n, n % 2 ? 1 : 2, "");
    EXPECT_EQ(record(1), emptyRecord());
    enterCell(9, 2, "");
    EXPECT_EQ(cells(9), QStringList({"", ""}));
    EXPECT_EQ(record(9), emptyRecord());
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(cells(n), defaults[n - 1]) << n;
    EXPECT_TRUE(messages().asked().empty());
}

// The defaults come from the same table as the check: the start-up model
// (band 0x33) gets them from 400-470 MHz, and each commits unchanged.
TEST_F(TestChannelFormTest, DefaultTestChannelsPassTheWindowsOwnCheck)
{
    useModel(0xF8, 0x33);
    emptyAllTestChannels();
    ASSERT_TRUE(open());
    clickCell(1, 1);
    pressEnter();
    EXPECT_EQ(cells(1), QStringList({"435.05000", "435.10000"}));
    EXPECT_EQ(cells(2), QStringList({"400.05000", "400.10000"}));
    EXPECT_EQ(cells(3), QStringList({"469.95000", "469.90000"}));
    EXPECT_EQ(cells(6), QStringList({"435.40000", "435.40000"}));
    const QByteArray defaults = imageBytes(TestChannelAddress(1), 128);
    for (int n = 1; n <= 6; ++n)
        for (int col = 1; col <= 2; ++col) {
            clickCell(n, col);
            pressEnter();
        }
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(imageBytes(TestChannelAddress(1), 128), defaults);
}

TEST_F(TestChannelFormTest, EditorKeys)
{
    ASSERT_TRUE(open());
    QLineEdit *box = form->editor();

    // Letters are dropped; a second point is refused.
    clickCell(1, 1);
    type("1a46.5.2");
    EXPECT_EQ(box->text(), "146.52");
    EXPECT_EQ(grid->text(1, 1), "146.52"); // the cell follows the editor
    // A tenth character only over a selection.
    type("0001");
    EXPECT_EQ(box->text(), "146.52000");
    box->setSelection(8, 1);
    type("5");
    EXPECT_EQ(box->text(), "146.52005");
    // A point typed over the point is no second point.
    box->setSelection(3, 1);
    type(".");
    EXPECT_EQ(box->text(), "146.52005");
    // Backspace passes.
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "146.520");
    pressEnter();
    EXPECT_EQ(record(1), "00 20 65 14 00 00 51 15");
    EXPECT_EQ(grid->col(), 2);

    // Esc puts the old text back and commits nothing.
    const QString before = record(2);
    clickCell(2, 2);
    type("150");
    key(Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_EQ(grid->text(2, 2), "136.10000");
    EXPECT_EQ(record(2), before);
    EXPECT_EQ(focused(), grid->table());

    // Enter on the grid opens the current cell; a typed digit replaces its text.
    grid->setCurrentCell(16, 2);
    focus(grid);
    key(Qt::Key_Return);
    EXPECT_EQ(grid->col(), 1); // the receive cell of an empty row
    EXPECT_TRUE(box->isVisible());
    key(Qt::Key_Escape);
    grid->setCurrentCell(3, 2);
    focus(grid);
    type("1");
    EXPECT_EQ(box->text(), "1");
    EXPECT_EQ(box->cursorPosition(), 1);
    type("70");
    pressEnter();
    EXPECT_EQ(grid->row(), 4); // from a transmit cell to the next row
    EXPECT_EQ(grid->col(), 1);
    EXPECT_EQ(cells(3), QStringList({"173.95000", "170.00000"}));
    // The last cell keeps its place.
    enterCell(16, 1, "150");
    clickCell(16, 2);
    pressEnter();
    EXPECT_EQ(grid->row(), 16);
    EXPECT_EQ(grid->col(), 2);

    // A click elsewhere commits the open editor first.
    clickCell(4, 1);
    type("150");
    clickCell(10, 2);
    EXPECT_EQ(record(4), "00 00 00 15 00 00 50 15");
    EXPECT_EQ(grid->row(), 10);
    EXPECT_EQ(grid->col(), 1);
    key(Qt::Key_Escape);

    // Clearing either cell of a programmed row empties the row.
    enterCell(4, 2, "");
    EXPECT_EQ(cells(4), QStringList({"", ""}));
    EXPECT_EQ(record(4), emptyRecord());

    // No context menu on the editor.
    clickCell(5, 1);
    EXPECT_FALSE(contextMenuAppears(box, Qt::RightButton));
    EXPECT_TRUE(messages().asked().empty());
}

// Bytes that are no frequency (from a file or a radio) load, show as
// invalid, and stay as they are until a frequency is typed over them.
TEST_F(TestChannelFormTest, BytesThatAreNoFrequencyStayUntilAFrequencyIsTyped)
{
    setRecord(2, "0A 2B 65 14 00 20 65 14");
    setRecord(3, "00 20 65 14 FF 00 FF 0F");
    ASSERT_TRUE(open());
    EXPECT_EQ(cells(2), QStringList({kInvalid, "146.52000"}));
    EXPECT_EQ(cells(3), QStringList({"146.52000", kInvalid}));

    // The invalid cell opened and left without typing.
    clickCell(2, 1);
    pressEnter();
    clickCell(3, 2);
    clickCell(3, 1);
    key(Qt::Key_Escape);
    EXPECT_EQ(record(2), "0A 2B 65 14 00 20 65 14");
    EXPECT_EQ(record(3), "00 20 65 14 FF 00 FF 0F");
    EXPECT_EQ(cells(3), QStringList({"146.52000", kInvalid}));

    // The other half is committed alone.
    enterCell(2, 2, "150");
    EXPECT_EQ(record(2), "0A 2B 65 14 00 00 00 15");
    enterCell(3, 1, "150");
    EXPECT_EQ(record(3), "00 00 00 15 FF 00 FF 0F");
    EXPECT_TRUE(messages().asked().empty());

    // A typed frequency replaces them.
    enterCell(2, 1, "146.52");
    EXPECT_EQ(record(2), "00 20 65 14 00 00 00 15");
    enterCell(3, 2, "146.52");
    EXPECT_EQ(record(3), "00 00 00 15 00 20 65 14");
}

TEST_F(TestChannelFormTest, CloseWarnsOnlyWhenTheTestChannelsChanged)
{
    ASSERT_TRUE(open());
    // Changed and typed back: the bytes are compared.
    enterCell(1, 1, "150");
    enterCell(1, 1, "155.05");
    click(form->closeButton());
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(registry->window(EditorId::TestChannelForm), nullptr);
    EXPECT_FALSE(EditorOpen(EditorId::TestChannelForm));
    EXPECT_FALSE(entries[6]->isVisible());

    // The Close button commits the open editor, then warns.
    ASSERT_TRUE(open());
    clickCell(7, 1);
    type("150");
    click(form->closeButton());
    EXPECT_EQ(record(7), "00 00 00 15 00 00 00 15");
    ASSERT_EQ(messages().asked().size(), 1u);
    const MsgRequest &m = messages().asked()[0];
    EXPECT_EQ(m.text, kChangedText);
    EXPECT_EQ(m.title, "Warning");
    EXPECT_EQ(m.icon, MsgIcon::Exclamation);
    EXPECT_EQ(m.buttons, MsgButtons::Ok);
    EXPECT_EQ(registry->window(EditorId::TestChannelForm), nullptr);

    // The snapshot is taken at each opening; the close box never warns, and
    // leaves an open edit uncommitted.
    messages().clear();
    ASSERT_TRUE(open());
    enterCell(8, 1, "150");
    clickCell(9, 1);
    type("150");
    form->subWindow()->close();
    settle();
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(record(8), "00 00 00 15 00 00 00 15");
    EXPECT_EQ(record(9), emptyRecord());
    EXPECT_FALSE(EditorOpen(EditorId::TestChannelForm));

    // Unloaded with the other editors when the image is replaced: no warning,
    // no commit.
    ASSERT_TRUE(open());
    clickCell(10, 1);
    type("150");
    EditorWindow::NoteImageReplaced();
    CallHook(Hooks().unloadEditorWindows);
    settle();
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(record(10), emptyRecord());
    EXPECT_EQ(registry->window(EditorId::TestChannelForm), nullptr);
}

TEST_F(TestChannelFormTest, CaptionsAndHelpNumbersInBothLanguages)
{
    const struct {
        bool chinese;
        const char *title, *entry, *close, *corner, *rx, *tx, *outOfRange, *warning, *changed, *helpFile;
    } languages[] = {
        {false, "Test Frequency", " Test Frequency", "&Close", "Channel", " RX [MHz]", " TX [MHz]",
         "Frequency is out of range.", "Warning",
         "Test Frequency data have changed.\r\nplease execute write to radio before entering into Test Mode.",
         "KOVA-215_e.chm"},
        {true, "测试频率", " 测试频率", "关闭(&C)", "信道", " 接收 [MHz]", " 发射 [MHz]", "频率超出范围。", "警告",
         "测试频率数据已更改。\r\n在进入测试模式之前执行\"向对讲机写入数据\"。", "KOVA-215_c.chm"},
    };
    for (const auto &l : languages) {
        Language::setFlag(l.chinese);
        messages().clear();
        helpRequests.clear();
        ASSERT_TRUE(open());
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(l.title));
        EXPECT_TRUE(entries[6]->isVisible());
        EXPECT_EQ(entries[6]->text(), QString::fromUtf8(l.entry));
        EXPECT_TRUE(entries[6]->isChecked());
        EXPECT_EQ(form->closeButton()->text(), QString::fromUtf8(l.close));
        EXPECT_EQ(grid->text(0, 0), QString::fromUtf8(l.corner));
        EXPECT_EQ(grid->text(0, 1), QString::fromUtf8(l.rx));
        EXPECT_EQ(grid->text(0, 2), QString::fromUtf8(l.tx));

        // F1 on the grid, in the editor and on the button.
        focus(grid);
        key(Qt::Key_F1);
        clickCell(1, 1);
        key(Qt::Key_F1);
        type("1");
        pressEnter();
        focus(form->closeButton());
        key(Qt::Key_F1);
        ASSERT_EQ(helpRequests.size(), 3u);
        for (const HelpRequest &r : helpRequests) {
            EXPECT_EQ(r.contextId, 4700);
            EXPECT_TRUE(r.file.endsWith(QString::fromLatin1(l.helpFile))) << r.file.toStdString();
        }

        click(form->closeButton());
        ASSERT_EQ(messages().asked().size(), 2u);
        EXPECT_EQ(messages().asked()[0].text, QString::fromUtf8(l.outOfRange));
        EXPECT_EQ(messages().asked()[0].title, QString::fromUtf8(l.warning));
        EXPECT_EQ(messages().asked()[1].text, QString::fromUtf8(l.changed));
        EXPECT_EQ(messages().asked()[1].title, QString::fromUtf8(l.warning));
        useModel(0xF8, 0x01);
    }
}

TEST_F(TestChannelFormTest, LayoutShowsEveryRowWithoutScrolling)
{
    ASSERT_TRUE(open());
    QMdiSubWindow *sub = form->subWindow();
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->size(), QSize(TwipsToPixelsX(4215), TwipsToPixelsY(5770)));
    // A quarter and three eighths each of 3660 twips, to the pixel.
    EXPECT_EQ(grid->colWidth(0), PixelsToTwipsX(TwipsToPixelsX(915)));
    EXPECT_EQ(grid->colWidth(1), PixelsToTwipsX(TwipsToPixelsX(1373)));
    EXPECT_EQ(grid->colWidth(2), grid->colWidth(1));
    const QRect lastRow = grid->cellRect(16, 2);
    EXPECT_TRUE(grid->rect().contains(lastRow)) << lastRow.bottom() << " " << grid->height();
    QPushButton *close = form->closeButton();
    EXPECT_TRUE(form->rect().contains(QRect(close->mapTo(form, QPoint()), close->size())));
    EXPECT_EQ(grid->row(), 1);
    EXPECT_EQ(grid->col(), 1);
    EXPECT_FALSE(form->editor()->isVisible());
}

} // namespace
} // namespace kova::test
