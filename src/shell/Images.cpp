/*
 * Loads the shell images from the program's Qt resources, registered on the first request, and
 * makes the background brush from one of them.
 */
#include "shell/Images.h"

#include <QPainter>

// Q_INIT_RESOURCE declares an external function, so it must be expanded outside any namespace;
// inside kova the link would fail.
static void initShellResources() { Q_INIT_RESOURCE(shell); }

namespace kova {

namespace {

void ensureResources()
{
    static const bool done = [] {
        initShellResources();
        return true;
    }();
    (void)done;
}

} // namespace

QIcon AppIcon()
{
    ensureResources();
    QIcon icon;
    for (int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/shell/images/kova215-%1.png").arg(size), QSize(size, size));
    return icon;
}

QImage BackgroundTile()
{
    ensureResources();
    return QImage(QStringLiteral(":/shell/images/background.png"));
}

QIcon ToolbarImage(const char *name)
{
    ensureResources();
    return QIcon(QStringLiteral(":/shell/images/%1.png").arg(QLatin1String(name)));
}

QBrush TileMDIBkgd()
{
    const QImage tile = BackgroundTile();
    QImage opaque(tile.size(), QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; the fill supplies the white behind transparent
    // parts.
    opaque.fill(Qt::white);
    QPainter painter(&opaque);
    painter.drawImage(0, 0, tile);
    painter.end();
    return QBrush(QPixmap::fromImage(opaque));
}

} // namespace kova
