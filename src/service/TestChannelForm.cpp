/*
 * Runs a grid of test frequencies with one text box laid over the cell being edited. A key or a
 * left click opens the box through ShowCellEditor, each change of its text is copied into the grid
 * cell, and the commit in txtTestFreq_Validate checks and rounds the text and stores the row in
 * the memory image. editRow_ and editCol_ name the edited cell from opening to commit, so they
 * must be set before the text changes. The Close button compares the image with the bytes kept at
 * loading.
 */
#include "service/TestChannelForm.h"

#include "model/ChannelCodec.h"
#include "model/ModelState.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"
#include "service/TestChannels.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace kova {

namespace {

constexpr int kHelpId = 4700;
constexpr int kRows = kTestChannelCount + 1; // the header row and one row per test channel
constexpr int kRxCol = 1;
constexpr int kTxCol = 2;
constexpr int kMaxChars = 9; // "000.00000"
// Sixteen records of 8 bytes lie one after another: 128 bytes from channel 1 on.
constexpr int kRecordsLength = 8 * kTestChannelCount;

// The grid as laid out before its columns are shared out, in twips.
constexpr int kGridLeft = 120;
constexpr int kGridTop = 120;
constexpr int kGridWidth = 3660;
constexpr int kExtraPixels = 7; // room for the grid's border: every row shows without scrolling

const char *const kHeadersZh = "^信道|> 接收 [MHz]|> 发射 [MHz]";
const char *const kHeadersEn = "^Channel|> RX [MHz]|> TX [MHz]";

// Digits and one point, at most nine characters unless part of the text is
// selected (it is typed over); Backspace passes.
void testFrequencyKeyFilter(const QLineEdit *box, int &ascii)
{
    // Tested first because the checks below would drop it: it is no digit, and a full box takes no
    // further keys.
    if (ascii == key::Back)
        return;
    if (!IsDigitAscii(ascii) && ascii != '.') {
        ascii = 0;
        return;
    }
    if (box->text().size() >= kMaxChars && !box->hasSelectedText()) {
        ascii = 0;
        return;
    }
    if (ascii == '.') {
        // The point is judged against the text that will remain after the key. In "146.52" with
        // ".52" selected, "146" remains and a new point is accepted; with nothing selected it is
        // dropped.
        QString kept = box->text();
        if (box->hasSelectedText())
            kept.remove(box->selectionStart(), box->selectedText().size());
        if (kept.contains(QLatin1Char('.')))
            ascii = 0;
    }
}

} // namespace

TestChannelForm::TestChannelForm() : EditorWindow(EditorId::TestChannelForm)
{
    setObjectName(QStringLiteral("TestChannelForm"));
    // Qt's parent ownership deletes the grid, the box and the button with this frame, so none of
    // them is deleted by hand.
    picTestFreq = new QFrame(this);
    msgTestFreq = new Grid(picTestFreq);
    msgTestFreq->setObjectName(QStringLiteral("msgTestFreq"));
    txtTestFreq = new QLineEdit(picTestFreq);
    txtTestFreq->setObjectName(QStringLiteral("txtTestFreq"));
    cmdClose = new QPushButton(picTestFreq);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    txtTestFreq->hide();
    SetHelpId(picTestFreq, kHelpId);

    FieldTable &f = fields();
    f.add(msgTestFreq).help(kHelpId).onKeyPress([this](int &ascii) { msgTestFreq_KeyPress(ascii); });
    connect(msgTestFreq, &Grid::mouseUp, this, [this](int button, int, QPoint) { msgTestFreq_MouseUp(button); });
    f.add(txtTestFreq)
        .noContextMenu()
        .help(kHelpId)
        .onKeyPress([this](int &ascii) { txtTestFreq_KeyPress(ascii); })
        .onChange([this] { txtTestFreq_Change(); })
        .onValidate([this](bool &) { txtTestFreq_Validate(); })
        .onLostFocus([this] { txtTestFreq->hide(); });
    f.add(cmdClose).help(kHelpId).onClick([this] { cmdClose_Click(); });
}

// ---------------------------------------------------------------- opening

