/*
 * Looks up the texts for the image's model and band bytes and shows them in labels beside the
 * serial number and a fixed version text. Everything is read once in the constructor, so a later
 * change of the image does not reach a window already open. Closing hands control back to the main
 * window through a hook.
 */
#include "link/DJJInfoForm.h"

#include "link/TestEntryData.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kova {

namespace {

// One row of the lookup table. Both bytes form the key, since a band byte alone is ambiguous: 0x33
// is 400-470 MHz under model 0xF8 but 440-480 MHz under 0xF9.
struct ModelBandText {
    uint8_t model;
    uint8_t band;
    const char *frequency;
};

// Tested in this order; every listed pair is the model "PELK-470".
const ModelBandText kModelBands[] = {
    {0xF8, 0x01, "VHF: 136-174 MHz(M)"},   {0xF8, 0x21, "UHF: 450-490 MHz(M)"},   {0xF8, 0x43, "UHF: 400-430 MHz(C2)"},
    {0xF8, 0x63, "UHF: 370-390 MHz(C5)"},  {0xF8, 0x53, "UHF: 350-370 MHz(C6)"},  {0xF8, 0x33, "UHF: 400-470 MHz"},
    {0xF9, 0x02, "VHF2: 136-150 MHz"},     {0xF9, 0x03, "VHF2: 150-174 MHz"},     {0xF9, 0x21, "UHF2: 450-490 MHz(M)"},
    {0xF9, 0x33, "UH2F: 440-480 MHz(C)"},  {0xF9, 0x43, "UHF2: 400-430 MHz(C2)"}, {0xF9, 0x63, "UHF2: 370-390 MHz(C5)"},
    {0xF9, 0x53, "UHF2: 350-370 MHz(C6)"}, {0xF9, 0x83, "UHF2: 490-512 MHz"},     {0xFC, 0x01, "VHF3: 136-174 MHz(M)"},
    {0xFC, 0x21, "UHF3: 450-490 MHz(M)"},  {0xFC, 0x33, "UHF3: 440-480 MHz(C)"},  {0xFC, 0x43, "UHF3: 400-430 MHz(C2)"},
    {0xFC, 0x63, "UHF: 370-390 MHz(C5)"},  {0xFC, 0x53, "UHF3: 350-370 MHz(C6)"}, {0xFC, 0x73, "UHF3: 400-470 MHz(C7)"},
    {0xFC, 0x83, "UHF3: 490-512 MHz"},
};
const char kModelText[] = "PELK-470";
const char kOtherModelFrequency[] = "VHF: 136-174 MHz(K)";
const char kVersion[] = "V1.01";
constexpr int kCloseHelp = 6100;

} // namespace

// Treats the model byte first: outside the three listed models the band byte is ignored and one
// fixed frequency text is given. For a listed model the exact pair must be in the table, so 0xF8
// with 0x02 gives false although 0xF9 with 0x02 is found.
bool GetModelBandText(uint8_t modelCode, uint8_t bandCode, QString &model, QString &frequency)
{
    const bool listedModel = modelCode == 0xF8 || modelCode == 0xF9 || modelCode == 0xFC;
    if (!listedModel) {
        model = QLatin1String(kModelText);
        frequency = QLatin1String(kOtherModelFrequency);
        return true;
    }
    for (const ModelBandText &m : kModelBands)
        if (m.model == modelCode && m.band == bandCode) {
            model = QLatin1String(kModelText);
            frequency = QLatin1String(m.frequency);
            return true;
        }
    return false;
}

DJJInfoForm::DJJInfoForm() : QWidget(nullptr, Qt::Window)
{
    // The window deletes itself on closing, so it must be created with new, and a pointer to it
    // must not be used after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("DJJInfoForm"));
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(LoadLangString(190));

    auto *grid = new QGridLayout;
    // Builds one caption and value row and returns the value label, to be filled once the layout
    // is complete. The caption is a string table number.
    auto addLine = [this, grid](int row, int caption, const QString &name) {
        auto *label = new QLabel(LoadLangString(caption), this);
        auto *value = new QLabel(this);
        value->setObjectName(name);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setMinimumWidth(200);
        grid->addWidget(label, row, 0);
        grid->addWidget(value, row, 1);
        return value;
    };
    labModel_ = addLine(0, 94, QStringLiteral("LabModel"));
    labFreq_ = addLine(1, 191, QStringLiteral("LabFreq"));
    labSN_ = addLine(2, 192, QStringLiteral("LabSN"));
    labVersion_ = addLine(3, 193, QStringLiteral("LabVersion"));

    cmdClose_ = LayOutAboveCloseButton(this, grid);
    SetHelpId(cmdClose_, kCloseHelp);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);

    QString model;
    QString frequency;
    // The result is not needed: for an unlisted band byte both strings stay empty and the two
    // labels show nothing.
    GetModelBandText(Image().at(addr::ModelCode), Image().at(addr::BandCode), model, frequency);
    labModel_->setText(model);
    labFreq_->setText(frequency);
    labSN_->setText(RadioSerialNumberText());
    labVersion_->setText(QLatin1String(kVersion));
}

// The Close button and the window's own close box end the same way.
void DJJInfoForm::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The main window is disabled while this one is shown, so without this call it would stay
    // unusable after the close.
    CallHook(Hooks().setMainWindowEnabled, true);
}

} // namespace kova
