#pragma once
// ChannelEditForm: the channel edit dialog. It shows one channel at a time,
// chosen in its channel box, with one field per setting, and writes every
// change into the channel's record at once. It and the channel window keep
// each other current: the grid moves the dialog to its channel and reloads
// it after a commit; the dialog's commits redraw the channel's grid row.
#include "platform/EditorWindow.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class UpDown;
struct ChannelStrings;

class ChannelEditForm : public EditorWindow {
    Q_OBJECT
public:
    ChannelEditForm();

    // The channel shown (the number in the channel box).
    int channel() const;
    // The channel box takes n, which loads channel n (also when it showed n).
    void showChannel(int channel);
    // Channel n changed elsewhere (a grid commit): reloaded when shown.
    void channelChanged(int channel);
    // The priority box follows PriorityFixed and PriorityChNo, which the scan
    // window has just set (and 0x161 with them); its own handler does not run.
    void followPriorityChannel();
    // Whether the captions and the PTT ID list, fixed at load, still fit the
    // current language and the image's PTT ID type.
    bool listsCurrent() const;

    QLineEdit *channelBox() const { return txtChannel; }
    UpDown *channelUpDown() const { return UpDown1; }
    QLineEdit *rxBox() const { return txtRxFreq; }
    QLineEdit *txBox() const { return txtTxFreq; }
    QComboBox *decodeList() const { return ComDecode; }
    QComboBox *encodeList() const { return ComEncode; }
    QComboBox *signallingList() const { return ComSelSignal; }
    QComboBox *spMuteList() const { return ComSPMute; }
    QComboBox *txPowerList() const { return ComTxPower; }
    QComboBox *bandwidthList() const { return ComWideNarrow; }
    QComboBox *busyLockList() const { return ComBusyLock; }
    QComboBox *pttIdList() const { return ComPTTID; }
    QComboBox *autoDialList() const { return ComAutoDial; }
    QCheckBox *shiftBox() const { return ChkShift; }
    QCheckBox *scanAddBox() const { return ChkScanAdd; }
    QCheckBox *priorityBox() const { return ChkPriorityChannel; }
    QCheckBox *companderBox() const { return ChkYaKuo; }
    QCheckBox *voxBox() const { return ChkVox; }
    QPushButton *closeButton() const { return cmdOK; }

protected:
    void Form_Load() override;
    void Form_Unload(UnloadReason reason) override;

private:
    void buildLayout();
    void setCaptions();
    void declareFields();

    // Choosing and loading the channel.
    void txtChannel_Change();
    void txtChannel_KeyPress(int &ascii);
    void txtChannel_KeyDown(int &keyCode, int shift);
    void stepChannel(int delta);
    void loadChannel(int channel);
    void enableFields();
    void clearFields();
    void rebuildSpMuteBusyLock();

    // Commits.
    void txtRxFreq_LostFocus();
    void txtTxFreq_Change();
    void txtTxFreq_LostFocus();
    void toneValidate(QComboBox *box);
    void commitChannel();
    void fieldsInto(ChannelStrings &s) const;
    void writeBits(int field, int value);
    void priorityClick();
    void cmdOK_Click();

    QFrame *Picture1;
    QLineEdit *txtChannel;
    UpDown *UpDown1;
    QLineEdit *txtRxFreq;
    QLineEdit *txtTxFreq;
    QComboBox *ComDecode;
    QComboBox *ComEncode;
    QComboBox *ComSelSignal;
    QComboBox *ComSPMute;
    QComboBox *ComTxPower;
    QComboBox *ComWideNarrow;
    QComboBox *ComBusyLock;
    QComboBox *ComPTTID;
    QComboBox *ComAutoDial;
    QCheckBox *ChkShift;
    QCheckBox *ChkScanAdd;
    QCheckBox *ChkPriorityChannel;
    QCheckBox *ChkYaKuo;
    QCheckBox *ChkVox;
    QPushButton *cmdOK;
    QList<QLabel *> labels_;

    int loading_ = 0; // fields set by the program write nothing
    uint8_t pttIdTypeAtLoad_ = 0;
};

} // namespace kova
