#include "features/ScanForm.h"

#include "channels/ChannelEditForm.h"
#include "channels/ChannelEdits.h"
#include "channels/ChannelWindows.h"
#include "model/ModelState.h"
#include "model/Numbers.h"
#include "platform/Controls.h"
#include "platform/EditorFlags.h"
#include "platform/FieldTable.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/SpinField.h"
#include "platform/SpinTable.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace kova {

namespace {

constexpr int kRevertAddress = 0x164;
constexpr int kHelpBase = 4400; // the Close button; the inputs 4401-4407

// The revert choices by their code 0-3 (caption numbers).
constexpr int kRevertCaptions[] = {150, 154, 152, 153};

// Input boxes are greyed with the menu colour.
void setBoxEnabled(QWidget *box, bool on)
{
    box->setEnabled(on);
    SetBackColour(box, on ? SysColour::Window : SysColour::Menu);
}

bool namesChannel(int n) { return n >= 1 && n <= 16; }

// Look-back times: a digit or a point while the box holds fewer than four
// characters (or over a selection), Backspace, and Enter, which moves on.
void lookBackKey(QLineEdit *box, int &ascii)
{
    if (ascii == key::Return || ascii == key::Back)
        return;
    const bool accepted = IsDigitAscii(ascii) || ascii == '.';
    if (!accepted || (box->text().size() >= 4 && !box->hasSelectedText()))
        ascii = 0;
}

// A look-back code 0 or 0xFF shows an empty box at position 1.
void loadLookBack(SpinField &f, int code)
{
    if (code == 0x00 || code == 0xFF) {
        f.textBox()->clear();
        f.setPosition(1);
    } else {
        f.show(code);
    }
}

// Between two steps the time goes down to the step below.
std::optional<int> commitLookBack(SpinField &f)
{
    const int64_t hundredths = RoundHalfEven(LeadingNumber(f.textBox()->text()) * 100);
    const int code = hundredths <= 50 ? 1 : hundredths >= 500 ? 91 : static_cast<int>(hundredths / 5 - 9);
    f.show(code);
    return code;
}

// A high byte 0xFF shows an empty box at position 0.
void loadSeconds(SpinField &f, int stored)
{
    if (stored / 256 == 0xFF) {
        f.textBox()->clear();
        f.setPosition(0);
    } else {
        f.show(stored);
    }
}

std::optional<int> commitSeconds(SpinField &f)
{
    const int seconds =
        static_cast<int>(std::clamp<int64_t>(RoundHalfEven(LeadingNumber(f.textBox()->text())), 0, 300));
    f.show(seconds);
    return seconds;
}

} // namespace

// The four time settings: the up-down over the right end of each box.
const ScanForm::TimingControls ScanForm::kTimings[4] = {
    {&ScanForm::txtLookBackTimeA, &ScanForm::updLookBackTimeA},
    {&ScanForm::txtLookBackTimeB, &ScanForm::updLookBackTimeB},
    {&ScanForm::txtDropoutDelayTime, &ScanForm::updDropoutDelayTime},
    {&ScanForm::txtTXDwellTime, &ScanForm::updTXDwellTime},
};

ScanForm::ScanForm() : EditorWindow(EditorId::ScanForm), spins_(std::make_unique<SpinTable>(*this))
{
    setObjectName(QStringLiteral("ScanForm"));
    picScanInfo = new QFrame(this);
    for (QLabel **label : {&lblPriority, &lblPriorityCH, &lblLookBackTimeA, &lblLookBackTimeB, &lblRevertCH,
                           &lblDropoutDelayTime, &lblTXDwellTime})
        *label = new QLabel(picScanInfo);
    cboPriority = new QComboBox(picScanInfo);
    cboPriority->setObjectName(QStringLiteral("cboPriority"));
    txtPriorityCH = new QLineEdit(picScanInfo);
    txtLookBackTimeA = new QLineEdit(picScanInfo);
    updLookBackTimeA = new UpDown(picScanInfo);
    txtLookBackTimeB = new QLineEdit(picScanInfo);
    updLookBackTimeB = new UpDown(picScanInfo);
    cboRevertCH = new QComboBox(picScanInfo);
    cboRevertCH->setObjectName(QStringLiteral("cboRevertCH"));
    txtDropoutDelayTime = new QLineEdit(picScanInfo);
    updDropoutDelayTime = new UpDown(picScanInfo);
    txtTXDwellTime = new QLineEdit(picScanInfo);
    updTXDwellTime = new UpDown(picScanInfo);
    cmdClose = new QPushButton(picScanInfo);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    buildLayout();
    declareFields();
}

