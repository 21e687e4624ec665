/*
 * Turns the memory image into a grid of hexadecimal text and, on OK, turns the whole grid back
 * into bytes. Until then edits live only in the cells: one line edit is laid over the current
 * cell, and leaveEditor puts its text, completed to two digits, into that cell. cmdOK_Click relies
 * on this two-digit, upper-case form when it parses. ProgramMemoryMap runs the dialog modally and
 * then compares the model and band bytes with those from before, to choose between a plain redraw
 * and a new default document.
 */
#include "link/CPUForm.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kova {

namespace {

constexpr int kRows = FrameData::kSize / 16; // 64
constexpr int kCols = 16;
constexpr int kGridWidthTwips = 19 * 405; // 19 parts: 2 the labels, 1 a byte, 1 the scroll bar
constexpr int kGridHeightTwips = 5200;
// The name of a document that has never been saved.
const char kNewDocumentName[] = "KOVA-215.dat";

// Rows and columns count from 1 because row 0 and column 0 hold the headings: cell (2, 3) is 16 *
// 1 + 2 = 0x12, and cell (64, 16) is 1023, the last byte.
int AddressOf(int row, int col) { return 16 * (row - 1) + (col - 1); }

// Pads to two digits, so 7 becomes "07"; cmdOK_Click reads exactly two characters from a cell.
QString HexByte(uint8_t value) { return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper(); }

// A hexadecimal digit character: its value above "9" as code - 55, else code - 48.
int DigitValue(QChar c)
{
    // Right only for 0-9 and A-F: "A" is 65 - 55 = 10, but "a" would give 42, so letters must be
    // upper case before they get here.
    const int code = c.unicode();
    return code > '9' ? code - 55 : code - 48;
}

bool IsHexAscii(int ascii) { return IsDigitAscii(ascii) || (ascii >= 'A' && ascii <= 'F'); }

} // namespace

CPUForm::CPUForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setObjectName(QStringLiteral("CPUForm"));
    setWindowTitle(LoadLangString(196));
    setWindowIcon(QApplication::windowIcon());

    msgMemory_ = new Grid(this);
    msgMemory_->setObjectName(QStringLiteral("msgMemory"));
    txtMemory_ = new QLineEdit(this);
    txtMemory_->setObjectName(QStringLiteral("txtMemory"));
    lblAddr_ = new QLabel(QStringLiteral("0000"), this);
    lblAddr_->setObjectName(QStringLiteral("lblAddr"));
    const OkCancelRow buttons = MakeOkCancelRow(this);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    auto *row = new QWidget(this);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addWidget(lblAddr_);
    rowLayout->addLayout(buttons.layout);

    SetGeometryTwips(msgMemory_, 120, 120, kGridWidthTwips, kGridHeightTwips);
    SetGeometryTwips(row, 120, 120 + kGridHeightTwips + 120, kGridWidthTwips, 500);
    setFixedSize(TwipsToPixelsX(kGridWidthTwips + 240), TwipsToPixelsY(kGridHeightTwips + 860));
    QWidget::setTabOrder(msgMemory_, cmdOK_);
    QWidget::setTabOrder(cmdOK_, cmdCancel_);

    // Form_Load
    txtMemory_->hide();
    QString format = QStringLiteral("^");
    for (int c = 0; c < kCols; ++c)
        format += QStringLiteral("|^%1").arg(c, 0, 16).toUpper();
    msgMemory_->setFormatString(format);
    msgMemory_->setRows(kRows + 1);
    msgMemory_->setAccessibleText(windowTitle()); // its corner shows no text
    msgMemory_->setColWidth(0, 2 * kGridWidthTwips / 19);
    for (int c = 1; c <= kCols; ++c)
        msgMemory_->setColWidth(c, kGridWidthTwips / 19);
    for (int r = 1; r <= kRows; ++r) {
        // The heading holds the upper three address digits, "001_" for row 2; the underscore
        // stands for the digit in the column heading.
        msgMemory_->setText(r, 0, QStringLiteral("%1_").arg(r - 1, 3, 16, QLatin1Char('0')).toUpper());
        for (int c = 1; c <= kCols; ++c)
            msgMemory_->setText(r, c, HexByte(Image().at(AddressOf(r, c))));
    }

    FieldTable *fields = new FieldTable(this);
    fields->add(msgMemory_).onKeyDown([this](int &code, int shift) { msgMemory_KeyDown(code, shift); });
    fields->add(txtMemory_)
        .noContextMenu()
        .onKeyPress([this](int &ascii) { txtMemory_KeyPress(ascii); })
        .onValidate([this](bool &) { txtMemory_Validate(); })
        .onLostFocus([this] { txtMemory_->hide(); });
    connect(msgMemory_, &Grid::enterCell, this, &CPUForm::msgMemory_EnterCell);
    connect(msgMemory_, &Grid::mouseUp, this, [this](int button, int, QPoint) {
        if (button == 1)
            showCellEditor(msgMemory_->row(), msgMemory_->col());
    });
    // The editor lies over one cell, so an edit cannot go on once the cells move beneath it; it is
    // dropped, not stored.
    connect(msgMemory_, &Grid::scrolled, this, [this] {
        if (txtMemory_->isVisible())
            abandonEdit();
    });
    connect(cmdOK_, &QPushButton::clicked, this, &CPUForm::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    msgMemory_->setCurrentCell(1, 1);
    // Called directly so that the address label is filled even if making the first cell current
    // raised no signal.
    msgMemory_EnterCell();
}

void CPUForm::msgMemory_EnterCell()
{
    // Joins the two headings without the underscore: "001_" and "2" give "0012".
    lblAddr_->setText(msgMemory_->text(msgMemory_->row(), 0).left(3) + msgMemory_->text(0, msgMemory_->col()));
}

