#pragma once
// The Window menu's tilings and Arrange Icons over the main window's MDI area
// (the area itself offers cascading and one tiling only).
class QMdiArea;

namespace kova {

// Tiles the visible windows that are not minimised over the client area,
// above the row of minimised windows, the active window first. The windows
// go into a grid of about the square root of their count in rows and as many
// columns, filled column by column, the last column taking the windows left
// over: with `sideBySide` the grid has more columns than rows (two or three
// windows stand side by side), otherwise more rows (they stand one above the
// other). Maximised windows are restored first.
void TileSubWindows(QMdiArea *area, bool sideBySide);

// Lines up the visible minimised windows along the bottom of the client area,
// from the left, row above row when one row is full. Returns the top of the
// highest row, the height of the area when there is none.
int ArrangeIconicSubWindows(QMdiArea *area);

} // namespace kova
