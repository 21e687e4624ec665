#pragma once
// The main window MDIForm1: the frame of the program with its menu bar,
// toolbar, status bar with clock, tiled background and the MDI area that holds
// the editor windows. It owns the document commands (New, Open, Save, Save As),
// the model and language choices, the about box and the exit.
#include "shell/AboutForm.h"
#include "shell/EditorRegistry.h"
#include "shell/MenuDesign.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>
#include <set>
#include <vector>

class QDateTime;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace kova {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The start-up: builds the frame, reads the settings file, builds the
    // default image, captions everything and shows the channel window.
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QMdiArea *mdiArea() const { return mdi_; }
    QMenu *windowMenu() const { return windowMenu_; }
    QAction *windowEntry(int k) const { return windowEntries_.at(k); } // MnuWindowSub(k), 0-8
    QAction *menuAction(Command command) const;                        // the menu command
    QToolBar *toolBar() const { return toolBar_; }
    AboutForm *aboutBox() const { return about_; }
    // The open flags, the Window-menu entries and the editor windows.
    EditorRegistry &registry() const { return *registry_; }

    // Runs what a command does, whether it came from the menu, the toolbar, a
    // shortcut or the hidden memory-map gesture. An unwired command does nothing.
    void runCommand(Command command);
    void setCommandHandler(Command command, std::function<void()> handler);
    // A command that reads the image (or hides the windows) runs only once the
    // field or cell being edited in the windows is committed
    // (EditorRegistry::commitEditing), and not at all when a value is refused.
    void commitEditingBefore(Command command) { commitFirst_.insert(command); }
    // A command that would disturb the main window's own link (one that
    // takes the port, or copies the image the link is filling in) is refused
    // with a message while the link's exchange runs or its window waits to
    // come, and does nothing else.
    void holdWhileExchangeRuns(Command command) { heldByExchange_.insert(command); }
    // A Window-menu entry 0-8 was chosen.
    void setWindowEntryHandler(std::function<void(int)> handler) { windowEntryHandler_ = std::move(handler); }
    // The editor window of `id` joins the registry: its Edit command, the tree
    // view and the document steps create it through the factory.
    void setEditorFactory(EditorId id, EditorFactory factory) { registry_->setFactory(id, std::move(factory)); }
    // The language step's captions of the channel window (grid headers,
    // buttons, label, caption); it loads the window when it first runs.
    void setChannelWindowCaptioner(std::function<void()> step) { captionChannelWindow_ = std::move(step); }
    // Save and Save As first unload the optional-features window when it is shown.
    void setOptionalFeaturesCloser(std::function<void()> step) { closeOptionalFeatures_ = std::move(step); }
    // New and Open end with row 1, column 1 as the channel grid's current cell.
    void setChannelGridHome(std::function<void()> step) { channelGridHome_ = std::move(step); }

    // File menu and toolbar.
    void newDataFile();
    void openDataFile();
    bool fileSave(); // false when nothing was written (cancelled or failed)
    void fileSaveAs();
    // Model > Model Information.
    void modelInformation();
    // Setup > Language File Setup.
    void languageFileSetup();
    // Captions of the menus, the toolbar tooltips and the channel window.
    void applyLanguage();
    // Help > About and toolbar button 11.
    void showAbout();
    // View > Toolbar and View > Status Bar.
    void toggleToolbar();
    void toggleStatusBar();

    void refreshTitle();
    void refreshPortStatus();
    // One tick of the status-bar clock.
    void tickClock(const QDateTime &now);

signals:
    // The exit went ahead and the settings are written: the process may end.
    void unloaded();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    void buildStatusBar();
    void wireCommands();
    void installHooks();
    void startUp();

    bool queryUnload();       // the exit questions; true when the exit goes ahead
    bool closeChildWindows(); // each child window is asked to close
    // Before the exit, Open and Read from Radio: when the image differs from
    // the snapshot, asks whether to save the changes, and Yes saves. False
    // when the command stops (Cancel, or a save cancelled or failed).
    bool saveChangesFirst();
    bool saveDataFile(const QString &path);
    QString dataFileFilter() const;
    QString dialogStartDir() const;
    void showWindowMenuAndEntryZero();
    void memoryMapGesture(QMouseEvent *event);

    QMdiArea *mdi_;
    QToolBar *toolBar_ = nullptr;
    QMenu *windowMenu_ = nullptr;
    EditorRegistry *registry_ = nullptr;
    QLabel *portPanel_ = nullptr;
    QLabel *datePanel_ = nullptr;
    QLabel *timePanel_ = nullptr;
    QTimer *tmrStatusBar_ = nullptr;
    QPointer<AboutForm> about_;

    std::vector<std::pair<QAction *, int>> captions_; // menu action, caption n
    std::vector<std::pair<QAction *, int>> tooltips_; // toolbar action, tooltip n
    std::map<Command, QAction *> menuActions_;
    std::vector<QAction *> windowEntries_;
    std::map<Command, std::function<void()>> handlers_;
    std::set<Command> commitFirst_;
    std::set<Command> heldByExchange_;
    std::function<void(int)> windowEntryHandler_;
    std::function<void()> captionChannelWindow_;
    std::function<void()> closeOptionalFeatures_;
    std::function<void()> channelGridHome_;
};

} // namespace kova
