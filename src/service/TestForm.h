#pragma once
// The test-mode window. The main window shows it, disabled itself, once the
// radio is in test mode. In it the technician chooses a test channel and a
// test signalling, switches the transmitter and the band, and opens the
// tuning window of a tuning item; every choice goes to the radio at once
// through the window's link (TestFormLink). However the window is closed, it
// first takes the radio out of test mode (the transmitter switched off first
// when it is on) and closes when that exchange has ended; then the main
// window is enabled again. A top-level window without a parent, so that the
// disabled main window does not disable it.
#include "service/TestFormLink.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace kova {

// One of the window's two choice frames: a list, and the receive and
// transmit texts with their indicators.
struct TestChoiceFrame {
    QGroupBox *box = nullptr;
    QLabel *caption = nullptr;
    QComboBox *list = nullptr;
    QLabel *rxCaption = nullptr, *rxText = nullptr, *rxIndicator = nullptr;
    QLabel *txCaption = nullptr, *txText = nullptr, *txIndicator = nullptr;
};

class TestForm : public QWidget, private TestFormView {
    Q_OBJECT
public:
    TestForm();
    ~TestForm() override;

    QComboBox *channelList() const { return channel_.list; }
    QComboBox *signalList() const { return signalling_.list; }
    QLabel *rxFreqLabel() const { return channel_.rxText; }
    QLabel *txFreqLabel() const { return channel_.txText; }
    QLabel *rxSignalLabel() const { return signalling_.rxText; }
    QLabel *txSignalLabel() const { return signalling_.txText; }
    QListWidget *tuneList() const { return LvwTuneSel_; }
    QPushButton *tuneButton() const { return CmdTune_; }
    QPushButton *pttButton() const { return CmdPtt_; }
    QPushButton *wideButton() const { return cmdWide_; }
    QPushButton *narrowButton() const { return CmdNarrow_; }
    QPushButton *printButton() const { return CmdPrint_; }
    QPushButton *closeButton() const { return cmdClose_; }
    // The indicators: channel and signalling receive and transmit, wide, narrow.
    QLabel *indicator(const char *name) const;
    // The tuning window this window opened, while it is open.
    QWidget *tuningWindow() const { return tuning_ && tuning_->isVisible() ? tuning_.data() : nullptr; }
    TestModeLink &link() { return link_.link(); }

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    void SetTestCaptions();
    void fillLists();
    void ComChannel_Click();
    void ComSignal_Click();
    void LvwTuneSel_Click();
    void CmdTune_Click();
    void CmdPtt_Click();
    void CmdPrint_Click();
    void cmdWide_Click();
    void CmdNarrow_Click();
    void showBand(bool narrow);
    void finish();

    // TestFormView
    int chosenChannel() const override;
    int chosenSignalling() const override;
    void showTransmitting(bool on) override;
    void openTuningWindow() override;
    void exitReached() override;
    void linkAborted() override;

    TestChoiceFrame channel_;    // the test channel
    TestChoiceFrame signalling_; // the test signalling
    QLabel *PicPtt_, *PicWide_, *PicNarrow_;
    QListWidget *LvwTuneSel_;
    QPushButton *CmdTune_, *CmdPtt_, *cmdWide_, *CmdNarrow_, *CmdPrint_, *cmdClose_;
    TestFormLink link_;
    QPointer<QWidget> tuning_;
    bool printing_ = false;        // the tuning data printout is under way
    bool closeAfterPrint_ = false; // and a close was asked for meanwhile
    bool finished_ = false;        // the port is closed and the main window enabled
};

// Shows the test-mode window, modeless; the radio is in test mode.
void ShowTestForm();

} // namespace kova
