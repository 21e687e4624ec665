#pragma once
// The program's own images: the window icon, the background tile and the
// toolbar buttons (src/shell/images, drawn by images/DrawImages.cpp).
#include <QBrush>
#include <QIcon>
#include <QImage>
#include <QPixmap>

namespace kova {

// The window icon of the main window and of the program's dialogs.
QIcon AppIcon();

// The background tile, 145 x 148 pixels.
QImage BackgroundTile();

// A toolbar button image by name: "new", "open", "save", "print", "read",
// "write", "about".
QIcon ToolbarImage(const char *name);

// The main window's background: the background tile repeated across and down
// from the top left corner of the window's client area, over white. It is a
// brush of the one tile that the area repeats as it paints, not a picture as
// large as the screen drawn at start-up: that picture (8 MB on a 1920 x 1080
// screen, all written before the window could show) cost more of the start
// than the rest of the main window, and the window shows the same.
QBrush TileMDIBkgd();

} // namespace kova
