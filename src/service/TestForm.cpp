#include "service/TestForm.h"

#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "model/Numbers.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "platform/SerialPort.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace kova {

namespace {

constexpr int kTestChannelEntry = 6; // the Window-menu entry of the test frequencies
constexpr double kHighestListedMHz = 600;

// A test channel is listed when its receive frequency lies above 0 and below
// 600 MHz; an empty one holds "0".
bool Listed(const TestFreqEntry &entry)
{
    const double mhz = LeadingNumber(entry.rxMHz);
    return mhz > 0 && mhz < kHighestListedMHz;
}

} // namespace

TestForm::TestForm() : QWidget(nullptr, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TestForm"));
    setWindowIcon(QApplication::windowIcon());
    setWindowTitle(LoadLangString(197));

    ComChannel_ = new QComboBox(this);
    ComChannel_->setObjectName(QStringLiteral("ComChannel"));
    LabRxFreq_ = new QLabel(this);
    LabRxFreq_->setObjectName(QStringLiteral("LabRxFreq"));
    LabTxFreq_ = new QLabel(this);
    LabTxFreq_->setObjectName(QStringLiteral("LabTxFreq"));
    SetHelpId(ComChannel_, 5301);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(LoadLangString(200), this), 0, 0);
    grid->addWidget(ComChannel_, 0, 1);
    grid->addWidget(new QLabel(LoadLangString(202), this), 1, 0);
    grid->addWidget(LabRxFreq_, 1, 1);
    grid->addWidget(new QLabel(LoadLangString(203), this), 2, 0);
    grid->addWidget(LabTxFreq_, 2, 1);
    cmdClose_ = LayOutAboveCloseButton(this, grid);
    SetHelpId(cmdClose_, 5302);

    QStringList numbers;
    const auto &table = Link().testFreqTable;
    for (int n = 1; n <= int(table.size()); ++n)
        if (Listed(table[n - 1]))
            numbers << QString::number(n);
    connect(ComChannel_, &QComboBox::currentIndexChanged, this, &TestForm::ComChannel_Click);
    if (numbers.isEmpty()) {
        FillList(ComChannel_, {QStringLiteral("1")});
        ComChannel_->setCurrentIndex(0);
        LabRxFreq_->setText(QStringLiteral("FFF.FFFFFMHz"));
        LabTxFreq_->setText(LoadLangString(77));
    } else {
        FillList(ComChannel_, numbers);
        ComChannel_->setCurrentIndex(0);
    }
    connect(cmdClose_, &QPushButton::clicked, this, [this] {
        CallHook(Hooks().setMainWindowEnabled, true);
        close();
    });
}

void TestForm::ComChannel_Click()
{
    const int n = ComChannel_->currentText().toInt();
    if (n < 1 || n > int(Link().testFreqTable.size()) || !Listed(Link().testFreqTable[n - 1]))
        return;
    const TestFreqEntry &entry = Link().testFreqTable[n - 1];
    LabRxFreq_->setText(entry.rxMHz + QStringLiteral("MHz"));
    LabTxFreq_->setText(entry.txMHz + QStringLiteral("MHz"));
}

// Form_Activate: the test frequencies' Window-menu entry is the checked one.
void TestForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CallHook(Hooks().markWindowMenuEntry, kTestChannelEntry);
    QWidget::changeEvent(event);
}

void TestForm::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

// Every way of closing: the radio leaves test mode, the main window is
// enabled again.
void TestForm::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    SerialPort port;
    PrepareLinkPort(port);
    if (EnsureLinkPortOpen(port)) {
        SendEndCommand(port);
        port.close();
    }
    CallHook(Hooks().setMainWindowEnabled, true);
}

void ShowTestForm()
{
    auto *form = new TestForm;
    form->show();
}

} // namespace kova
