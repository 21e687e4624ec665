#include "shell/Images.h"

#include <QPainter>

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

std::vector<QPoint> TileOrigins(QSize screen, QSize tile)
{
    std::vector<QPoint> origins;
    if (tile.isEmpty())
        return origins;
    for (int y = 0; y <= screen.height(); y += tile.height())
        for (int x = 0; x <= screen.width(); x += tile.width())
            origins.emplace_back(x, y);
    return origins;
}

QPixmap TileMDIBkgd(QSize screen)
{
    const QImage tile = BackgroundTile();
    QImage picture(screen, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (const QPoint &origin : TileOrigins(screen, tile.size()))
        painter.drawImage(origin, tile);
    painter.end();
    return QPixmap::fromImage(picture);
}

} // namespace kova
