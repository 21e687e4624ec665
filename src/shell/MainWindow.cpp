/*
 * Builds the main window from design tables and routes its commands. Menu items and toolbar
 * buttons both end in runCommand(), which finds the handler, applies the radio-exchange and
 * pending-edit checks and then calls it. Captions are kept as pairs of action and string number,
 * so that applyLanguage() can refill them after a language change. The constructor's order
 * matters: the menus come before the registry that takes their entries, and the status bar and the
 * hooks before startUp(), which uses both.
 */
#include "shell/MainWindow.h"

#include "link/LinkState.h"
#include "link/ProgramCommands.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorFlags.h"
#include "platform/HelpService.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"
#include "shell/AboutForm.h"
#include "shell/DocumentState.h"
#include "shell/Images.h"
#include "shell/SettingsKey.h"
#include "shell/StatusClock.h"
#include "shell/Titles.h"

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QSizeGrip>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace kova {

namespace {

// The main window's design in twips, converted as every window's (Twips.h).
int twipsX(const QWidget *, int twips) { return TwipsToPixelsX(twips); }
int twipsY(const QWidget *, int twips) { return TwipsToPixelsY(twips); }

// The strip of the background where a right-button release with Shift, Ctrl
// and Alt held opens the memory map, in twips, all bounds excluded.
constexpr double kGestureLeft = 12000, kGestureRight = 12200, kGestureTop = 30, kGestureBottom = 200;

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), mdi_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("MDIForm1"));
    setCentralWidget(mdi_);
    // Turns off the menu that QMainWindow itself opens on a right click, with its toolbar toggles.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Mouse events on the background go to the area's viewport, not to this window, so
    // eventFilter() has to watch it there.
    mdi_->viewport()->installEventFilter(this);
    buildMenus();
    // The registry receives a copy of windowEntries_, so buildMenus() must have created every
    // entry by now; one added later would be unknown to it.
    registry_ = new EditorRegistry(mdi_, windowMenu_->menuAction(), windowEntries_, this);
    buildToolbar();
    buildStatusBar();
    wireCommands();
    installHooks();

    // The designed client area, 12375 x 7785 twips, centred on the screen.
    resize(twipsX(this, 12375), twipsY(this, 7785) + menuBar()->sizeHint().height());
    if (const QScreen *s = screen())
        move(s->availableGeometry().center() - QPoint(width() / 2, height() / 2));

    startUp();
}

MainWindow::~MainWindow()
{
    // The About window is created without a parent, so the destruction of this window's children
    // does not reach it.
    delete about_;
    AppHooks &hooks = Hooks();
    // The hooks are cleared only while they still belong to this window; those of a main window
    // installed later stay in place.
    if (hooks.mainWindow == this) {
        hooks.mainWindow = nullptr;
        hooks.setDataFileName = nullptr;
        hooks.dataFileName = nullptr;
        hooks.takeFrameSnapshot = nullptr;
        hooks.refreshMainTitle = nullptr;
        hooks.refreshPortStatus = nullptr;
        hooks.setMainWindowEnabled = nullptr;
    }
}

void MainWindow::startUp()
{
    mdi_->setBackground(TileMDIBkgd()); // the tile, repeated from the top left

    menuAction(Command::FilePreview)->setVisible(false);
    DocumentState &doc = Document();
    doc.appClosing = false;
    Checks().priorityChInvalid = false;
    Checks().pttCodeCheck = false;
    Checks().fleetOwnInvalid = false;
    setWindowIcon(AppIcon());
    Link().comPortNo = 1;
    refreshPortStatus();

    // Fills the date and time panels at once, since the timer's first tick comes a second later.
    tickClock(QDateTime::currentDateTime());
    tmrStatusBar_->start(1000);

    ReadSettingsKey();

    SetEditorOpen(EditorId::ChannelForm, true);
    // Entry 0 is still hidden here, so this call also sets the current channel to 1 if access to
    // it was given. The showChannelWindow hook below then finds the entry visible and leaves it as
    // it is.
    registry_->showChannelEntry();

    UpdateEightChannelModel();
    InitAllFrameData();
    // Must follow InitAllFrameData(): the snapshot is what FrameDataChanged() compares with, and
    // an earlier one could make a fresh document count as changed.
    TakeFrameSnapshot();
    applyLanguage();
    doc.dataFileName = kDefaultDataFileName;
    refreshTitle();
    CallHook(Hooks().showChannelWindow);
    doc.helpFile = ApplicationHelpFile(Language::flag());
}