ScanForm::~ScanForm() = default;

void ScanForm::buildLayout()
{
    const struct {
        QLabel *label;
        QWidget *input;
        int top;
    } rows[] = {
        {lblPriority, cboPriority, 360},
        {lblPriorityCH, txtPriorityCH, 826},
        {lblLookBackTimeA, txtLookBackTimeA, 1277},
        {lblLookBackTimeB, txtLookBackTimeB, 1728},
        {lblRevertCH, cboRevertCH, 2179},
        {lblDropoutDelayTime, txtDropoutDelayTime, 2645},
        {lblTXDwellTime, txtTXDwellTime, 3100},
    };
    QWidget *previous = nullptr;
    for (const auto &row : rows) {
        SetGeometryTwips(row.label, 480, row.top + 45, 2175, 255);
        SetGeometryTwips(row.input, 2850, row.top, 2250, 315);
        row.label->setBuddy(row.input); // the label names its box to a screen reader
        if (previous)
            QWidget::setTabOrder(previous, row.input);
        previous = row.input;
    }
    QWidget::setTabOrder(previous, cmdClose);
    // Each up-down lies over the right end of its box.
    for (const TimingControls &row : kTimings) {
        UpDown *upDown = this->*row.upDown;
        SetGeometryTwips(upDown, 2850 + 2250 - 255, GeometryTwips(this->*row.text).top() + 30, 240, 250);
        upDown->raise();
    }
    SetGeometryTwips(cmdClose, 2400, 4150, 1100, 370);
}

void ScanForm::declareFields()
{
    FieldTable &f = fields();
    SetHelpId(this, kHelpBase);
    f.add(cboPriority).enterMovesFocus().help(4401).onClick([this] { cboPriority_Click(); }).writeBack([this] {
        if (cboPriority->currentIndex() >= 0)
            Image().set(addr::PriorityMode, static_cast<uint8_t>(cboPriority->currentIndex()));
    });
    f.add(txtPriorityCH).digits(2).selectAllOnFocus().noContextMenu().help(4402).writeBack([this] {
        txtPriorityCH_WriteBack();
    });
    f.add(cboRevertCH)
        .enterMovesFocus()
        .help(4405)
        .onClick([this] { OldRevertText = cboRevertCH->currentText(); })
        .writeBack([this] { cboRevertCH_WriteBack(); });
    // A look-back time is a code v stored in one byte and shown as
    // 0.45 + 0.05·v seconds; the dropout delay and TX dwell times are seconds
    // stored in two bytes, low byte first.
    const SpinRule lookBack = SpinRule::decimal(45, 5);
    const SpinRule seconds = SpinRule::plain().withValueZeroTest().withoutNegative();
    spins_->declare({
        // text box           up-down              address rule      min max  digits help  load          commit bytes
        // inc keys
        {txtLookBackTimeA, updLookBackTimeA, 0x162, lookBack, 1, 91, 0, 4403, loadLookBack, commitLookBack, 1, 1,
         lookBackKey},
        {txtLookBackTimeB, updLookBackTimeB, 0x163, lookBack, 1, 91, 0, 4404, loadLookBack, commitLookBack, 1, 1,
         lookBackKey},
        {txtDropoutDelayTime, updDropoutDelayTime, 0x165, seconds, 0, 300, 3, 4406, loadSeconds, commitSeconds, 2},
        {txtTXDwellTime, updTXDwellTime, 0x167, seconds, 0, 300, 3, 4407, loadSeconds, commitSeconds, 2},
    });
    f.add(cmdClose).help(kHelpBase).onClick([this] { cmdClose_Click(); });
}

