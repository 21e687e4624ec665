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
};
ChannelEditState &ChannelEdit();

// Installs the host and fills the hooks that the main window and the link
// call: showAllChData, layoutChannelGrid, resetChannelWindow,
// showChannelWindow, and the grid row the channel codec writes.
void InstallChannelWindows(ChannelWindowHost host);
// Tests: both windows deleted, the state and the hooks as at start-up.
void ResetChannelWindows();

// Factories. The channel window is created and loaded at its first reference
// and stays loaded; the dialog exists only while it is open (nullptr else).
ChannelForm *ChannelWindow();
ChannelEditForm *ChannelEditWindow();
// The dialog while ChannelEditFormOpen is set, else nullptr.
ChannelEditForm *OpenChannelEditWindow();
// The Channel Edit button: the dialog (created when needed) shown on channel n.
ChannelEditForm *ShowChannelEditWindow(int channel);
QMdiArea *ChannelMdiArea();

// Window-menu entry k, or nullptr when the host has none.
QAction *WindowEntry(int k);
void SetWindowEntryCaption(int k, const QString &caption); // also shows it
void HideWindowEntry(int k);
bool AppClosing();

// Edit > Channel Information: flag set, entry 0 shown, window on top.
void OpenChannelWindow();
// The language step: grid headers, buttons, label and the fixed caption.
void CaptionChannelWindow();

} // namespace kova
