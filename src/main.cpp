#include "platform/FontConfigLoader.h"
#include "platform/ShownProbe.h"
#include "shell/AppSetup.h"
#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    // The menu bar stays in the main window, as the program is drawn, also on
    // desktops that offer a global menu (and Qt does not ask the session bus
    // for one before the window can show).
    QApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    kova::FontConfigLoader fonts; // beside QApplication's own start
    QApplication app(argc, argv);
    fonts.wait();
    kova::SetUpApplication();
    kova::MainWindow window;
    // The process ends as soon as the exit has gone ahead and the settings are
    // written, even while a window without an owner (the about box) is open.
    QObject::connect(&window, &kova::MainWindow::unloaded, &app, &QApplication::quit, Qt::QueuedConnection);
    window.show();
    kova::ShownProbe::watch(&window); // the start-up benchmark's measure, when it asks
    return app.exec();
}
