#include "service/TestForm.h"

#include "link/LinkPort.h"
#include "link/LinkState.h"
#include "link/TestModeState.h"
#include "model/Numbers.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "platform/Printer.h"
#include "report/TuningPrintout.h"
#include "resources/StringTable.h"
#include "service/TuningItems.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {

constexpr int kTestChannelEntry = 6; // the Window-menu entry of the test frequencies
constexpr double kHighestListedMHz = 600;
constexpr int kCommandMs = 50; // a command from a list or a button
constexpr int kPttMs = 5;
constexpr int kPrintWaitMs = 200; // the transmitter-off exchange before the printout
constexpr int kExitMs = 30;
constexpr int kPortRestMs = 30; // after the port is closed for a tuning window

// The test signallings: the text numbers (LoadLangOrResString) of their
// receive and transmit parts.
struct Signalling {
    int rx;
    int tx;
};
const Signalling kSignallings[] = {
    {77, 77}, {77, 1906}, {1907, 1907}, {1908, 1908}, {1909, 1909}, {1910, 1910}, {1911, 1911}, {1912, 1913}, {77, 220},
};

// A test channel is listed when its receive frequency lies above 0 and below
// 600 MHz; an empty one holds "0".
bool Listed(const TestFreqEntry &entry)
{
    const double mhz = LeadingNumber(entry.rxMHz);
    return mhz > 0 && mhz < kHighestListedMHz;
}

// The indicators: a red square (receive, transmit, PTT) or a blue one (band).
QPixmap Square(const QColor &colour)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return pixmap;
}

QLabel *Indicator(QWidget *parent, const char *name, const QColor &colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(Square(colour));
    label->setFixedSize(16, 16);
    return label;
}

QLabel *Named(QLabel *label, const char *name)
{
    label->setObjectName(QLatin1String(name));
    return label;
}

} // namespace

TestForm::TestForm() : QWidget(nullptr, Qt::Window), link_(this, this)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("TestForm"));
    buildControls();

    // Form_Load
    TestModeState &t = TestMode();
    t.testLinkAborted = false;
    t.pttActive = false;
    t.pttOffPending = false;
    t.narrowBand = false;
    t.exitDone = false;
    t.testCommand = TestChannelCmd;
    Link().linkStep = 1;
    SetTestCaptions();
    link_.link().prepare();
    setWindowIcon(QApplication::windowIcon());
    showTransmitting(false);
    showBand(false);
    fillLists();
    CmdTune_->setEnabled(false);
    t.pttActive = false;
    t.pttOffPending = false;
    t.narrowBand = false;
    t.testLinkAborted = false;
}

TestForm::~TestForm() { finish(); }

