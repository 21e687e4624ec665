/*
 * Runs the life of an editor window: it is loaded once, shown as an MDI child or as a window of
 * its own, activated, then unloaded once and deleted. A loaded window is unloaded either by
 * unloadWindow or by closeEvent; both ask Form_QueryUnload first and then go through runUnload.
 * The loaded, loading, unloading and released flags keep these stages from repeating or
 * overlapping. A shared image generation, noted at load, tells whether the window's contents still
 * belong to the current image.
 */
#include "platform/EditorWindow.h"

#include "platform/AppHooks.h"
#include "platform/FieldTable.h"
#include "platform/Twips.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyle>

namespace kova {

namespace {
int g_imageGeneration = 0;
}

EditorWindow::EditorWindow(EditorId id, QWidget *parent) : QWidget(parent), id_(id), fields_(new FieldTable(this)) {}

EditorWindow::~EditorWindow() = default;

void EditorWindow::NoteImageReplaced() { ++g_imageGeneration; }
int EditorWindow::ImageGeneration() { return g_imageGeneration; }

void EditorWindow::load()
{
    if (loaded_ || released_)
        return;
    // Set before Form_Load so that a nested load() returns at once; loading_ meanwhile holds back
    // activation until the fields are filled.
    loaded_ = true;
    loading_ = true;
    chinese_ = Language::flag();
    // mayWriteBack compares this with the current count: a window loaded at 4 may no longer write
    // once a replacement has made it 5.
    generation_ = g_imageGeneration;
    fields_->suspend();
    Form_Load();
    fields_->resume();
    loading_ = false;
}

// A new child window takes the next place of a cascade from the top left, as
// the children of a Windows MDI frame do, and starts again at the top left
// where the next place would leave the area; the area's own placement puts
// it wherever there is room, often mostly out of sight.
static void placeNewChild(QMdiArea *area, QMdiSubWindow *child)
{
    const int step = child->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, child);
    int shown = 0;
    for (QMdiSubWindow *other : area->subWindowList())
        if (other != child && other->isVisible())
            ++shown;
    const QSize room = area->viewport()->size();
    // With three other children visible and a 30-pixel title bar the place is (90, 90). A child
    // 700 wide in an area 780 wide would reach 790 there, so it goes to (0, 0).
    QPoint place(shown * step, shown * step);
    if (place.x() + child->width() > room.width() || place.y() + child->height() > room.height())
        place = QPoint(0, 0);
    child->move(place);
}

QMdiSubWindow *EditorWindow::showInMdi(QMdiArea *area)
{
    if (released_)
        return nullptr;
    // Loading comes first so that a size or border set in Form_Load is known when the frame is
    // made below.
    load();
    if (!sub_) {
        sub_ = area->addSubWindow(this);
        // Closing the frame deletes it together with this widget, so the unload paths call
        // deleteLater only when there is no frame.
        sub_->setAttribute(Qt::WA_DeleteOnClose);
        if (fixedBorder_)
            sub_->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
        // The child's system menu closes it with Ctrl+F4, as on Windows; its
        // Ctrl+W would take the main window's Program > Write shortcut.
        if (QMenu *menu = sub_->systemMenu())
            for (QAction *action : menu->actions())
                if (action->shortcut() == QKeySequence(QKeySequence::Close))
                    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
        // The area signals each activation to every editor window, and passes null when no child
        // is active, hence the test.
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *s) {
            if (s && s == sub_)
                activated();
        });
        applyOuterSize();
        // Placed after sizing, because the place depends on the child's width and height.
        placeNewChild(area, sub_);
    }
    show();
    sub_->show();
    sub_->raise();
    // Becoming the active child runs the activation (once).
    if (area->activeSubWindow() != sub_)
        area->setActiveSubWindow(sub_);
    return sub_;
}

void EditorWindow::activated()
{
    // An activation that arrives while loading or unloading is dropped, not postponed.
    if (!loaded_ || loading_ || unloading_)
        return;
    if (windowMenuEntry() >= 0)
        CallHook(Hooks().markWindowMenuEntry, windowMenuEntry());
    Form_Activate();
}

void EditorWindow::changeEvent(QEvent *event)
{
    // An MDI child is activated by the area's signal instead; without the sub_ test it could be
    // activated twice.
    if (event->type() == QEvent::ActivationChange && !sub_ && isWindow() && isActiveWindow())
        activated();
    QWidget::changeEvent(event);
}

bool EditorWindow::mayWriteBack() const
{
    // The reason is tested apart from the generation, so this unload refuses to write even if
    // NoteImageReplaced has not been called yet.
    if (unloading_ && reason_ == UnloadReason::ImageReplaced)
        return false;
    return generation_ == g_imageGeneration;
}

// caption(12) reads string 1012 or 2012, by the language noted at load.
QString EditorWindow::caption(int n) const { return LoadResString((chinese_ ? 1000 : 2000) + n); }

