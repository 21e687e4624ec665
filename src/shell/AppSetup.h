#pragma once
// The program's start, once QApplication exists: how the application paints,
// its font, Qt's own texts in the desktop's language, its name and its icon.
#include <QLocale>

namespace kova {

// Sets the application up for the main window; `locale` is the desktop's
// language that Qt's own texts (the message boxes' buttons) follow.
void SetUpApplication(const QLocale &locale = QLocale::system());

} // namespace kova