void TestForm::buildControls()
{
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);

    frmTestChannel_ = new QGroupBox(this);
    lblChannelNo_ = Named(new QLabel(frmTestChannel_), "lblChannelNo");
    ComChannel_ = new QComboBox(frmTestChannel_);
    ComChannel_->setObjectName(QStringLiteral("ComChannel"));
    lblChannelNo_->setBuddy(ComChannel_);
    lblCHRx_ = Named(new QLabel(frmTestChannel_), "lblCHRx");
    LabRxFreq_ = Named(new QLabel(frmTestChannel_), "LabRxFreq");
    lblCHTx_ = Named(new QLabel(frmTestChannel_), "lblCHTx");
    LabTxFreq_ = Named(new QLabel(frmTestChannel_), "LabTxFreq");
    PicChannelRx_ = Indicator(frmTestChannel_, "PicChannelRx", red);
    PicChannelTx_ = Indicator(frmTestChannel_, "PicChannelTx", red);
    auto *channelGrid = new QGridLayout(frmTestChannel_);
    channelGrid->addWidget(lblChannelNo_, 0, 0);
    channelGrid->addWidget(ComChannel_, 0, 1, 1, 2);
    channelGrid->addWidget(lblCHRx_, 1, 0);
    channelGrid->addWidget(LabRxFreq_, 1, 1);
    channelGrid->addWidget(PicChannelRx_, 1, 2);
    channelGrid->addWidget(lblCHTx_, 2, 0);
    channelGrid->addWidget(LabTxFreq_, 2, 1);
    channelGrid->addWidget(PicChannelTx_, 2, 2);

    frmTestSignal_ = new QGroupBox(this);
    lblSignal_ = Named(new QLabel(frmTestSignal_), "lblSignal");
    ComSignal_ = new QComboBox(frmTestSignal_);
    ComSignal_->setObjectName(QStringLiteral("ComSignal"));
    lblSignal_->setBuddy(ComSignal_);
    lblSignalRx_ = Named(new QLabel(frmTestSignal_), "lblSignalRx");
    LabRxSignal_ = Named(new QLabel(frmTestSignal_), "LabRxSignal");
    lblSignalTx_ = Named(new QLabel(frmTestSignal_), "lblSignalTx");
    LabTxSignal_ = Named(new QLabel(frmTestSignal_), "LabTxSignal");
    PicSignalRx_ = Indicator(frmTestSignal_, "PicSignalRx", red);
    PicSignalTx_ = Indicator(frmTestSignal_, "PicSignalTx", red);
    auto *signalGrid = new QGridLayout(frmTestSignal_);
    signalGrid->addWidget(lblSignal_, 0, 0);
    signalGrid->addWidget(ComSignal_, 0, 1, 1, 2);
    signalGrid->addWidget(lblSignalRx_, 1, 0);
    signalGrid->addWidget(LabRxSignal_, 1, 1);
    signalGrid->addWidget(PicSignalRx_, 1, 2);
    signalGrid->addWidget(lblSignalTx_, 2, 0);
    signalGrid->addWidget(LabTxSignal_, 2, 1);
    signalGrid->addWidget(PicSignalTx_, 2, 2);

    LvwTuneSel_ = new QListWidget(this);
    LvwTuneSel_->setObjectName(QStringLiteral("LvwTuneSel"));
    CmdTune_ = new QPushButton(this);
    CmdTune_->setObjectName(QStringLiteral("CmdTune"));
    CmdPtt_ = new QPushButton(QStringLiteral("PTT"), this);
    CmdPtt_->setObjectName(QStringLiteral("CmdPtt"));
    PicPtt_ = Indicator(this, "PicPtt", red);
    cmdWide_ = new QPushButton(this);
    cmdWide_->setObjectName(QStringLiteral("cmdWide"));
    PicWide_ = Indicator(this, "PicWide", blue);
    CmdNarrow_ = new QPushButton(this);
    CmdNarrow_->setObjectName(QStringLiteral("CmdNarrow"));
    PicNarrow_ = Indicator(this, "PicNarrow", blue);
    CmdPrint_ = new QPushButton(this);
    CmdPrint_->setObjectName(QStringLiteral("CmdPrint"));
    cmdClose_ = new QPushButton(this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    SetHelpId(ComChannel_, 5301);
    SetHelpId(cmdClose_, 5302);

    auto *left = new QVBoxLayout;
    left->addWidget(frmTestChannel_);
    left->addWidget(frmTestSignal_);
    auto *buttons = new QGridLayout;
    buttons->addWidget(CmdPtt_, 0, 0);
    buttons->addWidget(PicPtt_, 0, 1);
    buttons->addWidget(cmdWide_, 1, 0);
    buttons->addWidget(PicWide_, 1, 1);
    buttons->addWidget(CmdNarrow_, 2, 0);
    buttons->addWidget(PicNarrow_, 2, 1);
    buttons->addWidget(CmdPrint_, 3, 0);
    buttons->addWidget(cmdClose_, 4, 0);
    auto *middle = new QVBoxLayout;
    middle->addWidget(LvwTuneSel_);
    middle->addWidget(CmdTune_);
    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(middle);
    layout->addLayout(buttons);

    connect(ComChannel_, &QComboBox::currentIndexChanged, this, &TestForm::ComChannel_Click);
    connect(ComSignal_, &QComboBox::currentIndexChanged, this, &TestForm::ComSignal_Click);
    connect(LvwTuneSel_, &QListWidget::currentRowChanged, this, &TestForm::LvwTuneSel_Click);
    connect(LvwTuneSel_, &QListWidget::itemDoubleClicked, this, &TestForm::CmdTune_Click);
    connect(CmdTune_, &QPushButton::clicked, this, &TestForm::CmdTune_Click);
    connect(CmdPtt_, &QPushButton::clicked, this, &TestForm::CmdPtt_Click);
    connect(CmdPrint_, &QPushButton::clicked, this, &TestForm::CmdPrint_Click);
    connect(cmdWide_, &QPushButton::clicked, this, &TestForm::cmdWide_Click);
    connect(CmdNarrow_, &QPushButton::clicked, this, &TestForm::CmdNarrow_Click);
    connect(cmdClose_, &QPushButton::clicked, this, &QWidget::close);
}

