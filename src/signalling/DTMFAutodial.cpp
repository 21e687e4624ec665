#include "signalling/DTMFForm.h"

#include "model/ModelState.h"
#include "model/Numbers.h"
#include "platform/CodeText.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/GridCellEditor.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"
#include "signalling/DtmfMemory.h"

#include <QLineEdit>

// The autodial page of the DTMF window: the eight memories in a grid, edited
// in place; each keystroke rewrites the memory of the edited row.

namespace kova {

namespace {

constexpr int kHelpAutodial = 4515; // the grid and its editor

// The grid as laid out before loading (twips).
constexpr int kGridLeft = 555;
constexpr int kGridTop = 560;
constexpr int kGridWidth = 2910;
constexpr int kGridHeight = 2200;
constexpr int kGridRows = dtmf::kAutodialCount + 1;
constexpr int kExtraPixels = 7; // room for the border: every row shows

// Grid keys that open the autodial editor with one character: the digits
// (main keyboard or keypad), A-D, and with Shift alone 3 for "#" and 8 for "*".
QString autodialKey(int keyCode, int shift)
{
    if (keyCode >= key::A && keyCode <= key::A + 3)
        return QString(QChar(keyCode));
    int digit = -1;
    if (keyCode >= key::D0 && keyCode <= key::D0 + 9)
        digit = keyCode - key::D0;
    else if (keyCode >= key::Numpad0 && keyCode <= key::Numpad0 + 9)
        digit = keyCode - key::Numpad0;
    if (digit < 0)
        return QString();
    if (shift == shift::Shift) {
        if (digit == 3)
            return QStringLiteral("#");
        if (digit == 8)
            return QStringLiteral("*");
        return QString();
    }
    return QString::number(digit);
}

} // namespace

void DTMFForm::buildAutodialPage()
{
    msgAutodial = new Grid(pageAutodial);
    msgAutodial->setObjectName(QStringLiteral("msgAutodial"));
    SetGeometryTwips(msgAutodial, kGridLeft, kGridTop, kGridWidth, kGridHeight);
    txtAutodial = new QLineEdit(pageAutodial);
    txtAutodial->setObjectName(QStringLiteral("txtAutodial"));
    txtAutodial->setMaxLength(dtmf::kAutodialLength);
    txtAutodial->hide();
}

// The editor writes the memory of the grid's current row: at every change
// of its text, when it is left, and with the cell's old text on Esc.
void DTMFForm::setUpAutodialEditor()
{
    FieldTable &f = fields();
    autodialEditor_ = new GridCellEditor(
        f, msgAutodial, txtAutodial,
        {autodialKey,
         [this](int &ascii) { CodeKeyFilter(txtAutodial, CodeCharset::dtmf(dtmf::kAutodialLength), ascii); },
         [this] {
             if (mayWriteBack())
                 WriteAutodial(Image(), msgAutodial->row(), txtAutodial->text());
         },
         [this] {
             if (mayWriteBack())
                 WriteAutodial(Image(), msgAutodial->row(), msgAutodial->savedCellText());
         },
         nullptr});
    SetHelpId(msgAutodial, kHelpAutodial);
    SetHelpId(txtAutodial, kHelpAutodial);
}

void DTMFForm::layOutGrid()
{
    Grid *g = msgAutodial;
    g->setCols(2);
    g->setRows(kGridRows);
    for (int k = 1; k < kGridRows; ++k)
        g->setText(k, 0, QString::number(k));
    g->setColWidth(0, static_cast<int>(RoundHalfEven(kGridWidth / 4.0)));
    g->setColAlignment(0, Qt::AlignCenter);
    g->setText(0, 0, caption(172));
    g->setColWidth(1, static_cast<int>(RoundHalfEven(kGridWidth / 4.0 * 3)));
    g->setColAlignment(1, Qt::AlignCenter);
    g->setFixedAlignment(1, Qt::AlignCenter);
    g->setText(0, 1, caption(157));
    SetGeometryTwips(g, kGridLeft, kGridTop, kGridWidth + PixelsToTwipsX(kExtraPixels),
                     kGridRows * g->rowHeight(0) + PixelsToTwipsY(kExtraPixels));
    g->setCurrentCell(1, 1);
    txtAutodial->hide();
}

void DTMFForm::showAutodialMemories()
{
    for (int k = 1; k <= dtmf::kAutodialCount; ++k)
        msgAutodial->setText(k, 1, ReadAutodial(Image(), k));
}

void DTMFForm::ShowCellEditor(int row, int col) { autodialEditor_->open(row, col); }

} // namespace kova
