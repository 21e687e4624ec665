#pragma once
// The main window's registry of editor windows: the open flag of each of the
// ten windows (kept in platform/EditorFlags.h) and the nine Window-menu
// entries, with the steps that open, mark, close, hide, unload and arrange the
// windows.
//
// There is no list of windows besides the flags and the entries. Each window
// joins through a factory (setFactory) that its library's line in
// CommandWiring.cpp gives; a window without a factory cannot be opened, and
// its Edit command does nothing.
//
// Entry k of the Window menu belongs to the window with EditorId k (0-8); the
// tree view has none.
#include "platform/EditorId.h"
#include "platform/EditorWindow.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <functional>
#include <vector>

class QAction;
class QMdiArea;
class QMdiSubWindow;

namespace kova {

using EditorFactory = std::function<EditorWindow *()>;

// The main window's Arrange: the Window menu's four arrangements.
enum class Arrangement {
    Cascade = 0,
    TileHorizontally = 1, // the windows one above the other
    TileVertically = 2,   // the windows side by side
    ArrangeIcons = 3,     // the minimised windows in a row along the bottom
};

class EditorRegistry : public QObject {
    Q_OBJECT
public:
    // `windowMenu` is the Window menu's own action (MnuWindow), `entries`
    // the entries MnuWindowSub(0) to MnuWindowSub(8).
    EditorRegistry(QMdiArea *area, QAction *windowMenu, std::vector<QAction *> entries, QObject *parent = nullptr);
    ~EditorRegistry() override;

    // The hooks through which the link and the editor windows reach the
    // registry (unload, reset and show the channel window, mark an entry, a
    // window closed, open a window, show the Window menu). The registry's
    // destruction clears them.
    void installHooks();

    void setFactory(EditorId id, EditorFactory factory);
    // CurChannel, the channel window's current channel, read for the caption
    // of entry 0 and set to 1 when entry 0 comes back. Without it the caption
    // names channel 1.
    void setCurrentChannelAccess(std::function<int()> get, std::function<void(int)> set);

    // The window of `id` while it is loaded (shown or hidden), else none.
    EditorWindow *window(EditorId id) const;
    // The window of `id`, created through its factory and loaded when there is
    // none yet; none without a factory.
    EditorWindow *loadedWindow(EditorId id);

    // The Edit command of entry k (and a tree-view node, and the channel
    // window's Channel Edit button for entry 8): menu shown, flag set, entry
    // shown, captioned and checked when it was hidden, window shown in front.
    void openEditorWindow(EditorId id);
    // View > Tree View: flag set, tree view shown in front; the Window menu is
    // not touched.
    void showTreeView();
    // The start-up, New, Open, a model change and the end of a radio transfer
    // show the channel window: its flag set, the Window menu and entry 0 shown
    // (entry 0 captioned for channel 1 when it was hidden), the window shown.
    void showChannelWindow();

    // A window became active: entry k checked, every other visible entry unchecked.
    void markWindowMenuEntry(int k);
    // A window closed or unloaded: its flag cleared, its entry hidden, and the
    // Window menu hidden when no window is left open.
    void editorWindowClosed(EditorId id);
    // Hides the Window menu when every open flag is False; never shows it.
    void updateWindowMenu();

    // A Window-menu entry was chosen: its window comes to the front.
    void windowEntryChosen(int k);
    // Close All Windows: every open window and its entry hidden, the flags
    // kept, the Window menu hidden.
    void closeAll();
    void arrange(Arrangement arrangement);

    // Before a command that reads the image: the field or cell being edited
    // in every loaded window, the active window first, committed as leaving
    // it would (FieldTable::commitActiveControl). False when a rule refused
    // a value: that window comes to the front with the focus on the field.
    bool commitEditing();

    // Every open editor but the channel window unloaded, in the fixed order.
    void unloadEditorWindows(UnloadReason reason);
    // The channel window back to its normal size at the top left.
    void resetChannelWindow();

    // The Window menu made visible.
    void showWindowMenu();
    // Entry k made visible with a caption; its check mark is not changed.
    void showEntry(int k, const QString &caption);
    void setEntryCaption(int k, const QString &caption);
    // Entry 0 when it is hidden: shown, CurChannel set to 1, captioned for
    // channel 1 and unchecked.
    void showChannelEntry();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QAction *entry(int k) const;
    QString entryCaption(int k) const;
    void uncheckOtherEntries(int k);
    void showInFront(EditorWindow *window);
    // The shown window other than `sub` that was active last, if any.
    QMdiSubWindow *windowBehind(const QMdiSubWindow *sub) const;
    // Runs a step in which several windows go at once (Close All, the
    // unloading before a new image): the windows left do not take over one
    // after another, and the caller shows the window that follows.
    void withoutHandOver(const std::function<void()> &step);

    QMdiArea *area_;
    QAction *windowMenu_;
    std::vector<QAction *> entries_;
    std::array<EditorFactory, static_cast<int>(EditorId::None)> factories_;
    std::array<QPointer<EditorWindow>, static_cast<int>(EditorId::None)> windows_;
    std::function<int()> getCurrentChannel_;
    std::function<void(int)> setCurrentChannel_;
    bool hooksInstalled_ = false;
    bool handOver_ = true; // a hidden active window hands the activation on
};

} // namespace kova
