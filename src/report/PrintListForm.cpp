/*
 * Shows a dialog of checkboxes that choose report sections, then prints the ticked ones. A row of
 * kItems, its checkbox and its section tick share one index, so all three must keep the same
 * order. Every change of a box, by hand or through the Clear All and Select All buttons, runs
 * chkPrintItem_Click, which enables OK only while something is ticked. OK hands the ticks, the
 * printer and the data file name to PrintReport and then closes the dialog.
 */
#include "report/PrintListForm.h"

#include "platform/HelpService.h"
#include "platform/Twips.h"
#include "report/ReportJob.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QPushButton>

namespace kova {

namespace {

constexpr int kHelpId = 2500;

// Places are in twips. The visible flag also decides whether Select All ticks the box.
struct ItemPlace {
    int caption; // string number
    int left, top, width;
    bool visible;
};
const ItemPlace kItems[8] = {
    {41, 330, 360, 1815, true},   {42, 330, 754, 1815, true},   {43, 330, 1148, 1815, true},
    {44, -30, 4305, 1815, false}, {45, -30, 4695, 2295, false}, {46, -30, 5085, 1815, false},
    {47, 330, 1530, 1815, true},  {195, 330, 1920, 1815, true},
};

} // namespace

PrintListForm::PrintListForm(std::function<QString()> dataFileName, QWidget *parent)
    : QDialog(parent), dataFileName_(std::move(dataFileName)), printer_(MakePrinter())
{
    setObjectName(QStringLiteral("frmPrintList"));
    setWindowTitle(LoadLangString(245));
    setFixedSize(TwipsToPixelsX(4485), TwipsToPixelsY(2505));
    if (parent)
        setWindowIcon(parent->windowIcon());

    for (int k = 0; k < 8; ++k) {
        const ItemPlace &p = kItems[k];
        auto *box = new QCheckBox(LoadLangString(p.caption), this);
        box->setObjectName(QStringLiteral("chkPrintItem%1").arg(k));
        SetGeometryTwips(box, p.left, p.top, p.width, 255);
        box->setVisible(p.visible);
        SetHelpId(box, kHelpId);
        // toggled also fires when setChecked changes a box from code, where clicked would not, so
        // Clear All and Select All keep the OK button right.
        connect(box, &QCheckBox::toggled, this, [this] { chkPrintItem_Click(); });
        chkPrintItem[size_t(k)] = box;
    }
    const auto button = [this](const char *name, int caption, int left, int top) {
        auto *b = new QPushButton(LoadLangString(caption), this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        SetGeometryTwips(b, left, top, 1680, 370);
        SetHelpId(b, kHelpId);
        return b;
    };
    cmdPrintSetup = button("cmdPrintSetup", 242, 2535, 225);
    cmdClearAll = button("cmdClearAll", 243, 2535, 645);
    cmdSelectAll = button("cmdSelectAll", 244, 2535, 1065);
    cmdOK = button("cmdOK", 96, 2535, 1485);
    cmdCancel = button("cmdCancel", 97, 2535, 1905);
    CmdHelp = button("CmdHelp", 76, 2650, 4000);
    // No box is ticked yet and no toggle has run, so the starting state is set here.
    cmdOK->setEnabled(false);

    connect(cmdPrintSetup, &QPushButton::clicked, this, [this] { cmdPrintSetup_Click(); });
    connect(cmdClearAll, &QPushButton::clicked, this, [this] { cmdClearAll_Click(); });
    connect(cmdSelectAll, &QPushButton::clicked, this, [this] { cmdSelectAll_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(CmdHelp, &QPushButton::clicked, this, [] {
        HelpService::showTopicIn(Language::flag() ? QStringLiteral("PELK-470_c.chm") : QStringLiteral("PELK-470_e.chm"),
                                 QStringLiteral("print.htm"));
    });
}

PrintListForm::~PrintListForm() = default;

void PrintListForm::chkPrintItem_Click()
{
    bool any = false;
    for (const QCheckBox *box : chkPrintItem)
        any = any || box->isChecked();
    cmdOK->setEnabled(any);
}

void PrintListForm::cmdClearAll_Click()
{
    // Each box that really changes emits toggled, so OK goes off with the last tick.
    for (QCheckBox *box : chkPrintItem)
        box->setChecked(false);
}

void PrintListForm::cmdSelectAll_Click()
{
    for (int k = 0; k < 8; ++k) {
        // Boxes 3, 4 and 5 are hidden and stay as they are, since the user could not see or undo
        // their ticks.
        if (kItems[k].visible)
            chkPrintItem[size_t(k)]->setChecked(true);
    }
}

void PrintListForm::cmdPrintSetup_Click() { printer_->setup(this); }

void PrintListForm::cmdOK_Click()
{
    SectionTicks ticks{};
    for (int k = 0; k < 8; ++k)
        ticks[size_t(k)] = chkPrintItem[size_t(k)]->isChecked();
    // The file name is asked for only now, so it is the one current at printing; without a
    // callback an empty name is passed.
    PrintReport(*printer_, ticks, dataFileName_ ? dataFileName_() : QString(), this);
    accept();
}

// exec() returns once the dialog is closed, so the form can live on the stack. Each call builds a
// new form, and the ticks start clear.
void ShowPrintListForm(QWidget *parent, std::function<QString()> dataFileName)
{
    PrintListForm form(std::move(dataFileName), parent);
    form.exec();
}

} // namespace kova
