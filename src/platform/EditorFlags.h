#pragma once
// The open flag of every editor window (ChannelFormOpen ... TreeViewFormOpen),
// kept in one place for the whole program. The main window's window registry
// sets and clears them as windows open, close and unload; a window tests
// another window's flag before it writes that window's fields (the channel
// grid and the channel edit dialog keep each other current this way).
#include "platform/EditorId.h"

namespace kova {

// The flag of one window; EditorId::None has none.
bool EditorOpen(EditorId id);
void SetEditorOpen(EditorId id, bool open);
// True while any of the flags is set.
bool AnyEditorOpen();
// Every flag False, as at start-up (tests call this).
void ResetEditorOpenFlags();

} // namespace kova