void TestForm::SetTestCaptions()
{
    setWindowTitle(LoadLangString(197));
    frmTestChannel_->setTitle(LoadLangString(198));
    frmTestSignal_->setTitle(LoadLangString(199));
    lblChannelNo_->setText(LoadLangString(200));
    lblSignal_->setText(LoadLangString(201));
    lblCHRx_->setText(LoadLangString(202));
    lblSignalRx_->setText(LoadLangString(202));
    lblCHTx_->setText(LoadLangString(203));
    lblSignalTx_->setText(LoadLangString(203));
    cmdWide_->setText(LoadLangString(204));
    CmdNarrow_->setText(LoadLangString(205));
    CmdTune_->setText(LoadLangString(206));
    cmdClose_->setText(LoadLangString(75));
    CmdPrint_->setText(LoadLangString(207));
    LvwTuneSel_->setAccessibleName(QString(LoadLangString(206)).remove(QLatin1Char('&')));
}

void TestForm::fillLists()
{
    for (int n = 1; n <= TuningItemCount; ++n)
        LvwTuneSel_->addItem(TuningItemName(n));

    QStringList numbers;
    const auto &table = Link().testFreqTable;
    for (int n = 1; n <= int(table.size()); ++n)
        if (Listed(table[n - 1]))
            numbers << QString::number(n);
    const bool none = numbers.isEmpty();
    FillList(ComChannel_, none ? QStringList{QStringLiteral("1")} : numbers);
    ComChannel_->setCurrentIndex(0);
    if (none) {
        LabRxFreq_->setText(QStringLiteral("FFF.FFFFFMHz"));
        LabTxFreq_->setText(LoadLangString(77));
    }
    QStringList signallings;
    for (int s = 1; s <= int(std::size(kSignallings)); ++s)
        signallings << QString::number(s);
    FillList(ComSignal_, signallings);
    ComSignal_->setCurrentIndex(0);
}

QLabel *TestForm::indicator(const char *name) const { return findChild<QLabel *>(QLatin1String(name)); }

void TestForm::ComChannel_Click()
{
    const int n = chosenChannel();
    TestMode().channelOnly = true;
    link_.startCommand(TestChannelCmd, kCommandMs);
    TestMode().testChannelNo = n;
    if (n < 1 || n > int(Link().testFreqTable.size()))
        return;
    const TestFreqEntry &entry = Link().testFreqTable[n - 1];
    LabRxFreq_->setText(entry.rxMHz + QStringLiteral("MHz"));
    LabTxFreq_->setText(entry.txMHz + QStringLiteral("MHz"));
}

void TestForm::ComSignal_Click()
{
    // A test-channel command pending or last run goes again, and the
    // signalling follows it.
    const bool channel = TestMode().testCommand == TestChannelCmd;
    link_.startCommand(channel ? TestChannelCmd : TestSignalCmd, kCommandMs);
    const int s = chosenSignalling();
    if (s < 1 || s > int(std::size(kSignallings)))
        return;
    LabRxSignal_->setText(LoadLangOrResString(kSignallings[s - 1].rx));
    LabTxSignal_->setText(LoadLangOrResString(kSignallings[s - 1].tx));
}

