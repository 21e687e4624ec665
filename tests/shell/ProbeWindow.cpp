/*
 * Feeds one caller-owned log with the load, activation and unload of stub editor windows, so a
 * test can compare the exact sequence. Both ways of closing the channel window meet in
 * cmdClose_Click, which hides it, while the other windows really unload.
 */
#include "ProbeWindow.h"

#include "platform/AppHooks.h"
#include "shell/DocumentState.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova::test {

namespace {

// Indexed by the numeric value of EditorId, so the order here must follow that enum.
const char *const kNames[] = {"ChannelForm",  "OptionalForm",    "KeyAssign",     "ScanForm",        "DTMFForm",
                              "FleetsigForm", "TestChannelForm", "EmbedInfoForm", "ChannelEditForm", "TreeViewForm"};

const char *reasonName(UnloadReason reason)
{
    switch (reason) {
    case UnloadReason::UserClose: return "UserClose";
    case UnloadReason::Save: return "Save";
    case UnloadReason::LanguageChange: return "LanguageChange";
    case UnloadReason::AppExit: return "AppExit";
    case UnloadReason::ImageReplaced: return "ImageReplaced";
    }
    return "?";
}

} // namespace

// The log is borrowed and must outlive the window, since unloading still writes to it.
ProbeWindow::ProbeWindow(EditorId id, std::vector<std::string> *log) : EditorWindow(id), log_(log) {}

std::string ProbeWindow::nameOf(EditorId id)
{
    const int k = static_cast<int>(id);
    // An id outside the table, negative or 10 and up, gives "None".
    return k >= 0 && k < static_cast<int>(std::size(kNames)) ? kNames[k] : "None";
}

// A scan window closed by its user adds "unload(UserClose):ScanForm".
void ProbeWindow::note(const std::string &event) { log_->push_back(event + ":" + nameOf(editorId())); }

void ProbeWindow::Form_Load()
{
    setObjectName(QString::fromStdString(nameOf(editorId())));
    setOuterSize(2400, 3600);
    txtValue = new QLineEdit(this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(txtValue);
    layout->addWidget(cmdClose);
    connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    note("load");
}

void ProbeWindow::Form_Activate() { note("activate"); }

void ProbeWindow::cmdClose_Click()
{
    if (editorId() != EditorId::ChannelForm) {
        closeEditorWindow();
        return;
    }
    // The channel window only hides.
    subWindow()->hide();
    // Hiding unloads nothing, so the close is reported here by hand.
    CallHook(Hooks().editorWindowClosed, editorId());
}

bool ProbeWindow::Form_QueryUnload(UnloadReason)
{
    // True keeps the window loaded; once appClosing is set even the channel window may unload.
    if (editorId() != EditorId::ChannelForm || Document().appClosing)
        return false;
    cmdClose_Click();
    return true;
}

void ProbeWindow::Form_Unload(UnloadReason reason) { note(std::string("unload(") + reasonName(reason) + ")"); }

} // namespace kova::test
