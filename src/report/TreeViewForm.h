#pragma once
// TreeViewForm: a navigator over the editor windows. One tree: a root that
// names the radio's band and five nodes, one per window it opens (channel
// information, optional features, key assignment, scan information,
// embedded message). It shows no setting values and reads only the band code
// of the image, when it loads.
//
// A double-click opens the selected node's window when the last click on a
// node lies less than 500 ms back (times from TickClock); Enter opens it
// always. The window is opened through the main window's registry, as its
// Edit command does; then the Window menu is shown and the tree window takes
// the focus back. The root opens nothing. Captions and node texts are taken
// in the language of the load; a language change unloads the window. Each
// node keeps its key ("R" the root, "C1", "C2", "C3", "C4", "C8") as its
// Qt::UserRole data.
#include "platform/EditorWindow.h"

class QPushButton;
class QTreeWidgetItem;

namespace kova {

class NodeTree;

class TreeViewForm : public EditorWindow {
    Q_OBJECT
public:
    TreeViewForm();

    // Milliseconds after a node click within which a double-click acts.
    static constexpr qint64 kDoubleClickLimitMs = 500;

    NodeTree *tree() const { return treView; }
    QPushButton *closeButton() const { return cmdClose; }
    QPushButton *helpButton() const { return CmdHelp; }

protected:
    void Form_Load() override;

private:
    void addNodes();
    void treView_NodeClick();
    void treView_DblClick();
    void openNodeWindow();

    NodeTree *treView;
    QPushButton *cmdClose;
    QPushButton *CmdHelp;
    bool nodeClicked_ = false; // a node was clicked since the load
    qint64 nodeClickTick_ = 0; // when: at the load, then at each node click
};

} // namespace kova