int EditorWindow::formWindowState() const
{
    const Qt::WindowStates s = sub_ ? sub_->windowState() : windowState();
    // Minimized is tested first because a window minimized from the maximized state carries both
    // bits.
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & Qt::WindowMaximized)
        return 2;
    return 0;
}

void EditorWindow::setOuterSize(int heightTwips, int widthTwips)
{
    // The parameters give the height first, QSize takes the width first.
    outerTwips_ = QSize(widthTwips, heightTwips);
    applyOuterSize();
}

QSize EditorWindow::drawnSize() const
{
    if (outerTwips_.isEmpty())
        return {};
    return {TwipsToPixelsX(outerTwips_.width()), TwipsToPixelsY(outerTwips_.height())};
}

void EditorWindow::applyOuterSize()
{
    const QSize px = drawnSize();
    if (px.isEmpty())
        return;
    // Without a frame and not yet a window of its own, there is nothing to size; the stored size
    // waits until showInMdi applies it.
    QWidget *outer = sub_ ? static_cast<QWidget *>(sub_.data()) : (isWindow() ? this : nullptr);
    if (!outer)
        return;
    if (fixedBorder_)
        outer->setFixedSize(px);
    else
        outer->resize(px);
}

void EditorWindow::setFixedBorder()
{
    fixedBorder_ = true;
    // Turns a size already applied with resize into a fixed one. The frame's buttons are chosen
    // when the frame is made, so call this before showInMdi.
    applyOuterSize();
}

void EditorWindow::setStandardIcon() { setWindowIcon(QApplication::windowIcon()); }

void EditorWindow::setContainer(QWidget *container, bool margin)
{
    container_ = container;
    containerMargin_ = margin;
    fitContainerToForm();
}

void EditorWindow::fitContainerToForm()
{
    // A minimized window's size says nothing about the form, so the container keeps its last size.
    if (!container_ || formWindowState() == 1)
        return;
    if (auto *frame = qobject_cast<QFrame *>(container_.data()))
        frame->setFrameStyle(formWindowState() == 2 ? QFrame::NoFrame : (QFrame::Box | QFrame::Plain));
    const int scaleWidth = PixelsToTwipsX(width());
    const int scaleHeight = PixelsToTwipsY(height());
    const int margin = containerMargin_ ? 20 : 0;
    const int w = std::max(0, scaleWidth - margin);
    // Neither side goes below 0: with the margin, a height of 3000 twips gives 2980 and one of 15
    // gives 0.
    const int h = scaleHeight > 20 ? scaleHeight - margin : 0;
    container_->resize(TwipsToPixelsX(w), TwipsToPixelsY(h));
}

void EditorWindow::Form_Resize() { fitContainerToForm(); }

void EditorWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes before load or during unload do not reach the form's handler.
    if (loaded_ && !unloading_)
        Form_Resize();
}

// By default nothing stops an unload; an override returns true to keep the window open.
bool EditorWindow::Form_QueryUnload(UnloadReason) { return false; }
void EditorWindow::Form_Unload(UnloadReason) {}

void EditorWindow::runUnload(UnloadReason reason)
{
    unloading_ = true;
    // Stored before Form_Unload runs, because mayWriteBack reads it there.
    reason_ = reason;
    fields_->suspend();
    Form_Unload(reason);
    CallHook(Hooks().editorWindowClosed, id_);
    released_ = true;
    loaded_ = false;
    // Sent last, when released_ is set: a receiver that calls unloadWindow again gets true and
    // nothing runs twice.
    emit unloaded(id_);
}

bool EditorWindow::unloadWindow(UnloadReason reason)
{
    if (released_ || unloading_)
        return true;
    // A window never loaded has nothing to ask or write, so it goes without the form's handlers,
    // the hook or the signal.
    if (!loaded_) {
        released_ = true;
        deleteLater();
        return true;
    }
    if (Form_QueryUnload(reason))
        return false;
    runUnload(reason);
    // Set before close(), so the closeEvent it causes just accepts.
    closingByFrame_ = true;
    if (sub_) {
        sub_->close();
    } else {
        hide();
        // Deletion waits for the event loop, since the call may come from one of this window's own
        // handlers.
        deleteLater();
    }
    return true;
}

void EditorWindow::closeEditorWindow()
{
    // Flag cleared and entry hidden first, then the unload.
    CallHook(Hooks().editorWindowClosed, id_);
    // runUnload calls the hook again, so the hook must bear a repeat for the same id.
    unloadWindow(UnloadReason::UserClose);
}

void EditorWindow::closeEvent(QCloseEvent *event)
{
    if (closingByFrame_ || released_ || !loaded_) {
        event->accept();
        // Only a window never loaded and without a frame still needs its deletion arranged here.
        if (!sub_ && !released_) {
            released_ = true;
            deleteLater();
        }
        return;
    }
    if (Form_QueryUnload(UnloadReason::UserClose)) {
        // Ignoring the event also keeps the MDI frame open, because the frame closes only if its
        // widget does.
        event->ignore();
        return;
    }
    runUnload(UnloadReason::UserClose);
    event->accept();
    if (!sub_)
        deleteLater();
}

} // namespace kova
