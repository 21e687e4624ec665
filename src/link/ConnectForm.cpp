/*
 * Wraps a ProgrammingSession in a dialog: OK starts it, and its signals switch the buttons and ask
 * for the close. Closing goes through closeEvent, which refuses during an exchange and otherwise
 * runs formUnload. That closes the port, enables the main window and refreshes the channel grid.
 */
#include "link/ConnectForm.h"

#include "link/LinkState.h"
#include "link/ProgrammingSession.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "resources/StringTable.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

ConnectForm::ConnectForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto *picture1 = new QFrame(this);
    picture1->setFrameShape(QFrame::StyledPanel);
    prgValue_ = new QProgressBar(picture1);
    prgValue_->setMinimum(0);
    prgValue_->setTextVisible(false);
    auto *inner = new QVBoxLayout(picture1);
    inner->addWidget(prgValue_);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    cmdOK_->setDefault(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(picture1);
    layout->addLayout(buttons.layout);
    setMinimumWidth(360);

    helpContext_ = Link().linkDirection == 0 ? 5100 : 5200;
    SetHelpId(cmdOK_, helpContext_);
    SetHelpId(cmdCancel_, helpContext_);

    session_ = std::make_unique<ProgrammingSession>(this, prgValue_);
    connect(session_.get(), &ProgrammingSession::buttonsEnabled, this, [this](bool on) {
        cmdOK_->setEnabled(on);
        cmdCancel_->setEnabled(on);
    });
    connect(session_.get(), &ProgrammingSession::unloadRequested, this, &QWidget::close);
    connect(cmdOK_, &QPushButton::clicked, this, &ConnectForm::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &ConnectForm::cmdCancel_Click);

    // Comes after the connections, so signals raised while preparing are not lost.
    session_->prepare();
}

// Defined here because the unique_ptr needs the complete ProgrammingSession type, which the header
// only declares.
ConnectForm::~ConnectForm() = default;

void ConnectForm::cmdOK_Click() { session_->start(); }

void ConnectForm::cmdCancel_Click()
{
    // Set before close(), which runs formUnload before it returns; that is where the flag is read.
    closedByCancel_ = true;
    if (isVisible())
        close();
    CallHook(Hooks().setMainWindowEnabled, true);
}

// Skips the default QDialog handling, which would end the dialog without the running check in
// closeEvent.
void ConnectForm::reject() { close(); }

void ConnectForm::closeEvent(QCloseEvent *event)
{
    // No closing while the exchange runs.
    if (session_->running() && !session_->finished()) {
        event->ignore();
        return;
    }
    event->accept();
    formUnload();
    // Ends a modal exec(). The result is Rejected even after a completed exchange, so callers
    // cannot tell success from it.
    QDialog::done(QDialog::Rejected);
}

void ConnectForm::formUnload()
{
    // A second close event must not run the hooks again.
    if (unloaded_)
        return;
    unloaded_ = true;
    session_->closePort();
    CallHook(Hooks().setMainWindowEnabled, true);
    // After Cancel the editor windows stay open; after any other close they are unloaded and the
    // channel window is reset.
    if (closedByCancel_) {
        closedByCancel_ = false;
    } else {
        CallHook(Hooks().unloadEditorWindows);
        CallHook(Hooks().resetChannelWindow);
    }
    // The grid always gets the layout of the image's channel count.
    UpdateEightChannelModel();
    CallHook(Hooks().layoutChannelGrid);
    CallHook(Hooks().showChannelWindow);
}

} // namespace kova