void MainWindow::installHooks()
{
    AppHooks &hooks = Hooks();
    hooks.mainWindow = this;
    // This hook and the next two capture nothing and work on the process-wide document. The three
    // after them capture this window and must not outlive it, hence the clearing in the
    // destructor.
    hooks.setDataFileName = [](const QString &name) { Document().dataFileName = name; };
    hooks.dataFileName = [] { return Document().dataFileName; };
    hooks.takeFrameSnapshot = [] { TakeFrameSnapshot(); };
    hooks.refreshMainTitle = [this] { refreshTitle(); };
    hooks.refreshPortStatus = [this] { refreshPortStatus(); };
    hooks.setMainWindowEnabled = [this](bool enabled) { setEnabled(enabled); };
    // The link and the editor windows reach the window registry through its hooks.
    registry_->installHooks();
}

void MainWindow::buildMenus()
{
    QMenu *menu = nullptr;
    // The rows are read in order, and menu is the one opened by the latest Menu row. It is null
    // before the first, so a Menu row has to precede rows of the other kinds.
    for (const MenuItemDesign &item : MainMenuDesign()) {
        const QString name = QLatin1String(item.name);
        QAction *action = nullptr;
        switch (item.kind) {
        case MenuItemDesign::Menu:
            menu = menuBar()->addMenu(QString());
            menu->setObjectName(name);
            action = menu->menuAction();
            if (name == QLatin1String("MnuWindow"))
                windowMenu_ = menu;
            break;
        case MenuItemDesign::Item:
            action = menu->addAction(QString());
            if (item.shortcut)
                action->setShortcut(QKeySequence(QLatin1String(item.shortcut)));
            // One design value decides both settings: an item that does not start checked is not
            // checkable either.
            action->setCheckable(item.checked);
            action->setChecked(item.checked);
            menuActions_[item.command] = action;
            connect(action, &QAction::triggered, this, [this, c = item.command] { runCommand(c); });
            break;
        case MenuItemDesign::Separator: action = menu->addSeparator(); break;
        case MenuItemDesign::WindowEntries:
            // The number k ties the parts together: it is the position in windowEntries_, the
            // suffix of the object name and the EditorId value the registry uses. The entries
            // start hidden until their windows open.
            for (int k = 0; k < kWindowEntries; ++k) {
                QAction *entry = menu->addAction(QString());
                entry->setObjectName(name + QString::number(k));
                entry->setCheckable(true);
                entry->setVisible(false);
                connect(entry, &QAction::triggered, this, [this, k] {
                    if (windowEntryHandler_)
                        windowEntryHandler_(k);
                });
                windowEntries_.push_back(entry);
            }
            // Skips the shared steps below: the entries already have their names and visibility,
            // and action is still null in this case.
            continue;
        }
        action->setObjectName(name);
        action->setVisible(!item.hidden);
        if (item.helpContext)
            SetHelpId(action, item.helpContext);
        // Only the string number is stored; the text stays empty until applyLanguage() loads it.
        if (item.caption)
            captions_.emplace_back(action, item.caption);
    }
}

void MainWindow::buildToolbar()
{
    toolBar_ = addToolBar(QString());
    toolBar_->setObjectName(QStringLiteral("Toolbar1"));
    toolBar_->setMovable(false);
    toolBar_->setFloatable(false);
    toolBar_->setIconSize(QSize(16, 16));
    toolBar_->setFixedHeight(twipsY(this, 360));
    toolBar_->toggleViewAction()->setVisible(false);
    int previous = 0;
    for (const ToolButtonDesign &button : ToolbarDesign()) {
        // Asks about each index skipped between two buttons. With previous at 3 and the next
        // button at 5, only index 4 is tested for a separator.
        for (int index = previous + 1; index < button.index; ++index)
            if (ToolbarSeparatorAt(index))
                toolBar_->addSeparator();
        previous = button.index;
        QAction *action = toolBar_->addAction(ToolbarImage(button.image), QString());
        action->setObjectName(QStringLiteral("Toolbar1_") + QLatin1String(button.key));
        connect(action, &QAction::triggered, this, [this, c = button.command] { runCommand(c); });
        tooltips_.emplace_back(action, button.tooltip);
    }
}

