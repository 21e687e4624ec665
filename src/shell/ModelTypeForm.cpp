/*
 * Builds a small modal-style dialog with two one-entry lists and an OK and Cancel pair. The lists
 * are for display: their selection is not read here, and the dialog itself changes no image data.
 * Its outcome is the accepted or rejected result, which the code that opens it has to act on.
 */
#include "shell/ModelTypeForm.h"

#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "resources/StringTable.h"
#include "shell/Images.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace kova {

ModelTypeForm::ModelTypeForm(QWidget *parent)
    : QDialog(parent), cboModelType_(new QComboBox(this)), cboFreq_(new QComboBox(this))
{
    setWindowIcon(AppIcon());
    setWindowTitle(LoadLangString(93));
    SetHelpId(this, 3100);

    auto *lblModelType = new QLabel(LoadLangString(94), this);
    auto *lblFreq = new QLabel(LoadLangString(95), this);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    QPushButton *cmdOK = buttons.ok;
    QPushButton *cmdCancel = buttons.cancel;
    lblModelType->setObjectName(QStringLiteral("lblModelType"));
    lblFreq->setObjectName(QStringLiteral("lblFreq"));
    cboModelType_->setObjectName(QStringLiteral("cboModelType"));
    cboFreq_->setObjectName(QStringLiteral("cboFreq"));

    cboModelType_->addItem(QStringLiteral("KOVA-215"));
    cboModelType_->setCurrentIndex(0);
    cboFreq_->addItem(QStringLiteral("400-470MHz"));
    cboFreq_->setCurrentIndex(0);
    // Enter in a list moves to the other list instead of pressing a button.
    cboModelType_->installEventFilter(this);
    // The filter sees a key before the list does, so both lists need it for Enter to go back and
    // forth between them.
    cboFreq_->installEventFilter(this);
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    // The grid has no parent yet; adding it to the dialog's layout below hands over its ownership.
    auto *grid = new QGridLayout;
    grid->addWidget(lblModelType, 0, 0);
    grid->addWidget(cboModelType_, 0, 1);
    grid->addWidget(lblFreq, 1, 0);
    grid->addWidget(cboFreq_, 1, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons.layout);
    // Keeps the dialog at the size its contents ask for, so the user cannot resize it and longer
    // captions still fit.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool ModelTypeForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the numeric keypad.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == cboModelType_)
                cboFreq_->setFocus(Qt::TabFocusReason);
            else if (watched == cboFreq_)
                cboModelType_->setFocus(Qt::TabFocusReason);
            // Returning true consumes the key, so it reaches neither the list nor the dialog's own
            // Enter handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kova
