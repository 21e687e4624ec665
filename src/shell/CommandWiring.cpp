// Which procedure each command of the menus and the toolbar runs. The
// commands whose windows come from the other libraries are joined here, one
// line each, as those windows land: replace the nullptr by the call.
#include "shell/MainWindow.h"

#include "channels/ChannelEditForm.h"
#include "channels/ChannelForm.h"
#include "channels/ChannelWindows.h"
#include "features/EmbedInfoForm.h"
#include "features/KeyAssign.h"
#include "features/OSCForm.h"
#include "features/OptionalForm.h"
#include "features/ScanForm.h"
#include "link/CPUForm.h"
#include "link/ProgramCommands.h"
#include "platform/Grid.h"
#include "platform/HelpService.h"
#include "report/PrintListForm.h"
#include "report/TreeViewForm.h"
#include "service/TestChannelForm.h"
#include "service/TestForm.h"
#include "shell/DocumentState.h"
#include "signalling/DTMFForm.h"
#include "signalling/FleetsigForm.h"

#include <utility>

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

    // The commands that read the image (Open and Read from Radio, for their
    // question whether to save it), and Close All, which hides the windows
    // where a value could be mended: what is being typed into a window is
    // committed first, as leaving the field would commit it.
    for (Command command : {C::FileOpen, C::FileSave, C::FileSaveAs, C::FilePrint, C::ProgramRead, C::ProgramWrite,
                            C::ProgramTestMode, C::ProgramMemoryMap, C::WindowCloseAll})
        commitEditingBefore(command);

    // Printing: the print dialog frmPrintList, modal, owned by this window.
    setCommandHandler(C::FilePrint, [this] { ShowPrintListForm(this, [] { return Document().dataFileName; }); });

    // The editor-window registry: OpenEditorWindow for Window entries 0-7,
    // the tree view, the arrangements, Close All and the entries themselves.
    EditorRegistry &r = registry();
    using E = EditorId;
    const std::pair<Command, EditorId> editCommands[] = {
        {C::EditChannelInformation, E::ChannelForm},
        {C::EditOptionalFeatures, E::OptionalForm},
        {C::EditKeyAssignment, E::KeyAssign},
        {C::EditScanInformation, E::ScanForm},
        {C::EditDTMF, E::DTMFForm},
        {C::EditFleetSig, E::FleetsigForm},
        {C::EditTestFrequency, E::TestChannelForm},
        {C::EditEmbeddedMessage, E::EmbedInfoForm},
    };
    for (const auto &[command, id] : editCommands)
        setCommandHandler(command, [&r, id = id] { r.openEditorWindow(id); });
    setCommandHandler(C::ViewTreeView, [&r] { r.showTreeView(); });
    const std::pair<Command, Arrangement> arrangements[] = {
        {C::WindowCascade, Arrangement::Cascade},
        {C::WindowHorizontally, Arrangement::TileHorizontally},
        {C::WindowVertically, Arrangement::TileVertically},
        {C::WindowArrangeIcon, Arrangement::ArrangeIcons},
    };
    for (const auto &[command, arrangement] : arrangements)
        setCommandHandler(command, [&r, a = arrangement] { r.arrange(a); });
    setCommandHandler(C::WindowCloseAll, [&r] { r.closeAll(); });
    setWindowEntryHandler([&r](int k) { r.windowEntryChosen(k); }); // MnuWindowSub_Click(k)

    // The editor windows, one factory each: replace the nullptr by the
    // window's creation, e.g. [] { return new ScanForm; }.
    setEditorFactory(E::ChannelForm,
                     [] { return ChannelWindow(); }); // entry 0; also shown at start-up, New, Open, a read
    setEditorFactory(E::OptionalForm, [] { return new OptionalForm; });             // entry 1
    setEditorFactory(E::KeyAssign, [] { return new KeyAssign; });                   // entry 2
    setEditorFactory(E::ScanForm, [] { return new ScanForm; });                     // entry 3
    setEditorFactory(E::DTMFForm, [] { return new DTMFForm; });                     // entry 4
    setEditorFactory(E::FleetsigForm, [] { return new FleetsigForm; });             // entry 5
    setEditorFactory(E::TestChannelForm, [] { return new TestChannelForm; });       // entry 6
    setEditorFactory(E::EmbedInfoForm, [] { return new EmbedInfoForm; });           // entry 7
    setEditorFactory(E::ChannelEditForm, [] { return CreateChannelEditWindow(); }); // entry 8, by Channel Edit
    setEditorFactory(E::TreeViewForm, [] { return new TreeViewForm; });             // no entry
    // Entry 0 names the channel window's current channel.
    r.setCurrentChannelAccess([] { return ChannelEdit().curChannel; }, [](int n) { ChannelEdit().curChannel = n; });

    // The radio link. While the main window's own link is in an exchange
    // (the radio information, the test-mode entry), the commands that take the
    // port or copy the image it fills in are refused.
    for (Command command : {C::ProgramRead, C::ProgramWrite, C::SetupCommunicationPort, C::ProgramMemoryMap})
        holdWhileExchangeRuns(command);
    setCommandHandler(C::ProgramRead, [this] {
        if (saveChangesFirst()) // unsaved changes are not replaced unasked
            ProgramRead(this);
    });
    setCommandHandler(C::ProgramWrite, [this] { ProgramWrite(this); });
    setCommandHandler(C::ProgramTestMode, [this] { ProgramTestMode(this, ShowTestForm); });
    setCommandHandler(C::ProgramMemoryMap, [this] { ProgramMemoryMap(this); }); // also the hidden gesture
    setCommandHandler(C::ToolRadioInformation, [this] { ToolRadioInformation(this); });
    setCommandHandler(C::SetupCommunicationPort, [this] { ShowPortDialog(this); });

    // Feature settings: the oscillator dialog OSCForm, modal, without an owner.
    setCommandHandler(C::SetupOSCSetup, [] { ShowOSCForm(); });

    // Context help: Help > Topics, the start page of the help file.
    setCommandHandler(C::HelpTopics, [] { HelpService::showHelp(0); });

    // Steps of the main window that reach windows of the other libraries.
    setChannelWindowCaptioner([] { CaptionChannelWindow(); }); // grid headers, buttons, label, caption
    setChannelGridHome([&r] {
        if (auto *channels = qobject_cast<ChannelForm *>(r.window(E::ChannelForm)))
            channels->channelGrid()->setCurrentCell(1, 1);
    });
    InstallChannelWindows({mdiArea(), [this](int k) { return windowEntry(k); }, [] { return Document().appClosing; }});
    setOptionalFeaturesCloser([&r] { // optional features: unload it when shown, before a save
        if (EditorWindow *w = r.window(E::OptionalForm); w && w->isVisible())
            w->unloadWindow(UnloadReason::Save);
    });
}

} // namespace kova
