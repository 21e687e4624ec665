#pragma once
// The main window's menu bar and toolbar as tables: every command with its
// control name, caption number, shortcut, design visibility and help context
// number, and the toolbar buttons with their tooltips and images. The main
// window builds its menus and its toolbar by walking these tables.
#include <vector>

namespace kova {

enum class Command {
    None,
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    FilePrint,
    FilePreview,
    FileExit,
    ModelInformation,
    EditChannelInformation,
    EditOptionalFeatures,
    EditKeyAssignment,
    EditScanInformation,
    EditDTMF,
    EditFleetSig,
    EditTestFrequency,
    EditEmbeddedMessage,
    ProgramRead,
    ProgramWrite,
    ProgramTestMode,
    ProgramMemoryMap,
    ToolRadioInformation,
    SetupCommunicationPort,
    SetupLanguageFileSetup,
    SetupOSCSetup,
    ViewTreeView,
    ViewToolbar,
    ViewStatusBar,
    WindowCascade,
    WindowHorizontally,
    WindowVertically,
    WindowArrangeIcon,
    WindowCloseAll,
    HelpTopics,
    HelpAbout,
};

struct MenuItemDesign {
    enum Kind { Menu, Item, Separator, WindowEntries };
    Kind kind;
    const char *name; // the control name, also the action's object name
    int caption = 0;  // n: LoadLangString(n), 0 for none
    const char *shortcut = nullptr;
    bool hidden = false;  // hidden in the design; no code shows it
    bool checked = false; // a check mark at start (View > Toolbar, Status Bar)
    int helpContext = 0;  // F1 help context number, 0 for none
    Command command = Command::None;
};

// The menu bar in display order: each Menu row starts a menu, the rows after
// it are its items.
const std::vector<MenuItemDesign> &MainMenuDesign();

// The number of Window-menu entries (MnuWindowSub 0-8).
constexpr int kWindowEntries = 9;

struct ToolButtonDesign {
    int index;         // 1-11; the separators 4, 6, 8, 10 have no row
    const char *key;   // "New", ...; the action's object name is "Toolbar1_" + key
    int tooltip;       // n: LoadLangString(n)
    const char *image; // toolbar image name
    Command command;
};

const std::vector<ToolButtonDesign> &ToolbarDesign();

// The index after which each separator follows (4, 6, 8, 10).
bool ToolbarSeparatorAt(int index);

} // namespace kova