void TestForm::LvwTuneSel_Click()
{
    const int row = LvwTuneSel_->currentRow();
    if (row < 0)
        return;
    TestMode().tuneItemNo = row + 1;
    CmdTune_->setEnabled(true);
}

void TestForm::CmdTune_Click()
{
    // Only an item chosen in this window is opened (a double-click chooses it first).
    if (!CmdTune_->isEnabled() || LvwTuneSel_->currentRow() < 0)
        return;
    TestMode().channelOnly = false;
    link().clearBuffers();
    link_.startCommand(TuningCmd, kCommandMs);
}

void TestForm::CmdPtt_Click()
{
    TestMode().pttActive = !TestMode().pttActive;
    link_.startCommand(PttCmd, kPttMs);
}

// The tuning data printout: the transmitter goes off first, and the exchange
// runs for 200 ms before the user is asked to confirm.
void TestForm::CmdPrint_Click()
{
    TestMode().pttActive = false;
    link_.startCommand(PttCmd, kPttMs);
    WaitProcessingEvents(kPrintWaitMs);
    const QString fileName = Hooks().dataFileName ? Hooks().dataFileName() : QString();
    PrintTuningData(*MakePrinter(), fileName, this);
}

void TestForm::cmdWide_Click()
{
    link_.startCommand(WideCmd, kCommandMs);
    showBand(false);
}

void TestForm::CmdNarrow_Click()
{
    link_.startCommand(NarrowCmd, kCommandMs);
    showBand(true);
}

void TestForm::showBand(bool narrow)
{
    PicWide_->setVisible(!narrow);
    PicNarrow_->setVisible(narrow);
}

int TestForm::chosenChannel() const { return ComChannel_->currentText().toInt(); }

int TestForm::chosenSignalling() const { return ComSignal_->currentText().toInt(); }

void TestForm::showTransmitting(bool on)
{
    PicChannelRx_->setVisible(!on);
    PicSignalRx_->setVisible(!on);
    PicChannelTx_->setVisible(on);
    PicSignalTx_->setVisible(on);
}

// The radio has selected the tuning item: the tuning window takes the port.
void TestForm::openTuningWindow()
{
    setEnabled(false);
    if (link().port().isOpen()) {
        link().closePort();
        PauseBlocking(kPortRestMs);
    }
    link().stop();
    tuning_ = OpenTuningWindow(this);
}

void TestForm::exitReached() { QTimer::singleShot(0, this, &QWidget::close); }

void TestForm::linkAborted() { QTimer::singleShot(0, this, &QWidget::close); }

// Form_Activate: the test frequencies' Window-menu entry is the checked one.
void TestForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        CallHook(Hooks().markWindowMenuEntry, kTestChannelEntry);
    QWidget::changeEvent(event);
}

// Every way of closing runs the exit: the window closes once the radio has
// been taken out of test mode, or at once when the link was aborted.
void TestForm::closeEvent(QCloseEvent *event)
{
    const TestModeState &t = TestMode();
    if (finished_ || t.testLinkAborted || t.exitDone) {
        finish();
        event->accept();
        return;
    }
    event->ignore();
    if (tuningWindow() || exiting_)
        return; // a tuning window holds the port, or the exit runs already
    exiting_ = true;
    TestMode().exitDone = false;
    link_.startCommand(ExitCmd, kExitMs);
}

void TestForm::finish()
{
    if (finished_)
        return;
    finished_ = true;
    link().stop();
    link().closePort(); // the end command's acknowledgement is not awaited
    CallHook(Hooks().setMainWindowEnabled, true);
}

void ShowTestForm()
{
    auto *form = new TestForm;
    form->show();
}

} // namespace kova
