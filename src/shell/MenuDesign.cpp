/*
 * Holds the menu bar and the toolbar as constant data, with no widget code. Both tables name what
 * an entry does by a Command value, which is what ties a toolbar button to the menu item that does
 * the same thing. The menu table depends on its row order, while the toolbar table carries
 * explicit positions that ToolbarSeparatorAt completes.
 */
#include "shell/MenuDesign.h"

namespace kova {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and pointers to its rows. Its strings are literals that nobody has to free.
const std::vector<MenuItemDesign> &MainMenuDesign()
{
    using M = MenuItemDesign;
    using C = Command;
    // Values are positional: kind, name, caption, shortcut, hidden, checked, help context,
    // command. A separator that is hidden therefore has to spell out 0 and nullptr before its
    // true. An item belongs to the nearest Menu row above it, so moving a row across a Menu row
    // moves it to another menu. Each Command stands in one row at most, which lets the main window
    // keep its actions in a map keyed by Command; help context numbers are no such key, since 5200
    // occurs twice. The MnuWindowSub row has no command, because a chosen entry is reported by its
    // number.
    static const std::vector<MenuItemDesign> design = {
        {M::Menu, "MnuFile", 1, nullptr, false, false, 2},
        {M::Item, "MnuFileNew", 2, "Ctrl+N", false, false, 2100, C::FileNew},
        {M::Item, "MnuFileOpen", 3, "Ctrl+O", false, false, 2200, C::FileOpen},
        {M::Item, "MnuFileSave", 4, "Ctrl+S", false, false, 2300, C::FileSave},
        {M::Item, "MnuFileSaveAs", 5, nullptr, false, false, 2400, C::FileSaveAs},
        {M::Separator, "MnuFileBlank1"},
        {M::Item, "MnuFilePrint", 6, "Ctrl+P", true, false, 2500, C::FilePrint},
        {M::Item, "MnuFilePreview", 7, nullptr, true, false, 2600, C::FilePreview},
        {M::Separator, "MnuFileBlank2", 0, nullptr, true},
        {M::Item, "MnuFileExit", 8, nullptr, false, false, 2700, C::FileExit},

        {M::Menu, "MnuModel", 9, nullptr, false, false, 2},
        {M::Item, "MnuModelInformation", 10, nullptr, false, false, 3, C::ModelInformation},

        {M::Menu, "MnuEdit", 11, nullptr, false, false, 2},
        {M::Item, "MnuEditChannelInformation", 12, nullptr, false, false, 4100, C::EditChannelInformation},
        {M::Separator, "MnuEditBlank1"},
        {M::Item, "MnuEditOptionalFeatures", 13, nullptr, false, false, 4200, C::EditOptionalFeatures},
        {M::Item, "MnuEditKeyAssignment", 14, nullptr, false, false, 4300, C::EditKeyAssignment},
        {M::Item, "MnuEditScanInformation", 15, nullptr, false, false, 4400, C::EditScanInformation},
        {M::Separator, "MnuEditBlank2", 0, nullptr, true},
        {M::Item, "MnuEditDTMF", 16, nullptr, true, false, 4500, C::EditDTMF},
        {M::Item, "MnuEditFleetSig", 17, nullptr, true, false, 4600, C::EditFleetSig},
        {M::Separator, "MnuEditBlank3"},
        {M::Item, "MnuEditTestFrequency", 18, nullptr, true, false, 4700, C::EditTestFrequency},
        {M::Item, "MnuEditEmbeddedMessage", 19, nullptr, false, false, 4800, C::EditEmbeddedMessage},

        {M::Menu, "MnuProgram", 20, nullptr, false, false, 2},
        {M::Item, "MnuProgramRead", 21, "Ctrl+R", false, false, 5100, C::ProgramRead},
        {M::Item, "MnuProgramWrite", 22, "Ctrl+W", false, false, 5200, C::ProgramWrite},
        {M::Item, "MnuProgramTestMode", 23, "Ctrl+T", true, false, 5200, C::ProgramTestMode},
        {M::Item, "MnuProgramMemoryMap", 24, "Ctrl+M", true, false, 0, C::ProgramMemoryMap},

        {M::Menu, "MnuTool", 25, nullptr, true, false, 2},
        {M::Item, "MnuToolRadioInformation", 26, nullptr, false, false, 6100, C::ToolRadioInformation},

        {M::Menu, "MnuSetup", 27, nullptr, false, false, 2},
        {M::Item, "MnuSetupCommunicationPort", 28, nullptr, false, false, 7100, C::SetupCommunicationPort},
        {M::Item, "MnuSetupLanguageFileSetup", 29, nullptr, false, false, 7200, C::SetupLanguageFileSetup},
        {M::Item, "MnuSetupOSCSetup", 254, nullptr, true, false, 0, C::SetupOSCSetup},

        {M::Menu, "MnuView", 30, nullptr, false, false, 2},
        {M::Item, "MnuViewTreeView", 31, nullptr, false, false, 8100, C::ViewTreeView},
        {M::Separator, "MnuViewBlank"},
        {M::Item, "MnuViewToolbar", 32, nullptr, false, true, 8200, C::ViewToolbar},
        {M::Item, "MnuViewStatusBar", 33, nullptr, false, true, 8300, C::ViewStatusBar},

        {M::Menu, "MnuWindow", 34, nullptr, false, false, 2},
        {M::Item, "MnuWindowCascade", 35, nullptr, false, false, 9100, C::WindowCascade},
        {M::Item, "MnuWindowHorizontally", 36, nullptr, false, false, 9200, C::WindowHorizontally},
        {M::Item, "MnuWindowVertically", 37, nullptr, false, false, 9300, C::WindowVertically},
        {M::Item, "MnuWindowArrangeIcon", 38, nullptr, false, false, 9400, C::WindowArrangeIcon},
        {M::Separator, "MnuWindowBlank1"},
        {M::Item, "MnuWindowCloseAll", 39, nullptr, false, false, 9500, C::WindowCloseAll},
        {M::Separator, "MnuWindowBlank2"},
        {M::WindowEntries, "MnuWindowSub"},

        {M::Menu, "MnuHelp", 49, nullptr, false, false, 2},
        {M::Item, "MnuHelpTopics", 50, nullptr, true, false, 0, C::HelpTopics},
        {M::Separator, "MnuHelpBlank", 0, nullptr, true},
        {M::Item, "MnuHelpAbout", 51, nullptr, false, false, 0, C::HelpAbout},
    };
    return design;
}

// Like the menu table, this one is built once and stays valid until the program ends. A button has
// no hidden flag of its own: Print is listed here although its menu item is hidden.
const std::vector<ToolButtonDesign> &ToolbarDesign()
{
    // The indexes skip 4, 6, 8 and 10, so a row's place in the vector is not its index: Print has
    // index 5 but is the fourth row.
    static const std::vector<ToolButtonDesign> design = {
        {1, "New", 52, "new", Command::FileNew},        {2, "Open", 53, "open", Command::FileOpen},
        {3, "Save", 54, "save", Command::FileSave},     {5, "Print", 55, "print", Command::FilePrint},
        {7, "Read", 56, "read", Command::ProgramRead},  {9, "Write", 57, "write", Command::ProgramWrite},
        {11, "About", 58, "about", Command::HelpAbout},
    };
    return design;
}

// These are the positions without a row in ToolbarDesign. Counting from 1 to 11, each index is
// either a button or a separator, so a button added at one of these numbers must also be taken out
// here.
bool ToolbarSeparatorAt(int index) { return index == 4 || index == 6 || index == 8 || index == 10; }

} // namespace kova
