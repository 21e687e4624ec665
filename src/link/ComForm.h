#pragma once
// The port dialog: ports 1 to 20, each tried as the dialog opens; the ports
// that cannot be used are shown disabled. OK chooses the port for every serial
// exchange of the program.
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

    // Opens port n at "19200,N,8,1", sends "ATI1" and a carriage return, holds
    // it 200 ms and closes it; false when any of it fails.
    static bool ProbePort(int portNumber);

private:
    void cmdOK_Click();

    QGroupBox *frmPort_;
    std::array<QRadioButton *, PortCount> optPort_{};
    QButtonGroup *group_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace kova
