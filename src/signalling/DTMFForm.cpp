#include "signalling/DTMFForm.h"

#include "model/ModelState.h"
#include "platform/CodeText.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/SpinField.h"
#include "platform/SpinTable.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"
#include "signalling/DtmfMemory.h"
#include "signalling/DtmfSpins.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kova {

namespace {

enum class Kind { Spin, List, Check, IdCode, StunCode };
enum class List { None, GroupCode, CallAlert, Transpond, StunType };
enum class Place { Encode, Decode, Stun };

constexpr int kHelpBase = 4500; // the window and its Close button

constexpr int kOffCaption = 85;
constexpr int kDCodeCaption = 175;

// Where the pages and the rows lie (twips).
constexpr int kRowTop = 330;
constexpr int kRowStep = 450;
constexpr int kLabelLeft = 200;
constexpr int kLabelWidth = 2300;
constexpr int kInputLeft = 2560;
constexpr int kTextWidth = 1200;
constexpr int kListWidth = 1560;
constexpr int kBoxHeight = 315;
constexpr int kUpDownWidth = 255;
constexpr int kStunFrameTop = 3000;

struct ListItem {
    QString text;
    int code;
};

} // namespace

// One row per field of the encode and decode pages, in tab order.
struct DTMFForm::FieldRow {
    Kind kind;
    const char *name;   // the text box, list or check box
    const char *upDown; // spin fields
    const char *label;  // none for a check box
    int caption;        // of the label, or of the check box
    Place place;
    int address;
    DtmfSpin spin; // spin fields (Speed, unused, in the other rows)
    int digits;    // spin fields: digits typed at most, 0 for a filter of its own
    List list;     // lists
    bool ffTicked; // check boxes: whether 0xFF shows ticked
    int help;
};

