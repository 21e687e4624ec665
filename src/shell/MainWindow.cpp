#include "shell/MainWindow.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"

#include <QMdiArea>

namespace kova {

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setCentralWidget(mdi_);
    Image().set(addr::BandCode, 0x33);
    Image().set(addr::ModelCode, 0xF8);
    UpdateEightChannelModel();
    InitAllFrameData();
    setWindowTitle(QStringLiteral("KOVA-215"));
    resize(800, 600);
}

} // namespace kova
