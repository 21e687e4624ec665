#pragma once
// The editor windows that the main window's registry keeps an open flag for.
// Windows 0-8 have entry k = their value in the main window's Window menu;
// the tree view has none.
namespace kova {

enum class EditorId {
    ChannelForm = 0,
    OptionalForm = 1,
    KeyAssign = 2,
    ScanForm = 3,
    DTMFForm = 4,
    FleetsigForm = 5,
    TestChannelForm = 6,
    EmbedInfoForm = 7,
    ChannelEditForm = 8,
    TreeViewForm = 9,
    None = 10, // a window outside the registry
};

// The Window-menu entry of a window, -1 when it has none.
constexpr int WindowMenuEntry(EditorId id)
{
    return static_cast<int>(id) <= static_cast<int>(EditorId::ChannelEditForm) ? static_cast<int>(id) : -1;
}

} // namespace kova
