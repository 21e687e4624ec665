#include "platform/TabControl.h"

#include <QTabBar>

namespace kova {

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    // A click on a tab gives the strip the focus, so the control being left
    // is validated first and can keep the page from turning.
    tabBar()->setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        const int before = previous_;
        previous_ = page;
        if (before >= 0 && page >= 0 && before != page)
            emit click(before);
    });
}

} // namespace kova