namespace {

using Row = DTMFForm::FieldRow;
using S = DtmfSpin;
// clang-format off
const Row kFields[] = {
    // kind         control               up-down               label                 cap  place          address                   spin          digits list               ffTicked help
    {Kind::Spin,    "txtDTMFSpeed",       "updDTMFSpeed",       "lblDTMFSpeed",       158, Place::Encode, dtmf::kDtmfSpeed,         S::Speed,     2, List::None,      false, 4501},
    {Kind::Spin,    "txtFstDigitTime",    "updFstDigitTime",    "lblFstDigitTime",    159, Place::Encode, dtmf::kFirstDigitTime,    S::DigitTime, 4, List::None,      false, 4502},
    {Kind::Spin,    "txtFstDigitDelay",   "updFstDigitDelay",   "lblFstDigitDelay",   160, Place::Encode, dtmf::kFirstDigitDelay,   S::Delay,     4, List::None,      false, 4503},
    {Kind::Spin,    "txtTone",            "updTone",            "lblTone",            161, Place::Encode, dtmf::kToneTime,          S::DigitTime, 4, List::None,      false, 4504},
    {Kind::Spin,    "txtDCodeAssign",     "updDCodeAssign",     "lblDCodeAssign",     162, Place::Encode, dtmf::kDCodeAssign,       S::DCode,     0, List::None,      false, 4505},
    {Kind::Check,   "chkDTMFSideTone",    nullptr,              nullptr,              163, Place::Encode, dtmf::kSideTone,          S::Speed,     0, List::None,      true,  4506},
    {Kind::IdCode,  "txtIDCode",          nullptr,              "lblIDCode",          164, Place::Decode, dtmf::kIdCode,            S::Speed,     0, List::None,      false, 4507},
    {Kind::List,    "cboGroupCode",       nullptr,              "lblGroupCode",       165, Place::Decode, dtmf::kGroupCode,         S::Speed,     0, List::GroupCode, false, 4508},
    {Kind::Spin,    "txtAutoResetTimer",  "updAutoResetTimer",  "lblAutoResetTimer",  166, Place::Decode, dtmf::kAutoResetTimer,    S::AutoReset, 2, List::None,      false, 4509},
    {Kind::List,    "cboCallAlert",       nullptr,              "lblCallAlert",       167, Place::Decode, dtmf::kCallAlert,         S::Speed,     0, List::CallAlert, false, 4510},
    {Kind::List,    "cboTranspond",       nullptr,              "lblTranspond",       168, Place::Decode, dtmf::kTranspond,         S::Speed,     0, List::Transpond, false, 4511},
    {Kind::Check,   "chkClear",           nullptr,              nullptr,              169, Place::Decode, dtmf::kClearToTranspond,  S::Speed,     0, List::None,      false, 4512},
    {Kind::StunCode, "txtStunCode",       nullptr,              "lblStunCode",        170, Place::Stun,   dtmf::kStunCode,          S::Speed,     0, List::None,      false, 4513},
    {Kind::List,    "cboStunType",        nullptr,              "lblStunType",        171, Place::Stun,   dtmf::kStunType,          S::Speed,     0, List::StunType,  false, 4514},
};
// clang-format on
constexpr int kFieldCount = sizeof(kFields) / sizeof(kFields[0]);

// The items of a list, in list order, with the code each stores.
std::vector<ListItem> listItems(List list, const EditorWindow &w)
{
    const QString off = w.caption(kOffCaption);
    switch (list) {
    case List::GroupCode:
        return {{off, 0x00}, {"A", 0x41}, {"B", 0x42}, {"C", 0x43}, {"D", 0x44}, {"#", 0x23}, {"*", 0x2A}};
    case List::CallAlert: return {{off, 2}, {w.caption(120), 0}, {w.caption(173), 1}};
    case List::Transpond: return {{off, 0}, {w.caption(174), 1}, {w.caption(164), 2}};
    case List::StunType: return {{"TX Inhibit", 0}, {"TX/RX Inhibit", 1}};
    case List::None: break;
    }
    return {};
}

// The D code takes digits (at most two typed), and D, which makes the text
// "D" with the caret before it.
void dCodeKey(QLineEdit *box, int &ascii)
{
    if (IsDigitAscii(ascii)) {
        if (box->text().size() >= 2 && !box->hasSelectedText())
            ascii = 0;
    } else if (ascii == 'D' || ascii == 'd') {
        ascii = 0;
        if (box->text() != QLatin1String("D")) {
            box->setText(QStringLiteral("D"));
            box->setCursorPosition(0);
        }
    } else if (ascii != key::Back && ascii != key::Return) {
        ascii = 0;
    }
}

// A spin field's row of the spin table: its kind's range and rules (the
// zero caption follows when the window takes its captions). A text that lies
// outside every choice keeps text, position and byte.
SpinRow spinRow(const Row &row, const DTMFForm::FieldControls &c)
{
    const DtmfSpin kind = row.spin;
    const SpinRange range = DtmfSpinRange(kind);
    auto load = [kind](SpinField &f, int byte) { LoadDtmfSpin(kind, f, byte); };
    auto commit = [kind](SpinField &f) { return LeaveDtmfSpin(kind, f); };
    return {static_cast<QLineEdit *>(c.input),
            c.upDown,
            row.address,
            DtmfSpinRule(kind, QString()),
            range.minimum,
            range.maximum,
            row.digits,
            row.help,
            load,
            commit,
            1,
            range.increment,
            row.digits > 0 ? nullptr : dCodeKey};
}

} // namespace

DTMFForm::~DTMFForm() = default;

