// The channel edit dialog: opening on a grid channel, choosing the channel,
// each field's commit into the record, a channel typed in the dialog, the
// PTT ID list, and the dialog and the grid keeping each other current.
#include "ChannelFixture.h"

#include "channels/ChannelEditForm.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QPushButton>
#include <functional>

namespace kova::test {
namespace {

class ChannelEditTest : public ChannelFixture {
protected:
    // The dialog opened with the Channel Edit button on grid row n.
    ChannelEditForm *openOn(int n)
    {
        grid->setCurrentCell(n, 1);
        click(form->channelEditButton());
        dialog = ChannelEditWindow();
        // Below the grid, inside the fixture's main window, where clicks reach it.
        if (dialog && dialog->subWindow())
            dialog->subWindow()->move(0, 360);
        return dialog;
    }
    void choose(QComboBox *list, int index)
    {
        focus(list);
        for (int i = 0; i < 300 && list->currentIndex() > index; ++i)
            key(Qt::Key_Up);
        for (int i = 0; i < 300 && list->currentIndex() < index; ++i)
            key(Qt::Key_Down);
        ASSERT_EQ(list->currentIndex(), index) << list->objectName().toStdString();
    }
    // Types over a box's text and leaves it with Tab.
    void enterText(QLineEdit *box, const QString &text)
    {
        focus(box);
        if (text.isEmpty())
            key(Qt::Key_Backspace);
        else
            type(text);
        pressTab();
    }
    void enterTone(QComboBox *box, const QString &text)
    {
        focus(box);
        box->lineEdit()->selectAll();
        key(Qt::Key_Backspace);
        type(text);
        pressTab();
    }
    // A click on a check box's box, as its text may be short.
    static void tick(QCheckBox *box) { click(box, QPoint(6, box->height() / 2)); }
    static int byteOf(int n, int offset) { return imageByte(ChannelAddress(n) + offset); }

