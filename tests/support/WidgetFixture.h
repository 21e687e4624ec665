#pragma once
// The fixture of the widget tests: one main window with an MDI area and a
// File menu, message boxes answered from a script, F1 help and the main
// window's hooks recorded, a memory image of 0xFF bytes, and helpers that
// give input as the user does: keys and clicks go through the window system
// to the window, so the program's windows see them in the real order.
#include "platform/EditorId.h"
#include "platform/HelpService.h"
#include "platform/MessageBox.h"

#include <QByteArray>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <deque>
#include <gtest/gtest.h>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QWidget;

namespace kova {
class EditorWindow;
class Grid;
class UpDown;
} // namespace kova

namespace kova::test {

// Answers every message box from a queue (the default button when the queue
// is empty) and records what was asked.
class MessageScript {
public:
    MessageScript();
    ~MessageScript();

    void answer(MsgAnswer answer) { answers_.push_back(answer); }
    const std::vector<MsgRequest> &asked() const { return asked_; }
    void clear() { asked_.clear(); }
    // While a box is up, a real window takes the focus away from the program's
    // windows and gives it back, as a real message box does.
    void setTakesFocus(bool on) { takesFocus_ = on; }

private:
    MsgAnswer respond(const MsgRequest &request);

    std::deque<MsgAnswer> answers_;
    std::vector<MsgRequest> asked_;
    bool takesFocus_ = false;
};

class WidgetFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QMainWindow *mainWindow() const { return main_; }
    QMdiArea *mdiArea() const { return mdi_; }
    QMenu *fileMenu() const { return fileMenu_; }
    QAction *saveAction() const { return saveAction_; } // File > Save; counts triggers
    int saveTriggered() const { return saveTriggered_; }
    MessageScript &messages() { return *messages_; }

    // Shows an editor window in the MDI area and waits until it is active.
    QMdiSubWindow *showEditor(EditorWindow *window);
    // Activates an MDI child as a click on its title bar would.
    void activate(QMdiSubWindow *sub);

    // Input. Keys go to the focused control, through its window.
    static void focus(QWidget *widget); // as the program sets the focus
    static void click(QWidget *widget, QPoint pos = QPoint(), Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static void type(const QString &text);
    static void pressTab() { key(Qt::Key_Tab); }
    static void pressBacktab() { key(Qt::Key_Backtab, Qt::ShiftModifier); }
    static void pressEnter() { key(Qt::Key_Return); }
    // Clicks `box` with `button`; true when a popup (a context menu) opened.
    static bool contextMenuAppears(QWidget *box, Qt::MouseButton button);
    static void clickUp(UpDown *upDown);
    static void clickDown(UpDown *upDown);
    // One step up or down (Qt::Key_Up or Qt::Key_Down): the arrow key on the
    // focused box, or with `button` a click on the up-down's arrow.
    static void step(UpDown *upDown, Qt::Key direction, bool button);
    static QWidget *focused();
    // What a screen reader calls a widget (a label's buddy text included).
    static QString accessibleName(QWidget *widget);
    // The controls under `root` that the user can reach (shown, and taking
    // the focus or clicked as buttons; a list's own parts count as the list)
    // that a screen reader finds no name for, as "class objectName".
    static QStringList unnamedControls(QWidget *root);
    // A grid's cells as the user reaches them (rows and columns from 1).
    static QPoint cellCentre(const Grid *grid, int row, int col);
    static void clickCell(const Grid *grid, int row, int col);
    // Opens the cell's editor with a click (its whole text selected), types
    // over the text (Backspace for an empty text) and presses Enter.
    static void enterCell(const Grid *grid, int row, int col, const QString &text);
    // Runs what the program posted (a Tab sent by Enter, deferred deletes).
    static void settle();

    // The memory image.
    static int imageByte(int address);
    static QByteArray imageBytes(int address, int length);
    static void setImageByte(int address, int value);

    // What the program asked of the main window and of the help service.
    std::vector<int> markedEntries;
    std::vector<EditorId> closedEditors;
    std::vector<HelpRequest> helpRequests;

private:
    QPointer<QMainWindow> main_;
    QMdiArea *mdi_ = nullptr;
    QMenu *fileMenu_ = nullptr;
    QAction *saveAction_ = nullptr;
    int saveTriggered_ = 0;
    std::unique_ptr<MessageScript> messages_;
};

} // namespace kova::test
