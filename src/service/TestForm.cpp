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
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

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

// The object names of a choice frame's controls.
struct ChoiceNames {
    const char *caption, *list, *rxCaption, *rxText, *rxIndicator, *txCaption, *txText, *txIndicator;
};

// A choice frame: its caption and list on the first row, the receive and
// transmit texts with their indicators below.
TestChoiceFrame MakeChoiceFrame(QWidget *parent, const ChoiceNames &names)
{
    TestChoiceFrame f;
    f.box = new QGroupBox(parent);
    f.caption = Named(new QLabel(f.box), names.caption);
    f.list = new QComboBox(f.box);
    f.list->setObjectName(QLatin1String(names.list));
    f.caption->setBuddy(f.list);
    f.rxCaption = Named(new QLabel(f.box), names.rxCaption);
    f.rxText = Named(new QLabel(f.box), names.rxText);
    f.rxIndicator = Indicator(f.box, names.rxIndicator, Qt::red);
    f.txCaption = Named(new QLabel(f.box), names.txCaption);
    f.txText = Named(new QLabel(f.box), names.txText);
    f.txIndicator = Indicator(f.box, names.txIndicator, Qt::red);
    auto *grid = new QGridLayout(f.box);
    grid->addWidget(f.caption, 0, 0);
    grid->addWidget(f.list, 0, 1, 1, 2);
    grid->addWidget(f.rxCaption, 1, 0);
    grid->addWidget(f.rxText, 1, 1);
    grid->addWidget(f.rxIndicator, 1, 2);
    grid->addWidget(f.txCaption, 2, 0);
    grid->addWidget(f.txText, 2, 1);
    grid->addWidget(f.txIndicator, 2, 2);
    return f;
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
    channel_ = MakeChoiceFrame(this, {"lblChannelNo", "ComChannel", "lblCHRx", "LabRxFreq", "PicChannelRx", "lblCHTx",
                                      "LabTxFreq", "PicChannelTx"});
    signalling_ = MakeChoiceFrame(this, {"lblSignal", "ComSignal", "lblSignalRx", "LabRxSignal", "PicSignalRx",
                                         "lblSignalTx", "LabTxSignal", "PicSignalTx"});

    LvwTuneSel_ = new QListWidget(this);
    LvwTuneSel_->setObjectName(QStringLiteral("LvwTuneSel"));
    CmdTune_ = new QPushButton(this);
    CmdTune_->setObjectName(QStringLiteral("CmdTune"));
    CmdPtt_ = new QPushButton(QStringLiteral("PTT"), this);
    CmdPtt_->setObjectName(QStringLiteral("CmdPtt"));
    PicPtt_ = Indicator(this, "PicPtt", Qt::red);
    cmdWide_ = new QPushButton(this);
    cmdWide_->setObjectName(QStringLiteral("cmdWide"));
    PicWide_ = Indicator(this, "PicWide", Qt::blue);
    CmdNarrow_ = new QPushButton(this);
    CmdNarrow_->setObjectName(QStringLiteral("CmdNarrow"));
    PicNarrow_ = Indicator(this, "PicNarrow", Qt::blue);
    CmdPrint_ = new QPushButton(this);
    CmdPrint_->setObjectName(QStringLiteral("CmdPrint"));
    cmdClose_ = new QPushButton(this);
    cmdClose_->setObjectName(QStringLiteral("cmdClose"));
    SetHelpId(channel_.list, 5301);
    SetHelpId(cmdClose_, 5302);

    auto *left = new QVBoxLayout;
    left->addWidget(channel_.box);
    left->addWidget(signalling_.box);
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

    connect(channel_.list, &QComboBox::currentIndexChanged, this, &TestForm::ComChannel_Click);
    connect(signalling_.list, &QComboBox::currentIndexChanged, this, &TestForm::ComSignal_Click);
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
    channel_.box->setTitle(LoadLangString(198));
    signalling_.box->setTitle(LoadLangString(199));
    channel_.caption->setText(LoadLangString(200));
    signalling_.caption->setText(LoadLangString(201));
    channel_.rxCaption->setText(LoadLangString(202));
    signalling_.rxCaption->setText(LoadLangString(202));
    channel_.txCaption->setText(LoadLangString(203));
    signalling_.txCaption->setText(LoadLangString(203));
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
    FillList(channel_.list, none ? QStringList{QStringLiteral("1")} : numbers);
    channel_.list->setCurrentIndex(0);
    if (none) {
        channel_.rxText->setText(QStringLiteral("FFF.FFFFFMHz"));
        channel_.txText->setText(LoadLangString(77));
    }
    QStringList signallings;
    for (int s = 1; s <= int(std::size(kSignallings)); ++s)
        signallings << QString::number(s);
    FillList(signalling_.list, signallings);
    signalling_.list->setCurrentIndex(0);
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
    channel_.rxText->setText(entry.rxMHz + QStringLiteral("MHz"));
    channel_.txText->setText(entry.txMHz + QStringLiteral("MHz"));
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
    signalling_.rxText->setText(LoadLangOrResString(kSignallings[s - 1].rx));
    signalling_.txText->setText(LoadLangOrResString(kSignallings[s - 1].tx));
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
    if (link_.exiting())
        return;
    TestMode().pttActive = !TestMode().pttActive;
    link_.startCommand(PttCmd, kPttMs);
}

// The tuning data printout: the transmitter goes off first, and the exchange
// runs for 200 ms before the user is asked to confirm. A close asked for
// meanwhile takes effect once the printout is done.
void TestForm::CmdPrint_Click()
{
    if (link_.exiting() || printing_)
        return;
    printing_ = true;
    TestMode().pttActive = false;
    link_.startCommand(PttCmd, kPttMs);
    QPointer<TestForm> self(this);
    WaitProcessingEvents(kPrintWaitMs);
    if (!self)
        return;
    const QString fileName = Hooks().dataFileName ? Hooks().dataFileName() : QString();
    if (!finished_)
        PrintTuningData(*MakePrinter(), fileName, this);
    if (!self)
        return;
    printing_ = false;
    if (std::exchange(closeAfterPrint_, false))
        close();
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

int TestForm::chosenChannel() const { return channel_.list->currentText().toInt(); }

int TestForm::chosenSignalling() const { return signalling_.list->currentText().toInt(); }

void TestForm::showTransmitting(bool on)
{
    channel_.rxIndicator->setVisible(!on);
    signalling_.rxIndicator->setVisible(!on);
    channel_.txIndicator->setVisible(on);
    signalling_.txIndicator->setVisible(on);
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
// been taken out of test mode, or at once when the link was aborted. Once the
// exit has begun no control starts anything more; a close asked for while it
// runs is met when it ends, and one asked for after anything stopped it
// starts it again.
void TestForm::closeEvent(QCloseEvent *event)
{
    const TestModeState &t = TestMode();
    if (finished_ || t.testLinkAborted || t.exitDone) {
        finish();
        event->accept();
        return;
    }
    event->ignore();
    if (tuningWindow())
        return; // the tuning window holds the port; this window is disabled meanwhile
    if (printing_) {
        closeAfterPrint_ = true;
        return;
    }
    if (link_.exiting() && link().busy())
        return;
    DisableControls(this);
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
