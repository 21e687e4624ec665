/*
 * Presents the channel records as grid rows and changes them one cell at a time, through one text
 * box and one list that are laid over the current cell. openCellEditor notes the cell in editRow_
 * and editCol_, and the commit code works on that cell, not on the grid's current one, which may
 * have moved by then. A commit changes the channel's record and then, through afterCommit, tells
 * the edit dialog if it is open. A row counts as empty while its receive frequency is blank, so
 * that column has to be filled before the others can be edited.
 */
#include "channels/ChannelForm.h"

#include "channels/ChannelCaption.h"
#include "channels/ChannelEditForm.h"
#include "channels/ChannelEdits.h"
#include "channels/ChannelRules.h"
#include "channels/ChannelWindows.h"
#include "link/LinkState.h"
#include "model/Numbers.h"
#include "model/ToneList.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/EditorFlags.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSignalBlocker>

namespace kova {

namespace {

// Column 0 holds the channel number, 1 and 2 the receive and transmit frequency, 3 and 4 the
// decode and encode tone, 5 to 8 the values picked from a list. The handlers test these numbers
// directly, so moving a column means changing each switch, the cell order in showRow and the
// tables below.
constexpr int kColumns = 9;
constexpr int kWidthsAtLoad[kColumns] = {1070, 1500, 1500, 1400, 1400, 1000, 1000, 1000, 1100};
constexpr int kWidthsAfterTransfer[kColumns] = {1050, 1500, 1500, 1400, 1400, 1000, 1000, 1000, 1100};
// Header text n of each column: id 1060 + n (Chinese) or 3060 + n (English).
constexpr int kHeaderText[kColumns] = {0, 1, 2, 3, 4, 7, 8, 12, 9};
// The column is added to this, so column 3 asks for help id 4103.
constexpr int kHelpBase = 4100;

// The header row that the closing of the transfer dialog writes.
const char *const kTransferHeaderZh =
    "^|^接收频率|^发射频率|^ QT/DQT解码|^QT/DQT编码|^发射功率|^宽/窄|^扫描添加|^繁忙锁定;信道编号";
const char *const kTransferHeaderEn =
    "^|^RX Frequency|^TX Frequency|^QT/DQT Dec|^ QT/DQT Enc |^TX Power|^W/N|^ Scan Add|^BCL;Channel No.";

QString noneText() { return LoadLangString(77); }

// These are the only list columns that accept typed text as well as a choice from the list.
bool isToneColumn(int col) { return col == 3 || col == 4; }

} // namespace

// Creates the controls and connects their events; sizes, captions and row counts are left to
// Form_Load.
ChannelForm::ChannelForm() : EditorWindow(EditorId::ChannelForm)
{
    setObjectName(QStringLiteral("ChannelForm"));
    Picture1 = new QFrame(this);
    ChannelGrid = new Grid(Picture1);
    ChannelGrid->setObjectName(QStringLiteral("ChannelGrid"));
    txtInputBox = new QLineEdit(Picture1);
    txtInputBox->setObjectName(QStringLiteral("txtInputBox"));
    comInputStep = new QComboBox(Picture1);
    comInputStep->setObjectName(QStringLiteral("comInputStep"));
    comInputStep->setEditable(true);
    // The completer that Qt gives an editable combo box would extend typed text to a list entry.
    // Without it, a tone that is not in the list stays as typed until ToneTextRule has seen it.
    comInputStep->setCompleter(nullptr);
    comInputStep->setInsertPolicy(QComboBox::NoInsert);
    comInputStep->setMaxVisibleItems(12);
    cmdClose = new QPushButton(Picture1);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdChannelEdit = new QPushButton(Picture1);
    cmdChannelEdit->setObjectName(QStringLiteral("cmdChannelEdit"));
    LabFreeArea = new QLabel(Picture1);
    LabBlankChannel = new QLabel(Picture1);
    LabBlankChannel->setObjectName(QStringLiteral("LabBlankChannel"));
    txtInputBox->hide();
    comInputStep->hide();

    FieldTable &f = fields();
    f.add(ChannelGrid)
        .help(4101)
        .onKeyDown([this](int &code, int shift) { ChannelGrid_KeyDown(code, shift); })
        .onClick([this] { ChannelGrid_Click(); });
    connect(ChannelGrid, &Grid::enterCell, this, [this] { ChannelGrid_EnterCell(); });
    connect(ChannelGrid, &Grid::scrolled, this, [this] { ChannelGrid_Scroll(); });
    // Losing the focus only hides the box; writing the value is the job of the validate handler.
    f.add(txtInputBox)
        .noContextMenu()
        .help(4101)
        .onKeyPress([this](int &ascii) { txtInputBox_KeyPress(ascii); })
        .onValidate([this](bool &) { txtInputBox_Validate(); })
        .onLostFocus([this] { txtInputBox->hide(); });
    f.add(comInputStep)
        .onKeyPress([this](int &ascii) { comInputStep_KeyPress(ascii); })
        .onClick([this] { comInputStep_Click(); })
        .onValidate([this](bool &) { comInputStep_Validate(); })
        .onLostFocus([this] { comInputStep->hide(); });
    f.add(cmdClose).help(4100).onClick([this] { cmdClose_Click(); });
    f.add(cmdChannelEdit).help(4110).onClick([this] { cmdChannelEdit_Click(); });
}

// ---------------------------------------------------------------- layout

void ChannelForm::Form_Load()
{
    setStandardIcon();
    setOuterSize(6500, 12000);
    setContainer(Picture1);
    // Nine characters hold a full frequency text such as 145.12500.
    txtInputBox->setMaxLength(9);

    SetGeometryTwips(cmdClose, 120, 4920, 1150, 372);
    SetGeometryTwips(cmdChannelEdit, 1440, 4920, 1250, 372);
    SetGeometryTwips(LabFreeArea, 7680, 4980, 2505, 195);
    SetGeometryTwips(LabBlankChannel, 10305, 4950, 840, 270);

    layoutRows(4420);
    ChannelGrid->setCols(kColumns);
    for (int c = 0; c < kColumns; ++c) {
        ChannelGrid->setColWidth(c, kWidthsAtLoad[c]);
        ChannelGrid->setColAlignment(c, Qt::AlignCenter);
        if (c > 0)
            ChannelGrid->setFixedAlignment(c, Qt::AlignCenter);
    }
    numberRows();
    ChannelGrid->setHighlight(false);
    ChannelGrid->setRowHeightMin(250);

    setCaptions();
    hideCellEditors();
    ChannelEdit().curGridRow = 1;
}

// Follows the model flag, while the grid keeps its old row count until layoutRows runs, so the two
// can differ for a while.
int ChannelForm::channelCount() const { return Model().eightChannelModel ? 8 : 16; }

// The height passed in counts only for 17 rows; the layout with 9 rows has a fixed height. Both
// row counts include the header row.
void ChannelForm::layoutRows(int height17)
{
    const bool eight = Model().eightChannelModel;
    ChannelGrid->setRows(eight ? 9 : 17);
    SetGeometryTwips(ChannelGrid, 120, 75, 11050, eight ? 2400 : height17);
}

// Row n stands for channel n throughout this class. Call this after layoutRows, because it numbers
// just the rows the grid has at that moment.
void ChannelForm::numberRows()
{
    for (int r = 1; r < ChannelGrid->rows(); ++r)
        ChannelGrid->setText(r, 0, QString::number(r));
}

void ChannelForm::layoutAfterTransfer()
{
    load();
    // The row titles follow the semicolon, so the loop extends the text to "...;Channel No.|1|2"
    // and so on up to the channel count. The format goes in before the rows, widths and
    // alignments, which therefore have the last word.
    QString format = QString::fromUtf8(Language::flag() ? kTransferHeaderZh : kTransferHeaderEn);
    for (int k = 1; k <= channelCount(); ++k)
        format += QLatin1Char('|') + QString::number(k);
    ChannelGrid->setFormatString(format);
    layoutRows(4440);
    for (int c = 0; c < kColumns; ++c) {
        ChannelGrid->setColWidth(c, kWidthsAfterTransfer[c]);
        ChannelGrid->setColAlignment(c, Qt::AlignCenter);
    }
    numberRows();
}

void ChannelForm::layoutForChannelCount()
{
    load();
    layoutRows(4440);
    numberRows();
}

void ChannelForm::setCaptions()
{
    const bool chinese = Language::flag();
    // Column 7 in English, for example, reads text 3060 + 12 = 3072.
    for (int c = 0; c < kColumns; ++c)
        ChannelGrid->setText(0, c, LoadResString((chinese ? 1060 : 3060) + kHeaderText[c]));
    setWindowTitle(FixedChannelEntryCaption());
    cmdClose->setText(LoadLangString(75));
    cmdChannelEdit->setText(LoadLangString(59));
    LabFreeArea->setText(LoadLangString(78));
}

void ChannelForm::captionForChannel(int channel, bool windowToo)
{
    // Entering a cell renames both the window and its menu entry, opening an editor only the
    // entry. WindowEntry gives null while no MDI area or menu is installed.
    const QString caption = ChannelEntryCaption(channel);
    if (windowToo)
        setWindowTitle(caption);
    if (QAction *entry = WindowEntry(0))
        entry->setText(caption);
}

// ---------------------------------------------------------------- whole grid

void ChannelForm::showAllChData()
{
    load();
    txtInputBox->hide();
    comInputStep->hide();
    // The model flag and the row count have to be settled before the rows are filled: showRow
    // drops channels beyond the last row, so a grid still at 9 rows would lose channels 9 to 16.
    if (Link().linkDirection == 55) {
        UpdateEightChannelModel();
        layoutRows(4440);
        numberRows();
    }
    const ChannelPass pass = DecodeAllChannels();
    for (const ChannelPass::Row &row : pass.rows)
        showRow(row.channel, row.programmed ? row.strings : ChannelStrings());
    LabBlankChannel->setText(QString::number(pass.freeBytes));
    ChannelEdit().curGridRow = 1;
    // The dialog stays on its channel, but the record behind it may have been replaced, so it is
    // told to take the data again.
    if (ChannelEditForm *dialog = OpenChannelEditWindow())
        dialog->channelChanged(dialog->channel());
}

void ChannelForm::showRow(int channel, const ChannelStrings &s)
{
    // Model().gridRowSink leads here too, so the channel is checked against the rows the grid has
    // now.
    if (channel < 1 || channel >= ChannelGrid->rows())
        return;
    // The receive frequency decides for the whole row: without one, all eight cells go blank,
    // whatever the other texts hold.
    const bool empty = !RxTextProgrammed(s.rxFreq);
    // Column c shows cells[c - 1], so this order must match the headers. Signalling and PTT ID
    // have no column.
    const QString cells[] = {s.rxFreq, s.txFreq, s.decode, s.encode, s.txPower, s.wideNarrow, s.scanAdd, s.busyLock};
    for (int c = 1; c < kColumns; ++c)
        ChannelGrid->setText(channel, c, empty ? QString() : cells[c - 1]);
}

void ChannelForm::clearChannelData(int channel)
{
    // A channel lives in three places, the working texts in Model().cur, the grid row and the
    // record, and each of them is cleared here.
    ChannelStrings &cur = Model().cur;
    for (QString *s : {&cur.rxFreq, &cur.txFreq, &cur.decode, &cur.encode, &cur.txPower, &cur.wideNarrow, &cur.scanAdd,
                       &cur.selSignal, &cur.pttId, &cur.busyLock})
        s->clear();
    showRow(channel, ChannelStrings());
    EraseChannelRecord(channel);
}

bool ChannelForm::rowEmpty(int row) const { return ChannelGrid->text(row, 1).isEmpty(); }

void ChannelForm::countFreeArea()
{
    // Counts from the grid and not from the image, so a changed row must already be shown when
    // this runs. The second bound covers a grid that has fewer rows than the model has channels.
    int programmed = 0;
    for (int r = 1; r <= channelCount() && r < ChannelGrid->rows(); ++r)
        if (RxTextProgrammed(ChannelGrid->text(r, 1)))
            ++programmed;
    LabBlankChannel->setText(QString::number(FreeAreaBytes(programmed)));
}

void ChannelForm::hideCellEditors()
{
    txtInputBox->hide();
    comInputStep->hide();
    ChannelEdit().curGridRow = 1;
    // Shows the free area of an image without programmed channels until showAllChData or
    // countFreeArea puts in a real count.
    LabBlankChannel->setText(QString::number(FreeAreaBytes(0)));
}

// ---------------------------------------------------------------- the window

void ChannelForm::cmdClose_Click()
{
    // The window is hidden, not destroyed, so its grid is still there when it is shown again. The
    // edit dialog, in contrast, is unloaded below.
    if (QMdiSubWindow *sub = subWindow())
        sub->hide();
    SetEditorOpen(EditorId::ChannelForm, false);
    HideWindowEntry(0);
    CallHook(Hooks().editorWindowClosed, EditorId::ChannelForm);
    if (ChannelEditForm *dialog = OpenChannelEditWindow())
        dialog->unloadWindow(UnloadReason::UserClose);
}

bool ChannelForm::Form_QueryUnload(UnloadReason reason)
{
    // Only the end of the program lets the unload go on. In other cases the result true stops it,
    // and the windows are just hidden.
    const bool exit = reason == UnloadReason::AppExit || AppClosing();
    // Clearing the dialog's flag as well makes OpenChannelEditWindow return null, so later commits
    // no longer reach a hidden dialog.
    for (EditorId id : {EditorId::ChannelForm, EditorId::ChannelEditForm}) {
        SetEditorOpen(id, false);
        HideWindowEntry(WindowMenuEntry(id));
        CallHook(Hooks().editorWindowClosed, id);
    }
    if (exit)
        return false;
    if (QMdiSubWindow *sub = subWindow())
        sub->hide();
    // This has to be ChannelEditWindow: the open flag was cleared above, so OpenChannelEditWindow
    // would find nothing to hide.
    if (ChannelEditForm *dialog = ChannelEditWindow())
        if (QMdiSubWindow *sub = dialog->subWindow())
            sub->hide();
    return true;
}

void ChannelForm::Form_Unload(UnloadReason)
{
    SetEditorOpen(EditorId::ChannelForm, false);
    SetEditorOpen(EditorId::ChannelEditForm, false);
    HideWindowEntry(0);
}

void ChannelForm::cmdChannelEdit_Click() { ShowChannelEditWindow(ChannelEdit().curGridRow); }

// The dialog shows the grid's channel.
static void moveDialogTo(int channel)
{
    // A dialog already on this channel is left alone, so moving between cells of one row does not
    // load it again.
    if (ChannelEditForm *dialog = OpenChannelEditWindow(); dialog && dialog->channel() != channel)
        dialog->showChannel(channel);
}

// ---------------------------------------------------------------- navigation

void ChannelForm::ChannelGrid_EnterCell()
{
    ChannelEditState &ce = ChannelEdit();
    ce.curChannel = ChannelGrid->row();
    ce.curGridCol = ChannelGrid->col();
    ce.curGridRow = ce.curChannel;
    captionForChannel(ce.curChannel, true);
    moveDialogTo(ce.curChannel);
    // The grid has no column for vox, so the flag is read straight from the record, bit 7 of byte
    // 13, to keep the working texts in line with the channel entered.
    Model().cur.vox = Image().bit(ChannelAddress(ce.curChannel) + 13, 7);
    SetHelpId(ChannelGrid, kHelpBase + ce.curGridCol);
    countFreeArea();
}

void ChannelForm::ChannelGrid_Click()
{
    const int row = ChannelGrid->row();
    // Leads the user to the value that is needed first. A click on column 6 of an empty row opens
    // the receive frequency, and a click on the encode tone of a channel without a transmit
    // frequency opens column 2.
    if (rowEmpty(row) && ChannelGrid->col() != 1)
        ChannelGrid->setCol(1);
    else if (!rowEmpty(row) && ChannelGrid->text(row, 2).isEmpty() && ChannelGrid->col() == 4)
        ChannelGrid->setCol(2);
    openCellEditor();
}

void ChannelForm::ChannelGrid_KeyDown(int &keyCode, int)
{
    const int col = ChannelGrid->col();
    ChannelEdit().curGridCol = col;
    if (keyCode == key::Return || keyCode == key::Separator) {
        keyCode = 0;
        ChannelGrid_Click();
        return;
    }
    // Digits of the main row and of the number pad become the same character. Letters count only
    // in the tone columns, where they can begin a tone text.
    QChar typed;
    if (keyCode >= key::D0 && keyCode <= key::D0 + 9)
        typed = QChar('0' + keyCode - key::D0);
    else if (keyCode >= key::Numpad0 && keyCode <= key::Numpad0 + 9)
        typed = QChar('0' + keyCode - key::Numpad0);
    else if (keyCode == key::Decimal)
        typed = QLatin1Char('.');
    else if ((keyCode == key::A + 3 || keyCode == key::A + 8 || keyCode == key::A + 13) && isToneColumn(col))
        typed = QChar(keyCode); // D, I, N
    if (typed.isNull())
        return;
    // The key is used up here because startWith puts its character into the editor itself.
    keyCode = 0;
    const bool letter = typed.isLetter();
    const int row = ChannelGrid->row();
    const bool rxEmpty = rowEmpty(row);
    const bool txEmpty = ChannelGrid->text(row, 2).isEmpty();
    // Replaces the old text and leaves the cursor behind the typed character: a 4 typed on
    // 145.00000 leaves just 4, and typing goes on from there.
    auto startWith = [typed](QLineEdit *edit) {
        edit->setText(QString(typed));
        edit->setCursorPosition(1);
    };
    switch (col) {
    case 1:
    case 2:
        if (letter)
            return;
        // On an empty row a digit typed in column 2 starts the receive frequency instead.
        if (rxEmpty)
            ChannelGrid->setCol(1);
        openCellEditor();
        if (txtInputBox->isVisible())
            startWith(txtInputBox);
        break;
    case 3:
    case 4:
        if (rxEmpty)
            ChannelGrid->setCol(1);
        else if (col == 4 && txEmpty)
            ChannelGrid->setCol(2);
        openCellEditor();
        // When the cell was changed to a frequency above, the typed character was meant for a
        // tone, so it is dropped and the editor opens with its old text.
        if (!rxEmpty && (col == 3 || !txEmpty) && comInputStep->isVisible())
            startWith(comInputStep->lineEdit());
        break;
    // The columns with fixed choices open by click or Enter; a digit typed there is swallowed
    // without effect.
    default: break;
    }
}

void ChannelForm::ChannelGrid_Scroll()
{
    // An editor would stay in place while the rows move beneath it, so scrolling closes it the way
    // Esc does. The text box gets its saved text back, but a tone in the list is committed, as
    // closeListEditor does for both keys.
    int esc = key::Escape;
    if (txtInputBox->isVisible())
        txtInputBox_KeyPress(esc);
    else if (comInputStep->isVisible())
        comInputStep_KeyPress(esc);
}

// ---------------------------------------------------------------- editors

void ChannelForm::openCellEditor()
{
    // One editor at a time: opening a second would overwrite editRow_ and editCol_, and the text
    // of the first would be written to the wrong cell.
    if (txtInputBox->isVisible() || comInputStep->isVisible())
        return;
    ChannelEditState &ce = ChannelEdit();
    const int row = ChannelGrid->row();
    const int col = ChannelGrid->col();
    ce.curChannel = row;
    ce.curGridRow = row;
    ce.curGridCol = col;
    captionForChannel(row, false);
    moveDialogTo(row);
    const QString saved = ChannelGrid->text(row, col);
    // Esc and a refused frequency bring this text back.
    ChannelGrid->setSavedCellText(saved);
    if (col != 1 && rowEmpty(row))
        return;
    // Set only from here on, when an editor is certain to open, so a refused attempt leaves the
    // earlier cell in place.
    editRow_ = row;
    editCol_ = col;

    if (col <= 2) {
        txtInputBox->setMaxLength(9);
        SetHelpId(txtInputBox, kHelpBase + col);
        txtInputBox->setAlignment(Qt::AlignLeft);
        txtInputBox->setEnabled(true);
        ChannelGrid->showCellEditor(txtInputBox, row, col);
        return;
    }

    // Filling the list and selecting in it can raise the click event. The flag makes
    // comInputStep_Click ignore it, so opening a cell never writes the record.
    openingEditor_ = true;
    switch (col) {
    case 3:
    case 4: FillList(comInputStep, MakeToneList()); break;
    case 5: FillList(comInputStep, TxPowerItems()); break;
    case 6: FillList(comInputStep, BandwidthItems()); break;
    case 7: FillList(comInputStep, ScanAddItems()); break;
    // The busy lockout choices depend on whether the channel has a decode tone, so they are built
    // anew from column 3 each time.
    default: FillList(comInputStep, BusyLockItems(!IsNoneToneText(ChannelGrid->text(row, 3)))); break;
    }
    if (col <= 7)
        SetHelpId(comInputStep, kHelpBase + col);
    SetListText(comInputStep, saved);
    // A tone that is not in the list has no index; its text is shown all the same, so that the
    // cell's value is not lost.
    if (comInputStep->currentIndex() < 0)
        comInputStep->setEditText(saved);
    openingEditor_ = false;
    ChannelGrid->placeOver(comInputStep, row, col);
    comInputStep->setEnabled(true);
    comInputStep->show();
    if (FieldTable *table = FieldTable::of(comInputStep))
        table->setFocus(comInputStep);
    SelectAllText(comInputStep);
}

void ChannelForm::txtInputBox_KeyPress(int &ascii)
{
    if (ascii == key::Return || ascii == key::Escape) {
        // Enter commits and goes down one row, Esc restores the text and goes right one column.
        // From row 3, column 1, Enter leads to row 4 and Esc to column 2. In the last row or
        // column the position stays.
        const bool enter = ascii == key::Return;
        ascii = 0;
        if (enter)
            txtInputBox_Validate();
        else
            txtInputBox->setText(ChannelGrid->savedCellText());
        // openCellEditor enables the box again when it is next needed.
        txtInputBox->setEnabled(false);
        txtInputBox->hide();
        fields().setFocus(ChannelGrid);
        if (enter) {
            if (ChannelGrid->row() < ChannelGrid->rows() - 1)
                ChannelGrid->setRow(ChannelGrid->row() + 1);
            countFreeArea();
        } else if (ChannelGrid->col() < ChannelGrid->cols() - 1) {
            ChannelGrid->setCol(ChannelGrid->col() + 1);
        }
        return;
    }
    FrequencyKeyFilter(ascii);
}

void ChannelForm::txtInputBox_Validate()
{
    ChannelEdit().curGridRow = editRow_;
    if (editCol_ == 1)
        commitRxFrequency(txtInputBox->text());
    else
        commitTxFrequency(txtInputBox->text());
}

void ChannelForm::commitRxFrequency(const QString &text)
{
    const int ch = editRow_;
    // Emptying the receive frequency erases the whole channel, not just this cell.
    if (text.isEmpty()) {
        clearChannelData(ch);
        afterCommit();
        return;
    }
    const std::optional<QString> f = CheckFrequency(text, this);
    // Nothing comes back only when the band has no limits. A frequency outside the band arrives
    // here already clamped and is stored.
    if (!f) {
        txtInputBox->setText(ChannelGrid->savedCellText());
        return;
    }
    // An existing channel gets just its receive frequency changed, so the transmit frequency stays
    // as it was, even if both were equal before.
    if (!ChannelProgrammed(ch))
        CreateChannel(ch, *f, [](ChannelStrings &s) { s.vox = false; });
    else
        CommitChannelFields(ch, [&](ChannelStrings &s) { s.rxFreq = *f; });
    afterCommit();
}

void ChannelForm::commitTxFrequency(const QString &text)
{
    const int ch = editRow_;
    // A transmit frequency alone cannot bring a channel into being.
    if (!ChannelProgrammed(ch))
        return;
    if (text.isEmpty()) {
        CommitChannelFields(ch, [](ChannelStrings &s) {
            s.txFreq.clear();
            s.encode = noneText(); // no encode tone without a transmit frequency
        });
    } else {
        const std::optional<QString> f = CheckFrequency(text, this);
        if (!f) {
            txtInputBox->setText(ChannelGrid->savedCellText());
            return;
        }
        CommitChannelFields(ch, [&](ChannelStrings &s) { s.txFreq = *f; });
    }
    afterCommit();
}

void ChannelForm::comInputStep_KeyPress(int &ascii)
{
    if (ascii == key::Return || ascii == key::Escape) {
        ascii = 0;
        closeListEditor();
        return;
    }
    if (!isToneColumn(editCol_)) {
        ascii = 0; // the value can only be chosen from the list
        return;
    }
    ToneKeyFilter(comInputStep->lineEdit(), ascii);
}

void ChannelForm::closeListEditor()
{
    const int row = editRow_;
    const int col = editCol_;
    comInputStep_Validate(); // Esc commits as Enter does
    comInputStep->hide();
    fields().setFocus(ChannelGrid);
    // After the last column, editing goes on at column 1 of the next channel, scrolled into view;
    // on the last channel the cell stays.
    if (col == 8) {
        if (row < channelCount()) {
            ChannelGrid->setCurrentCell(row + 1, 1);
            ChannelGrid->showCell(row + 1, 1);
        }
    } else {
        // Without a transmit frequency there is no encode tone to set, so the step from column 3
        // skips column 4 and lands on 5.
        const int step = (col == 3 && ChannelGrid->text(row, 2).isEmpty()) ? 2 : 1;
        ChannelGrid->setCol(col + step);
    }
}

void ChannelForm::comInputStep_Click()
{
    // Takes only choices the user makes in the visible list; each is written at once, without
    // waiting for Enter.
    if (openingEditor_ || !comInputStep->isVisible())
        return;
    const int index = comInputStep->currentIndex();
    if (index < 0)
        return;
    const QString text = comInputStep->itemText(index);
    const int ch = editRow_;
    switch (editCol_) {
    case 3: CommitChannelFields(ch, [&](ChannelStrings &s) { s.decode = ToneTextRule(text); }); break;
    case 4:
        CommitChannelFields(
            ch, [&](ChannelStrings &s) { s.encode = s.txFreq.isEmpty() ? noneText() : ToneTextRule(text); });
        break;
    case 5: CommitChannelFields(ch, [&](ChannelStrings &s) { s.txPower = text; }); break;
    case 6: CommitChannelFields(ch, [&](ChannelStrings &s) { s.wideNarrow = text; }); break;
    case 7: CommitChannelFields(ch, [&](ChannelStrings &s) { s.scanAdd = text; }); break;
    case 8:
        // The lockout is stored by its position in the list, so the second entry writes 1. The
        // order of BusyLockItems must therefore match the values in the record. The commit that
        // follows changes no text itself.
        SetRecordBits(ch, RecordBits::BusyLock, index);
        CommitChannelFields(ch, [](ChannelStrings &) {});
        break;
    default: return;
    }
    afterCommit();
}

void ChannelForm::comInputStep_Validate()
{
    // The other columns take no typed text, and their choice was already written by
    // comInputStep_Click.
    if (!isToneColumn(editCol_))
        return;
    const QString t = ToneTextRule(comInputStep->currentText());
    {
        // Writing the corrected text back must not raise signals that look like another edit.
        const QSignalBlocker block(comInputStep);
        comInputStep->setEditText(t);
    }
    const int ch = editRow_;
    if (editCol_ == 3)
        CommitChannelFields(ch, [&](ChannelStrings &s) { s.decode = t; });
    else
        CommitChannelFields(ch, [&](ChannelStrings &s) { s.encode = s.txFreq.isEmpty() ? noneText() : t; });
    afterCommit();
}

void ChannelForm::afterCommit()
{
    // Passes on the edited row and not the grid's current one, since the grid may stand on another
    // row by now.
    if (ChannelEditForm *dialog = OpenChannelEditWindow())
        dialog->channelChanged(editRow_);
}

} // namespace kova
