// The fields of the optional features window: the spin fields and the check
// boxes as tables, the lists, the power boxes and the PTT ID settings, with
// the window's load.
#include "features/OptionalForm.h"

#include "model/ModelState.h"
#include "model/Numbers.h"
#include "model/PttCode.h"
#include "platform/CodeTextBox.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"
#include "platform/SpinTable.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace kova {

namespace {

constexpr int kHelpBase = 4200; // the buttons; the inputs 4201-4221
constexpr uint8_t kUnset = 0xFF;
constexpr int kLowPower = 0x12B;
constexpr int kVoiceAnnunciation = 0x12F;
constexpr int kScramblerBackup = 0x12D;
constexpr int kVoxDelay = 0x13B;
constexpr int kMicSensitivity = 0x13D;
constexpr int kAlarmSet = 0x13F;
constexpr int kVoxDelayItems = 6;

// Voice annunciation: the list shows Off, English, Chinese; the byte holds
// 0 off, 1 Chinese, 2 English.
constexpr int kVoiceCodeOfItem[] = {0, 2, 1};

// The alarm byte's four fields, one list each: the field's mask and shift.
struct AlarmField {
    uint8_t mask;
    int shift;
};
constexpr AlarmField kAlarmFields[4] = {{0x03, 0}, {0x01, 2}, {0x03, 4}, {0x01, 6}};

int64_t numberOf(const QLineEdit *box) { return RoundHalfEven(LeadingNumber(box->text())); }

// ---- load and commit rules of the spin fields

// A byte n shown as n × the factor, whatever it holds; the position follows
// only a byte inside the range (else 0).
void loadScaled(SpinField &f, uint8_t n)
{
    f.textBox()->setText(f.display(n));
    f.setPosition(n <= f.upDown()->maximum() ? n : 0);
}

// The typed seconds, rounded up to the next step and held in the range.
uint8_t commitScaled(SpinField &f)
{
    const int factor = f.rule().factor;
    const int lo = f.upDown()->minimum();
    const int hi = f.upDown()->maximum();
    const int64_t a = numberOf(f.textBox());
    int n;
    if (a <= int64_t(lo) * factor)
        n = lo;
    else if (a >= int64_t(hi) * factor)
        n = hi;
    else
        n = static_cast<int>((a + factor - 1) / factor);
    f.show(n);
    return static_cast<uint8_t>(n);
}

// 0xFF unset (an empty text), 0 the zero caption, any other byte its number.
void loadLabelled(SpinField &f, uint8_t b)
{
    f.textBox()->setText(b == kUnset ? QString() : f.display(b));
    f.setPosition(b == kUnset ? 0 : b);
}

// At most the maximum; 0, an empty text and the zero caption store 0 and show
// the zero caption; other texts stay as typed ("05").
uint8_t commitLabelled(SpinField &f)
{
    const int hi = f.upDown()->maximum();
    int b = static_cast<int>(std::clamp<int64_t>(numberOf(f.textBox()), 0, hi));
    if (b == hi)
        f.textBox()->setText(f.display(hi));
    else if (b == 0)
        f.textBox()->setText(f.minText());
    f.setPosition(b);
    return static_cast<uint8_t>(b);
}

// 0xFF shows "0"; any other byte its number, also beyond the range.
void loadPlain(SpinField &f, uint8_t b)
{
    const int p = b == kUnset ? 0 : b;
    f.textBox()->setText(QString::number(p));
    f.setPosition(p);
}

// The number of the text, without a clamp to the range (a stored 10-254
// left alone is written back as it is); an empty text becomes "0".
uint8_t commitPlain(SpinField &f)
{
    if (f.textBox()->text().isEmpty())
        f.textBox()->setText(QStringLiteral("0"));
    const int v = static_cast<int>(std::clamp<int64_t>(numberOf(f.textBox()), 0, 255));
    f.setPosition(v);
    return static_cast<uint8_t>(v);
}

void setBoxEnabled(QWidget *box, bool on)
{
    box->setEnabled(on);
    SetBackColour(box, on ? SysColour::Window : SysColour::Menu);
}

} // namespace

// The check boxes that write their byte (0 or 1) when clicked; a box's own
// rule runs before the write.
struct OptionalForm::CheckRow {
    QCheckBox *OptionalForm::*box;
    int address;
    int help;
    void (OptionalForm::*rule)();
};