DTMFForm::DTMFForm() : EditorWindow(EditorId::DTMFForm), spins_(std::make_unique<SpinTable>(*this))
{
    setObjectName(QStringLiteral("DTMFForm"));
    picDTMF = new QFrame(this);
    picDTMF->setObjectName(QStringLiteral("picDTMF"));
    SetHelpId(picDTMF, kHelpBase);
    SSTab1 = new TabControl(picDTMF);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SetGeometryTwips(SSTab1, 150, 195, 4545, 4800);
    buildPages();
    // Close follows the pages in tab order: Tab from the page tabs reaches
    // the controls of the page shown (the autodial grid on page 2) first.
    cmdClose = new QPushButton(picDTMF);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetGeometryTwips(cmdClose, 150, 5130, 1100, 370);

    FieldTable &f = fields();
    f.add(SSTab1).enterMovesFocus().onClick([this] { SSTab1_Click(); });
    std::vector<SpinRow> spinRows;
    for (int i = 0; i < kFieldCount; ++i) {
        if (kFields[i].kind == Kind::Spin)
            spinRows.push_back(spinRow(kFields[i], controls_[i]));
        else
            declareField(kFields[i], controls_[i]);
    }
    spins_->declare(std::move(spinRows));
    setUpAutodialEditor();
    f.add(cmdClose).help(kHelpBase).onClick([this] { closeEditorWindow(); });
}

// ---------------------------------------------------------------- building

void DTMFForm::buildPages()
{
    pageEncode = new QWidget;
    pageDecode = new QWidget;
    pageAutodial = new QWidget;
    SSTab1->addTab(pageEncode, QString());
    SSTab1->addTab(pageDecode, QString());
    SSTab1->addTab(pageAutodial, QString());

    fraStun = new QGroupBox(QStringLiteral("Stun"), pageDecode);
    fraStun->setObjectName(QStringLiteral("fraStun"));
    SetGeometryTwips(fraStun, 100, kStunFrameTop, 4200, 1200);

    controls_.resize(kFieldCount);
    int encodeRow = 0;
    int decodeRow = 0;
    int stunRow = 0;
    for (int i = 0; i < kFieldCount; ++i) {
        const Row &row = kFields[i];
        switch (row.place) {
        case Place::Encode: buildField(row, pageEncode, kRowTop + kRowStep * encodeRow++); break;
        case Place::Decode: buildField(row, pageDecode, kRowTop + kRowStep * decodeRow++); break;
        case Place::Stun: buildField(row, fraStun, 300 + kRowStep * stunRow++); break;
        }
    }

    buildAutodialPage();
}

void DTMFForm::buildField(const FieldRow &row, QWidget *page, int top)
{
    FieldControls &c = controls_[static_cast<size_t>(&row - kFields)];
    const int left = row.place == Place::Stun ? kLabelLeft - 100 : kLabelLeft;
    const int inputLeft = row.place == Place::Stun ? kInputLeft - 100 : kInputLeft;
    switch (row.kind) {
    case Kind::Check: {
        auto *box = new QCheckBox(page);
        SetGeometryTwips(box, left, top, kLabelWidth + kListWidth, kBoxHeight);
        c.input = box;
        break;
    }
    case Kind::List: {
        auto *list = new QComboBox(page);
        SetGeometryTwips(list, inputLeft, top, kListWidth, kBoxHeight);
        c.input = list;
        break;
    }
    default: {
        auto *box = new QLineEdit(page);
        SetGeometryTwips(box, inputLeft, top, kTextWidth, kBoxHeight);
        c.input = box;
        if (row.upDown) {
            c.upDown = new UpDown(page);
            c.upDown->setObjectName(QLatin1String(row.upDown));
            SetGeometryTwips(c.upDown, inputLeft + kTextWidth, top, kUpDownWidth, kBoxHeight);
        }
        break;
    }
    }
    c.input->setObjectName(QLatin1String(row.name));
    if (row.label) {
        c.label = new QLabel(page);
        c.label->setObjectName(QLatin1String(row.label));
        c.label->setBuddy(c.input);
        SetGeometryTwips(c.label, left, top + 30, kLabelWidth, kBoxHeight - 30);
    }
}

