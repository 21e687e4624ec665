// The optional features window: its controls, layout, captions and frame.
// The fields' loading and writing are in OptionalFields.cpp.
#include "features/OptionalForm.h"

#include "platform/CodeTextBox.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/SpinTable.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kova {

namespace {

// Creates a widget as a child of `parent`, so Qt deletes it with its parent and the raw member
// pointers own nothing. T needs a constructor that takes just the parent.
template <typename T>
T *make(QWidget *parent, const QString &name)
{
    auto *w = new T(parent);
    w->setObjectName(name);
    return w;
}

// A label for `buddy` at the left of its row, its text naming the control.
QLabel *labelFor(QWidget *parent, const QString &name, QWidget *buddy)
{
    auto *label = make<QLabel>(parent, name);
    // The label keeps a pointer to an existing widget, so the buddy must be created before its
    // label. In Qt a mnemonic in the label's text then moves the focus to the buddy.
    label->setBuddy(buddy);
    return label;
}

// Up-downs sit at the right of their boxes: 240 twips wide, as high as the box.
constexpr int kBoxWidth = 1411;
constexpr int kUpDownWidth = 240;
constexpr int kRowHeight = 300;

} // namespace

// The order in the body matters: the control members hold no valid pointers until createControls()
// has run, and the steps after it use them. spins_ is built before that, when the window has no
// controls yet. Captions and list items are not set here; setCaptions() and fillLists() do that.
OptionalForm::OptionalForm() : EditorWindow(EditorId::OptionalForm), spins_(std::make_unique<SpinTable>(*this))
{
    setObjectName(QStringLiteral("OptionalForm"));
    createControls();
    layOut();
    setTabOrder();
    declareFields();
}

// Defaulted here and not in the header, because the header only forward-declares SpinTable and
// unique_ptr needs the complete type to delete it.
OptionalForm::~OptionalForm() = default;