const OptionalForm::CheckRow OptionalForm::kChecks[] = {
    // box                             address help  its own rule
    {&OptionalForm::chkBattSave, 0x135, 4205, nullptr},
    {&OptionalForm::chkBeep, 0x136, 4206, nullptr},
    {&OptionalForm::chkScramblerAct, 0x12C, 4215, &OptionalForm::scramblerEnableRule},
    {&OptionalForm::chkVOXFunc, 0x139, 4208, &OptionalForm::voxEnableRule},
    {&OptionalForm::chkCancel, 0x137, 4211, nullptr},
    {&OptionalForm::chkVOXProceedTone, 0x13C, 4212, nullptr},
    {&OptionalForm::chkVOXInhibit, 0x138, 4220, nullptr},
    {&OptionalForm::chkCloneMode, 0x13E, 4221, nullptr},
};

void OptionalForm::declareSpinFields()
{
    const QString off = caption(85);
    const SpinRule offOrNumber = SpinRule::labelledZero(off).withValueZeroTest();
    spins_->declare({
        // text box       up-down          address rule                  min max digits help  load          commit
        {txtTOT, updTOT, 0x130, SpinRule::scaled(15), 1, 40, 3, 4201, loadScaled, commitScaled},
        {txtTOTPreAlert, updTOTPreAlert, 0x131, offOrNumber, 0, 10, 2, 4202, loadLabelled, commitLabelled},
        {txtSQLevel, updSQLevel, 0x134, SpinRule::plain(), 0, 9, 1, 4203, loadPlain, commitPlain},
        {txtVOXGainLevel, updVOXGainLevel, 0x13A, offOrNumber, 0, 10, 2, 4209, loadLabelled, commitLabelled},
    });
}

void OptionalForm::declareFields()
{
    FieldTable &f = fields();
    f.add(cboVoiceAnnu).enterMovesFocus().help(4204).onClick([this] { cboVoiceAnnu_Click(); });
    f.add(cboMICSens).enterMovesFocus().help(4214).writeBack([this] {
        store(kMicSensitivity, cboMICSens->currentIndex() < 0 ? kUnset : cboMICSens->currentIndex());
    });
    for (const CheckRow &row : kChecks) {
        QCheckBox *box = this->*row.box;
        f.add(box).enterMovesFocus().help(row.help).onClick([this, &row, box] {
            if (row.rule)
                (this->*row.rule)();
            store(row.address, box->isChecked() ? 1 : 0);
        });
    }
    f.add(chkScramblerBackup).enterMovesFocus().help(4216).onLostFocus([this] {
        store(kScramblerBackup, chkScramblerBackup->isChecked() ? 1 : 0);
    });
    for (int i = 0; i < 4; ++i)
        f.add(CboAlarmSet[i]).enterMovesFocus().help(4207).onClick([this, i] { CboAlarmSet_Click(i); });
    f.add(cboVOXDelayTime).enterMovesFocus().help(4210).writeBack([this] { cboVOXDelayTime_WriteBack(); });
    for (int i = 0; i < 2; ++i) {
        new SpinField(f, TxtPower[i], UpdPower[i], SpinRule::changeDriven());
        f.add(TxtPower[i])
            .selectAllOnFocus()
            .enterMovesFocus()
            .help(4213)
            .onKeyPress([this, i](int &ascii) { TxtPower_KeyPress(i, ascii); })
            .onLostFocus([this, i] { TxtPower_LostFocus(i); });
        f.add(UpdPower[i]).help(4213).onChange([this, i] { UpdPower_Change(i); });
    }
    f.add(cboPTTIDType).enterMovesFocus().help(4217).onClick([this] { cboPTTIDType_Click(); });
    f.add(cboPTTID).enterMovesFocus().help(4218).onClick([this] { cboPTTID_Click(); });
    for (int i = 0; i < 2; ++i) {
        codes_[i] = new CodeTextBox(f, txtPTTCode[i], CodeCharset::dtmf(kPttCodeLength));
        f.add(txtPTTCode[i]).help(4219).onChange([this, i] { txtPTTCode_Change(i); }).onGotFocus([this, i] {
            txtPTTCode_GotFocus(i);
        });
    }
    f.add(cmdClose).help(kHelpBase).onClick([this] { closeEditorWindow(); });
    f.add(CmdHelp).help(kHelpBase);
}

void OptionalForm::store(int address, int value)
{
    if (mayWriteBack())
        Image().set(address, static_cast<uint8_t>(std::clamp(value, 0, 255)));
}

