#include "platform/FontConfigLoader.h"
#include "platform/QtTranslations.h"
#include "platform/ShownProbe.h"
#include "platform/Twips.h"
#include "shell/Images.h"
#include "shell/MainWindow.h"

#include <QApplication>
#include <QThreadPool>

int main(int argc, char **argv)
{
    // The menu bar stays in the main window, as the program is drawn, also on
    // desktops that offer a global menu (and Qt does not ask the session bus
    // for one before the window can show).
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    kova::FontConfigLoader fonts; // beside QApplication's own start
    QApplication app(argc, argv);
    fonts.wait();
    // Qt's painting hands each fill of more than a few dozen lines to the
    // global thread pool, split in parts, and waits for them; the pool starts
    // a thread for each part while it has fewer than one a processor. The
    // main window's first picture started eight threads that way and waited
    // each time for them to be scheduled, which cost it more than the fills
    // themselves (3 ms of 14 here). The program's windows are small, and
    // nothing else of the program runs on the pool: one thread serves.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    kova::UseDialogFont();
    kova::InstallQtTranslations(); // the message boxes' buttons in the desktop's language
    QApplication::setApplicationName(QStringLiteral("KOVA-215"));
    QApplication::setWindowIcon(kova::AppIcon());
    kova::MainWindow window;
    // The process ends as soon as the exit has gone ahead and the settings are
    // written, even while a window without an owner (the about box) is open.
    QObject::connect(&window, &kova::MainWindow::unloaded, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    kova::ShownProbe::watch(&window); // the start-up benchmark's measure, when it asks
    return app.exec();
}
