#pragma once
// Help > About: a small modeless box, not a child of the main window, naming
// the program with its version and release date in the language current when
// it opens.
#include <QDate>
#include <QDialog>

class QLabel;

namespace kova {

class AboutForm : public QDialog {
    Q_OBJECT
public:
    static inline const QString kVersion = QStringLiteral("v1.34");
    static QDate releaseDate() { return QDate(2011, 8, 14); }

    explicit AboutForm(QWidget *parent = nullptr);

    // The text of LblAbout for the current language.
    static QString aboutText();
};

} // namespace kova