void TestChannelForm::Form_Load()
{
    setOuterSize(5770, 4215);
    setStandardIcon();
    setContainer(picTestFreq);
    setWindowTitle(caption(185));
    cmdClose->setText(caption(75));
    txtTestFreq->setMaxLength(kMaxChars);

    // Sets the number of rows, so it comes before showRecord fills them.
    layOutGrid();
    txtTestFreq->hide();
    snapshot_ = Image().range(TestChannelAddress(1), kRecordsLength);
    for (int n = 1; n <= kTestChannelCount; ++n)
        showRecord(n);
}

void TestChannelForm::layOutGrid()
{
    Grid *g = msgTestFreq;
    g->setFormatString(QString::fromUtf8(captionsChinese() ? kHeadersZh : kHeadersEn));
    g->setRows(kRows);
    // Row 0 is the header, so grid row r is test channel r, and rows are passed on as channel
    // numbers without conversion.
    for (int r = 1; r < kRows; ++r)
        g->setText(r, 0, QString::number(r));
    g->setFixedAlignment(kRxCol, Qt::AlignCenter);
    g->setFixedAlignment(kTxCol, Qt::AlignCenter);

    // A quarter of the width for the numbers, three eighths for each frequency.
    g->setColWidth(0, (kGridWidth * 2 + 4) / 8);
    // The added 4 rounds the division by 8 to the nearest twip: 10980 / 8 = 1372.5 becomes 1373.
    // With 915 for the first column the three make 3661, one more than kGridWidth; the extra width
    // given to the grid below takes it up.
    g->setColWidth(kRxCol, (kGridWidth * 3 + 4) / 8);
    g->setColWidth(kTxCol, (kGridWidth * 3 + 4) / 8);
    const int extraX = PixelsToTwipsX(kExtraPixels);
    const int extraY = PixelsToTwipsY(kExtraPixels);
    const int height = kRows * g->rowHeight(0) + extraY;
    SetGeometryTwips(g, kGridLeft, kGridTop, kGridWidth + extraX, height);
    g->setCurrentCell(1, kRxCol);

    SetGeometryTwips(cmdClose, kGridLeft, kGridTop + height + 180, 1150, 372);
}

// Row n shows test channel n as the image holds it.
void TestChannelForm::showRecord(int n)
{
    const TestChannelTexts texts = ReadTestChannel(n);
    msgTestFreq->setText(n, kRxCol, texts.rx);
    msgTestFreq->setText(n, kTxCol, texts.tx);
}

// ---------------------------------------------------------------- the editor

void TestChannelForm::ShowCellEditor(int row, int col)
{
    // Recorded before the box opens, because any change of its text makes txtTestFreq_Change write
    // to this cell.
    editRow_ = row;
    editCol_ = col;
    msgTestFreq->showCellEditor(txtTestFreq, row, col);
}

void TestChannelForm::msgTestFreq_KeyPress(int &ascii)
{
    const int row = msgTestFreq->row();
    if (ascii == key::Return) {
        ascii = 0;
        if (msgTestFreq->col() == kTxCol && msgTestFreq->text(row, kRxCol).isEmpty())
            msgTestFreq->setCol(kRxCol);
        ShowCellEditor(row, msgTestFreq->col());
        return;
    }
    if (!IsDigitAscii(ascii) && ascii != '.')
        return;
    // Copied before ascii is cleared: the grid drops the key and the box receives the character
    // instead.
    const QChar typed(ascii);
    ascii = 0;
    ShowCellEditor(row, msgTestFreq->col());
    // Replaces what the cell held, so typing starts a new entry; the cursor then goes behind the
    // first character for the next one to follow.
    txtTestFreq->setText(QString(typed));
    txtTestFreq->setCursorPosition(1);
}

void TestChannelForm::msgTestFreq_MouseUp(int button)
{
    if (button != 1)
        return;
    const int row = msgTestFreq->row();
    // A frequency can be typed only into the receive cell of an empty test channel.
    if (msgTestFreq->col() == kTxCol && msgTestFreq->text(row, kRxCol).isEmpty())
        msgTestFreq->setCol(kRxCol);
    ShowCellEditor(row, msgTestFreq->col());
}