void CPUForm::showCellEditor(int row, int col) { msgMemory_->showCellEditor(txtMemory_, row, col); }

void CPUForm::msgMemory_KeyDown(int &keyCode, int)
{
    if (keyCode == key::Return || keyCode == key::Separator) {
        showCellEditor(msgMemory_->row(), msgMemory_->col());
        keyCode = 0;
        return;
    }
    // A digit or a letter A to F typed on the grid opens the editor and becomes its first
    // character, replacing the old byte instead of being added to it.
    QChar typed;
    if (keyCode >= key::D0 && keyCode <= key::D0 + 9)
        typed = QLatin1Char(char('0' + keyCode - key::D0));
    else if (keyCode >= key::Numpad0 && keyCode <= key::Numpad0 + 9)
        typed = QLatin1Char(char('0' + keyCode - key::Numpad0));
    else if (keyCode >= key::A && keyCode <= key::A + 5)
        typed = QLatin1Char(char('A' + keyCode - key::A));
    else
        return; // the arrows and the rest are the grid's
    showCellEditor(msgMemory_->row(), msgMemory_->col());
    txtMemory_->setText(typed);
    // The cursor goes behind the first digit so that the next one typed completes the byte in the
    // right order.
    txtMemory_->setCursorPosition(1);
    keyCode = 0;
}

void CPUForm::txtMemory_KeyPress(int &keyAscii)
{
    // Raises a-f to upper case, which both IsHexAscii and DigitValue need.
    if (keyAscii >= 'a' && keyAscii <= 'f')
        keyAscii -= 'a' - 'A';
    if (IsHexAscii(keyAscii)) {
        // A third digit is swallowed, unless text is selected, since the digit then replaces the
        // selection.
        if (txtMemory_->text().size() >= 2 && !txtMemory_->hasSelectedText())
            keyAscii = 0;
        return;
    }
    if (keyAscii == key::Back)
        return;
    if (keyAscii == key::Return) {
        // The text must be stored before moveRight, because leaveEditor writes to whichever cell
        // is current.
        leaveEditor();
        txtMemory_->hide();
        msgMemory_->setFocus();
        moveRight();
    } else if (keyAscii == key::Escape) {
        abandonEdit();
    }
    // Return and Escape have done their work by now, and other characters are not accepted, so
    // none of them reaches the line edit.
    keyAscii = 0;
}

void CPUForm::txtMemory_Validate() { leaveEditor(); }

void CPUForm::leaveEditor()
{
    QString text = txtMemory_->text();
    // Completes the text to two digits: an empty editor means FF, and "7" becomes "07". A shorter
    // cell would break the parsing in cmdOK_Click.
    if (text.isEmpty())
        text = QStringLiteral("FF");
    else if (text.size() == 1)
        text.prepend(QLatin1Char('0'));
    txtMemory_->setText(text);
    msgMemory_->setText(msgMemory_->row(), msgMemory_->col(), text);
}

void CPUForm::abandonEdit()
{
    msgMemory_->setText(msgMemory_->row(), msgMemory_->col(), msgMemory_->savedCellText());
    txtMemory_->hide();
    msgMemory_->setFocus();
}

// Enter moves one byte on: to the right, or from the column headed "F" to
// the first byte of the next row; the last byte of the image stays put.
void CPUForm::moveRight()
{
    // From (1, 16) the next cell is (2, 1); at (64, 16) neither branch applies and the same cell
    // is set again.
    int row = msgMemory_->row();
    int col = msgMemory_->col();
    if (col < kCols) {
        ++col;
    } else if (row < kRows) {
        ++row;
        col = 1;
    }
    msgMemory_->setCurrentCell(row, col);
    msgMemory_->showCell(row, col);
}

void CPUForm::cmdOK_Click()
{
    if (txtMemory_->isVisible()) // an edit still open counts as left
        leaveEditor();
    // Works on a copy, so the image changes in one step once all cells are parsed. A cell "3F"
    // gives 16 * 3 + 15 = 63.
    FrameData edited = Image();
    for (int r = 1; r <= kRows; ++r)
        for (int c = 1; c <= kCols; ++c) {
            const QString cell = msgMemory_->text(r, c);
            edited.set(AddressOf(r, c), uint8_t(16 * DigitValue(cell.at(0)) + DigitValue(cell.at(1))));
        }
    ReplaceImage(edited);
    accept();
}

void ProgramMemoryMap(QWidget *mainWindow)
{
    // Both bytes are kept before the dialog opens, because OK replaces the image they are read
    // from.
    const uint8_t band = Image().at(addr::BandCode);
    const uint8_t model = Image().at(addr::ModelCode);
    CPUForm dialog(mainWindow);
    // The result is not looked at: after Cancel the windows are still unloaded and reset, but the
    // two bytes compare equal and the grid is just redrawn.
    dialog.exec();
    // The unloading also tells the windows that stay that the image was replaced.
    CallHook(Hooks().unloadEditorWindows);
    CallHook(Hooks().resetChannelWindow);
    if (Image().at(addr::BandCode) != band || Image().at(addr::ModelCode) != model) {
        // Another model: its default image, as a new document.
        InitAllFrameData();
        // Taken after the default image is in place, so the snapshot does not hold the bytes
        // edited in the dialog.
        CallHook(Hooks().takeFrameSnapshot);
        // Comes before the layout and the data hooks, which draw the rows for the new model.
        UpdateEightChannelModel();
        CallHook(Hooks().layoutChannelRows);
        CallHook(Hooks().showAllChData);
        CallHook(Hooks().setDataFileName, QString::fromLatin1(kNewDocumentName));
        CallHook(Hooks().refreshMainTitle);
    } else {
        CallHook(Hooks().showAllChData);
    }
}

} // namespace kova
