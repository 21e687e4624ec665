#pragma once
// The scan information window beside the channel window: the channel
// fixture's registry also opens the scan window (Edit > Scan Information),
// and helpers program channels, choose a priority mode and type into a box
// as a user does.
#include "channels/ChannelFixture.h"

#include "features/ScanForm.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

namespace kova::test {

// A programmed channel record (receive and transmit 144.65 MHz).
constexpr const char *kProgrammed = "00 50 46 14 00 50 46 14 FF FF FF FF 00 00 FF F8";

class ScanFixture : public ChannelFixture {
protected:
    void SetUp() override
    {
        ChannelFixture::SetUp();
        registry->setFactory(EditorId::ScanForm, [] { return new ScanForm; });
    }

    // Channels 1-16 programmed or emptied in the image and the grid.
    void programChannels(std::initializer_list<int> channels)
    {
        for (int n = 1; n <= 16; ++n)
            Image().setRange(ChannelAddress(n), QByteArray(16, char(0xFF)));
        for (int n : channels)
            setRecord(n, kProgrammed);
        redraw();
    }

    // Edit > Scan Information; the window at the top right, clear of the
    // channel edit dialog below.
    ScanForm *openScan()
    {
        CallHook(Hooks().openEditorWindow, EditorId::ScanForm);
        scan = qobject_cast<ScanForm *>(registry->window(EditorId::ScanForm));
        if (scan && scan->subWindow())
            scan->subWindow()->move(360, 0);
        settle();
        return scan;
    }

    // The channel edit dialog on channel n, below the other windows.
    ChannelEditForm *openDialog(int n)
    {
        grid->setCurrentCell(n, 1);
        click(form->channelEditButton());
        dialog = ChannelEditWindow();
        if (dialog && dialog->subWindow())
            dialog->subWindow()->move(0, 360);
        settle();
        return dialog;
    }

    // Steps the mode list to item m with the arrow keys and leaves it.
    void chooseMode(int m)
    {
        QComboBox *list = scan->priorityList();
        focus(list);
        for (int i = 0; i < 3 && list->currentIndex() > m; ++i)
            key(Qt::Key_Up);
        for (int i = 0; i < 3 && list->currentIndex() < m; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), m);
        pressTab();
    }

    // Types over a box's text (empties it for "") and leaves it with Tab.
    static void enter(QLineEdit *box, const QString &text)
    {
        focus(box);
        if (text.isEmpty())
            key(Qt::Key_Backspace);
        else
            type(text);
        pressTab();
    }

    static void tick(QCheckBox *box) { click(box, QPoint(6, box->height() / 2)); }

    int channelMessages() const
    {
        int n = 0;
        for (const MsgRequest &m : const_cast<ScanFixture *>(this)->messages().asked())
            if (m.text == QStringLiteral("Channel must be selected\r\nfrom the programmed Channel's"))
                ++n;
        return n;
    }

    ScanForm *scan = nullptr;
    ChannelEditForm *dialog = nullptr;
};

} // namespace kova::test