void ScanForm::setCaptions()
{
    setWindowTitle(caption(142));
    const std::pair<QLabel *, int> labels[] = {
        {lblPriority, 143}, {lblPriorityCH, 144},       {lblLookBackTimeA, 145}, {lblLookBackTimeB, 146},
        {lblRevertCH, 147}, {lblDropoutDelayTime, 148}, {lblTXDwellTime, 149},
    };
    for (const auto &[label, n] : labels)
        label->setText(caption(n));
    cmdClose->setText(caption(75));
    FillList(cboPriority, {caption(77), caption(151), caption(150)});
}

// ---------------------------------------------------------------- the window

void ScanForm::Form_Load()
{
    setOuterSize(5175, 5895);
    setStandardIcon();
    setContainer(picScanInfo);
    setCaptions();

    const uint8_t revert = Image().at(kRevertAddress);
    // A mode byte without an item (0xFF unset, or beyond Selected) shows as
    // None; the mode list stores its index when it is left.
    const uint8_t mode = Image().at(addr::PriorityMode);
    cboPriority->setCurrentIndex(mode <= kPrioritySelected ? mode : kPriorityNone);

    const uint8_t channel = Image().at(addr::PriorityChannel);
    txtPriorityCH->setText(channel == 0xFF ? QString() : QString::number(channel));
    OldPriorityText = txtPriorityCH->text();

    loadRevert(revert);
    spins_->load();

    QPointer<ScanForm> self(this);
    ChannelEdit().showScanPriorityChannel = [self](int n) {
        if (self)
            self->showPriorityChannel(n);
    };
}

void ScanForm::Form_Unload(UnloadReason) { ChannelEdit().showScanPriorityChannel = nullptr; }

void ScanForm::cmdClose_Click()
{
    if (cboPriority->currentIndex() == kPriorityFixed && txtPriorityCH->text().isEmpty()) {
        showChannelMessage();
        fields().setFocus(txtPriorityCH);
        return;
    }
    closeEditorWindow();
}

void ScanForm::showChannelMessage()
{
    ShowMessage(
        LangText("必须从已编程的信道中\r\n选择信道。", "Channel must be selected\r\nfrom the programmed Channel's"),
        LangText("错误", "Error"), MsgButtons::Ok, MsgIcon::Critical, 1, this);
}

// ---------------------------------------------------------------- priority

void ScanForm::cboPriority_Click()
{
    const int m = cboPriority->currentIndex();
    if (m < kPriorityNone || m > kPrioritySelected)
        return;
    WriteChecks &checks = Checks();
    const bool fixed = m == kPriorityFixed;
    if (fixed) {
        checks.priorityFixed = true;
        checks.priorityChInvalid = !namesChannel(Image().at(addr::PriorityChannel));
    } else {
        // Only mode Fixed names a channel.
        checks.priorityChInvalid = false;
        checks.priorityFixed = false;
        checks.priorityChNo = 0;
        txtPriorityCH->clear();
        Image().set(addr::PriorityChannel, 0xFF);
    }
    setBoxEnabled(txtPriorityCH, fixed);
    const bool lookBack = m != kPriorityNone;
    for (int i = 0; i < 2; ++i) { // the look-back times
        setBoxEnabled(this->*kTimings[i].text, lookBack);
        (this->*kTimings[i].upDown)->setEnabled(lookBack);
    }
    rebuildRevertList(m);
    followInChannelEdit();
}