// Declares a field other than a spin field on the window's field table with
// its behaviours, its help number and its leave rule.
void DTMFForm::declareField(const FieldRow &row, FieldControls &c)
{
    FieldTable &f = fields();
    Field &field = f.add(c.input).help(row.help);
    switch (row.kind) {
    case Kind::List:
    case Kind::Check: field.enterMovesFocus().writeBack([this, &row, &c] { writeField(row, c); }); break;
    case Kind::IdCode:
        txtIDCode = static_cast<QLineEdit *>(c.input);
        field.digits(dtmf::kCodeLength)
            .selectAllOnFocus()
            .noContextMenu()
            .onValidate([this](bool &cancel) { txtIDCode_Leave(&cancel); })
            .onLostFocus([this] { txtIDCode_Leave(nullptr); });
        break;
    case Kind::StunCode:
        txtStunCode = static_cast<QLineEdit *>(c.input);
        field.selectAllOnFocus()
            .noContextMenu()
            .enterMovesFocus()
            .onKeyPress([this](int &ascii) { CodeKeyFilter(txtStunCode, CodeCharset::dtmf(dtmf::kCodeLength), ascii); })
            .onValidate([this](bool &cancel) { txtStunCode_Leave(&cancel); })
            .onLostFocus([this] { txtStunCode_Leave(nullptr); });
        break;
    case Kind::Spin: break; // the spin table declares them
    }
    if (row.list == List::StunType) {
        lblStunType = c.label;
        cboStunType = static_cast<QComboBox *>(c.input);
    }
}

// ---------------------------------------------------------------- loading

void DTMFForm::Form_Load()
{
    setOuterSize(6285, 5070);
    setStandardIcon();
    setContainer(picDTMF);
    SetCaptions();
    SSTab1->setTab(0);
    SSTab1_Click();
    for (int i = 0; i < kFieldCount; ++i)
        if (kFields[i].kind == Kind::List) {
            QStringList texts;
            for (const ListItem &item : listItems(kFields[i].list, *this))
                texts << item.text;
            FillList(static_cast<QComboBox *>(controls_[i].input), texts);
        }
    layOutGrid();
    spins_->load();
    for (int i = 0; i < kFieldCount; ++i)
        loadField(kFields[i], controls_[i]);
    showAutodialMemories();
}

void DTMFForm::SetCaptions()
{
    setWindowTitle(caption(123));
    SSTab1->setTabText(0, caption(155));
    SSTab1->setTabText(1, caption(156));
    SSTab1->setTabText(2, caption(157));
    SSTab1->tabBar()->setAccessibleName(caption(123));
    for (int i = 0; i < kFieldCount; ++i) {
        const FieldControls &c = controls_[i];
        if (c.label)
            c.label->setText(caption(kFields[i].caption));
        else if (auto *box = qobject_cast<QCheckBox *>(c.input))
            box->setText(caption(kFields[i].caption));
    }
    cmdClose->setText(caption(75));
    // The D Code and Off texts of the spin fields.
    for (int i = 0; i < kFieldCount; ++i)
        if (kFields[i].kind == Kind::Spin) {
            const int zero = kFields[i].spin == DtmfSpin::DCode ? kDCodeCaption : kOffCaption;
            auto *box = static_cast<QLineEdit *>(controls_[i].input);
            spins_->field(box)->setRule(DtmfSpinRule(kFields[i].spin, caption(zero)));
        }
}

void DTMFForm::loadField(const FieldRow &row, FieldControls &c)
{
    const uint8_t byte = Image().at(row.address);
    switch (row.kind) {
    case Kind::List: {
        const std::vector<ListItem> items = listItems(row.list, *this);
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].code == byte)
                index = static_cast<int>(i);
        if (row.list == List::StunType && byte == 0xFF)
            index = 0;
        static_cast<QComboBox *>(c.input)->setCurrentIndex(index);
        break;
    }
    case Kind::Check: static_cast<QCheckBox *>(c.input)->setChecked(byte != 0 && (row.ffTicked || byte != 0xFF)); break;
    case Kind::IdCode:
        LastIdCode = ReadIdCode(Image());
        txtIDCode->setText(LastIdCode);
        break;
    case Kind::StunCode:
        LastStunCode = ReadStunCode(Image());
        txtStunCode->setText(LastStunCode);
        break;
    case Kind::Spin: break; // the spin table loads them
    }
    if (row.list == List::StunType)
        greyStunType(txtStunCode->text().isEmpty());
}

