#include "shell/MainWindow.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KOVA-215"));
    kova::MainWindow window;
    window.show();
    return app.exec();
}
