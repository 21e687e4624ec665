/*
 * Keeps help numbers as a dynamic property on widgets and actions, and turns F1 or a direct call
 * into a HelpRequest. handleF1 finds the number for the receiver, showHelp adds the file of the
 * current language, and every request ends in open(), which gives it to the recorder if one is set
 * and otherwise to the system. The recorder and the folder are process-wide state shared by the
 * static methods.
 */
#include "platform/HelpService.h"

#include "platform/EventRouter.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>
#include <QWidget>

namespace kova {

namespace {

const char *const kHelpProperty = "kovaHelpContextId";

struct HelpState {
    HelpService::Recorder recorder;
    QString folder;
};

HelpState &state()
{
    static HelpState s;
    return s;
}

// A property that was never set converts to 0, so an unnumbered object and a null pointer give the
// same answer.
int idOf(const QObject *object) { return object ? object->property(kHelpProperty).toInt() : 0; }

// The action whose number F1 in an open menu or the menu bar uses.
int menuHelpId(QObject *receiver)
{
    QAction *active = nullptr;
    QAction *owner = nullptr;
    if (auto *menu = qobject_cast<QMenu *>(receiver)) {
        active = menu->activeAction();
        owner = menu->menuAction();
    } else if (auto *bar = qobject_cast<QMenuBar *>(receiver)) {
        active = bar->activeAction();
    }
    if (active && HelpIdOf(active))
        return HelpIdOf(active);
    // The highlighted command has no number of its own, so the action that opens the menu lends
    // its number. A menu bar has no such owner and gives 0.
    return owner ? HelpIdOf(owner) : 0;
}

} // namespace

void SetHelpId(QWidget *widget, int contextId)
{
    widget->setProperty(kHelpProperty, contextId);
    EventRouter::install();
}

void SetHelpId(QAction *action, int contextId)
{
    action->setProperty(kHelpProperty, contextId);
    EventRouter::install();
}

int HelpIdOf(const QWidget *widget) { return idOf(widget); }
int HelpIdOf(const QAction *action) { return idOf(action); }

int ContextHelpId(const QWidget *widget)
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (const int id = HelpIdOf(w))
            return id;
        // The window itself has been asked by now. Stopping here keeps a dialog from taking the
        // number of the window that is its parent.
        if (w->isWindow())
            break;
    }
    return 0;
}

QString HelpService::helpFile()
{
    const QString folder = state().folder.isEmpty() ? QCoreApplication::applicationDirPath() : state().folder;
    const QString name = Language::flag() ? QStringLiteral("KOVA-215_c.chm") : QStringLiteral("KOVA-215_e.chm");
    return QDir(folder).filePath(name);
}

void HelpService::showHelp(int contextId) { open(HelpRequest{helpFile(), contextId, QString()}); }

void HelpService::showTopic(const QString &topic) { open(HelpRequest{helpFile(), 0, topic}); }

void HelpService::showTopicIn(const QString &fileName, const QString &topic)
{
    const QString folder = state().folder.isEmpty() ? QCoreApplication::applicationDirPath() : state().folder;
    open(HelpRequest{QDir(folder).filePath(fileName), 0, topic});
}

void HelpService::open(const HelpRequest &request)
{
    // Comes before the check for the file, so a recorded request needs no help file on disk.
    if (state().recorder) {
        state().recorder(request);
        return;
    }
    if (!QFileInfo::exists(request.file)) {
        ShowMessage(LangText("找不到帮助文件：\n", "The help file was not found:\n") +
                        QDir::toNativeSeparators(request.file),
                    LangText("警告", "Warning"), MsgButtons::Ok, MsgIcon::Exclamation);
        return;
    }
    // Any viewer of the system that opens the file serves; the topic map
    // belongs to the file.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(request.file)))
        ShowMessage(LangText("无法打开帮助文件：\n", "The help file could not be opened:\n") +
                        QDir::toNativeSeparators(request.file),
                    LangText("警告", "Warning"), MsgButtons::Ok, MsgIcon::Exclamation);
}

bool HelpService::handleF1(QObject *receiver)
{
    // Menus are widgets too, so they are tested first; the widget path below would ignore the
    // highlighted command.
    if (qobject_cast<QMenu *>(receiver) || qobject_cast<QMenuBar *>(receiver)) {
        showHelp(menuHelpId(receiver));
        return true;
    }
    auto *widget = qobject_cast<QWidget *>(receiver);
    if (!widget)
        return false;
    showHelp(ContextHelpId(widget));
    return true;
}

void HelpService::setRecorder(Recorder recorder) { state().recorder = std::move(recorder); }
void HelpService::setHelpFolder(const QString &folder) { state().folder = folder; }
// Drops the recorder and the folder together; numbers already set on widgets and actions stay.
void HelpService::reset() { state() = HelpState(); }

} // namespace kova
