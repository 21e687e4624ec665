#pragma once
// The program's own images: the window icon, the background tile and the
// toolbar buttons (src/shell/images, drawn by images/DrawImages.cpp).
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <vector>

namespace kova {

// The window icon of the main window and of the program's dialogs.
QIcon AppIcon();

// The background tile, 145 x 148 pixels.
QImage BackgroundTile();

// A toolbar button image by name: "new", "open", "save", "print", "read",
// "write", "about".
QIcon ToolbarImage(const char *name);

// Where the tiles of a background for a screen go: every row from 0 to the
// screen height and every column from 0 to the screen width, inclusive, in
// steps of the tile's size. The last row and column may run past the edge.
std::vector<QPoint> TileOrigins(QSize screen, QSize tile);

// One picture as large as the screen, tiled from the background tile. It is
// drawn once, so a resize of the window never redraws the tiles.
QPixmap TileMDIBkgd(QSize screen);

} // namespace kova
