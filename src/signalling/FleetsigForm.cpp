#include "signalling/FleetsigForm.h"

#include "model/ModelState.h"
#include "model/Numbers.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/KeyCodes.h"
#include "platform/SpinField.h"
#include "platform/SpinTable.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "signalling/FleetListEditor.h"
#include "signalling/FleetSigArea.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <tuple>

namespace kova {

using namespace fleetsig;

namespace {

constexpr int kWindowHelpId = 4600; // the Close button
constexpr int kFleetListHelpId = 4611;

// Where the controls lie (twips): the tab control in the container, the
// rows of page 0 in their page, the Close button below the tab control.
constexpr int kTabLeft = 120;
constexpr int kTabTop = 165;
constexpr int kTabWidth = 6300;
constexpr int kTabHeight = 4050;
constexpr int kLabelLeft = 240;
constexpr int kLabelWidth = 4100;
constexpr int kFieldLeft = 4440;
constexpr int kFieldWidth = 1300;
constexpr int kUpDownWidth = 255;
constexpr int kRowTop = 300;
constexpr int kRowStep = 480;
constexpr int kRowHeight = 315;
constexpr int kGridLeft = 300;
constexpr int kGridTop = 300; // in the page, below the tab strip
constexpr int kCloseLeft = 2650;
constexpr int kButtonTop = 4350;
constexpr int kButtonWidth = 1100;
constexpr int kButtonHeight = 370;

int rowTop(int row) { return kRowTop + row * kRowStep; }

// The number of a typed text as a whole number, however large.
int64_t numberOf(const QString &text) { return RoundHalfEven(LeadingNumber(text)); }

// A spin field's two bytes: a high byte 0xFF shows `unset`.
std::function<void(SpinField &, int)> loadWord(int unset)
{
    return [unset](SpinField &f, int stored) { f.show(stored / 256 == 0xFF ? unset : stored); };
}

// Empty or no number counts as 0; a value is held to 0..max. With
// `keepTyped` a value inside the range keeps its typed text.
std::function<std::optional<int>(SpinField &)> commitWord(bool keepTyped)
{
    return [keepTyped](SpinField &f) -> std::optional<int> {
        const int max = f.upDown()->maximum();
        const int v = static_cast<int>(std::clamp<int64_t>(numberOf(f.textBox()->text()), 0, max));
        if (!keepTyped || v == 0 || v == max)
            f.textBox()->setText(f.display(v));
        f.setPosition(v);
        return v;
    };
}

} // namespace

FleetsigForm::FleetsigForm() : EditorWindow(EditorId::FleetsigForm), spins_(std::make_unique<SpinTable>(*this))
{
    setObjectName(QStringLiteral("FleetsigForm"));
    picFleetSig = new QFrame(this);
    picFleetSig->setObjectName(QStringLiteral("picFleetSig"));
    SSTab1 = new TabControl(picFleetSig);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SetGeometryTwips(SSTab1, kTabLeft, kTabTop, kTabWidth, kTabHeight);
    page0 = new QWidget;
    page1 = new QWidget;
    SSTab1->addTab(page0, QString());
    SSTab1->addTab(page1, QString());
    buildPage0();
    buildPage1();
    cmdClose = new QPushButton(picFleetSig);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetGeometryTwips(cmdClose, kCloseLeft, kButtonTop, kButtonWidth, kButtonHeight);
    setTabOrder();

    fields().add(cmdClose).help(kWindowHelpId).onClick([this] { closeEditorWindow(); });
    fields().add(SSTab1).onClick([this] { SSTab1_Click(); });
    fleetListEditor_ = new FleetListEditor(*this, msgFleetList, txtFleetList, kFleetListHelpId);
    declareOwnValues();
}

FleetsigForm::~FleetsigForm() = default;

void FleetsigForm::buildPage0()
{
    auto textBox = [this](const char *name) {
        auto *box = new QLineEdit(page0);
        box->setObjectName(QLatin1String(name));
        return box;
    };
    txtFleet = textBox("txtFleet");
    updFleet = new UpDown(page0);
    txtID = textBox("txtID");
    updID = new UpDown(page0);
    cboBaudRate = new QComboBox(page0);
    cboBaudRate->setObjectName(QStringLiteral("cboBaudRate"));
    txtDelayTime = textBox("txtDelayTime");
    updDelayTime = new UpDown(page0);
    txtMsgModeTimer = textBox("txtMsgModeTimer");
    updMsgModeTimer = new UpDown(page0);
    chkSideTone = new QCheckBox(page0);
    chkSideTone->setObjectName(QStringLiteral("chkSideTone"));

    const struct {
        QWidget *field;
        UpDown *upDown;
    } rows[] = {{txtFleet, updFleet},
                {txtID, updID},
                {cboBaudRate, nullptr},
                {txtDelayTime, updDelayTime},
                {txtMsgModeTimer, updMsgModeTimer}};
    for (int r = 0; r < 5; ++r) {
        auto *label = new QLabel(page0);
        label->setBuddy(rows[r].field);
        SetGeometryTwips(label, kLabelLeft, rowTop(r), kLabelWidth, kRowHeight);
        labels_ << label;
        const int textWidth = rows[r].upDown ? kFieldWidth - kUpDownWidth : kFieldWidth;
        SetGeometryTwips(rows[r].field, kFieldLeft, rowTop(r), textWidth, kRowHeight);
        if (rows[r].upDown)
            SetGeometryTwips(rows[r].upDown, kFieldLeft + textWidth, rowTop(r), kUpDownWidth, kRowHeight);
    }
    SetGeometryTwips(chkSideTone, kLabelLeft, rowTop(5), kLabelWidth, kRowHeight);
}

void FleetsigForm::buildPage1()
{
    msgFleetList = new Grid(page1);
    msgFleetList->setObjectName(QStringLiteral("msgFleetList"));
    txtFleetList = new QLineEdit(page1);
    txtFleetList->setObjectName(QStringLiteral("txtFleetList"));
    txtFleetList->hide();
}

// Own fleet, own ID, baud rate, delay, message mode timer, side tone, the
// fleet list (while its page is shown), Close, the page tabs.
void FleetsigForm::setTabOrder()
{
    QWidget *const order[] = {txtFleet,    txtID,        cboBaudRate, txtDelayTime, txtMsgModeTimer,
                              chkSideTone, msgFleetList, cmdClose,    SSTab1};
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void FleetsigForm::ShowCellEditor(int row, int col) { fleetListEditor_->ShowCellEditor(row, col); }

// ---------------------------------------------------------------- loading

void FleetsigForm::Form_Load()
{
    setOuterSize(5320, 6750);
    setContainer(picFleetSig);
    SetCaptions();
    setStandardIcon();
    SSTab1->setTab(0);
    SetTabStop(msgFleetList, false);
    txtFleetList->hide();
    FillList(cboBaudRate, {QStringLiteral("1200"), QStringLiteral("2400")});
    fleetListEditor_->layOut(kGridLeft, kGridTop);
    loadOwnValue(fleet_);
    loadOwnValue(id_);
    declareSettings();
    fleetListEditor_->showEntries();
    txtFleet->setFocus(); // the window opens in the own fleet
}

void FleetsigForm::SetCaptions()
{
    setWindowTitle(caption(45));
    SSTab1->setTabText(0, caption(176));
    SSTab1->setTabText(1, caption(177));
    for (int i = 0; i < labels_.size(); ++i)
        labels_[i]->setText(caption(178 + i));
    chkSideTone->setText(caption(183));
    cmdClose->setText(caption(75));
}

// The fleet list is a tab stop only while its page is shown.
void FleetsigForm::SSTab1_Click() { SetTabStop(msgFleetList, SSTab1->tab() == 1); }

// ---------------------------------------------------------------- page 0 settings

// The settings of page 0 other than the own fleet and ID: the baud rate and
// the side tone, one row each, and the delay and the message mode timer, two
// bytes each, in the spin table.
void FleetsigForm::declareSettings()
{
    using K = Setting::Kind;
    settings_ = {
        // control    address    kind      help
        {cboBaudRate, BaudRate, K::List, 4607},
        {chkSideTone, SideTone, K::Check, 4610},
    };
    FieldTable &f = fields();
    for (Setting &s : settings_) {
        f.add(s.control).help(s.help).enterMovesFocus().writeBack([this, &s] { writeSetting(s); });
        loadSetting(s);
    }
    const SpinRule offText = SpinRule::labelledZero(caption(85));
    spins_->declare({
        // text box       up-down          address       rule               min max   digits help  load           commit
        {txtDelayTime, updDelayTime, DelayTime, SpinRule::plain(), 0, 6000, 4, 4608, loadWord(400), commitWord(false),
         2},
        {txtMsgModeTimer, updMsgModeTimer, MsgModeTimer, offText, 0, 300, 3, 4609, loadWord(300), commitWord(true), 2},
    });
    spins_->load();
}

// Lists: 0xFF (or a value without an item) chooses nothing. Check boxes: 1
// ticked, 2 grey, anything else unticked.
void FleetsigForm::loadSetting(Setting &s)
{
    const int byte = Image().at(s.address);
    if (s.kind == Setting::Kind::List) {
        auto *list = static_cast<QComboBox *>(s.control);
        list->setCurrentIndex(byte < list->count() ? byte : -1);
    } else {
        SetCheckValue(static_cast<QCheckBox *>(s.control), byte == 1 || byte == 2 ? byte : 0);
    }
}

void FleetsigForm::writeSetting(Setting &s)
{
    if (!mayWriteBack())
        return;
    if (s.kind == Setting::Kind::List) {
        const int index = static_cast<QComboBox *>(s.control)->currentIndex();
        Image().set(s.address, static_cast<uint8_t>(index < 0 ? 0xFF : index));
    } else {
        Image().set(s.address, static_cast<uint8_t>(CheckValue(static_cast<QCheckBox *>(s.control))));
    }
}

// ---------------------------------------------------------------- own fleet and ID

void FleetsigForm::declareOwnValues()
{
    FieldTable &f = fields();
    fleet_ = {txtFleet, nullptr, FleetOffset, FleetLowest, FleetHighest, OwnFleet, 4605};
    id_ = {txtID, nullptr, IdOffset, IdLowest, IdHighest, OwnId, 4606};
    for (auto [own, partner, upDown] : {std::tuple(&fleet_, &id_, updFleet), std::tuple(&id_, &fleet_, updID)}) {
        // Position 0 stands for none; the lowest value has position 1.
        upDown->setRange(0, own->highest - own->offset);
        upDown->setValue(1);
        own->spin = new SpinField(f, own->text, upDown, SpinRule::offsetBy(own->offset));
        own->spin->setEmptyStep([this, partner = partner] { ownValueEmptyStep(*partner); });
        f.add(own->text)
            .digits(own == &fleet_ ? 3 : 4)
            .selectAllOnFocus()
            .noContextMenu()
            .help(own->help)
            .writeBack([this, own = own, partner = partner] { ownValueLeave(*own, *partner); });
    }
}

// Each box from its own bytes: the fleet byte 0xFF, an ID of 00 00 or with a
// high byte 0xFF show an empty box at position 0; any other value is shown
// as it stands, also outside the range.
void FleetsigForm::loadOwnValue(OwnValue &own)
{
    const FrameData &image = Image();
    const bool fleet = &own == &fleet_;
    const int code = fleet ? image.at(OwnFleet) : ReadWord(image, OwnId);
    const bool none = fleet ? code == 0xFF : image.at(OwnId + 1) == 0xFF || code == 0;
    if (none) {
        own.text->clear();
        own.spin->setPosition(0);
    } else {
        own.spin->show(code);
    }
}

// Leaving a box with a value holds it to its range and clears
// FleetOwnInvalid; leaving it empty empties the other box too, and both
// values become none.
void FleetsigForm::ownValueLeave(OwnValue &own, OwnValue &partner)
{
    if (!mayWriteBack())
        return;
    int code = 0;
    if (!own.text->text().isEmpty()) {
        code = static_cast<int>(std::clamp<int64_t>(numberOf(own.text->text()), own.lowest, own.highest)) - own.offset;
        own.text->setText(own.spin->display(code));
        Checks().fleetOwnInvalid = false;
    } else {
        partner.text->clear();
        partner.spin->setPosition(0);
        storeOwnCode(partner, 0);
    }
    own.spin->setPosition(code);
    storeOwnCode(own, code);
}

// A step on an empty box fills the other box with its lowest value and
// writes it at once (the stepped box writes when it is left).
void FleetsigForm::ownValueEmptyStep(OwnValue &partner)
{
    partner.spin->show(1);
    if (mayWriteBack())
        storeOwnCode(partner, 1);
}

// Code 0 is none: 0xFF for the fleet, 00 00 for the ID.
void FleetsigForm::storeOwnCode(const OwnValue &own, int code)
{
    if (&own == &fleet_)
        Image().set(OwnFleet, static_cast<uint8_t>(code == 0 ? 0xFF : code));
    else
        WriteWord(Image(), OwnId, code);
}

} // namespace kova