    ChannelEditForm *dialog = nullptr;
};

constexpr const char *kChannel5 = "00 20 65 14 00 00 60 14 9E 02 13 28 89 DF B0 FA";

TEST_F(ChannelEditTest, OpeningLoadsEveryFieldOfTheGridChannel)
{
    setRecord(5, kChannel5);
    setImageByte(addr::ScanAddLow, 0x10);
    redraw();
    ASSERT_TRUE(openOn(5));
    EXPECT_TRUE(EditorOpen(EditorId::ChannelEditForm));
    EXPECT_TRUE(entries[8]->isVisible());
    EXPECT_EQ(entries[8]->text(), " Channel Edit");
    EXPECT_TRUE(entries[8]->isChecked());
    EXPECT_EQ(dialog->windowTitle(), " Channel Edit");
    EXPECT_EQ(dialog->channelBox()->text(), "5");
    EXPECT_EQ(dialog->channelUpDown()->value(), 5);
    EXPECT_EQ(dialog->rxBox()->text(), "146.52000");
    EXPECT_EQ(dialog->txBox()->text(), "146.00000");
    EXPECT_EQ(dialog->decodeList()->currentText(), "67.0");
    EXPECT_EQ(dialog->encodeList()->currentText(), "D023N");
    EXPECT_EQ(dialog->signallingList()->currentText(), "None");
    EXPECT_EQ(dialog->spMuteList()->currentText(), "QT/DQT");
    EXPECT_EQ(dialog->txPowerList()->currentText(), "Low");
    EXPECT_EQ(dialog->bandwidthList()->currentText(), "Wide");
    EXPECT_EQ(dialog->busyLockList()->count(), 3);
    EXPECT_EQ(dialog->busyLockList()->currentText(), "Carrier");
    EXPECT_EQ(dialog->pttIdList()->currentText(), "Off");
    EXPECT_EQ(dialog->autoDialList()->currentText(), "3");
    for (QCheckBox *box : {dialog->shiftBox(), dialog->scanAddBox(), dialog->companderBox(), dialog->voxBox()})
        EXPECT_TRUE(box->isChecked()) << box->text().toStdString();
    EXPECT_FALSE(dialog->priorityBox()->isEnabled()); // no fixed priority channel in the scan settings
    EXPECT_TRUE(dialog->encodeList()->isEnabled());
    EXPECT_EQ(record(5), kChannel5); // loading writes nothing

    // The next channel is empty: every field but the channel and RX boxes is blank and greyed.
    clickUp(dialog->channelUpDown());
    EXPECT_EQ(dialog->channelBox()->text(), "6");
    EXPECT_EQ(form->windowTitle(), " Channel Information [ Channel - 6 ]");
    EXPECT_EQ(entries[0]->text(), form->windowTitle());
    EXPECT_TRUE(dialog->rxBox()->text().isEmpty());
    EXPECT_TRUE(dialog->rxBox()->isEnabled());
    EXPECT_FALSE(dialog->txBox()->isEnabled());
    for (QComboBox *list : {dialog->decodeList(), dialog->txPowerList(), dialog->busyLockList(), dialog->autoDialList()}) {
        EXPECT_FALSE(list->isEnabled());
        EXPECT_TRUE(list->currentText().isEmpty());
    }
    EXPECT_FALSE(dialog->scanAddBox()->isChecked());
    EXPECT_FALSE(dialog->scanAddBox()->isEnabled());
}

TEST_F(ChannelEditTest, TheChannelBoxStepsWrapsAndCapsItsNumber)
{
    openOn(1);
    UpDown *updown = dialog->channelUpDown();
    clickDown(updown);
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    clickUp(updown);
    EXPECT_EQ(dialog->channelBox()->text(), "1");
    focus(dialog->channelBox());
    key(Qt::Key_Down);
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(dialog->channelBox()->text(), "2");
    EXPECT_EQ(updown->value(), 2);

    type("1");             // replaces the selected text
    EXPECT_EQ(dialog->channelBox()->text(), "1");
    type("9");             // 19 is capped at 16
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    dialog->channelBox()->setCursorPosition(2);
    type("2");             // a third digit without a selection is refused
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    type("x");
    key(Qt::Key_Backspace); // refused too
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    dialog->channelBox()->selectAll();
    type("12");
    EXPECT_EQ(dialog->channelBox()->text(), "12");
    dialog->channelBox()->selectAll();
    key(Qt::Key_Delete);   // an emptied box shows 1
    EXPECT_EQ(dialog->channelBox()->text(), "1");

    // An 8-channel radio.
    click(dialog->closeButton());
    useModel(0xF9, 0x01);
    Link().linkDirection = 55;
    redraw();
    openOn(1);
    clickDown(dialog->channelUpDown());
    EXPECT_EQ(dialog->channelBox()->text(), "8");
    clickUp(dialog->channelUpDown());
    EXPECT_EQ(dialog->channelBox()->text(), "1");
    focus(dialog->channelBox());
    type("12");
    EXPECT_EQ(dialog->channelBox()->text(), "8");
}

// Each field of the dialog and the bytes its commit writes, on a channel
// programmed by the grid (record ... E1 7F B0 F8, scanned).
TEST_F(ChannelEditTest, EachFieldWritesItsBytesAndTheGridRow)
{
    struct Case {
        const char *field;
        int channel;
        std::function<void(ChannelEditForm *)> act;
        int address;        // radio address checked
        int value;          // its value afterwards
        int gridCol;        // 0: no grid cell to check
        const char *gridText;
    };
    const int sig3 = ChannelAddress(3) + 12;
    const std::vector<Case> cases = {
        {"compander", 3, [](ChannelEditForm *d) { tick(d->companderBox()); }, sig3, 0xE0, 0, ""},
        {"beat shift", 16, [](ChannelEditForm *d) { tick(d->shiftBox()); }, 0x10D, 0x3F, 0, ""},
        {"VOX", 16, [](ChannelEditForm *d) { tick(d->voxBox()); }, 0x10D, 0xFF, 0, ""},
        {"scan add off", 9, [](ChannelEditForm *d) { tick(d->scanAddBox()); }, addr::ScanAddHigh, 0x00, 7, "No"},
        {"scan add on", 9, [](ChannelEditForm *d) { tick(d->scanAddBox()); tick(d->scanAddBox()); },
         addr::ScanAddHigh, 0x01, 7, "Yes"},
        {"SP unmute item 2", 3, [this](ChannelEditForm *d) {
             choose(d->signallingList(), 1); // DTMF: three unmute items
             choose(d->spMuteList(), 2);
         }, sig3, 0xC3, 0, ""},
        {"SP unmute item 0", 3, [this](ChannelEditForm *d) {
             choose(d->signallingList(), 1);
             choose(d->spMuteList(), 0);
         }, sig3, 0x83, 0, ""},
        {"busy lock carrier", 3, [this](ChannelEditForm *d) { choose(d->busyLockList(), 1); }, sig3, 0xE9, 8, "Carrier"},
        {"autodial 8", 3, [this](ChannelEditForm *d) { choose(d->autoDialList(), 7); }, ChannelAddress(3) + 15, 0xFF, 0, ""},
        {"autodial 1", 3, [this](ChannelEditForm *d) { choose(d->autoDialList(), 7); choose(d->autoDialList(), 0); },
         ChannelAddress(3) + 15, 0xF8, 0, ""},
        {"TX power", 3, [this](ChannelEditForm *d) { choose(d->txPowerList(), 1); }, ChannelAddress(3) + 13, 0x5F, 5, "Low"},
        {"bandwidth", 3, [this](ChannelEditForm *d) { choose(d->bandwidthList(), 0); }, ChannelAddress(3) + 13, 0x6F, 6, "Narrow"},
        {"decode typed", 3, [this](ChannelEditForm *d) { enterTone(d->decodeList(), "d023n"); },
         ChannelAddress(3) + 9, 0x28, 3, "D023N"},
        {"decode chosen", 3, [this](ChannelEditForm *d) { choose(d->decodeList(), 1); }, ChannelAddress(3) + 8, 0x9E, 3, "67.0"},
        {"encode typed", 3, [this](ChannelEditForm *d) { enterTone(d->encodeList(), "254.2"); },
         ChannelAddress(3) + 10, 0xED, 4, "254.1"},
        {"encode emptied", 3, [this](ChannelEditForm *d) {
             enterTone(d->encodeList(), "67");
             enterTone(d->encodeList(), "");
         }, ChannelAddress(3) + 11, 0xFF, 4, "None"},
        {"RX", 3, [this](ChannelEditForm *d) { enterText(d->rxBox(), "146.519"); }, ChannelAddress(3), 0x75, 1, "146.51875"},
        {"TX", 3, [this](ChannelEditForm *d) { enterText(d->txBox(), "150"); }, ChannelAddress(3) + 7, 0x15, 2, "150.00000"},
        {"TX emptied", 3, [this](ChannelEditForm *d) { enterText(d->txBox(), ""); }, ChannelAddress(3) + 4, 0xFF, 2, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        for (int n = 1; n <= 16; ++n)
            setRecord(n, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        setImageByte(addr::ScanAddLow, 0);
        setImageByte(addr::ScanAddHigh, 0);
        redraw();
        programChannel(c.channel);
        ASSERT_TRUE(openOn(c.channel));
        ASSERT_EQ(dialog->channel(), c.channel);
        c.act(dialog);
        EXPECT_EQ(imageByte(c.address), c.value);
        if (c.gridCol) {
            EXPECT_EQ(grid->text(c.channel, c.gridCol), QString::fromLatin1(c.gridText));
        }
        click(dialog->closeButton());
        EXPECT_EQ(imageByte(c.address), c.value); // the Close button's commit keeps it
        EXPECT_FALSE(ChannelEditWindow());
    }
}

TEST_F(ChannelEditTest, AChannelTypedInTheDialogGetsTheNewChannelDefaults)
{
    openOn(4);
    enterText(dialog->rxBox(), "146.52");
    EXPECT_EQ(record(4), "00 20 65 14 FF FF FF FF FF FF FF FF 80 3F B0 F8");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0x08);
    EXPECT_EQ(row(4), QStringList({"146.52000", "", "None", "None", "High", "Wide", "Yes", "Off"}));
    EXPECT_EQ(dialog->rxBox()->text(), "146.52000");
    EXPECT_TRUE(dialog->txBox()->text().isEmpty());
    EXPECT_TRUE(dialog->txBox()->isEnabled());
    EXPECT_FALSE(dialog->encodeList()->isEnabled());
    EXPECT_EQ(dialog->encodeList()->currentText(), "None");
    EXPECT_EQ(dialog->signallingList()->currentText(), "None");
    EXPECT_EQ(dialog->spMuteList()->currentText(), "Carrier");
    EXPECT_EQ(dialog->busyLockList()->currentText(), "Off");
    EXPECT_EQ(dialog->autoDialList()->currentText(), "1");
    EXPECT_TRUE(dialog->scanAddBox()->isChecked());
    EXPECT_FALSE(dialog->shiftBox()->isChecked());
    EXPECT_FALSE(dialog->companderBox()->isChecked());
    EXPECT_FALSE(dialog->voxBox()->isChecked());
    EXPECT_EQ(form->freeAreaCount()->text(), "256"); // counted at the next cell entry

    // The first TX digit enables the encode tone; leaving RX again changes only RX.
    focus(dialog->txBox());
    type("1");
    EXPECT_TRUE(dialog->encodeList()->isEnabled());
    key(Qt::Key_Backspace);
    EXPECT_FALSE(dialog->encodeList()->isEnabled());
    enterText(dialog->rxBox(), "146.52");
    EXPECT_EQ(record(4), "00 20 65 14 FF FF FF FF FF FF FF FF 80 3F B0 F8");
    // Out of band: the message, then the limit.
    enterText(dialog->rxBox(), "180");
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked()[0].text, "Frequency is out of range.");
    EXPECT_EQ(grid->text(4, 1), "174.00000");
    // Emptying RX erases the channel and its scan bit.
    enterText(dialog->rxBox(), "");
    EXPECT_EQ(record(4), QString("FF ").repeated(15) + "FF");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0x00);
    EXPECT_EQ(row(4), QStringList(8, QString()));
    EXPECT_FALSE(dialog->txBox()->isEnabled());
}

TEST_F(ChannelEditTest, ThePttIdListFollowsThePttIdType)
{
    programChannel(2);
    const struct { int type; int items; const char *last; } cases[] = {
        {0, 2, "On"}, {1, 10, "Fleet List 8"}, {0xFF, 0, ""},
    };
    for (const auto &c : cases) {
        setImageByte(addr::PttIdType, c.type);
        openOn(2);
        ASSERT_EQ(dialog->pttIdList()->count(), c.items) << c.type;
        if (c.items) {
            EXPECT_EQ(dialog->pttIdList()->itemText(c.items - 1), QString::fromLatin1(c.last));
        }
        click(dialog->closeButton());
    }
    // A choice reaches the channel's PTT ID byte.
    setImageByte(addr::PttIdType, 1);
    openOn(2);
    choose(dialog->pttIdList(), 4); // fleet list entry 3
    EXPECT_EQ(byteOf(2, 14), 0xB4);
    setImageByte(addr::PttIdType, 0);
    click(dialog->closeButton());
    openOn(2);
    choose(dialog->pttIdList(), 0);
    EXPECT_EQ(byteOf(2, 14), 0xB0);
    choose(dialog->pttIdList(), 1);
    EXPECT_EQ(byteOf(2, 14), 0xB1);
    EXPECT_TRUE(Checks().pttCodeCheck);
}

TEST_F(ChannelEditTest, PowerAndBandwidthReachTheRecordBeforeTheDialogCloses)
{
    programChannel(3);
    programChannel(4);
    openOn(3);
    choose(dialog->txPowerList(), 1);
    choose(dialog->bandwidthList(), 0);
    clickUp(dialog->channelUpDown()); // to channel 4
    EXPECT_EQ(byteOf(3, 13) & 0x30, 0x00);
    EXPECT_EQ(grid->text(3, 5), "Low");
    choose(dialog->txPowerList(), 1);
    dialog->subWindow()->close(); // the frame's close box runs no commit
    settle();
    EXPECT_FALSE(ChannelEditWindow());
    EXPECT_FALSE(EditorOpen(EditorId::ChannelEditForm));
    EXPECT_FALSE(entries[8]->isVisible());
    EXPECT_EQ(byteOf(4, 13) & 0x20, 0x00);
    EXPECT_EQ(DecodeImageChannel(4).strings.txPower, grid->text(4, 5));
}

TEST_F(ChannelEditTest, LeavingTheSignallingBoxStoresItsChoice)
{
    programChannel(6);
    openOn(6);
    choose(dialog->signallingList(), 2); // FleetSig
    pressTab();
    EXPECT_EQ(byteOf(6, 12) & 0x06, 0x04);
    choose(dialog->signallingList(), 1); // DTMF
    click(dialog->closeButton());
    EXPECT_EQ(byteOf(6, 12) & 0x06, 0x02);
}

TEST_F(ChannelEditTest, ThePriorityBoxStoresThePriorityChannel)
{
    programChannel(5);
    Checks().priorityFixed = true;
    Checks().priorityChInvalid = true; // Fixed without a channel
    openOn(6);                         // an empty channel: no priority
    EXPECT_FALSE(dialog->priorityBox()->isEnabled());
    clickDown(dialog->channelUpDown());
    ASSERT_TRUE(dialog->priorityBox()->isEnabled());
    tick(dialog->priorityBox());
    EXPECT_EQ(imageByte(addr::PriorityChannel), 5);
    EXPECT_EQ(Checks().priorityChNo, 5);
    EXPECT_FALSE(Checks().priorityChInvalid);
    clickUp(dialog->channelUpDown()); // the tick follows the channel shown
    EXPECT_FALSE(dialog->priorityBox()->isChecked());
    clickDown(dialog->channelUpDown());
    EXPECT_TRUE(dialog->priorityBox()->isChecked());
    EXPECT_EQ(Checks().priorityChNo, 5);
    tick(dialog->priorityBox());
    EXPECT_EQ(imageByte(addr::PriorityChannel), 0xFF);
    EXPECT_EQ(Checks().priorityChNo, 0);
    EXPECT_TRUE(Checks().priorityChInvalid); // a write is refused again
}

TEST_F(ChannelEditTest, ClosingWithAnEmptyReceiveBoxLeavesABlankRow)
{
    programChannel(7);
    chooseEntry(7, 8, 1); // lockout Carrier
    openOn(7);
    enterText(dialog->rxBox(), "");
    click(dialog->closeButton());
    EXPECT_EQ(row(7), QStringList(8, QString()));
    EXPECT_EQ(record(7), QString("FF ").repeated(15) + "FF");
    EXPECT_EQ(imageByte(addr::ScanAddLow), 0x00);
    EXPECT_TRUE(Model().cur.busyLock.isEmpty());
}

TEST_F(ChannelEditTest, FrequencyChecksUseTheImagesModel)
{
    openOn(1);
    Model().bandLowerMHz = 440; // left by the default image of another model
    Model().bandUpperMHz = 480;
    enterText(dialog->rxBox(), "146.52");
    for (const MsgRequest &r : messages().asked())
        ADD_FAILURE() << r.text.toStdString();
    EXPECT_EQ(grid->text(1, 1), "146.52000");
    setImageByte(addr::ModelCode, 0xF9);
    setImageByte(addr::BandCode, 0x33); // no limits: the old value stays
    enterText(dialog->rxBox(), "150");
    EXPECT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(grid->text(1, 1), "146.52000");
    EXPECT_EQ(dialog->rxBox()->text(), "146.52000");
    setImageByte(addr::ModelCode, 0xF8);
    setImageByte(addr::BandCode, 0x01);
    clickCell(1, 2); // the grid's TX cell, left with Tab: the dialog stays on channel 1
    type("146.52");
    pressTab();
    setImageByte(addr::ModelCode, 0xF9);
    setImageByte(addr::BandCode, 0x33);
    enterText(dialog->txBox(), "150");
    EXPECT_EQ(messages().asked().size(), 2u);
    EXPECT_EQ(grid->text(1, 2), "146.52000");
    EXPECT_EQ(dialog->txBox()->text(), "146.52000");
}

TEST_F(ChannelEditTest, TheDialogFollowsTheGridAndTheGridTheDialog)
{
    programChannel(2);
    programChannel(12);
    openOn(2);
    grid->setCurrentCell(12, 3);
    EXPECT_EQ(dialog->channelBox()->text(), "12");
    EXPECT_EQ(dialog->rxBox()->text(), "146.52000");
    chooseEntry(12, 5, 1); // Low in the grid
    EXPECT_EQ(dialog->txPowerList()->currentText(), "Low");
    // Cells left with Tab: the grid stays on channel 12.
    auto editCell = [this](int col, const char *text) {
        clickCell(12, col);
        key(Qt::Key_Backspace);
        type(QString::fromLatin1(text));
        pressTab();
    };
    editCell(2, "");       // no TX: the dialog greys its encode tone
    EXPECT_FALSE(dialog->encodeList()->isEnabled());
    EXPECT_EQ(dialog->encodeList()->currentText(), "None");
    editCell(1, "");       // erased in the grid: blank in the dialog
    EXPECT_TRUE(dialog->rxBox()->text().isEmpty());
    EXPECT_FALSE(dialog->txBox()->isEnabled());
    editCell(1, "150");
    EXPECT_EQ(dialog->rxBox()->text(), "150.00000");
    EXPECT_TRUE(dialog->txPowerList()->isEnabled());
    enterCell(12, 1, "151"); // Enter moves the grid, and the dialog with it, to channel 13
    EXPECT_EQ(dialog->channelBox()->text(), "13");
    EXPECT_TRUE(dialog->rxBox()->text().isEmpty());
    grid->setCurrentCell(12, 1);

    // The dialog's commits redraw the grid row of the channel it shows.
    activate(dialog->subWindow());
    clickDown(dialog->channelUpDown());
    EXPECT_EQ(dialog->channelBox()->text(), "11");
    clickUp(dialog->channelUpDown());
    choose(dialog->decodeList(), 2);
    EXPECT_EQ(grid->text(12, 3), "69.3");
    choose(dialog->busyLockList(), 2);
    EXPECT_EQ(grid->text(12, 8), "QT/DQT");
    // A redraw of the whole grid from a new image reaches the dialog too.
    setRecord(12, "00 00 00 15 FF FF FF FF FF FF FF FF E1 7F B0 F8");
    redraw();
    EXPECT_EQ(dialog->rxBox()->text(), "150.00000");
    EXPECT_EQ(dialog->decodeList()->currentText(), "None");

    // The channel window's close box hides both; Channel Edit shows the dialog again.
    form->subWindow()->close();
    settle();
    EXPECT_FALSE(EditorOpen(EditorId::ChannelEditForm));
    EXPECT_FALSE(dialog->isVisible());
    openChannelWindow();
    click(form->channelEditButton());
    EXPECT_TRUE(EditorOpen(EditorId::ChannelEditForm));
    EXPECT_EQ(ChannelEditWindow(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    // The channel window's Close button unloads it.
    activate(form->subWindow());
    click(form->closeButton());
    EXPECT_FALSE(ChannelEditWindow());
    EXPECT_FALSE(EditorOpen(EditorId::ChannelEditForm));
}

TEST_F(ChannelEditTest, StoredChoicesTheListsDoNotHoldFallBackToTheFirstItem)
{
    setRecord(3, "00 20 65 14 00 20 65 14 FF FF FF FF 41 7F B0 F8"); // SP unmute 2, no tone
    setRecord(4, "00 20 65 14 00 20 65 14 FF FF FF FF 11 7F B0 F8"); // lockout QT/DQT, no tone
    setRecord(5, "00 20 65 14 00 20 65 14 FF FF FF FF E7 7F B0 F8"); // a new channel's flags
    redraw();
    openOn(3);
    EXPECT_EQ(dialog->spMuteList()->currentText(), "Carrier");
    EXPECT_EQ(byteOf(3, 12), 0x01);
    clickUp(dialog->channelUpDown());
    EXPECT_EQ(dialog->busyLockList()->currentText(), "Off");
    EXPECT_EQ(byteOf(4, 12), 0x01);
    EXPECT_EQ(grid->text(4, 8), "Off");
    clickUp(dialog->channelUpDown());
    EXPECT_EQ(dialog->spMuteList()->currentIndex(), -1);
    EXPECT_EQ(dialog->busyLockList()->currentText(), "Off");
    EXPECT_EQ(byteOf(5, 12), 0xE7);
}

} // namespace
} // namespace kova::test
