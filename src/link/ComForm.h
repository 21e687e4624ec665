#pragma once
// The port dialog: ports 1 to 20, each tried as the dialog opens; the ports
// that cannot be used are shown disabled. OK chooses the port for every serial
// exchange of the program.
#include "platform/SerialPort.h"

#include <QDialog>
#include <array>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kova {

class ComForm : public QDialog {
    Q_OBJECT
public:
    static constexpr int PortCount = 20;

    explicit ComForm(QWidget *parent = nullptr); // tries every port
    QRadioButton *portButton(int portNumber) const { return optPort_[portNumber - 1]; }
    QPushButton *okButton() const { return cmdOK_; }
    QPushButton *cancelButton() const { return cmdCancel_; }

    // The serial control the probes use; closed between them.
    const SerialPort &port() const { return port_; }

private:
    // Opens port n at "19200,N,8,1", sends "ATI1" and a carriage return, holds
    // it 200 ms and closes it; false when any of it fails.
    bool probePort(int portNumber);
    void cmdOK_Click();

    SerialPort port_; // MSComm1

    QGroupBox *frmPort_;
    std::array<QRadioButton *, PortCount> optPort_{};
    QButtonGroup *group_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace kova
