#pragma once
// FleetsigForm: the editor of the radio's FleetSig settings, on two pages.
// Page 0 ("FleetSig") holds the own fleet and ID, the baud rate, the data
// transmit modulation delay, the message mode timer and the PTT ID side tone;
// page 1 ("Fleet List") the eight-entry fleet list (FleetListEditor).
//
// Every field shows its bytes when the window opens and writes them back when
// it is left; opening alone writes nothing. The own fleet and ID belong
// together: leaving either box empty clears both, and a step on an empty box
// fills both with their lowest values (writing the other box's bytes at
// once). Accepting a fleet or an ID clears the write check FleetOwnInvalid.
#include "platform/EditorWindow.h"
#include "platform/SpinField.h"

#include <QList>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class FleetListEditor;
class Grid;
class SpinTable;
class TabControl;
class UpDown;

class FleetsigForm : public EditorWindow {
    Q_OBJECT
public:
    FleetsigForm();
    ~FleetsigForm() override;

    TabControl *tabs() const { return SSTab1; }
    QLineEdit *fleetBox() const { return txtFleet; }
    QLineEdit *idBox() const { return txtID; }
    UpDown *fleetUpDown() const { return updFleet; }
    UpDown *idUpDown() const { return updID; }
    QComboBox *baudRateList() const { return cboBaudRate; }
    QLineEdit *delayBox() const { return txtDelayTime; }
    UpDown *delayUpDown() const { return updDelayTime; }
    QLineEdit *msgModeTimerBox() const { return txtMsgModeTimer; }
    UpDown *msgModeTimerUpDown() const { return updMsgModeTimer; }
    QCheckBox *sideToneBox() const { return chkSideTone; }
    Grid *fleetList() const { return msgFleetList; }
    QLineEdit *fleetListEditor() const { return txtFleetList; }
    QPushButton *closeButton() const { return cmdClose; }
    QList<QLabel *> labels() const { return labels_; }

    // Opens the fleet list's editor over a cell (row 1-8, column 1 or 2).
    void ShowCellEditor(int row, int col);

protected:
    void Form_Load() override;

private:
    // One setting of page 0 that shows one byte at one address: a list or
    // a check box.
    struct Setting {
        enum class Kind { List, Check };
        QWidget *control;
        int address;
        Kind kind;
        int help;
    };
    // The own fleet or the own ID.
    struct OwnValue {
        QLineEdit *text;
        SpinField *spin;
        int offset;
        int lowest;
        int highest;
        int address;
        int help;
    };

    void buildPage0();
    void buildPage1();
    void setTabOrder();
    void SetCaptions();
    void SSTab1_Click();

    void declareSettings();
    void loadSetting(Setting &s);
    void writeSetting(Setting &s);

    void declareOwnValues();
    void loadOwnValue(OwnValue &own);
    void ownValueLeave(OwnValue &own, OwnValue &partner);
    void ownValueEmptyStep(OwnValue &partner);
    void storeOwnCode(const OwnValue &own, int code);

    QFrame *picFleetSig;
    TabControl *SSTab1;
    QWidget *page0;
    QWidget *page1;
    QLineEdit *txtFleet;
    UpDown *updFleet;
    QLineEdit *txtID;
    UpDown *updID;
    QComboBox *cboBaudRate;
    QLineEdit *txtDelayTime;
    UpDown *updDelayTime;
    QLineEdit *txtMsgModeTimer;
    UpDown *updMsgModeTimer;
    QCheckBox *chkSideTone;
    Grid *msgFleetList;
    QLineEdit *txtFleetList;
    QPushButton *cmdClose;
    QList<QLabel *> labels_; // lblFleet, lblID, lblBaudRate, lblDelayTime, lblMsgModeTimer

    FleetListEditor *fleetListEditor_;
    std::vector<Setting> settings_;
    std::unique_ptr<SpinTable> spins_; // the delay and the message mode timer
    OwnValue fleet_{};
    OwnValue id_{};
};

} // namespace kova