void ScanForm::txtPriorityCH_WriteBack()
{
    WriteChecks &checks = Checks();
    checks.priorityChInvalid = false;
    const QString text = txtPriorityCH->text();
    int n = 0;
    if (!text.isEmpty()) {
        // A refused channel gives back the last accepted one (when that is a
        // channel number at all).
        auto refuse = [&] {
            showChannelMessage();
            const int old = LeadingInt(OldPriorityText);
            n = namesChannel(old) ? old : 0;
            checks.priorityChInvalid = true;
        };
        const int64_t typed = std::max<int64_t>(0, RoundHalfEven(LeadingNumber(text)));
        if (typed == 0) {
            if (ChannelProgrammed(1))
                n = 1;
            else
                showChannelMessage();
        } else if (typed <= 16) {
            if (ChannelProgrammed(static_cast<int>(typed)))
                n = static_cast<int>(typed);
            else
                refuse();
        } else if (ChannelProgrammed(16)) {
            n = 16;
        } else {
            refuse();
        }
    }
    if (n != 0) {
        txtPriorityCH->setText(QString::number(n));
        Image().set(addr::PriorityChannel, static_cast<uint8_t>(n));
        checks.priorityChInvalid = false;
    } else {
        txtPriorityCH->clear();
        Image().set(addr::PriorityChannel, 0xFF);
        if (cboPriority->currentIndex() == kPriorityFixed)
            checks.priorityChInvalid = true;
    }
    OldPriorityText = txtPriorityCH->text();
    checks.priorityChNo = n;
    followInChannelEdit();
}

void ScanForm::showPriorityChannel(int channel)
{
    txtPriorityCH->setText(channel > 0 ? QString::number(channel) : QString());
    OldPriorityText = txtPriorityCH->text();
}

// The channel edit dialog, while open, ticks its priority box on the
// priority channel and enables it in mode Fixed.
void ScanForm::followInChannelEdit()
{
    if (ChannelEditForm *dialog = OpenChannelEditWindow())
        dialog->followPriorityChannel();
}

// ---------------------------------------------------------------- revert channel

int ScanForm::revertCode(const QString &text) const
{
    for (int code = 0; code < 4; ++code)
        if (text == caption(kRevertCaptions[code]))
            return code;
    return -1;
}

void ScanForm::rebuildRevertList(int mode)
{
    // None: codes 0, 1; Fixed: 0-3; Selected: 2, 3.
    const int first = mode == kPrioritySelected ? 2 : 0;
    const int last = mode == kPriorityNone ? 1 : 3;
    QStringList items;
    for (int code = first; code <= last; ++code)
        items << caption(kRevertCaptions[code]);
    // The same choice again when the new list holds it, else the last one.
    FillList(cboRevertCH, items);
    const int again = static_cast<int>(items.indexOf(OldRevertText));
    cboRevertCH->setCurrentIndex(again >= 0 ? again : static_cast<int>(items.size()) - 1);
    const int code = revertCode(cboRevertCH->currentText());
    if (code >= 0)
        Image().set(kRevertAddress, static_cast<uint8_t>(code));
}

void ScanForm::loadRevert(int code)
{
    Image().set(kRevertAddress, static_cast<uint8_t>(code));
    // A code the two-item lists lack shows the item with the same talk-back choice.
    const bool twoItems = cboRevertCH->count() == 2;
    int item = -1;
    switch (code) {
    case 0: item = 0; break;
    case 1: item = 1; break;
    case 2: item = twoItems ? 0 : 2; break;
    case 3: item = twoItems ? 1 : 3; break;
    default: break;
    }
    cboRevertCH->setCurrentIndex(item);
    OldRevertText = cboRevertCH->currentText();
}

void ScanForm::cboRevertCH_WriteBack()
{
    const int code = revertCode(cboRevertCH->currentText());
    if (code >= 0)
        Image().set(kRevertAddress, static_cast<uint8_t>(code));
}

} // namespace kova
