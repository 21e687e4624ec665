#include "channels/ChannelWindows.h"

#include "channels/ChannelCaption.h"
#include "channels/ChannelEditForm.h"
#include "channels/ChannelForm.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorFlags.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace kova {

namespace {

struct ChannelWindows {
    ChannelWindowHost host;
    QPointer<QMdiArea> area;
    ChannelEditState edit;
    QPointer<ChannelForm> channelForm;
    QPointer<ChannelEditForm> channelEditForm;
};

ChannelWindows &windows()
{
    static ChannelWindows w;
    return w;
}

} // namespace

ChannelEditState &ChannelEdit() { return windows().edit; }

void InstallChannelWindows(ChannelWindowHost host)
{
    windows().area = host.mdiArea;
    windows().host = std::move(host);
    // A hook that is already set (a test recording the calls) is kept.
    auto fill = [](std::function<void()> &hook, std::function<void()> step) {
        if (!hook)
            hook = std::move(step);
    };
    AppHooks &h = Hooks();
    fill(h.showAllChData, [] { ChannelWindow()->showAllChData(); });
    fill(h.layoutChannelGrid, [] { ChannelWindow()->layoutAfterTransfer(); });
    fill(h.layoutChannelRows, [] { ChannelWindow()->layoutForChannelCount(); });
    Model().gridRowSink = [](int n, const ChannelStrings &s) { ChannelWindow()->showRow(n, s); };
}

void ResetChannelWindows()
{
    ChannelWindows &w = windows();
    delete w.channelEditForm.data();
    delete w.channelForm.data();
    w = ChannelWindows();
    Model().gridRowSink = nullptr;
    AppHooks &h = Hooks();
    h.showAllChData = nullptr;
    h.layoutChannelGrid = nullptr;
    h.layoutChannelRows = nullptr;
}

ChannelForm *ChannelWindow()
{
    ChannelWindows &w = windows();
    if (!w.channelForm || w.channelForm->isReleased()) {
        w.channelForm = new ChannelForm;
        w.channelForm->load();
    }
    return w.channelForm;
}

ChannelEditForm *ChannelEditWindow()
{
    ChannelEditForm *d = windows().channelEditForm;
    return d && !d->isReleased() ? d : nullptr;
}

ChannelEditForm *OpenChannelEditWindow()
{
    return EditorOpen(EditorId::ChannelEditForm) ? ChannelEditWindow() : nullptr;
}

ChannelEditForm *CreateChannelEditWindow()
{
    if (ChannelEditForm *d = ChannelEditWindow())
        return d;
    auto *d = new ChannelEditForm;
    windows().channelEditForm = d;
    return d;
}

ChannelEditForm *ShowChannelEditWindow(int channel)
{
    // A dialog that the channel window's close box only hid was left out when
    // the editors were unloaded: after a language change or a new image with
    // another PTT ID type it is built anew, not shown with its old captions
    // and lists.
    if (ChannelEditForm *hidden = ChannelEditWindow();
        hidden && !EditorOpen(EditorId::ChannelEditForm) && !hidden->listsCurrent())
        hidden->unloadWindow(UnloadReason::UserClose);
    const bool existed = ChannelEditWindow() != nullptr;
    // Entry 8 shown and checked, the dialog created when needed (its load
    // shows the grid's current row) and brought to the front.
    CallHook(Hooks().openEditorWindow, EditorId::ChannelEditForm);
    ChannelEditForm *d = ChannelEditWindow();
    if (!d)
        return nullptr;
    if (existed)
        d->showChannel(channel);
    if (!d->rxBox()->text().isEmpty())
        d->channelBox()->selectAll();
    return d;
}

QAction *WindowEntry(int k)
{
    const ChannelWindows &w = windows();
    return w.area && w.host.windowEntry && k >= 0 ? w.host.windowEntry(k) : nullptr;
}

void SetWindowEntryCaption(int k, const QString &caption)
{
    if (QAction *entry = WindowEntry(k)) {
        entry->setVisible(true);
        entry->setText(caption);
    }
}

void HideWindowEntry(int k)
{
    if (QAction *entry = WindowEntry(k))
        entry->setVisible(false);
}

bool AppClosing()
{
    const ChannelWindowHost &host = windows().host;
    return host.appClosing && host.appClosing();
}

void CaptionChannelWindow() { ChannelWindow()->setCaptions(); }

} // namespace kova
