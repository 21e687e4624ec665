// kova-empty-window: an empty Qt window of the application's designed size,
// the yardstick of the start-up benchmark. It links Qt Widgets only.
#include "platform/ShownProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(825, 540);
    window.show();
    kova::ShownProbe::watch(&window);
    return app.exec();
}
