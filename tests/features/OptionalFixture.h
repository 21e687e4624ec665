#pragma once
// The optional features window on the widget fixture: a default image of the
// UHF model, the write-check flags reset, and helpers to open the window,
// leave a field and read what Program > Write would answer.
#include "WidgetFixture.h"

#include "features/OptionalForm.h"
#include "link/ProgramCommands.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

namespace kova::test {

class OptionalFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ResetWriteChecks();
        Image().set(addr::BandCode, 0x33);
        Image().set(addr::ModelCode, 0xF8);
        InitAllFrameData();
        ResetWriteChecks();
    }
    void TearDown() override
    {
        ResetWriteChecks();
        WidgetFixture::TearDown();
    }

    void open()
    {
        form = new OptionalForm;
        sub = showEditor(form);
    }
    void close()
    {
        if (form)
            form->unloadWindow(UnloadReason::UserClose);
        settle();
    }
    // Types into a box as the user does (its text selected on focus), then
    // leaves it with Tab.
    void enter(QWidget *box, const QString &text)
    {
        focus(box);
        if (text.isEmpty())
            key(Qt::Key_Backspace);
        else
            type(text);
        pressTab();
    }
    // Program > Write's checks: true when the write would start; the
    // refusal's text goes into `refusal`.
    bool writeAllowed(QString *refusal = nullptr)
    {
        messages().clear();
        const bool allowed = CheckWriteAllowed(mainWindow());
        if (refusal)
            *refusal = messages().asked().empty() ? QString() : messages().asked().back().text;
        return allowed;
    }
    static void setPttOn(int channel) { Image().set(ChannelAddress(channel) + 14, 0xB1); }
    static QByteArray code(const char *text)
    {
        QByteArray b(text);
        return b + QByteArray(16 - b.size(), '\xFF');
    }

    QPointer<OptionalForm> form;
    QPointer<QMdiSubWindow> sub;
};

} // namespace kova::test
