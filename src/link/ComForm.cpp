/*
 * Tries each serial port while the dialog is being built, disables the buttons of those that fail,
 * and on OK stores the chosen number in the shared link state. One SerialPort serves all probes,
 * so each must close it before the next begins. Probing blocks, so the dialog can appear only when
 * it is done.
 */
#include "link/ComForm.h"

#include "link/LinkState.h"
#include "platform/AppHooks.h"
#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "resources/StringTable.h"

#include <QButtonGroup>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QVBoxLayout>

namespace kova {

ComForm::ComForm(QWidget *parent) : QDialog(parent)
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(LoadLangString(188));
    frmPort_ = new QGroupBox(LoadLangString(188), this);
    group_ = new QButtonGroup(this);
    auto *grid = new QGridLayout(frmPort_);
    const QString prefix = LoadLangString(189);
    for (int n = 1; n <= PortCount; ++n) {
        auto *button = new QRadioButton(QStringLiteral("%1 %2").arg(prefix).arg(n), frmPort_);
        SetHelpId(button, 7100);
        optPort_[n - 1] = button;
        // The button id is the port number less one, which cmdOK_Click adds back.
        group_->addButton(button, n - 1);
        // Ten ports to a column: port 11 goes to row 0 of column 1.
        grid->addWidget(button, (n - 1) % 10, (n - 1) / 10);
        // Each port that opens costs at least 200 ms, so twenty of them take about four seconds.
        button->setEnabled(probePort(n));
    }
    // The current port stays chosen even when it could not be opened.
    if (Link().comPortNo >= 1 && Link().comPortNo <= PortCount)
        optPort_[Link().comPortNo - 1]->setChecked(true);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    cmdOK_ = buttons.ok;
    cmdCancel_ = buttons.cancel;
    cmdOK_->setDefault(true);
    SetHelpId(cmdOK_, 7100);
    SetHelpId(cmdCancel_, 7100);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(frmPort_);
    layout->addLayout(buttons.layout);

    connect(cmdOK_, &QPushButton::clicked, this, &ComForm::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
}

bool ComForm::probePort(int portNumber)
{
    port_.setCommPort(portNumber);
    port_.setSettings(QStringLiteral("19200,N,8,1"));
    port_.setInputLen(0);
    if (!port_.open())
        return false;
    QElapsedTimer sent;
    sent.start();
    // The result is kept rather than returned at once, so that the port is closed after a failed
    // send too.
    const bool ok = port_.output(QByteArray("ATI1\r"));
    // Hold the port 200 ms from the send; nothing is read.
    const qint64 left = 200 - sent.elapsed();
    // A send that took 30 ms leaves 170 to wait. The test keeps a negative rest from turning into
    // a huge unsigned sleep.
    if (left > 0)
        QThread::msleep(ulong(left));
    port_.close();
    return ok;
}

void ComForm::cmdOK_Click()
{
    // The id is -1 when no button is chosen; the stored port then stays as it was.
    const int index = group_->checkedId();
    if (index >= 0) {
        Link().comPortNo = index + 1;
        CallHook(Hooks().refreshPortStatus);
    }
    accept();
}

} // namespace kova
