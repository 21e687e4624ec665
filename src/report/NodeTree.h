#pragma once
// NodeTree: the tree control of the tree view. Besides a tree widget's own
// behaviour it reports the three events its window acts on:
// - nodeClicked: the left button went down on a node (any node, the root too);
// - dblClicked: a double-click of the left button anywhere in the tree,
//   on a node or on its empty part, after the tree's own handling (a node
//   with children opens or closes);
// - enterPressed: Enter (either key), after the tree's own handling.
// Moving the selection with the keys is no node click.
#include <QTreeWidget>

namespace kova {

class NodeTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit NodeTree(QWidget *parent = nullptr);

signals:
    void nodeClicked();
    void dblClicked();
    void enterPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool inDoubleClick_ = false;
};

} // namespace kova