// ---------------------------------------------------------------- the load

void OptionalForm::Form_Load()
{
    setOuterSize(4600, 8500);
    for (QWidget *w : std::initializer_list<QWidget *>{lblPower[0], TxtPower[0], UpdPower[0]})
        w->setEnabled(false);
    SetBackColour(TxtPower[0], SysColour::Menu);
    setCaptions();
    setStandardIcon();
    setContainer(picOpt, false);
    fillLists();
    declareSpinFields();

    spins_->load();
    // Mic sensitivity has no click: choosing its item writes nothing.
    const uint8_t mic = Image().at(kMicSensitivity);
    cboMICSens->setCurrentIndex(mic <= 1 ? mic : -1);
    const uint8_t voice = Image().at(kVoiceAnnunciation);
    const int *item = std::find(std::begin(kVoiceCodeOfItem), std::end(kVoiceCodeOfItem), voice);
    if (item != std::end(kVoiceCodeOfItem))
        cboVoiceAnnu->setCurrentIndex(static_cast<int>(item - std::begin(kVoiceCodeOfItem)));
    loadChecks();
    loadPttId();
    loadVoxDelay();
    loadAlarmSet();
    for (int i = 0; i < 2; ++i) {
        UpdPower[i]->setValue(Image().at(0x12A + i));
        UpdPower_Change(i);
    }

    // The end of the load: the PTT mode rule and the VOX rule once more, the
    // PTT flags as the image's settings now give them, the high-power box empty.
    loadingPtt_ = true;
    cboPTTID_Click();
    loadingPtt_ = false;
    DerivePttChecks();
    voxEnableRule();
    store(0x139, chkVOXFunc->isChecked() ? 1 : 0);
    TxtPower[0]->clear();
}

void OptionalForm::loadChecks()
{
    // A box starts unticked; a non-zero byte ticks it, and the tick's click
    // writes 1. The scrambler backup box has no click and keeps its byte.
    for (const CheckRow &row : kChecks)
        (this->*row.box)->setChecked(Image().at(row.address) != 0);
    chkScramblerBackup->setChecked(Image().at(kScramblerBackup) != 0);
}

void OptionalForm::loadVoxDelay()
{
    const uint8_t b = Image().at(kVoxDelay);
    if (b != kUnset)
        cboVOXDelayTime->setCurrentIndex(b < kVoxDelayItems ? b : 0);
}

void OptionalForm::loadAlarmSet()
{
    const uint8_t b = Image().at(kAlarmSet);
    for (int i = 0; i < 4; ++i) {
        const int value = (b >> kAlarmFields[i].shift) & kAlarmFields[i].mask;
        CboAlarmSet[i]->setCurrentIndex(value < CboAlarmSet[i]->count() ? value : 0);
    }
}

// ---------------------------------------------------------------- handlers

void OptionalForm::cboVoiceAnnu_Click()
{
    const int i = cboVoiceAnnu->currentIndex();
    if (i >= 0 && i < static_cast<int>(std::size(kVoiceCodeOfItem)))
        store(kVoiceAnnunciation, kVoiceCodeOfItem[i]);
}

void OptionalForm::CboAlarmSet_Click(int index)
{
    const int i = CboAlarmSet[index]->currentIndex();
    if (i < 0)
        return;
    const AlarmField field = kAlarmFields[index];
    const uint8_t kept = Image().at(kAlarmSet) & ~(field.mask << field.shift);
    store(kAlarmSet, kept | (i << field.shift));
}

void OptionalForm::scramblerEnableRule() { chkScramblerBackup->setEnabled(!chkScramblerAct->isChecked()); }

void OptionalForm::voxEnableRule()
{
    const bool on = chkVOXFunc->isChecked();
    for (QWidget *w : std::initializer_list<QWidget *>{lblVOXGainLevel, updVOXGainLevel, lblVOXDelayTime, chkCancel,
                                                       chkVOXProceedTone, chkVOXInhibit})
        w->setEnabled(on);
    setBoxEnabled(txtVOXGainLevel, on);
    setBoxEnabled(cboVOXDelayTime, on);
}

void OptionalForm::cboVOXDelayTime_WriteBack()
{
    const int i = cboVOXDelayTime->currentIndex();
    store(kVoxDelay, i < 0 ? kUnset : i);
}

