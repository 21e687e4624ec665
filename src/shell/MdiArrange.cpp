/*
 * Places the windows of an MDI area in three ways: overlapped, tiled, or minimised and lined up at
 * the bottom. One helper picks the windows by state, so hidden ones are left where they are and
 * minimised ones are handled apart from the others. Tiling runs the minimised line-up first and
 * takes its result as the height left for the grid; cascading does not.
 */
#include "shell/MdiArrange.h"

#include "platform/EditorWindow.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QtMath>
#include <algorithm>
#include <utility>

namespace kova {

namespace {

QList<QMdiSubWindow *> visibleWindows(QMdiArea *area, QMdiArea::WindowOrder order, bool minimised)
{
    QList<QMdiSubWindow *> list;
    for (QMdiSubWindow *w : area->subWindowList(order))
        if (w->isVisible() && w->isMinimized() == minimised)
            list.append(w);
    return list;
}

} // namespace

void CascadeSubWindows(QMdiArea *area)
{
    const QList<QMdiSubWindow *> windows = visibleWindows(area, QMdiArea::StackingOrder, false);
    const int bottom = area->viewport()->height();
    int offset = 0;
    for (QMdiSubWindow *w : windows) {
        if (w->isMaximized())
            w->showNormal();
        const int step = w->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, w);
        // With caption bars of 30 in an area 100 high the offsets run 0, 30, 60; then 90 + 30
        // passes 100 and the next window is back at 0.
        if (offset > 0 && offset + step > bottom)
            offset = 0;
        if (auto *editor = qobject_cast<EditorWindow *>(w->widget()); editor && !editor->drawnSize().isEmpty())
            w->resize(editor->drawnSize());
        w->move(offset, offset);
        offset += step;
    }
}

int ArrangeIconicSubWindows(QMdiArea *area)
{
    const QRect client = area->viewport()->rect();
    int x = 0;
    int bottom = client.height();
    int top = client.height();
    for (QMdiSubWindow *w : visibleWindows(area, QMdiArea::CreationOrder, true)) {
        const QSize size = w->size();
        // The x > 0 test leaves a window wider than the area in the row it starts. A new row
        // stands on the tallest window so far.
        if (x > 0 && x + size.width() > client.width()) {
            x = 0;
            bottom = top;
        }
        w->move(x, bottom - size.height());
        top = std::min(top, bottom - size.height());
        x += size.width();
    }
    return top;
}

void TileSubWindows(QMdiArea *area, bool sideBySide)
{
    QList<QMdiSubWindow *> windows = visibleWindows(area, QMdiArea::StackingOrder, false);
    std::reverse(windows.begin(), windows.end()); // the front window first
    const int count = static_cast<int>(windows.size());
    // Zero windows would give zero rows and a division by zero below.
    if (count == 0)
        return;
    const int width = area->viewport()->width();
    const int height = ArrangeIconicSubWindows(area);

    int rows = static_cast<int>(std::sqrt(static_cast<double>(count)));
    // Seven windows give 2 rows and 3 columns, filled 2, 2 and 3; swapped, 3 rows and 2 columns,
    // filled 3 and 4.
    int columns = count / rows;
    if (!sideBySide)
        std::swap(rows, columns);

    int placed = 0;
    for (int c = 0; c < columns; ++c) {
        const int inColumn = c == columns - 1 ? count - placed : rows;
        // Both edges come from the full width, so neighbours share an edge and rounding leaves no
        // gap: 100 in 3 columns splits at 33 and 66.
        const int left = width * c / columns;
        const int right = width * (c + 1) / columns;
        for (int r = 0; r < inColumn; ++r) {
            QMdiSubWindow *w = windows[placed++];
            if (w->isMaximized())
                w->showNormal();
            const int top = height * r / inColumn;
            const int bottom = height * (r + 1) / inColumn;
            w->setGeometry(left, top, right - left, bottom - top);
        }
    }
}

} // namespace kova
