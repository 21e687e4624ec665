#pragma once
// F1 context help. Controls and menu commands carry a help context number;
// F1 opens the application's help file of the current language
// ("KOVA-215_c.chm" Chinese, "KOVA-215_e.chm" English, in the application's
// folder) at the number of the focused control (a control without a number
// defers to its nearest container that has one, up to its window) or of the
// highlighted menu command. A missing help file is reported in a message in
// the current language. The tree view's Help button opens a page of the file
// by its name (showTopic).
#include <QString>
#include <functional>

class QAction;
class QObject;
class QWidget;

namespace kova {

// A number of 0 removes it. Setting a number also installs the F1 handling.
void SetHelpId(QWidget *widget, int contextId);
void SetHelpId(QAction *action, int contextId);
int HelpIdOf(const QWidget *widget); // its own number, 0 for none
int HelpIdOf(const QAction *action);
// The number F1 uses for a focused widget: its own, else its nearest
// container's, up to its window; 0 when none has one.
int ContextHelpId(const QWidget *widget);

struct HelpRequest {
    QString file;      // full path of the help file
    int contextId = 0; // 0: the file's start page
    QString topic;     // a page of the file by name ("treeview.htm"), in place of the number
};

class HelpService {
public:
    // The application's help file for the current language.
    static QString helpFile();
    // Opens the help file at a context number; reports a missing file.
    static void showHelp(int contextId);
    // Opens the help file at the page `topic` (a name such as "treeview.htm",
    // found in the file's "html" folder); reports a missing file.
    static void showTopic(const QString &topic);
    // The same in another help file of the application's folder, named by
    // its file name ("PELK-470_e.chm").
    static void showTopicIn(const QString &fileName, const QString &topic);
    // F1 pressed: the receiver is the focused widget or an open menu. Returns
    // true when it was taken as a help request.
    static bool handleF1(QObject *receiver);

    // Tests: every request goes to the recorder instead of a viewer or a message.
    using Recorder = std::function<void(const HelpRequest &)>;
    static void setRecorder(Recorder recorder);
    // The folder holding the help files (the application's folder unless set).
    static void setHelpFolder(const QString &folder);
    static void reset();

private:
    static void open(const HelpRequest &request);
};

} // namespace kova