// Builds the tree of controls: picOpt holds everything, either directly or through a group box.
// The parent chosen here also decides what a control's coordinates in layOut() are relative to, so
// moving a control to another frame means changing its place there too.
void OptionalForm::createControls()
{
    picOpt = make<QFrame>(this, QStringLiteral("picOpt"));
    QWidget *p = picOpt;
    txtTOT = make<QLineEdit>(p, QStringLiteral("txtTOT"));
    updTOT = make<UpDown>(p, QStringLiteral("updTOT"));
    txtTOTPreAlert = make<QLineEdit>(p, QStringLiteral("txtTOTPreAlert"));
    updTOTPreAlert = make<UpDown>(p, QStringLiteral("updTOTPreAlert"));
    txtSQLevel = make<QLineEdit>(p, QStringLiteral("txtSQLevel"));
    updSQLevel = make<UpDown>(p, QStringLiteral("updSQLevel"));
    cboVoiceAnnu = make<QComboBox>(p, QStringLiteral("cboVoiceAnnu"));
    cboMICSens = make<QComboBox>(p, QStringLiteral("cboMICSens"));
    lblTOT = labelFor(p, QStringLiteral("lblTOT"), txtTOT);
    lblTOTPreAlert = labelFor(p, QStringLiteral("lblTOTPreAlert"), txtTOTPreAlert);
    lblSQLevel = labelFor(p, QStringLiteral("lblSQLevel"), txtSQLevel);
    lblVoiceAnnu = labelFor(p, QStringLiteral("lblVoiceAnnu"), cboVoiceAnnu);
    lblMicSens = labelFor(p, QStringLiteral("lblMicSens"), cboMICSens);
    chkBattSave = make<QCheckBox>(p, QStringLiteral("chkBattSave"));
    chkBeep = make<QCheckBox>(p, QStringLiteral("chkBeep"));
    chkScramblerAct = make<QCheckBox>(p, QStringLiteral("chkScramblerAct"));
    chkScramblerBackup = make<QCheckBox>(p, QStringLiteral("chkScramblerBackup"));

    frmAlarmSet = make<QGroupBox>(p, QStringLiteral("frmAlarmSet"));
    // Index 0 is transmit and 1 receive for the alarm, 2 transmit and 3 receive for the chord.
    // setCaptions() and fillLists() rely on this order.
    for (int i = 0; i < 4; ++i) {
        CboAlarmSet[i] = make<QComboBox>(frmAlarmSet, QStringLiteral("CboAlarmSet%1").arg(i));
        LblAlarmSet[i] = labelFor(frmAlarmSet, QStringLiteral("LblAlarmSet%1").arg(i), CboAlarmSet[i]);
    }

    fraVOX = make<QGroupBox>(p, QStringLiteral("fraVOX"));
    chkVOXFunc = make<QCheckBox>(fraVOX, QStringLiteral("chkVOXFunc"));
    txtVOXGainLevel = make<QLineEdit>(fraVOX, QStringLiteral("txtVOXGainLevel"));
    updVOXGainLevel = make<UpDown>(fraVOX, QStringLiteral("updVOXGainLevel"));
    cboVOXDelayTime = make<QComboBox>(fraVOX, QStringLiteral("cboVOXDelayTime"));
    lblVOXGainLevel = labelFor(fraVOX, QStringLiteral("lblVOXGainLevel"), txtVOXGainLevel);
    lblVOXDelayTime = labelFor(fraVOX, QStringLiteral("lblVOXDelayTime"), cboVOXDelayTime);
    chkCancel = make<QCheckBox>(fraVOX, QStringLiteral("chkCancel"));
    chkVOXProceedTone = make<QCheckBox>(fraVOX, QStringLiteral("chkVOXProceedTone"));
    chkVOXInhibit = make<QCheckBox>(fraVOX, QStringLiteral("chkVOXInhibit"));

    fraPower = make<QGroupBox>(p, QStringLiteral("fraPower"));
    // Row 0 is the one hidden at the end of this function and row 1 the one the user sees, which
    // is why the tab order names only TxtPower[1].
    for (int i = 0; i < 2; ++i) {
        TxtPower[i] = make<QLineEdit>(fraPower, QStringLiteral("TxtPower%1").arg(i));
        UpdPower[i] = make<UpDown>(fraPower, QStringLiteral("UpdPower%1").arg(i));
        // The limits are those of one unsigned byte. The power boxes are not committed through
        // spins_ but by TxtPower_LostFocus(), and theirs are the only up-downs given a range in
        // this function.
        UpdPower[i]->setRange(0, 255);
        lblPower[i] = labelFor(fraPower, QStringLiteral("lblPower%1").arg(i), TxtPower[i]);
    }

    // Hiding a frame hides its children with it, so the controls inside this one and fraMode need
    // no entries of their own in the hidden list below.
    fraPTTID = make<QGroupBox>(p, QStringLiteral("fraPTTID"));
    cboPTTIDType = make<QComboBox>(fraPTTID, QStringLiteral("cboPTTIDType"));
    cboPTTID = make<QComboBox>(fraPTTID, QStringLiteral("cboPTTID"));
    lblPTTIDType = labelFor(fraPTTID, QStringLiteral("lblPTTIDType"), cboPTTIDType);
    lblPTTID = labelFor(fraPTTID, QStringLiteral("lblPTTID"), cboPTTID);
    for (int i = 0; i < 2; ++i) {
        txtPTTCode[i] = make<QLineEdit>(fraPTTID, QStringLiteral("txtPTTCode%1").arg(i));
        lblPTTCode[i] = labelFor(fraPTTID, QStringLiteral("lblPTTCode%1").arg(i), txtPTTCode[i]);
    }

    fraMode = make<QGroupBox>(p, QStringLiteral("fraMode"));
    chkCloneMode = make<QCheckBox>(fraMode, QStringLiteral("chkCloneMode"));
    cmdClose = make<QPushButton>(p, QStringLiteral("cmdClose"));
    CmdHelp = make<QPushButton>(p, QStringLiteral("CmdHelp"));

    // Part of the window's design, never shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{fraPTTID, fraMode, cboMICSens, lblMicSens, chkScramblerAct,
                                                            chkScramblerBackup, chkVOXInhibit, lblPower[0], TxtPower[0],
                                                            UpdPower[0], CmdHelp})
        hidden->setVisible(false);
}

