/*
 * Builds a fixed-size dialog around a two-item language list and applies the choice only when the
 * dialog closes. The constructor remembers the language flag in force; accept() writes the chosen
 * flag and derives the help file and the changed mark from it, while reject() puts the remembered
 * flag back. The caller finds the outcome in Document().
 */
#include "shell/LanguageForm.h"

#include "platform/Controls.h"
#include "platform/HelpService.h"
#include "resources/StringTable.h"
#include "shell/DocumentState.h"
#include "shell/Images.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace kova {

LanguageForm::LanguageForm(QWidget *parent)
    : QDialog(parent), comLanguage_(new QComboBox(this)), savedLanguageFlag_(Language::flag())
{
    setWindowIcon(AppIcon());
    setWindowTitle(LoadLangString(128));
    SetHelpId(this, 7200);

    auto *labLanguage = new QLabel(LoadLangString(129), this);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    QPushButton *cmdOK = buttons.ok;
    QPushButton *cmdCancel = buttons.cancel;
    labLanguage->setObjectName(QStringLiteral("labLanguage"));
    comLanguage_->setObjectName(QStringLiteral("ComLanguage"));

    comLanguage_->addItem(LoadLangString(121)); // English
    comLanguage_->addItem(LoadLangString(122)); // Chinese
    // The item order must match accept(), which turns index 0 into false and index 1 into true.
    comLanguage_->setCurrentIndex(Language::flag() ? 1 : 0);

    auto *row = new QHBoxLayout;
    row->addWidget(labLanguage);
    row->addWidget(comLanguage_, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons.layout);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &LanguageForm::accept);
    connect(cmdCancel, &QPushButton::clicked, this, &LanguageForm::reject);
}

void LanguageForm::accept()
{
    // Item 0 is English and item 1 Chinese; no choice leaves the language.
    if (comLanguage_->currentIndex() == 0)
        Language::setFlag(false);
    else if (comLanguage_->currentIndex() == 1)
        Language::setFlag(true);
    // This line and the next read the flag, so they must follow the choice above. OK on an
    // unchanged item leaves languageChanged false.
    Document().helpFile = ApplicationHelpFile(Language::flag());
    Document().languageChanged = Language::flag() != savedLanguageFlag_;
    QDialog::accept();
}

void LanguageForm::reject()
{
    Language::setFlag(savedLanguageFlag_);
    Document().languageChanged = false;
    QDialog::reject();
}

} // namespace kova
