#pragma once
// ScanForm: the scan information window. It edits the scan block of the
// image, radio addresses 0x160-0x168: the priority mode, the priority
// channel, the two look-back times, the revert channel, the dropout delay
// time and the TX dwell time. Each control shows its bytes when the window
// loads and writes them back itself when it is left.
//
// The priority mode decides which controls are usable and which revert
// choices exist, and with the priority channel it keeps PriorityChInvalid,
// PriorityFixed and PriorityChNo. The window and the channel edit dialog keep
// the priority channel in step while both are open: whichever one sets it,
// both show it and 0x161 holds it.
#include "platform/EditorWindow.h"

#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class SpinTable;
class UpDown;

class ScanForm : public EditorWindow {
    Q_OBJECT
public:
    ScanForm();
    ~ScanForm() override;

    QComboBox *priorityList() const { return cboPriority; }
    QLineEdit *priorityChannelBox() const { return txtPriorityCH; }
    QLineEdit *lookBackABox() const { return txtLookBackTimeA; }
    QLineEdit *lookBackBBox() const { return txtLookBackTimeB; }
    QComboBox *revertList() const { return cboRevertCH; }
    QLineEdit *dropoutBox() const { return txtDropoutDelayTime; }
    QLineEdit *dwellBox() const { return txtTXDwellTime; }
    UpDown *lookBackAUpDown() const { return updLookBackTimeA; }
    UpDown *lookBackBUpDown() const { return updLookBackTimeB; }
    UpDown *dropoutUpDown() const { return updDropoutDelayTime; }
    UpDown *dwellUpDown() const { return updTXDwellTime; }
    QPushButton *closeButton() const { return cmdClose; }

    // The channel edit dialog's priority box set the priority channel (0 for
    // none) and stored it: the box shows it and takes it as its last
    // accepted text.
    void showPriorityChannel(int channel);

protected:
    void Form_Load() override;
    void Form_Unload(UnloadReason reason) override;

private:
    // The four time settings, the look-back times first.
    struct TimingControls {
        QLineEdit *ScanForm::*text;
        UpDown *ScanForm::*upDown;
    };
    static const TimingControls kTimings[4];

    void buildLayout();
    void setCaptions();
    void declareFields();

    void cboPriority_Click();
    void txtPriorityCH_WriteBack();
    void loadRevert(int code);
    void rebuildRevertList(int mode);
    void cboRevertCH_WriteBack();
    int revertCode(const QString &text) const;
    void cmdClose_Click();
    void showChannelMessage();
    void followInChannelEdit();

    QFrame *picScanInfo;
    QLabel *lblPriority;
    QLabel *lblPriorityCH;
    QLabel *lblLookBackTimeA;
    QLabel *lblLookBackTimeB;
    QLabel *lblRevertCH;
    QLabel *lblDropoutDelayTime;
    QLabel *lblTXDwellTime;
    QComboBox *cboPriority;
    QLineEdit *txtPriorityCH;
    QLineEdit *txtLookBackTimeA;
    UpDown *updLookBackTimeA;
    QLineEdit *txtLookBackTimeB;
    UpDown *updLookBackTimeB;
    QComboBox *cboRevertCH;
    QLineEdit *txtDropoutDelayTime;
    UpDown *updDropoutDelayTime;
    QLineEdit *txtTXDwellTime;
    UpDown *updTXDwellTime;
    QPushButton *cmdClose;
    std::unique_ptr<SpinTable> spins_;

    QString OldPriorityText;
    QString OldRevertText;
};

} // namespace kova
