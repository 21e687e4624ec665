#pragma once
// The tuning window of an item whose value the radio measures itself
// (battery warning level, VOX1, VOX10, RSSI). Start runs a cycle of
// measurements until it is clicked again; OK sends the last measured value
// as the item's value and ends the item; Cancel, or closing the window any
// other way, sends back the value the window opened with and ends the item.
// Only the reply to a measurement becomes the value to keep.
//
// The RSSI value is not part of the tuning block: unless the image's byte
// was read from the connected radio, the window sends it nowhere (Cancel
// ends the item without a write) and OK waits for a measurement.
#include "service/TuningWindow.h"

class QLabel;
class QProgressBar;

namespace kova {

class MeasuredTuningForm : public TuningWindow {
    Q_OBJECT
public:
    enum Action { Measure = 3, KeepValue = 4, RestoreValue = 5 };

    MeasuredTuningForm(int item, QWidget *testForm);

    QPushButton *startButton() const { return CmdStart_; }
    QLabel *valueLabel() const { return txtTuneValue_; }
    QProgressBar *bar() const { return PrgValue_; }
    QLabel *rxFreqLabel() const { return LabRxFreq_; }
    QLabel *txFreqLabel() const { return LabTxFreq_; }
    bool measuring() const { return measuring_; }
    int valueToKeep() const { return tuneValue_; }

protected:
    TestSend frameToSend(int command, int step) override;
    TestNext goodReply(int command, int step) override;
    ReplyRule::Use carried(int command, int step, const QByteArray &reply) override;
    void startClosing(bool keep) override;
    void beforeClosing() override;

private:
    void CmdStart_Click();

    int code_ = 0;
    int tuneValue_ = 0;         // the value OK sends
    int restoreValue_ = 0;      // the value of the opening
    bool restoreWrites_ = true; // the opening value came from this radio
    bool measuring_ = false;
    QLabel *LabRxFreq_, *LabTxFreq_, *txtTuneValue_, *PicStart_;
    QProgressBar *PrgValue_;
    QPushButton *CmdStart_;
};

} // namespace kova