// Places hidden controls as well as visible ones; picOpt itself has no entry. A twip is 1/1440
// inch, so a 300-twip row is 20 pixels high at 96 dpi.
void OptionalForm::layOut()
{
    // Left, top, width, height in twips inside each control's container.
    struct Place {
        QWidget *widget;
        int left, top, width, height;
    };
    // 2040 + 1411 - 1 = 3450, one twip inside the box's right edge, so no gap shows between the
    // two. The up-down then ends at 3690, level with the right edge of cboVoiceAnnu (2040 + 1650).
    // The VOX and power rows do the same with 1900 + 1300 - 1 = 3199.
    const int upLeft = 2040 + kBoxWidth - 1;
    // Labels beside a text box or list start 30 twips below its top, which brings the two texts
    // roughly level; keep that offset when moving a row.
    const Place places[] = {
        {lblTOT, 120, 210, 1900, 255},
        {txtTOT, 2040, 180, kBoxWidth, kRowHeight},
        {updTOT, upLeft, 180, kUpDownWidth, kRowHeight},
        {lblTOTPreAlert, 120, 570, 1900, 255},
        {txtTOTPreAlert, 2040, 540, kBoxWidth, kRowHeight},
        {updTOTPreAlert, upLeft, 540, kUpDownWidth, kRowHeight},
        {lblSQLevel, 120, 945, 1900, 255},
        {txtSQLevel, 2040, 915, kBoxWidth, kRowHeight},
        {updSQLevel, upLeft, 915, kUpDownWidth, kRowHeight},
        {lblVoiceAnnu, 120, 1365, 1900, 255},
        {cboVoiceAnnu, 2040, 1335, 1650, 315},
        {chkBattSave, 360, 1800, 1600, 255},
        {chkBeep, 2040, 1800, 1600, 255},
        {frmAlarmSet, 240, 2160, 3615, 1815},
        {fraVOX, 3960, 0, 3675, 1935},
        {chkVOXFunc, 120, 240, 3400, 255},
        {lblVOXGainLevel, 120, 630, 1700, 255},
        {txtVOXGainLevel, 1900, 600, 1300, kRowHeight},
        {updVOXGainLevel, 3199, 600, kUpDownWidth, kRowHeight},
        {lblVOXDelayTime, 120, 1020, 1700, 255},
        {cboVOXDelayTime, 1900, 990, 1540, 315},
        {chkCancel, 120, 1440, 1700, 255},
        {chkVOXProceedTone, 1900, 1440, 1700, 255},
        {chkVOXInhibit, 120, 1680, 3400, 255},
        {fraPower, 3960, 2160, 3675, 975},
        {lblPower[0], 120, 270, 1700, 255},
        {TxtPower[0], 1900, 240, 1300, kRowHeight},
        {UpdPower[0], 3199, 240, kUpDownWidth, kRowHeight},
        {lblPower[1], 120, 570, 1700, 255},
        {TxtPower[1], 1900, 540, 1300, kRowHeight},
        {UpdPower[1], 3199, 540, kUpDownWidth, kRowHeight},
        {fraPTTID, 720, 4920, 4800, 1800},
        {lblPTTIDType, 120, 270, 2100, 255},
        {cboPTTIDType, 2300, 240, 1700, 315},
        {lblPTTID, 120, 622, 2100, 255},
        {cboPTTID, 2300, 592, 1700, 315},
        {lblPTTCode[0], 120, 974, 2100, 255},
        {txtPTTCode[0], 2300, 944, 2325, 315},
        {lblPTTCode[1], 120, 1334, 2100, 255},
        {txtPTTCode[1], 2300, 1304, 2325, 315},
        {fraMode, 3840, 5400, 2000, 700},
        {chkCloneMode, 120, 300, 1700, 255},
        {lblMicSens, 120, 5055, 2200, 255},
        {cboMICSens, 2400, 5025, 1650, 315},
        {chkScramblerAct, 630, 5175, 2500, 255},
        {chkScramblerBackup, 630, 5475, 2500, 255},
        {cmdClose, 6480, 3600, 975, 372},
        {CmdHelp, 7080, 5280, 975, 372},
    };
    for (const Place &pl : places)
        SetGeometryTwips(pl.widget, pl.left, pl.top, pl.width, pl.height);
    // The steps are 360, 480 and 360: the wider middle one sets the alarm pair apart from the
    // chord pair. The last list ends at 1440 + 315 = 1755, inside the frame's height of 1815.
    const int alarmTops[] = {240, 600, 1080, 1440};
    for (int i = 0; i < 4; ++i) {
        SetGeometryTwips(CboAlarmSet[i], 1800, alarmTops[i], 1650, 315);
        SetGeometryTwips(LblAlarmSet[i], 120, alarmTops[i] + 30, 1650, 255);
    }
    // Each up-down overlaps its text box slightly, so it goes to the top of the stacking order,
    // where the box cannot cover its edge.
    for (UpDown *u : {updTOT, updTOTPreAlert, updSQLevel, updVOXGainLevel, UpdPower[0], UpdPower[1]})
        u->raise();
}

