// Which procedure each command of the menus and the toolbar runs. The
// commands whose windows come from the other libraries are joined here, one
// line each, as those windows land: replace the nullptr by the call.
#include "shell/MainWindow.h"

#include "channels/ChannelWindows.h"
#include "link/ProgramCommands.h"
#include "shell/DocumentState.h"

namespace kova {

void MainWindow::wireCommands()
{
    using C = Command;
    // The document, the frame and the dialogs of the main window itself.
    setCommandHandler(C::FileNew, [this] { newDataFile(); });
    setCommandHandler(C::FileOpen, [this] { openDataFile(); });
    setCommandHandler(C::FileSave, [this] { fileSave(); });
    setCommandHandler(C::FileSaveAs, [this] { fileSaveAs(); });
    setCommandHandler(C::FilePreview, nullptr); // no action
    setCommandHandler(C::FileExit, [this] { close(); });
    setCommandHandler(C::ModelInformation, [this] { modelInformation(); });
    setCommandHandler(C::SetupLanguageFileSetup, [this] { languageFileSetup(); });
    setCommandHandler(C::ViewToolbar, [this] { toggleToolbar(); });
    setCommandHandler(C::ViewStatusBar, [this] { toggleStatusBar(); });
    setCommandHandler(C::HelpAbout, [this] { showAbout(); });

    // Printing: the print dialog frmPrintList, modal, owned by this window.
    setCommandHandler(C::FilePrint, nullptr);

    // The editor-window registry: OpenEditorWindow for Window entries 0-7.
    setCommandHandler(C::EditChannelInformation, [] { OpenChannelWindow(); }); // entry 0
    setCommandHandler(C::EditOptionalFeatures, nullptr);   // entry 1, OptionalForm
    setCommandHandler(C::EditKeyAssignment, nullptr);      // entry 2, KeyAssign
    setCommandHandler(C::EditScanInformation, nullptr);    // entry 3, ScanForm
    setCommandHandler(C::EditDTMF, nullptr);               // entry 4, DTMFForm
    setCommandHandler(C::EditFleetSig, nullptr);           // entry 5, FleetsigForm
    setCommandHandler(C::EditTestFrequency, nullptr);      // entry 6, TestChannelForm
    setCommandHandler(C::EditEmbeddedMessage, nullptr);    // entry 7, EmbedInfoForm
    setCommandHandler(C::ViewTreeView, nullptr);           // TreeViewForm
    setCommandHandler(C::WindowCascade, nullptr);          // arrangement 0
    setCommandHandler(C::WindowHorizontally, nullptr);     // arrangement 1
    setCommandHandler(C::WindowVertically, nullptr);       // arrangement 2
    setCommandHandler(C::WindowArrangeIcon, nullptr);      // arrangement 3
    setCommandHandler(C::WindowCloseAll, nullptr);         // Close All Windows
    setWindowEntryHandler(nullptr);                        // MnuWindowSub_Click(k)

    // The radio link.
    setCommandHandler(C::ProgramRead, [this] { ProgramRead(this); });
    setCommandHandler(C::ProgramWrite, [this] { ProgramWrite(this); });
    setCommandHandler(C::ProgramTestMode, nullptr);        // test-mode entry
    setCommandHandler(C::ProgramMemoryMap, nullptr);       // memory map (also the hidden gesture)
    setCommandHandler(C::ToolRadioInformation, nullptr);   // radio information
    setCommandHandler(C::SetupCommunicationPort, [this] { ShowPortDialog(this); });

    // Feature settings: the oscillator dialog OSCForm, modal, without an owner.
    setCommandHandler(C::SetupOSCSetup, nullptr);

    // Context help: Help > Topics, the start page of the help file.
    setCommandHandler(C::HelpTopics, nullptr);

    // Steps of the main window that reach windows of the other libraries.
    setChannelWindowCaptioner([] { CaptionChannelWindow(); }); // grid headers, buttons, label, caption
    InstallChannelWindows({mdiArea(), [this](int k) { return windowEntry(k); }, [] { return Document().appClosing; }});
    setOptionalFeaturesCloser(nullptr); // optional features: unload it when shown, before a save
}

} // namespace kova
