#pragma once
// Qt's own texts (the standard buttons of the message boxes, the file and
// print dialogs) in the desktop's language, as the desktop's own dialogs show
// them: a Chinese desktop answers 是, 否, 确定, 取消 and 重试, an English one
// Yes, No, OK, Cancel and Retry, whatever language the program's captions
// are in. The translations are Debian's qt6-translations-l10n.
#include <QLocale>

namespace kova {

// Installs Qt's translations for `locale` on the application, in place of
// any installed before. Returns false, and leaves Qt's English texts, where
// there are none for that language.
bool InstallQtTranslations(const QLocale &locale = QLocale::system());

} // namespace kova
