#include "report/TreeViewForm.h"

#include "model/FrameData.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/FieldTable.h"
#include "platform/HelpService.h"
#include "platform/TickClock.h"
#include "platform/Twips.h"
#include "report/NodeTree.h"
#include "resources/StringTable.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace kova {

namespace {

// The five nodes under the root, in order: key, text number, window opened.
// A node is told by its text; the key only names it.
struct NodeRow {
    const char *key;
    int text;
    EditorId window;
};

constexpr NodeRow kNodes[] = {
    {"C1", 195, EditorId::ChannelForm},  // " Channel Information"
    {"C2", 41, EditorId::OptionalForm},  // " Optional Features"
    {"C3", 42, EditorId::KeyAssign},     // " Key Assignment"
    {"C4", 43, EditorId::ScanForm},      // " Scan Information"
    {"C8", 47, EditorId::EmbedInfoForm}, // " Embedded Message"
};

constexpr int kKeyRole = Qt::UserRole;
constexpr int kVhfBandLimit = 0x0A; // band codes below it are VHF radios

const QSize kNodeImageSize(12, 15);

// The one image of every node: a small sheet with a folded corner.
QPixmap nodeImage()
{
    QPixmap image(kNodeImageSize);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const QPolygon sheet({{1, 1}, {7, 1}, {10, 4}, {10, 13}, {1, 13}});
    p.setPen(QColor(0x40, 0x40, 0x80));
    p.setBrush(QColor(0xF0, 0xF4, 0xFF));
    p.drawPolygon(sheet);
    p.drawLine(7, 1, 7, 4);
    p.drawLine(7, 4, 10, 4);
    p.setPen(QColor(0x30, 0x70, 0xC0));
    for (int y = 6; y <= 11; y += 2)
        p.drawLine(3, y, 8, y);
    return image;
}

QString rootText()
{
    return Image().at(addr::BandCode) < kVhfBandLimit ? QStringLiteral("KOVA-215 (VHF)")
                                                      : QStringLiteral("KOVA-215 (UHF)");
}

} // namespace

TreeViewForm::TreeViewForm() : EditorWindow(EditorId::TreeViewForm)
{
    setObjectName(QStringLiteral("TreeViewForm"));
    treView = new NodeTree(this);
    treView->setObjectName(QStringLiteral("treView"));
    treView->setHeaderHidden(true);
    treView->setIconSize(kNodeImageSize);
    SetGeometryTwips(treView, 165, 165, 2950, 3045);
    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetGeometryTwips(cmdClose, 3370, 2400, 1100, 370);
    CmdHelp = new QPushButton(this);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    SetGeometryTwips(CmdHelp, 3370, 2845, 1100, 370);

    connect(treView, &NodeTree::nodeClicked, this, [this] { treView_NodeClick(); });
    connect(treView, &NodeTree::dblClicked, this, [this] { treView_DblClick(); });
    connect(treView, &NodeTree::enterPressed, this, [this] { openNodeWindow(); });
    FieldTable &f = fields();
    f.add(cmdClose).onClick([this] { closeEditorWindow(); });
    f.add(CmdHelp).onClick([] { HelpService::showTopic(QStringLiteral("treeview.htm")); });
}

void TreeViewForm::Form_Load()
{
    setOuterSize(3795, 4755);
    setStandardIcon();
    setWindowTitle(caption(194));
    treView->setAccessibleName(caption(194));
    cmdClose->setText(caption(75));
    CmdHelp->setText(caption(76));
    addNodes();
    nodeClicked_ = false;
    nodeClickTick_ = TickClock::now();
}

void TreeViewForm::addNodes()
{
    const QIcon image(nodeImage());
    auto *root = new QTreeWidgetItem(treView, {rootText()});
    root->setData(0, kKeyRole, QStringLiteral("R"));
    root->setIcon(0, image);
    QTreeWidgetItem *last = nullptr;
    for (const NodeRow &row : kNodes) {
        last = new QTreeWidgetItem(root, {caption(row.text)});
        last->setData(0, kKeyRole, QLatin1String(row.key));
        last->setIcon(0, image);
    }
    // Bringing the last node into view opens the root.
    treView->scrollToItem(last);
    treView->setCurrentItem(root);
}

void TreeViewForm::treView_NodeClick()
{
    nodeClickTick_ = TickClock::now();
    nodeClicked_ = true;
}

// Acts on the selected node, wherever the double-click landed, when the last
// node click lies less than the limit back.
void TreeViewForm::treView_DblClick()
{
    const qint64 elapsed = TickClock::now() - nodeClickTick_;
    if (!nodeClicked_ || elapsed >= kDoubleClickLimitMs)
        return;
    openNodeWindow();
}

void TreeViewForm::openNodeWindow()
{
    const QTreeWidgetItem *node = treView->currentItem();
    const QString text = node ? node->text(0) : QString();
    for (const NodeRow &row : kNodes) {
        if (text == LoadLangString(row.text)) {
            CallHook(Hooks().openEditorWindow, row.window);
            break;
        }
    }
    CallHook(Hooks().showWindowMenu);
    // The opened window stays behind; the tree keeps the focus.
    if (QMdiSubWindow *sub = subWindow()) {
        if (QMdiArea *area = sub->mdiArea())
            area->setActiveSubWindow(sub);
        sub->raise();
    }
    treView->setFocus();
}

} // namespace kova
