#pragma once
// The frame of every editor window (an MDI child of the main window).
//
// A window derives from EditorWindow, names its registry entry, and
// overrides the handlers it has:
//
//     class ScanForm : public EditorWindow {
//     public:
//         ScanForm() : EditorWindow(EditorId::ScanForm) {}
//     protected:
//         void Form_Load() override;          // size, icon, captions, fields, in that order
//         void Form_Unload(UnloadReason) override;
//     };
//
// - load() runs Form_Load once, with the field handlers of focus and keys
//   suspended; captions are taken in the language of that moment (caption(n)
//   keeps answering in it for the window's whole life).
// - Becoming the active window reports the window's Window-menu entry to the
//   main window (Hooks().markWindowMenuEntry), then runs Form_Activate.
// - A resize fits the container widget to the client area (Form_Resize).
// - Closing (its close box, unloadWindow() from the main window, or
//   closeEditorWindow() from its Close button) runs Form_QueryUnload (which
//   may keep the window), then Form_Unload, then reports the closing to the
//   main window (Hooks().editorWindowClosed: open flag cleared, entry hidden),
//   and releases the window: the next opening creates and loads a new one.
// - mayWriteBack() tells an unloading window whether it may still write its
//   values into the memory image: not when the image was replaced while it
//   was open (the main window calls NoteImageReplaced() whenever it replaces
//   the image, and unloads with UnloadReason::ImageReplaced).
// - setFixedBorder() gives the window a fixed dialog border: the user cannot
//   resize it, and as an MDI child it has neither a minimise nor a maximise
//   button.
#include "platform/EditorId.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

class QMdiArea;

namespace kova {

class FieldTable;

enum class UnloadReason {
    UserClose,      // its Close button or close box
    Save,           // before the document is saved: pending values go into the image
    LanguageChange, // the image stays as it is
    AppExit,        // the application ends
    ImageReplaced,  // New, Open, a radio transfer, the memory map, a model change
};

class EditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit EditorWindow(EditorId id, QWidget *parent = nullptr);
    ~EditorWindow() override;

    EditorId editorId() const { return id_; }
    int windowMenuEntry() const { return WindowMenuEntry(id_); }
    FieldTable &fields() const { return *fields_; }

    // Runs Form_Load when the window is not loaded yet.
    void load();
    bool isLoaded() const { return loaded_; }
    // Loads the window when needed, shows it as a child of the MDI area and
    // brings it to the front. An already loaded window is not reloaded.
    QMdiSubWindow *showInMdi(QMdiArea *area);
    QMdiSubWindow *subWindow() const { return sub_; }

    // Unloads the window; false when its Form_QueryUnload kept it.
    bool unloadWindow(UnloadReason reason);
    // The Close button: the window is reported closed, unloads and is released.
    void closeEditorWindow();
    // True once the window has unloaded; it is deleted at the next turn of
    // the event loop.
    bool isReleased() const { return released_; }

    // Whether the window may write its values into the memory image: false
    // while it unloads because the image was replaced, and whenever the image
    // was replaced after the window loaded.
    bool mayWriteBack() const;
    bool isUnloading() const { return unloading_; }
    UnloadReason unloadReason() const { return reason_; }

    // The language the window was captioned in, and caption n in it
    // (string id 1000 + n Chinese, 2000 + n English).
    bool captionsChinese() const { return chinese_; }
    QString caption(int n) const;

    // 0 normal, 1 minimised, 2 maximised.
    int formWindowState() const;
    // The outer size the window's load step gave it (setOuterSize), in
    // pixels; empty when it gave none.
    QSize drawnSize() const;

    // The main window replaced the memory image (new, open, read, memory map,
    // model change).
    static void NoteImageReplaced();
    // How many times the image was replaced so far: a window outside the
    // registry that writes when it closes (a modal dialog) takes it when it
    // loads and writes only while it is unchanged.
    static int ImageGeneration();

signals:
    void unloaded(kova::EditorId id);

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize();
    // Return true to keep the window loaded.
    virtual bool Form_QueryUnload(UnloadReason reason);
    virtual void Form_Unload(UnloadReason reason);

    // The outer size of the window (height, then width, in twips).
    void setOuterSize(int heightTwips, int widthTwips);
    // A fixed dialog border: the outer size cannot be changed by the user, no
    // minimise and no maximise button.
    void setFixedBorder();
    // The application's icon.
    void setStandardIcon();
    // The container widget that fills the client area, with a margin of 20
    // twips at the right and bottom or without one.
    void setContainer(QWidget *container, bool margin = true);
    void fitContainerToForm();

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void activated();
    void applyOuterSize();
    void runUnload(UnloadReason reason);

    EditorId id_;
    FieldTable *fields_;
    QPointer<QMdiSubWindow> sub_;
    QPointer<QWidget> container_;
    bool containerMargin_ = true;
    bool fixedBorder_ = false;
    QSize outerTwips_;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool released_ = false;
    bool closingByFrame_ = false;
    bool chinese_ = false;
    int generation_ = 0;
    UnloadReason reason_ = UnloadReason::UserClose;
};

} // namespace kova
