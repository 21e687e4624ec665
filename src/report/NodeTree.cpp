#include "report/NodeTree.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace kova {

NodeTree::NodeTree(QWidget *parent) : QTreeWidget(parent) {}

void NodeTree::mousePressEvent(QMouseEvent *event)
{
    // The tree's double-click handling replays a press of its own; that
    // press is part of the double-click, not a click.
    const bool onNode = !inDoubleClick_ && event->button() == Qt::LeftButton && itemAt(event->position().toPoint());
    QTreeWidget::mousePressEvent(event);
    if (onNode)
        emit nodeClicked();
}

void NodeTree::mouseDoubleClickEvent(QMouseEvent *event)
{
    inDoubleClick_ = true;
    QTreeWidget::mouseDoubleClickEvent(event);
    inDoubleClick_ = false;
    if (event->button() == Qt::LeftButton)
        emit dblClicked();
}

void NodeTree::keyPressEvent(QKeyEvent *event)
{
    QTreeWidget::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        emit enterPressed();
}

} // namespace kova
