#pragma once
// The Window menu's arrangements over the main window's MDI area. The area's
// own cascade sizes each window from its size hint, which the windows laid
// out in twips do not give (it leaves them a bare caption bar), and it offers
// one tiling only.
class QMdiArea;

namespace kova {

// Overlaps the visible windows that are not minimised from the top left of the
// client area, the back window first, each one caption bar further down and
// to the right than the one behind it, and starting again at the top left
// where a caption bar would leave the area at the bottom. Each editor window
// takes the size it was drawn (EditorWindow::drawnSize); another window keeps
// its size. Maximised windows are restored first; the order in front is kept.
void CascadeSubWindows(QMdiArea *area);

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