// ---------------------------------------------------------------- leaving

void DTMFForm::writeField(const FieldRow &row, FieldControls &c)
{
    if (!mayWriteBack())
        return;
    switch (row.kind) {
    case Kind::List: {
        // A list showing no item (a byte it has no item for) writes nothing.
        const int index = static_cast<QComboBox *>(c.input)->currentIndex();
        const std::vector<ListItem> items = listItems(row.list, *this);
        if (index >= 0 && index < static_cast<int>(items.size()))
            Image().set(row.address, static_cast<uint8_t>(items[static_cast<size_t>(index)].code));
        break;
    }
    case Kind::Check: Image().set(row.address, static_cast<QCheckBox *>(c.input)->isChecked() ? 1 : 0); break;
    default: break;
    }
}

// "Invalid Data.": the box gets back the last accepted code, all selected.
void DTMFForm::refuseCode(QLineEdit *box, const QString &last)
{
    ShowMessage(LangText("无效数据。", "Invalid Data."), LangText("错误", "Error"), MsgButtons::Ok, MsgIcon::Critical,
                1, this);
    box->setText(last);
    SelectAllText(box);
}

// The ID code: three to ten digits. A shorter one is refused (the focus stays
// when the box is being left by a key or click); the image always receives
// the code the box then shows, in its ten bytes.
void DTMFForm::txtIDCode_Leave(bool *cancel)
{
    const CodeCharset digits = CodeCharset::digits(dtmf::kCodeLength);
    QString s = digits.codeOf(txtIDCode->text());
    if (s != txtIDCode->text())
        txtIDCode->setText(s);
    if (s.size() < 3) {
        s = digits.codeOf(LastIdCode);
        refuseCode(txtIDCode, s);
        if (cancel)
            *cancel = true;
    }
    if (!mayWriteBack())
        return;
    WriteCode(Image(), dtmf::kIdCode, s);
    LastIdCode = s;
}

// The stun code: none, or three to ten DTMF characters. None greys the stun
// type; one or two characters are refused as the ID code is.
void DTMFForm::txtStunCode_Leave(bool *cancel)
{
    const CodeCharset dtmfChars = CodeCharset::dtmf(dtmf::kCodeLength);
    QString s = dtmfChars.codeOf(txtStunCode->text());
    if (s != txtStunCode->text())
        txtStunCode->setText(s);
    if (s.isEmpty()) {
        greyStunType(true);
    } else if (s.size() < 3) {
        s = dtmfChars.codeOf(LastStunCode);
        refuseCode(txtStunCode, s);
        if (cancel)
            *cancel = true;
    } else {
        greyStunType(false);
    }
    if (!mayWriteBack())
        return;
    WriteCode(Image(), dtmf::kStunCode, s);
    LastStunCode = s;
}

void DTMFForm::greyStunType(bool grey)
{
    lblStunType->setEnabled(!grey);
    cboStunType->setEnabled(!grey);
    SetBackColour(cboStunType, grey ? SysColour::Menu : SysColour::Window);
}

// ---------------------------------------------------------------- pages

// The stun controls are tab stops on the decode page only, the grid on the
// autodial page only.
void DTMFForm::SSTab1_Click()
{
    const int page = SSTab1->tab();
    SetTabStop(txtStunCode, page == 1);
    SetTabStop(cboStunType, page == 1);
    SetTabStop(msgAutodial, page == 2);
}

} // namespace kova