void OptionalForm::setTabOrder()
{
    // Lists the visible inputs in reading order. Hidden controls and up-downs are left out, so a
    // control that becomes visible needs an entry here.
    QWidget *const order[] = {txtTOT,      txtTOTPreAlert,  txtSQLevel,      cboVoiceAnnu,   chkBattSave,
                              chkBeep,     CboAlarmSet[0],  CboAlarmSet[1],  CboAlarmSet[2], CboAlarmSet[3],
                              chkVOXFunc,  txtVOXGainLevel, cboVOXDelayTime, chkCancel,      chkVOXProceedTone,
                              TxtPower[1], cmdClose};
    // Links neighbours from front to back, as Qt needs for a chain: 17 entries give 16 links. The
    // call is qualified because this class's own setTabOrder() hides the static one of QWidget.
    for (size_t i = 1; i < std::size(order); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// Pairs each control with a caption number, including those that stay hidden. The four alarm
// labels are put together from two captions each, so they are not in the table.
void OptionalForm::setCaptions()
{
    setWindowTitle(caption(98));
    const std::pair<QWidget *, int> texts[] = {
        {lblTOT, 99},           {lblTOTPreAlert, 100},  {lblSQLevel, 101},
        {lblMicSens, 102},      {lblVoiceAnnu, 103},    {chkBattSave, 104},
        {chkBeep, 105},         {chkScramblerAct, 106}, {chkScramblerBackup, 107},
        {lblPTTIDType, 108},    {lblPTTCode[0], 109},   {lblPTTCode[1], 110},
        {fraVOX, 111},          {chkVOXFunc, 112},      {lblVOXGainLevel, 113},
        {lblVOXDelayTime, 114}, {chkCancel, 115},       {chkVOXProceedTone, 116},
        {chkVOXInhibit, 117},   {fraMode, 118},         {chkCloneMode, 119},
        {cmdClose, 75},         {CmdHelp, 76},          {frmAlarmSet, 257},
        {fraPower, 264},        {lblPower[0], 265},     {lblPower[1], 266},
    };
    // QWidget has no common text setter, so the type picks the call. QAbstractButton covers both
    // check boxes and push buttons; a widget of any other type in the table would be passed over
    // without an error.
    for (const auto &[widget, n] : texts) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(caption(n));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(caption(n));
        else if (auto *frame = qobject_cast<QGroupBox *>(widget))
            frame->setTitle(caption(n));
    }
    // Transmit/Receive with Alarm/Chord: "Transmit(Alarm)".
    const int alarmParts[4][2] = {{258, 260}, {259, 260}, {258, 263}, {259, 263}};
    // For index 3 the parts are captions 259 and 263, giving "Receive(Chord)".
    for (int i = 0; i < 4; ++i)
        LblAlarmSet[i]->setText(caption(alarmParts[i][0]) + QLatin1Char('(') + caption(alarmParts[i][1]) +
                                QLatin1Char(')'));
    // Fixed text, not a numbered caption, so it reads the same in every language.
    fraPTTID->setTitle(QStringLiteral("PTT ID"));
    lblPTTID->setText(QStringLiteral("PTT ID"));
}

// The order of the items sets their indexes, so adding or sorting items shifts the meaning of an
// index.
void OptionalForm::fillLists()
{
    FillList(cboMICSens, {caption(120), caption(90)});
    FillList(cboVoiceAnnu, {caption(85), caption(121), caption(122)});
    FillList(cboPTTIDType, {caption(123), caption(124)});
    // The caption numbers are deliberately not in sequence here: 125 is the third item, at index
    // 2.
    FillList(cboPTTID, {caption(126), caption(127), caption(125)});
    // From index 1 on the delay is half the index (index 3 is 1.5), but index 0 is 0.3, so one
    // multiplication does not cover the whole list.
    FillList(cboVOXDelayTime, {QStringLiteral("0.3"), QStringLiteral("0.5"), QStringLiteral("1"), QStringLiteral("1.5"),
                               QStringLiteral("2"), QStringLiteral("2.5")});
    const QStringList alarm = {caption(85), caption(260), caption(261)};
    const QStringList onOff = {caption(85), caption(89)};
    // Even indexes, the transmit rows, get three choices; odd ones, the receive rows, get two, so
    // index 2 exists only in the transmit lists.
    for (int i = 0; i < 4; ++i)
        FillList(CboAlarmSet[i], i % 2 == 0 ? alarm : onOff);
}

// A window can close while a box still has the focus, so the write-backs are called directly here.
// They also run for fields that were already left, and so have to tolerate a second call. The
// reason is ignored and the result is false on every path.
bool OptionalForm::Form_QueryUnload(UnloadReason)
{
    // What is still being typed goes into the image first (never over an
    // image that replaced the one the window loaded).
    spins_->commit(txtVOXGainLevel);
    // The delay is a list and not a spin field, so it has its own write-back.
    cboVOXDelayTime_WriteBack();
    // Both rows are written back, the hidden one at index 0 too.
    TxtPower_LostFocus(0);
    TxtPower_LostFocus(1);
    spins_->commit(txtTOT);
    spins_->commit(txtTOTPreAlert);
    spins_->commit(txtSQLevel);
    return false;
}

} // namespace kova
