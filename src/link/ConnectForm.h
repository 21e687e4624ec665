#pragma once
// The transfer dialog: a progress bar, OK to start reading or writing the
// radio and Cancel to leave before it starts. It cannot be closed while the
// exchange runs, and closes itself when the exchange ends.
#include <QDialog>

#include <memory>

class QProgressBar;
class QPushButton;

namespace kova {

class ProgrammingSession;

class ConnectForm : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog for the direction in Link().linkDirection.
    explicit ConnectForm(QWidget *parent = nullptr);
    ~ConnectForm() override;

    QProgressBar *progressBar() const { return prgValue_; }
    QPushButton *okButton() const { return cmdOK_; }
    QPushButton *cancelButton() const { return cmdCancel_; }
    ProgrammingSession *session() const { return session_.get(); }
    // F1 help number of the dialog's buttons: 5100 read, 5200 write.
    int helpContext() const { return helpContext_; }

protected:
    void closeEvent(QCloseEvent *event) override; // closing from the title bar or from code
    void reject() override;                       // Escape closes as the title bar does

private:
    void cmdOK_Click();
    void cmdCancel_Click();
    void formUnload();

    QProgressBar *prgValue_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
    std::unique_ptr<ProgrammingSession> session_; // goes with the dialog, before its widgets
    int helpContext_ = 0;
    bool closedByCancel_ = false;
    bool unloaded_ = false;
};

} // namespace kova
