#pragma once
// The channel window and the channel edit dialog as the rest of the program
// sees them: the process-wide state of channel editing, the factory of each
// window, and the steps the main window and the radio link call through
// their hooks (redraw, layout, reset, show).
#include <QString>
#include <functional>

class QAction;
class QMdiArea;

namespace kova {

class ChannelForm;
class ChannelEditForm;

// What the channel windows need of the main window.
struct ChannelWindowHost {
    QMdiArea *mdiArea = nullptr;               // the windows' parent area
    std::function<QAction *(int)> windowEntry; // Window-menu entry k (0-8), asked while the area lives
    std::function<bool()> appClosing;          // the exit was confirmed
};

// The grid's current channel, row and column (CurChannel, CurGridRow,
// CurGridCol), kept in one place with the windows.
struct ChannelEditState {
    int curChannel = 1;
    int curGridRow = 1;
    int curGridCol = 1;
    // The scan window's priority channel box while that window is open: the
    // dialog's priority box shows its channel there (0 for none). The scan
    // window sets it when it loads and clears it when it unloads.
    std::function<void(int)> showScanPriorityChannel;
};
ChannelEditState &ChannelEdit();

// Installs the host and fills the hooks that the main window and the link
// call: showAllChData, layoutChannelGrid, and the grid row the channel codec
// writes. Showing, resetting and opening the windows is the window
// registry's work.
void InstallChannelWindows(ChannelWindowHost host);
// Tests: both windows deleted, the state and the hooks as at start-up.
void ResetChannelWindows();

// Factories. The channel window is created and loaded at its first reference
// and stays loaded; the dialog exists only while it is open (nullptr else).
ChannelForm *ChannelWindow();
ChannelEditForm *ChannelEditWindow();
// The dialog while ChannelEditFormOpen is set, else nullptr.
ChannelEditForm *OpenChannelEditWindow();
// The dialog's factory for the window registry: the dialog, created when there is none.
ChannelEditForm *CreateChannelEditWindow();
// The Channel Edit button: the dialog opened through the window registry
// (created when needed) and shown on channel n; nullptr without a registry.
ChannelEditForm *ShowChannelEditWindow(int channel);

// Window-menu entry k, or nullptr when the host has none.
QAction *WindowEntry(int k);
void SetWindowEntryCaption(int k, const QString &caption); // also shows it
void HideWindowEntry(int k);
bool AppClosing();

// The language step: grid headers, buttons, label and the fixed caption.
void CaptionChannelWindow();

} // namespace kova