// Low power: every change of the position shows it and writes it at once;
// the high-power row shows and writes nothing.
void OptionalForm::UpdPower_Change(int index)
{
    if (index != 1)
        return;
    const int p = UpdPower[1]->value();
    TxtPower[1]->setText(QString::number(p));
    store(kLowPower, p);
}

void OptionalForm::TxtPower_LostFocus(int index)
{
    QLineEdit *box = TxtPower[index];
    const int hi = UpdPower[index]->maximum();
    if (LeadingNumber(box->text()) > hi)
        box->setText(QString::number(hi));
    UpdPower[index]->setValue(static_cast<int>(std::clamp<int64_t>(numberOf(box), 0, hi)));
}

// Digits, Backspace and Escape pass without a length limit; Enter commits the
// box, then moves on.
void OptionalForm::TxtPower_KeyPress(int index, int &keyAscii)
{
    if (keyAscii == key::Return) {
        TxtPower_LostFocus(index);
        return;
    }
    if (!IsDigitAscii(keyAscii) && keyAscii != key::Back && keyAscii != key::Escape)
        keyAscii = 0;
}

// ---------------------------------------------------------------- PTT ID

void OptionalForm::loadPttId()
{
    loadingPtt_ = true;
    const uint8_t type = Image().at(addr::PttIdType);
    if (type <= kPttTypeFleetSig)
        cboPTTIDType->setCurrentIndex(type);
    const uint8_t mode = Image().at(kPttModeAddress);
    if (mode <= 2)
        cboPTTID->setCurrentIndex(mode);
    // Each code in compact form: its characters, then 0xFF.
    for (int k = 0; k < 2; ++k) {
        codes_[k]->show(CompactPttCode(Image(), k));
        txtPTTCode_Change(k);
    }
    loadingPtt_ = false;
}

bool OptionalForm::codeEmpty(int index) const { return codes_[index]->bytes().isEmpty(); }

// The type: 0x133 := the item (0xFF for none); DTMF asks for the codes to be
// checked before the next write, FleetSig does not.
void OptionalForm::cboPTTIDType_Click()
{
    const int t = cboPTTIDType->currentIndex();
    store(addr::PttIdType, t < 0 ? kUnset : t);
    if (t >= 0 && !loadingPtt_)
        Checks().pttCodeCheck = t == kPttTypeDtmf;
}

// The mode: under DTMF the code boxes it needs are enabled and the missing
// codes noted (a code is empty when its first byte is 0xFF); under FleetSig
// both boxes are disabled. 0x132 := the item (0xFF for none).
void OptionalForm::cboPTTID_Click()
{
    const int t = cboPTTIDType->currentIndex();
    const int m = cboPTTID->currentIndex();
    if (t == kPttTypeDtmf && m >= 0) {
        const bool begin = m == 0 || m == 2;
        const bool end = m == 1 || m == 2;
        setBoxEnabled(txtPTTCode[0], begin);
        lblPTTCode[0]->setEnabled(begin);
        setBoxEnabled(txtPTTCode[1], end);
        lblPTTCode[1]->setEnabled(end);
        if (!loadingPtt_)
            Checks().pttCodeMissing = MissingPttCodes(static_cast<uint8_t>(m), Image().at(PttCodeAddress(0)) == kUnset,
                                                      Image().at(PttCodeAddress(1)) == kUnset);
    } else if (t == kPttTypeFleetSig) {
        for (int k = 0; k < 2; ++k) {
            setBoxEnabled(txtPTTCode[k], false);
            lblPTTCode[k]->setEnabled(false);
        }
    }
    store(kPttModeAddress, m < 0 ? kUnset : m);
}

// Every change of a code: the flags by the two codes and the mode byte, then
// the code's 16 bytes.
void OptionalForm::txtPTTCode_Change(int index)
{
    if (!loadingPtt_) {
        const bool e0 = codeEmpty(0);
        const bool e1 = codeEmpty(1);
        WriteChecks &checks = Checks();
        if (!e0 && !e1) {
            checks.pttCodeMissing = 0;
        } else {
            checks.pttCodeCheck = true;
            checks.pttCodeMissing = MissingPttCodes(Image().at(kPttModeAddress), e0, e1);
        }
    }
    if (mayWriteBack())
        WritePttCode(Image(), index, codes_[index]->bytes());
}

void OptionalForm::txtPTTCode_GotFocus(int index) { Checks().pttCodeCheck = codeEmpty(index); }

} // namespace kova
