#include "platform/TabControl.h"

namespace kova {

TabControl::TabControl(QWidget *parent) : QTabWidget(parent)
{
    connect(this, &QTabWidget::currentChanged, this, [this](int page) {
        const int before = previous_;
        previous_ = page;
        if (before >= 0 && page >= 0 && before != page)
            emit click(before);
    });
}

} // namespace kova
