#pragma once
// Setup > Language File Setup: the dialog that chooses the interface language.
// OK sets the language flag and the help file and tells whether the language
// changed; Cancel, Esc and the close box restore the language it opened with.
#include <QDialog>

class QComboBox;

namespace kova {

class LanguageForm : public QDialog {
    Q_OBJECT
public:
    explicit LanguageForm(QWidget *parent = nullptr);

    void accept() override; // cmdOK_Click
    void reject() override; // cmdCancel_Click, Esc and the close box

private:
    QComboBox *comLanguage_;
    bool savedLanguageFlag_;
};

} // namespace kova
