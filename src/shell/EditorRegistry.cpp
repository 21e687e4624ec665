#include "shell/EditorRegistry.h"

#include "platform/AppHooks.h"
#include "platform/EditorFlags.h"
#include "platform/FieldTable.h"
#include "resources/StringTable.h"
#include "shell/MdiArrange.h"
#include "shell/Titles.h"

#include <QAction>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScopedValueRollback>

namespace kova {

namespace {

using E = EditorId;

// Unloaded before the document is replaced, in this order; the channel
// window stays.
constexpr EditorId kUnloadOrder[] = {
    E::OptionalForm,    E::KeyAssign,     E::ScanForm,     E::DTMFForm,        E::FleetsigForm,
    E::TestChannelForm, E::EmbedInfoForm, E::TreeViewForm, E::ChannelEditForm,
};

constexpr int index(EditorId id) { return static_cast<int>(id); }

bool inRegistry(EditorId id) { return id != EditorId::None; }

// The Window-menu entries 1-8 take caption n = 40 + k.
constexpr int kEntryCaptionBase = 40;

void hideWindow(EditorWindow *window)
{
    if (QMdiSubWindow *sub = window->subWindow())
        sub->hide();
    else
        window->hide();
}

} // namespace

EditorRegistry::EditorRegistry(QMdiArea *area, QAction *windowMenu, std::vector<QAction *> entries, QObject *parent)
    : QObject(parent), area_(area), windowMenu_(windowMenu), entries_(std::move(entries))
{
    // When the active window closes, the window active before it takes its
    // place, as in a Windows MDI frame (not the next one created), so that
    // the keyboard (Ctrl+F4 again, the fields' keys) still reaches a window.
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

EditorRegistry::~EditorRegistry()
{
    if (hooksInstalled_) {
        AppHooks &h = Hooks();
        h.unloadEditorWindows = nullptr;
        h.resetChannelWindow = nullptr;
        h.showChannelWindow = nullptr;
        h.markWindowMenuEntry = nullptr;
        h.editorWindowClosed = nullptr;
        h.openEditorWindow = nullptr;
        h.showWindowMenu = nullptr;
    }
    // Windows the MDI area holds go with it; one that was loaded but never
    // shown has no owner but this.
    for (const QPointer<EditorWindow> &w : windows_)
        if (w && !w->subWindow() && !w->parent())
            delete w.data();
}

void EditorRegistry::installHooks()
{
    AppHooks &h = Hooks();
    h.unloadEditorWindows = [this] { unloadEditorWindows(UnloadReason::ImageReplaced); };
    h.resetChannelWindow = [this] { resetChannelWindow(); };
    h.showChannelWindow = [this] { showChannelWindow(); };
    h.markWindowMenuEntry = [this](int k) { markWindowMenuEntry(k); };
    h.editorWindowClosed = [this](EditorId id) { editorWindowClosed(id); };
    h.openEditorWindow = [this](EditorId id) { openEditorWindow(id); };
    h.showWindowMenu = [this] { showWindowMenu(); };
    hooksInstalled_ = true;
}

void EditorRegistry::setFactory(EditorId id, EditorFactory factory)
{
    if (inRegistry(id))
        factories_[index(id)] = std::move(factory);
}

void EditorRegistry::setCurrentChannelAccess(std::function<int()> get, std::function<void(int)> set)
{
    getCurrentChannel_ = std::move(get);
    setCurrentChannel_ = std::move(set);
}

QAction *EditorRegistry::entry(int k) const { return entries_.at(k); }

EditorWindow *EditorRegistry::window(EditorId id) const
{
    if (!inRegistry(id))
        return nullptr;
    EditorWindow *w = windows_[index(id)];
    return w && !w->isReleased() ? w : nullptr;
}

EditorWindow *EditorRegistry::loadedWindow(EditorId id)
{
    if (EditorWindow *w = window(id))
        return w;
    if (!inRegistry(id) || !factories_[index(id)])
        return nullptr;
    EditorWindow *w = factories_[index(id)]();
    if (!w)
        return nullptr;
    windows_[index(id)] = w;
    // The unload releases the window: the next opening creates a new one.
    connect(w, &EditorWindow::unloaded, this, [this, id, released = QPointer<EditorWindow>(w)] {
        if (windows_[index(id)] == released)
            windows_[index(id)] = nullptr;
    });
    w->load();
    return w;
}

void EditorRegistry::showInFront(EditorWindow *window)
{
    if (!window)
        return;
    // Watched for its hiding and closing (a second install replaces the first).
    if (QMdiSubWindow *sub = window->showInMdi(area_))
        sub->installEventFilter(this);
}

bool EditorRegistry::eventFilter(QObject *watched, QEvent *event)
{
    // A window hid or closed and no shown window is left active (the channel
    // window hides rather than closes, and the area takes over from a closing
    // window only when the window active before it is shown): the shown
    // window that was active last becomes active, so that the keyboard still
    // reaches a window.
    auto *sub = qobject_cast<QMdiSubWindow *>(watched);
    if (handOver_ && sub && event->type() == QEvent::Hide && sub->isHidden()) {
        QMdiSubWindow *current = area_->currentSubWindow();
        if (!current || current == sub || current->isHidden())
            if (QMdiSubWindow *next = windowBehind(sub))
                area_->setActiveSubWindow(next);
    }
    return QObject::eventFilter(watched, event);
}

QMdiSubWindow *EditorRegistry::windowBehind(const QMdiSubWindow *sub) const
{
    // From the most recently active window back.
    const QList<QMdiSubWindow *> order = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if (*it != sub && !(*it)->isHidden())
            return *it;
    return nullptr;
}

QString EditorRegistry::entryCaption(int k) const
{
    if (k == 0)
        return ChannelEntryCaption(getCurrentChannel_ ? getCurrentChannel_() : 1);
    return LoadLangString(kEntryCaptionBase + k);
}

void EditorRegistry::uncheckOtherEntries(int k)
{
    for (int j = 0; j < static_cast<int>(entries_.size()); ++j)
        if (j != k && entry(j)->isVisible())
            entry(j)->setChecked(false);
}

void EditorRegistry::openEditorWindow(EditorId id)
{
    if (id == EditorId::TreeViewForm) {
        showTreeView();
        return;
    }
    if (!inRegistry(id) || (!window(id) && !factories_[index(id)]))
        return;
    showWindowMenu();
    SetEditorOpen(id, true);
    const int k = WindowMenuEntry(id);
    if (!entry(k)->isVisible()) {
        showEntry(k, entryCaption(k));
        entry(k)->setChecked(true);
        uncheckOtherEntries(k);
    }
    // The first opening creates and loads the window; its activation then
    // marks its entry.
    showInFront(loadedWindow(id));
}

void EditorRegistry::showTreeView()
{
    if (!window(EditorId::TreeViewForm) && !factories_[index(EditorId::TreeViewForm)])
        return;
    SetEditorOpen(EditorId::TreeViewForm, true);
    showInFront(loadedWindow(EditorId::TreeViewForm));
}

void EditorRegistry::showChannelWindow()
{
    // The flag goes with the window on screen, whoever shows it, so that the
    // Window menu stays while the channel window is there.
    SetEditorOpen(EditorId::ChannelForm, true);
    showWindowMenu();
    showChannelEntry();
    showInFront(loadedWindow(EditorId::ChannelForm));
}

void EditorRegistry::markWindowMenuEntry(int k)
{
    if (k < 0 || k >= static_cast<int>(entries_.size()))
        return;
    entry(k)->setChecked(true);
    uncheckOtherEntries(k);
}

void EditorRegistry::editorWindowClosed(EditorId id)
{
    SetEditorOpen(id, false);
    const int k = WindowMenuEntry(id);
    if (k >= 0 && entry(k)->isVisible())
        entry(k)->setVisible(false);
    updateWindowMenu();
}

void EditorRegistry::updateWindowMenu()
{
    if (!AnyEditorOpen())
        windowMenu_->setVisible(false);
}

void EditorRegistry::windowEntryChosen(int k)
{
    if (k < 0 || k >= static_cast<int>(entries_.size()))
        return;
    entry(k)->setChecked(true);
    if (EditorWindow *w = window(static_cast<EditorId>(k)); w && w->subWindow()) {
        area_->setActiveSubWindow(w->subWindow());
        w->subWindow()->raise();
    }
    uncheckOtherEntries(k);
}

void EditorRegistry::closeAll()
{
    withoutHandOver([this] {
        for (int k = 0; k < static_cast<int>(entries_.size()); ++k) {
            const auto id = static_cast<EditorId>(k);
            if (!EditorOpen(id))
                continue;
            if (EditorWindow *w = window(id))
                hideWindow(w);
            entry(k)->setVisible(false);
        }
        if (EditorOpen(EditorId::TreeViewForm))
            if (EditorWindow *tree = window(EditorId::TreeViewForm))
                hideWindow(tree);
    });
    windowMenu_->setVisible(false);
}

void EditorRegistry::arrange(Arrangement arrangement)
{
    switch (arrangement) {
    case Arrangement::Cascade: CascadeSubWindows(area_); break;
    case Arrangement::TileHorizontally: TileSubWindows(area_, false); break;
    case Arrangement::TileVertically: TileSubWindows(area_, true); break;
    case Arrangement::ArrangeIcons: ArrangeIconicSubWindows(area_); break;
    }
}

bool EditorRegistry::commitEditing()
{
    std::vector<QPointer<EditorWindow>> order;
    for (const QPointer<EditorWindow> &w : windows_) {
        if (!w || !w->isLoaded())
            continue;
        if (w->subWindow() && w->subWindow() == area_->activeSubWindow())
            order.insert(order.begin(), w);
        else
            order.push_back(w);
    }
    for (const QPointer<EditorWindow> &w : order) {
        if (!w || w->fields().commitActiveControl())
            continue;
        if (w) { // its refusal was shown; the field keeps the focus
            openEditorWindow(w->editorId());
            if (QWidget *control = w->fields().activeControl())
                control->setFocus(Qt::OtherFocusReason);
        }
        return false;
    }
    return true;
}

void EditorRegistry::unloadEditorWindows(UnloadReason reason)
{
    // A window that stays loaded (the channel window, a window hidden
    // without its flag) must not write what it loaded over the new image.
    if (reason == UnloadReason::ImageReplaced)
        EditorWindow::NoteImageReplaced();
    withoutHandOver([this, reason] {
        for (EditorId id : kUnloadOrder) {
            if (!EditorOpen(id))
                continue;
            // The window's own unload clears its flag and hides its entry; a
            // flag without a window is cleared here the same way.
            if (EditorWindow *w = window(id))
                w->unloadWindow(reason);
            else
                editorWindowClosed(id);
        }
    });
}

void EditorRegistry::withoutHandOver(const std::function<void()> &step)
{
    // The area's own choice for a closing window meanwhile is the one it
    // makes by itself: the next window created, and only when it is shown.
    const QScopedValueRollback<bool> handOver(handOver_, false);
    area_->setActivationOrder(QMdiArea::CreationOrder);
    step();
    area_->setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

void EditorRegistry::resetChannelWindow()
{
    EditorWindow *w = window(EditorId::ChannelForm);
    QMdiSubWindow *sub = w ? w->subWindow() : nullptr;
    if (!sub)
        return;
    // Restored without being shown: the callers that want it on screen show it.
    if (sub->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))
        sub->setWindowState(sub->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    sub->move(0, 0);
}

void EditorRegistry::showWindowMenu() { windowMenu_->setVisible(true); }

void EditorRegistry::showEntry(int k, const QString &caption)
{
    entry(k)->setText(caption);
    entry(k)->setVisible(true);
}

void EditorRegistry::setEntryCaption(int k, const QString &caption) { entry(k)->setText(caption); }

void EditorRegistry::showChannelEntry()
{
    if (entry(0)->isVisible())
        return;
    if (setCurrentChannel_)
        setCurrentChannel_(1);
    showEntry(0, ChannelEntryCaption(1));
    entry(0)->setChecked(false);
}

} // namespace kova
