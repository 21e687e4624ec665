#pragma once
// The test-mode window, for now as far as the main window needs it: it lists
// the test channels that entering test mode read from the radio, shows the
// frequencies of the chosen one, and when it closes takes the radio out of
// test mode and enables the main window again. A top-level window without an
// owner: the main window is disabled while it is open.
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace kova {

class TestForm : public QWidget {
    Q_OBJECT
public:
    TestForm();

    QComboBox *channelList() const { return ComChannel_; }
    QLabel *rxFreqLabel() const { return LabRxFreq_; }
    QLabel *txFreqLabel() const { return LabTxFreq_; }
    QPushButton *closeButton() const { return cmdClose_; }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void ComChannel_Click();
    void Form_Unload();

    QComboBox *ComChannel_;
    QLabel *LabRxFreq_;
    QLabel *LabTxFreq_;
    QPushButton *cmdClose_;
    bool unloaded_ = false;
};

// Shows the test-mode window, modeless; the radio is in test mode.
void ShowTestForm();

} // namespace kova
