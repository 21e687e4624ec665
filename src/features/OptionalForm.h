#pragma once
// OptionalForm: the radio's general options, radio addresses 0x12A-0x15F.
//
// The window shows the image's bytes when it loads and writes each change
// into the image when a field is clicked or left; its closing, for whatever
// reason, first commits the time-out timer, pre-alert, squelch, VOX gain and
// delay and both power boxes, so a value still being typed reaches the image.
// A window whose image was replaced while it was open writes nothing more.
//
// The PTT ID frame (type, mode and the two codes), the mode frame, mic
// sensitivity, the scrambler boxes, VOX inhibit and the high-power row are
// part of the window but never shown; its load still fills them, and the
// handlers that the filling raises normalise their bytes. The load leaves
// the PTT write-check flags as the image's settings give them
// (DerivePttChecks).
#include "platform/EditorWindow.h"

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class CodeTextBox;
class SpinTable;
class UpDown;

class OptionalForm : public EditorWindow {
    Q_OBJECT
public:
    OptionalForm();
    ~OptionalForm() override;

    QPushButton *closeButton() const { return cmdClose; }

    // The controls, by the names the window gives them.
    QFrame *picOpt;
    QLabel *lblTOT, *lblTOTPreAlert, *lblSQLevel, *lblVoiceAnnu, *lblMicSens;
    QLineEdit *txtTOT, *txtTOTPreAlert, *txtSQLevel, *txtVOXGainLevel;
    UpDown *updTOT, *updTOTPreAlert, *updSQLevel, *updVOXGainLevel;
    QComboBox *cboVoiceAnnu, *cboMICSens, *cboVOXDelayTime;
    QCheckBox *chkBattSave, *chkBeep, *chkScramblerAct, *chkScramblerBackup;
    QGroupBox *frmAlarmSet;
    std::array<QLabel *, 4> LblAlarmSet;
    std::array<QComboBox *, 4> CboAlarmSet;
    QGroupBox *fraVOX;
    QCheckBox *chkVOXFunc, *chkCancel, *chkVOXProceedTone, *chkVOXInhibit;
    QLabel *lblVOXGainLevel, *lblVOXDelayTime;
    QGroupBox *fraPower;
    std::array<QLabel *, 2> lblPower;
    std::array<QLineEdit *, 2> TxtPower;
    std::array<UpDown *, 2> UpdPower;
    QGroupBox *fraPTTID;
    QLabel *lblPTTIDType, *lblPTTID;
    std::array<QLabel *, 2> lblPTTCode;
    QComboBox *cboPTTIDType, *cboPTTID;
    std::array<QLineEdit *, 2> txtPTTCode;
    QGroupBox *fraMode;
    QCheckBox *chkCloneMode;
    QPushButton *cmdClose, *CmdHelp;

protected:
    void Form_Load() override;
    bool Form_QueryUnload(UnloadReason reason) override;

private:
    struct CheckRow;
    static const CheckRow kChecks[];

    void createControls();
    void layOut();
    void setTabOrder();
    void setCaptions();
    void fillLists();
    void declareFields();
    void declareSpinFields();

    void store(int address, int value);

    // Lists and check boxes.
    void loadChecks();
    void cboVoiceAnnu_Click();
    void CboAlarmSet_Click(int index);
    void loadAlarmSet();
    void scramblerEnableRule();
    void voxEnableRule();
    void loadVoxDelay();
    void cboVOXDelayTime_WriteBack();

    // Power.
    void UpdPower_Change(int index);
    void TxtPower_LostFocus(int index);
    void TxtPower_KeyPress(int index, int &keyAscii);

    // PTT ID.
    void loadPttId();
    void cboPTTIDType_Click();
    void cboPTTID_Click();
    void txtPTTCode_Change(int index);
    void txtPTTCode_GotFocus(int index);
    bool codeEmpty(int index) const;

    std::unique_ptr<SpinTable> spins_;
    std::array<CodeTextBox *, 2> codes_{};
    bool loadingPtt_ = false; // the flags wait for the end of the load
};

} // namespace kova
