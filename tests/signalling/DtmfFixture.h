#pragma once
// The DTMF window on the widget fixture: opened on the image the test set,
// its controls found by name, and input given as the user gives it.
#include "WidgetFixture.h"

#include "model/ModelState.h"
#include "platform/Controls.h"
#include "platform/Grid.h"
#include "platform/TabControl.h"
#include "platform/UpDown.h"
#include "signalling/DTMFForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

namespace kova::test {

inline QByteArray ffs(int n) { return QByteArray(n, '\xFF'); }

class DtmfFixture : public WidgetFixture {
protected:
    void open()
    {
        form = new DTMFForm;
        sub = showEditor(form);
    }
    void close()
    {
        if (form)
            form->unloadWindow(UnloadReason::UserClose);
        settle();
    }
    // Opens the window on a fresh image with `address` set to `value`.
    void openWith(int address, int value)
    {
        close();
        Image().fill(0xFF);
        setImageByte(address, value);
        open();
    }

    template <typename T = QWidget>
    T *control(const char *name) const
    {
        T *w = form->findChild<T *>(QLatin1String(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    QLineEdit *box(const char *name) const { return control<QLineEdit>(name); }
    QComboBox *list(const char *name) const { return control<QComboBox>(name); }
    QCheckBox *check(const char *name) const { return control<QCheckBox>(name); }
    UpDown *upDown(const char *name) const { return control<UpDown>(name); }
    Grid *grid() const { return form->autodialGrid(); }
    QLineEdit *editor() const { return form->autodialEditor(); }

    void showPage(int page)
    {
        form->tabs()->setTab(page);
        settle();
    }
    // The page that holds a control, shown, and the control focused.
    void focusOn(QWidget *w)
    {
        const int page = form->tabs()->indexOf(w->parentWidget()) >= 0
                             ? form->tabs()->indexOf(w->parentWidget())
                             : form->tabs()->indexOf(w->parentWidget()->parentWidget());
        if (page >= 0 && page != form->tabs()->tab())
            showPage(page);
        focus(w);
    }
    // Focuses a text box (its text selected) and types over it; an empty
    // text clears it.
    void enter(QLineEdit *b, const QString &text)
    {
        focusOn(b);
        if (text.isEmpty())
            key(Qt::Key_Backspace);
        else
            type(text);
    }
    static void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_Insert, Qt::ShiftModifier);
    }

    QPointer<DTMFForm> form;
    QPointer<QMdiSubWindow> sub;
};

} // namespace kova::test
