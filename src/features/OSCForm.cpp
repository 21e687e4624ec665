#include "features/OSCForm.h"

#include "model/ModelState.h"
#include "platform/EditorWindow.h"
#include "platform/FieldTable.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kova {

namespace {

// The oscillator frequencies, item by item, with the byte of each: 85 times
// the item's index, so that a byte b shows item b div 85.
struct OscItem {
    const char *text; // the same in both languages
    uint8_t code;
};
constexpr OscItem kOscItems[] = {
    {"12.8M", 0x00},
    {"13M", 0x55},
    {"25.6M", 0xAA},
    {"26M", 0xFF},
};
constexpr int kCodeStep = 85;

} // namespace

OSCForm::OSCForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("OSCForm"));
    LblOSC = new QLabel(this);
    LblOSC->setObjectName(QStringLiteral("LblOSC"));
    CboOSC = new QComboBox(this);
    CboOSC->setObjectName(QStringLiteral("CboOSC"));
    CboOSC->setEditable(true);
    CboOSC->setInsertPolicy(QComboBox::NoInsert);
    CboOSC->setCompleter(nullptr);
    LblOSC->setBuddy(CboOSC);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setAutoDefault(false);
    // Client area 3585 x 1800 twips: label and list in a row near the top,
    // the Close button below them near the middle.
    setFixedSize(TwipsToPixelsX(3585), TwipsToPixelsY(1800));
    SetGeometryTwips(LblOSC, 240, 390, 1320, 300);
    SetGeometryTwips(CboOSC, 1620, 360, 1725, 315);
    SetGeometryTwips(cmdClose, 1245, 1080, 1100, 370);
    // The controls carry no help number: F1 opens the help file's start page.
    fields_ = new FieldTable(this);
    fields_->add(CboOSC);
    fields_->add(cmdClose).onClick([this] { close(); });
}

void OSCForm::load()
{
    imageGeneration_ = EditorWindow::ImageGeneration();
    setWindowTitle(LoadLangString(255));
    setWindowIcon(QApplication::windowIcon());
    LblOSC->setText(windowTitle());
    for (const OscItem &item : kOscItems)
        CboOSC->addItem(QLatin1String(item.text));
    CboOSC->setCurrentIndex(Image().at(addr::OscValue) / kCodeStep);
    cmdClose->setText(LoadLangString(75));
}

void OSCForm::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// The chosen item's code; a text that is no item chooses nothing and leaves
// the byte as it was, and so does an image replaced while the dialog was open.
void OSCForm::Form_Unload()
{
    const int index = CboOSC->findText(CboOSC->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 || imageGeneration_ != EditorWindow::ImageGeneration())
        return;
    Image().set(addr::OscValue, kOscItems[index].code);
}

void ShowOSCForm()
{
    OSCForm dialog;
    dialog.load();
    dialog.exec();
}

} // namespace kova