void MainWindow::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setFixedHeight(twipsY(this, 300));
    // Each pair holds the address of a panel member and its width in twips; the loop creates the
    // labels through these addresses, from left to right.
    const std::pair<QLabel **, int> panels[] = {{&portPanel_, 1000}, {&datePanel_, 1240}, {&timePanel_, 1770}};
    int n = 1;
    for (const auto &[panel, width] : panels) {
        *panel = new QLabel(bar);
        (*panel)->setObjectName(QStringLiteral("StatusBar1_Panel%1").arg(n++));
        (*panel)->setFrameShape(QFrame::StyledPanel);
        (*panel)->setFrameShadow(QFrame::Sunken);
        (*panel)->setFixedWidth(twipsX(this, width));
        bar->addWidget(*panel);
    }
    // The bar's size grip shows with the window. Left to the bar, it would be
    // shown only once the window is on the screen, and a control shown that
    // late makes Qt ask the display where the pointer is: a round trip that
    // waits for the display to draw the whole window before the program can
    // go on.
    if (auto *grip = bar->findChild<QSizeGrip *>())
        grip->show();
    portPanel_->setText(PortStatusText());
    tmrStatusBar_ = new QTimer(this);
    tmrStatusBar_->setObjectName(QStringLiteral("tmrStatusBar"));
    connect(tmrStatusBar_, &QTimer::timeout, this, [this] { tickClock(QDateTime::currentDateTime()); });
}

QAction *MainWindow::menuAction(Command command) const
{
    const auto it = menuActions_.find(command);
    // Null for a command without a menu item. startUp() and the two toggle methods use the result
    // directly, so their commands must be in the menu design.
    return it == menuActions_.end() ? nullptr : it->second;
}

void MainWindow::runCommand(Command command)
{
    const auto it = handlers_.find(command);
    if (it == handlers_.end() || !it->second)
        return;
    // Asked before the commit, so that a refused command leaves the field being edited untouched.
    // Commands outside heldByExchange_ never reach the second test.
    if (heldByExchange_.count(command) && RefusedWhileExchangeRuns(this))
        return;
    // On a refused value commitEditing() has already brought the field's window forward, and the
    // command is dropped. Without this step the handler could read an image that lacks the value
    // just typed.
    if (commitFirst_.count(command) && !registry_->commitEditing())
        return;
    it->second();
}

void MainWindow::setCommandHandler(Command command, std::function<void()> handler)
{
    // Replaces an earlier handler; an empty function turns the command off, because runCommand()
    // tests for it.
    handlers_[command] = std::move(handler);
}

void MainWindow::applyLanguage()
{
    for (const auto &[action, n] : captions_)
        action->setText(LoadLangString(n));
    for (const auto &[action, n] : tooltips_) {
        action->setText(LoadLangString(n));
        action->setToolTip(LoadLangString(n));
    }
    if (captionChannelWindow_)
        captionChannelWindow_();
    // Entry 0 is not in captions_, so it is captioned here. The registry loads the captions of the
    // other entries when it next shows them.
    registry_->setEntryCaption(0, FixedChannelEntryCaption());
}

void MainWindow::showAbout()
{
    if (!about_) {
        about_ = new AboutForm(nullptr);
        about_->show();
    }
    about_->raise();
    about_->activateWindow();
}

// A checkable action changes its mark before it emits triggered, so isChecked() already gives the
// new state.
void MainWindow::toggleToolbar() { toolBar_->setVisible(menuAction(Command::ViewToolbar)->isChecked()); }

void MainWindow::toggleStatusBar() { statusBar()->setVisible(menuAction(Command::ViewStatusBar)->isChecked()); }

void MainWindow::refreshTitle() { setWindowTitle(GetMainTitle()); }

void MainWindow::refreshPortStatus() { portPanel_->setText(PortStatusText()); }

void MainWindow::tickClock(const QDateTime &now)
{
    datePanel_->setText(FormatStatusDate(now.date()));
    timePanel_->setText(FormatStatusTime(now.time()));
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mdi_->viewport() && event->type() == QEvent::MouseButtonRelease)
        memoryMapGesture(static_cast<QMouseEvent *>(event));
    // The release is only observed: it still goes on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::memoryMapGesture(QMouseEvent *event)
{
    // A main window held disabled by a window that has the radio takes no gesture.
    if (!isEnabled())
        return;
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Meta is in the mask but not in the value compared, so Shift, Ctrl and Alt must be held and
    // Meta must not.
    if (event->button() != Qt::RightButton || (event->modifiers() & (all | Qt::MetaModifier)) != all)
        return;
    // Converts pixels to twips, 1440 to the inch. At 96 dpi a pixel is 15 twips, so the strip
    // covers whole pixels 801 to 813 across and 3 to 13 down.
    const double x = event->position().x() * 1440.0 / logicalDpiX();
    const double y = event->position().y() * 1440.0 / logicalDpiY();
    // Going through runCommand() gives the gesture the same checks as a menu command.
    if (x > kGestureLeft && x < kGestureRight && y > kGestureTop && y < kGestureBottom)
        runCommand(Command::ProgramMemoryMap);
}

} // namespace kova
