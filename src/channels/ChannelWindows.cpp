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
    fill(h.resetChannelWindow, [] { ChannelWindow()->resetWindow(); });
    fill(h.showChannelWindow, [] {
        SetEditorOpen(EditorId::ChannelForm, true);
        if (QAction *entry = WindowEntry(0); entry && !entry->isVisible()) {
            ChannelEdit().curChannel = 1;
            SetWindowEntryCaption(0, ChannelEntryCaption(1));
            entry->setChecked(false);
        }
        ChannelWindow()->showWindow();
    });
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
    h.resetChannelWindow = nullptr;
    h.showChannelWindow = nullptr;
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

ChannelEditForm *ShowChannelEditWindow(int channel)
{
    SetEditorOpen(EditorId::ChannelEditForm, true);
    SetWindowEntryCaption(WindowMenuEntry(EditorId::ChannelEditForm), LoadLangString(48));
    CallHook(Hooks().markWindowMenuEntry, WindowMenuEntry(EditorId::ChannelEditForm));
    ChannelEditForm *d = ChannelEditWindow();
    const bool created = !d;
    if (created)
        d = windows().channelEditForm = new ChannelEditForm;
    if (QMdiArea *area = ChannelMdiArea())
        d->showInMdi(area);
    else
        d->load();
    if (!created)
        d->showChannel(channel); // a new dialog loaded it already
    if (!d->rxBox()->text().isEmpty())
        d->channelBox()->selectAll();
    return d;
}

QMdiArea *ChannelMdiArea()
{
    return windows().area;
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

void OpenChannelWindow()
{
    SetEditorOpen(EditorId::ChannelForm, true);
    SetWindowEntryCaption(0, ChannelEntryCaption(ChannelEdit().curChannel));
    ChannelWindow()->showWindow();
}

void CaptionChannelWindow()
{
    ChannelWindow()->setCaptions();
}

} // namespace kova
