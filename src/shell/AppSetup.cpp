#include "shell/AppSetup.h"

#include "platform/QtTranslations.h"
#include "platform/Twips.h"
#include "shell/Images.h"

#include <QApplication>
#include <QThreadPool>

namespace kova {

void SetUpApplication(const QLocale &locale)
{
    // Qt's painting hands each fill of more than a few dozen lines to the
    // global thread pool, split in parts, and waits for them; the pool starts
    // a thread for each part while it has fewer than one a processor. The
    // main window's first picture started eight threads that way and waited
    // each time for them to be scheduled, which cost it more than the fills
    // themselves (3 ms of 14 here). The program's windows are small, and
    // nothing else of the program runs on the pool: one thread serves.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    UseDialogFont();
    InstallQtTranslations(locale); // the message boxes' buttons in the desktop's language
    QApplication::setApplicationName(QStringLiteral("KOVA-215"));
    QApplication::setWindowIcon(AppIcon());
}

} // namespace kova
