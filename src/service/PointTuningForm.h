#pragma once
// The tuning window of an item set point by point or as one value: six test
// points (the transmit powers), four (the wide-band deviations, balance,
// sensitivity and squelch) or one (the narrow-band forms, DTMF and MSK
// deviation). One tab per point shows its test frequencies and its value;
// every committed change of a value is written to the radio at once, to the
// point it was made on, even when another tab is chosen before it goes out. OK
// ends the item keeping the values; Cancel, or closing the window any other
// way, writes the opening values back.
#include "service/TuningTables.h"
#include "service/TuningWindow.h"

class QLabel;
class QTabWidget;

namespace kova {

class TuningValueBox;

class PointTuningForm : public TuningWindow {
    Q_OBJECT
public:
    // The window's actions (TuneAction).
    enum Action { SelectPoint = 0, WriteValue = 1, SwitchPtt = 3, KeepValues = 4, RestoreValues = 5 };

    PointTuningForm(int item, TuningWindowKind kind, const TuningLayout &layout, QWidget *testForm);

    int points() const { return layout_.points; }
    int currentPoint() const { return currentPoint_; }
    QTabWidget *tabs() const { return SSTabTune_; }
    TuningValueBox *valueBox(int point) const { return boxes_[point]; }
    QLabel *rxFreqLabel(int point) const { return rxFreq_[point]; }
    QLabel *txFreqLabel(int point) const { return txFreq_[point]; }
    QPushButton *pttButton() const { return CmdPtt_; }
    bool pttActive() const { return pttActive_; }

protected:
    TestSend frameToSend(int command, int step) override;
    TestNext goodReply(int command, int step) override;
    ReplyRule::Use carried(int command, int step, const QByteArray &reply) override;
    void startClosing(bool keep) override;

private:
    void SSTabTune_Click(int tab);
    void CmdPtt_Click();
    int restoreSteps() const;

    TuningLayout layout_;
    QTabWidget *SSTabTune_;
    TuningValueBox *boxes_[MaxTuningPoints]{};
    QLabel *rxFreq_[MaxTuningPoints]{};
    QLabel *txFreq_[MaxTuningPoints]{};
    QPushButton *CmdPtt_;
    int openingValues_[MaxTuningPoints]{};
    int currentPoint_ = 0;
    bool pttActive_ = false;
    bool pttOffPending_ = false;
};

} // namespace kova