void TestChannelForm::txtTestFreq_KeyPress(int &ascii)
{
    if (ascii == key::Return) {
        ascii = 0;
        // The commit comes before the current cell moves on. It returns no result, so the move
        // also happens after a refused entry.
        txtTestFreq_Validate();
        txtTestFreq->hide();
        fields().setFocus(msgTestFreq);
        moveAfterEnter();
        return;
    }
    if (ascii == key::Escape) {
        ascii = 0;
        // The cell has followed the typing, so the old text goes back through the box, whose
        // change handler copies it to the cell.
        txtTestFreq->setText(msgTestFreq->savedCellText()); // nothing is committed
        txtTestFreq->hide();
        fields().setFocus(msgTestFreq);
        return;
    }
    testFrequencyKeyFilter(txtTestFreq, ascii);
}

// The cell follows the editor at every change.
void TestChannelForm::txtTestFreq_Change() { msgTestFreq->setText(editRow_, editCol_, txtTestFreq->text()); }

// From the receive cell to the transmit cell, from a transmit cell to the
// next row's receive cell; the last cell stays.
void TestChannelForm::moveAfterEnter()
{
    if (editCol_ == kRxCol)
        msgTestFreq->setCurrentCell(editRow_, kTxCol);
    else if (editRow_ < kTestChannelCount)
        msgTestFreq->setCurrentCell(editRow_ + 1, kRxCol);
}

// The commit of the edited cell.
void TestChannelForm::txtTestFreq_Validate()
{
    if (!mayWriteBack())
        return;
    const int row = editRow_;
    const int other = editCol_ == kRxCol ? kTxCol : kRxCol;
    const QString typed = txtTestFreq->text();
    if (typed == InvalidFreqText())
        return; // bytes that are no frequency stay until one is typed
    // Emptying either cell empties the whole channel: deleting just the transmit text also removes
    // the receive frequency.
    if (typed.isEmpty()) {
        msgTestFreq->setText(row, other, QString());
        ClearTestChannel(row);
    } else {
        // For a band of 136 to 174 MHz, "146.521" becomes "146.52000", as the 5 kHz raster is 1
        // kHz away and the 6.25 kHz raster 2.25 kHz. "180" gives a warning and "174.00000", which
        // is then stored.
        const TestFrequencyResult r = TestFrequencyRule(typed, TestChannelBand());
        if (r.outOfRange)
            ShowMessage(LangText("频率超出范围。", "Frequency is out of range."), LangText("警告", "Warning"),
                        MsgButtons::Ok, MsgIcon::Exclamation, 1, this);
        // Set just for a band without limits; the old text returns and the image stays untouched.
        if (r.refused) {
            txtTestFreq->setText(msgTestFreq->savedCellText());
            return;
        }
        // Must precede the store, which reads both texts from the grid: the change handler carries
        // the rounded text into the cell.
        txtTestFreq->setText(r.text);
        // An empty partner cell takes the same frequency. The receive text is therefore not empty
        // at the store, where an empty one would clear the record.
        if (msgTestFreq->text(row, other).isEmpty())
            msgTestFreq->setText(row, other, r.text);
        StoreTestChannel(row, {msgTestFreq->text(row, kRxCol), msgTestFreq->text(row, kTxCol)});
    }
    // Follows the store or clear because it reads the image. Clearing the last programmed channel
    // brings the band's defaults back, and every row is shown again; a band without limits leaves
    // the grid empty.
    if (AllTestChannelsEmpty() && WriteTestChannelDefaults(TestChannelBand()))
        for (int n = 1; n <= kTestChannelCount; ++n)
            showRecord(n);
}

// ---------------------------------------------------------------- closing

void TestChannelForm::cmdClose_Click()
{
    // Bytes are compared, so a frequency changed and then set back gives no warning. The warning
    // does not stop the closing.
    if (Image().range(TestChannelAddress(1), kRecordsLength) != snapshot_)
        ShowMessage(LangText("测试频率数据已更改。\r\n在进入测试模式之前执行\"向对讲机写入数据\"。",
                             "Test Frequency data have changed.\r\n"
                             "please execute write to radio before entering into Test Mode."),
                    LangText("警告", "Warning"), MsgButtons::Ok, MsgIcon::Exclamation, 1, this);
    closeEditorWindow();
}

} // namespace kova
