#pragma once
// What the windows of the lower libraries (link, channels, features, ...) ask
// of the main window. The main window installs these when it starts; a test
// installs what it needs. Each is optional: an unset hook does nothing.
#include "platform/EditorId.h"

#include <QString>
#include <functional>

class QWidget;

namespace kova {

struct AppHooks {
    QWidget *mainWindow = nullptr;

    // Every open editor window except the channel window, in the fixed order.
    std::function<void()> unloadEditorWindows;
    // The channel window back to its normal size at the top left.
    std::function<void()> resetChannelWindow;
    // Redraws every channel of the grid from the image.
    std::function<void()> showAllChData;
    // Lays the channel grid out as the closing of the transfer dialog does:
    // header row and column widths of a transfer, rows for the channel count.
    std::function<void()> layoutChannelGrid;
    // Gives the channel grid only the rows and height of the image's channel
    // count, headers and widths as they are (Open, a model change).
    std::function<void()> layoutChannelRows;
    // Marks the channel window open and shows its Window-menu entry.
    std::function<void()> showChannelWindow;
    // The image is the document's new starting point: the snapshot that the
    // exit's changed test compares with is taken now.
    std::function<void()> takeFrameSnapshot;
    // The document's file name (a name without a folder after a read).
    std::function<void(const QString &)> setDataFileName;
    // The document's file name as it stands (DataFileName).
    std::function<QString()> dataFileName;
    // Rebuilds the main window's caption from the image's model bytes.
    std::function<void()> refreshMainTitle;
    // The port number shown in the status bar changed.
    std::function<void()> refreshPortStatus;
    std::function<void(bool)> setMainWindowEnabled;

    // Editor windows. An editor window became the active window: check its
    // Window-menu entry k and uncheck every other visible entry.
    std::function<void(int)> markWindowMenuEntry;
    // An editor window was closed or unloaded: clear its open flag, hide its
    // Window-menu entry, and hide the Window menu when no window is left open.
    std::function<void(EditorId)> editorWindowClosed;
    // Opens a window of the registry as its Edit command does (the channel
    // window's Channel Edit button opens the channel edit dialog this way):
    // flag set, entry shown, captioned and checked, the window created when
    // needed and shown in front.
    std::function<void(EditorId)> openEditorWindow;
    // Makes the main window's Window menu visible.
    std::function<void()> showWindowMenu;
};

AppHooks &Hooks();
void ResetHooks();

// Calls a hook when it is set.
template <typename F, typename... Args>
void CallHook(const F &hook, Args &&...args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace kova
