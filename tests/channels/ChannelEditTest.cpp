// The channel edit dialog: opening on a grid channel, choosing the channel,
// each field's commit into the record, a channel typed in the dialog, the
// PTT ID list, and the dialog and the grid keeping each other current.
#include "ChannelFixture.h"

#include "channels/ChannelEditForm.h"
#include "platform/UpDown.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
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
    for (QComboBox *list :
         {dialog->decodeList(), dialog->txPowerList(), dialog->busyLockList(), dialog->autoDialList()}) {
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

    type("1"); // replaces the selected text
    EXPECT_EQ(dialog->channelBox()->text(), "1");
    type("9"); // 19 is capped at 16
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    dialog->channelBox()->setCursorPosition(2);
    type("2"); // a third digit without a selection is refused
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    type("x");
    key(Qt::Key_Backspace); // refused too
    EXPECT_EQ(dialog->channelBox()->text(), "16");
    dialog->channelBox()->selectAll();
    type("12");
    EXPECT_EQ(dialog->channelBox()->text(), "12");
    dialog->channelBox()->selectAll();
    key(Qt::Key_Delete); // an emptied box shows 1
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
        int address; // radio address checked
        int value;   // its value afterwards
        int gridCol; // 0: no grid cell to check
        const char *gridText;
    };
    const int sig3 = ChannelAddress(3) + 12;
    const std::vector<Case> cases = {
        {"compander", 3, [](ChannelEditForm *d) { tick(d->companderBox()); }, sig3, 0xE0, 0, ""},
        {"beat shift", 16, [](ChannelEditForm *d) { tick(d->shiftBox()); }, 0x10D, 0x3F, 0, ""},
        {"VOX", 16, [](ChannelEditForm *d) { tick(d->voxBox()); }, 0x10D, 0xFF, 0, ""},
        {"scan add off", 9, [](ChannelEditForm *d) { tick(d->scanAddBox()); }, addr::ScanAddHigh, 0x00, 7, "No"},
        {"scan add on", 9,
         [](ChannelEditForm *d) {
             tick(d->scanAddBox());
             tick(d->scanAddBox());
         },
         addr::ScanAddHigh, 0x01, 7, "Yes"},
        {"SP unmute item 2", 3,
         [this](ChannelEditForm *d) {
             choose(d->signallingList(), 1); // DTMF: three unmute items
             choose(d->spMuteList(), 2);
         },
         sig3, 0xC3, 0, ""},
        {"SP unmute item 0", 3,
         [this](ChannelEditForm *d) {
             choose(d->signallingList(), 1);
             choose(d->spMuteList(), 0);
         },
         sig3, 0x83, 0, ""},
        {"SP unmute left without an item", 3,
         [](ChannelEditForm *d) {
             focus(d->spMuteList()); // bits 11: no item chosen
             pressTab();
         },
         sig3, 0xE1, 0, ""},
        {"busy lock carrier", 3, [this](ChannelEditForm *d) { choose(d->busyLockList(), 1); }, sig3, 0xE9, 8,
         "Carrier"},
        {"autodial 8", 3, [this](ChannelEditForm *d) { choose(d->autoDialList(), 7); }, ChannelAddress(3) + 15, 0xFF, 0,
         ""},
        {"autodial 1", 3,
         [this](ChannelEditForm *d) {
             choose(d->autoDialList(), 7);
             choose(d->autoDialList(), 0);
         },
         ChannelAddress(3) + 15, 0xF8, 0, ""},
        {"TX power", 3, [this](ChannelEditForm *d) { choose(d->txPowerList(), 1); }, ChannelAddress(3) + 13, 0x5F, 5,
         "Low"},
        {"bandwidth", 3, [this](ChannelEditForm *d) { choose(d->bandwidthList(), 0); }, ChannelAddress(3) + 13, 0x6F, 6,
         "Narrow"},
        {"decode typed", 3, [this](ChannelEditForm *d) { enterTone(d->decodeList(), "d023n"); }, ChannelAddress(3) + 9,
         0x28, 3, "D023N"},
        {"decode chosen", 3, [this](ChannelEditForm *d) { choose(d->decodeList(), 1); }, ChannelAddress(3) + 8, 0x9E, 3,
         "67.0"},
        {"encode typed", 3, [this](ChannelEditForm *d) { enterTone(d->encodeList(), "254.2"); }, ChannelAddress(3) + 10,
         0xED, 4, "254.1"},
        {"encode emptied", 3,
         [this](ChannelEditForm *d) {
             enterTone(d->encodeList(), "67");
             enterTone(d->encodeList(), "");
         },
         ChannelAddress(3) + 11, 0xFF, 4, "None"},
        {"RX", 3, [this](ChannelEditForm *d) { enterText(d->rxBox(), "146.519"); }, ChannelAddress(3), 0x75, 1,
         "146.51875"},
        {"TX", 3, [this](ChannelEditForm *d) { enterText(d->txBox(), "150"); }, ChannelAddress(3) + 7, 0x15, 2,
         "150.00000"},
        {"TX emptied", 3, [this](ChannelEditForm *d) { enterText(d->txBox(), ""); }, ChannelAddress(3) + 4, 0xFF, 2,
         ""},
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

// A commit encodes only the fields the user changed, in the grid and in the
// dialog alike: bytes that decode to a text the encoder would write another
// way (a DQT word with stray high bits, a PTT ID byte with another low digit,
// a tone word 00 00 read as None, a mode byte with its low bits clear) stay
// exactly as they are while the user edits another field.
TEST_F(ChannelEditTest, ACommitRewritesOnlyTheFieldsTheUserChanged)
{
    struct Case {
        const char *name;
        const char *before;
        int field; // grid column: 1 RX, 2 TX, 3 decode, 4 encode
        const char *typed;
        const char *after;
    };
    const Case cases[] = {
        {"RX over decode 13 2A, encode 00 00, PTT ID B7", "00 20 65 14 00 20 65 14 13 2A 00 00 81 7F B7 F9", 1, "150",
         "00 00 00 15 00 20 65 14 13 2A 00 00 81 7F B7 F9"},
        {"RX over decode 13 68 and mode 30", "00 20 65 14 00 20 65 14 13 68 00 00 01 30 B7 FC", 1, "150",
         "00 00 00 15 00 20 65 14 13 68 00 00 01 30 B7 FC"},
        {"RX over a QT word beyond the tone list", "00 20 65 14 00 20 65 14 00 40 9E 02 81 7F B0 F8", 1, "150",
         "00 00 00 15 00 20 65 14 00 40 9E 02 81 7F B0 F8"},
        {"TX typed", "00 20 65 14 00 20 65 14 13 2A 00 00 81 7F B7 F9", 2, "150",
         "00 20 65 14 00 00 00 15 13 2A 00 00 81 7F B7 F9"},
        {"decode typed", "00 20 65 14 00 20 65 14 13 68 00 00 81 7F B7 F9", 3, "67",
         "00 20 65 14 00 20 65 14 9E 02 00 00 81 7F B7 F9"},
        {"encode typed", "00 20 65 14 00 20 65 14 13 2A 00 00 81 7F B7 F9", 4, "D754I",
         "00 20 65 14 00 20 65 14 13 2A EC A9 81 7F B7 F9"},
    };
    auto start = [this](const char *record) {
        for (int n = 1; n <= 16; ++n)
            setRecord(n, "FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF");
        setRecord(3, record);
        redraw();
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // In the grid's cell editor.
        start(c.before);
        enterCell(3, c.field, QString::fromLatin1(c.typed));
        EXPECT_EQ(record(3).toStdString(), std::string(c.after)) << "grid";

        // In the dialog's field, then closed with its Close button.
        start(c.before);
        ASSERT_TRUE(openOn(3));
        ASSERT_EQ(record(3).toStdString(), std::string(c.before)) << "loading the channel writes nothing";
        QLineEdit *const boxes[] = {dialog->rxBox(), dialog->txBox()};
        QComboBox *const tones[] = {dialog->decodeList(), dialog->encodeList()};
        if (c.field <= 2)
            enterText(boxes[c.field - 1], QString::fromLatin1(c.typed));
        else
            enterTone(tones[c.field - 3], QString::fromLatin1(c.typed));
        EXPECT_EQ(record(3).toStdString(), std::string(c.after)) << "dialog";
        click(dialog->closeButton());
        EXPECT_EQ(record(3).toStdString(), std::string(c.after)) << "dialog closed";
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
    const struct {
        int type;
        int items;
        const char *last;
    } cases[] = {
        {0, 2, "On"},
        {1, 10, "Fleet List 8"},
        {0xFF, 0, ""},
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
    editCell(2, ""); // no TX: the dialog greys its encode tone
    EXPECT_FALSE(dialog->encodeList()->isEnabled());
    EXPECT_EQ(dialog->encodeList()->currentText(), "None");
    editCell(1, ""); // erased in the grid: blank in the dialog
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

// What the user reads in Chinese: the channel window's headers, buttons,
// caption and lists, the dialog's captions, labels and lists, the message.
TEST_F(ChannelEditTest, ChineseTextsOfBothWindows)
{
    Language::setFlag(true);
    CaptionChannelWindow();
    redraw();
    const QStringList headers = {"信道",     "接收频率",  "发射频率", "QT/DQT解码", "QT/DQT编码",
                                 "发射功率", "宽带/窄带", "扫描添加", "繁忙锁定"};
    for (int c = 0; c < 9; ++c)
        EXPECT_EQ(grid->text(0, c), headers[c]) << c;
    EXPECT_EQ(form->windowTitle(), " 信道信息 [ 信道 - 1 ]");
    EXPECT_EQ(form->closeButton()->text(), "关闭(&C)");
    EXPECT_EQ(form->channelEditButton()->text(), "信道编辑(&E)");
    EXPECT_EQ(form->freeAreaLabel()->text(), "空位(Bytes):");

    enterCell(12, 1, "146.52");
    EXPECT_EQ(row(12), QStringList({"146.52000", "146.52000", "无", "无", "高", "宽带", "有", "关"}));
    grid->setCurrentCell(12, 2);
    EXPECT_EQ(form->windowTitle(), " 信道信息 [ 信道 - 12 ]");
    EXPECT_EQ(entries[0]->text(), form->windowTitle());
    const struct {
        int col;
        QStringList items;
    } gridLists[] = {
        {5, {"高", "低"}},
        {6, {"窄带", "宽带"}},
        {7, {"有", "无"}},
        {8, {"关", "载波"}},
    };
    for (const auto &l : gridLists) {
        clickCell(12, l.col);
        QStringList items;
        for (int i = 0; i < form->inputList()->count(); ++i)
            items << form->inputList()->itemText(i);
        EXPECT_EQ(items, l.items) << l.col;
        key(Qt::Key_Escape);
    }
    clickCell(12, 3);
    EXPECT_EQ(form->inputList()->itemText(0), "无");
    key(Qt::Key_Escape);
    enterCell(12, 1, "180");
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked()[0].text, "频率超出范围。");
    EXPECT_EQ(messages().asked()[0].title, "注意");

    ASSERT_TRUE(openOn(12));
    EXPECT_EQ(dialog->windowTitle(), " 信道编辑");
    EXPECT_EQ(entries[8]->text(), " 信道编辑");
    const std::pair<QWidget *, const char *> labelled[] = {
        {dialog->channelBox(), "信道"},         {dialog->rxBox(), "接收频率"},
        {dialog->txBox(), "发射频率"},          {dialog->decodeList(), "QT/DQT解码"},
        {dialog->encodeList(), "QT/DQT编码"},   {dialog->signallingList(), "可选信令"},
        {dialog->spMuteList(), "SP不发音"},     {dialog->txPowerList(), "发射功率"},
        {dialog->bandwidthList(), "宽带/窄带"}, {dialog->busyLockList(), "繁忙锁定"},
        {dialog->pttIdList(), "PTT ID"},        {dialog->autoDialList(), "自动拨号存储器"},
    };
    for (const auto &[field, text] : labelled) {
        QString shown;
        for (QLabel *label : dialog->findChildren<QLabel *>())
            if (label->buddy() == field)
                shown = label->text();
        EXPECT_EQ(shown, QString::fromUtf8(text)) << field->objectName().toStdString();
    }
    const std::pair<QAbstractButton *, const char *> buttons[] = {
        {dialog->shiftBox(), "拍频偏移"},   {dialog->scanAddBox(), "扫描添加"},  {dialog->priorityBox(), "优先信道"},
        {dialog->companderBox(), "压扩器"}, {dialog->voxBox(), "VOX(声控发射)"}, {dialog->closeButton(), "关闭(&C)"},
    };
    for (const auto &[button, text] : buttons)
        EXPECT_EQ(button->text(), QString::fromUtf8(text));
    auto items = [](QComboBox *list) {
        QStringList all;
        for (int i = 0; i < list->count(); ++i)
            all << list->itemText(i);
        return all;
    };
    EXPECT_EQ(items(dialog->signallingList()), QStringList({"无", "DTMF", "FleetSig"}));
    EXPECT_EQ(items(dialog->txPowerList()), QStringList({"高", "低"}));
    EXPECT_EQ(items(dialog->bandwidthList()), QStringList({"窄带", "宽带"}));
    EXPECT_EQ(items(dialog->pttIdList()), QStringList({"关", "开"}));
    EXPECT_EQ(dialog->decodeList()->itemText(0), "无");
    EXPECT_EQ(dialog->decodeList()->currentText(), "无");
    EXPECT_EQ(items(dialog->spMuteList()), QStringList({"载波"}));
    EXPECT_EQ(items(dialog->busyLockList()), QStringList({"关", "载波"}));
    choose(dialog->signallingList(), 1);
    EXPECT_EQ(items(dialog->spMuteList()), QStringList({"载波", "载波+可选信令", "载波或可选信令"}));
    choose(dialog->decodeList(), 1);
    EXPECT_EQ(items(dialog->spMuteList()), QStringList({"QT/DQT", "QT/DQT+可选信令", "QT/DQT或可选信令"}));
    EXPECT_EQ(items(dialog->busyLockList()), QStringList({"关", "载波", "QT/DQT"}));
    click(dialog->closeButton());
    setImageByte(addr::PttIdType, 1);
    openOn(12);
    EXPECT_EQ(dialog->pttIdList()->itemText(1), "自身");
    EXPECT_EQ(dialog->pttIdList()->itemText(9), "队列表 8");
}

// Tab goes down the left column of the dialog, then the right one, then the
// check boxes and the Close button; Enter moves on as Tab does, except on
// the PTT ID list and the VOX box.
// A screen reader finds a name for every control of the channel window and
// of the channel edit dialog that the user can reach, in either language:
// the grid by its corner's text, an open cell editor by its column's header,
// the channel box's arrows as "Up" and "Down", the others by their captions
// and labels.
TEST_F(ChannelEditTest, EveryControlTheUserCanReachHasAName)
{
    programChannel(3);
    for (const bool chinese : {false, true}) {
        SCOPED_TRACE(chinese ? "Chinese" : "English");
        Language::setFlag(chinese);
        CaptionChannelWindow();
        redraw();
        EXPECT_EQ(unnamedControls(form), QStringList());
        EXPECT_EQ(accessibleName(grid->table()), chinese ? "信道" : "Channel No");

        const struct {
            int col;
            QWidget *editor;
        } editors[] = {{1, form->inputBox()}, {5, form->inputList()}};
        for (const auto &e : editors) {
            clickCell(3, e.col);
            ASSERT_TRUE(e.editor->isVisible()) << e.col;
            // (For a list Qt on Linux reports its current text as the name.)
            EXPECT_EQ(e.editor->accessibleName(), grid->text(0, e.col));
            EXPECT_EQ(unnamedControls(form), QStringList()) << e.col;
            key(Qt::Key_Escape);
        }

        openOn(3);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(unnamedControls(dialog), QStringList());
        EXPECT_EQ(accessibleName(dialog->channelUpDown()->upButton()), "Up");
        EXPECT_EQ(accessibleName(dialog->channelUpDown()->downButton()), "Down");
        click(dialog->closeButton());
    }
}

TEST_F(ChannelEditTest, TabAndEnterWalkTheFieldsInOrder)
{
    programChannel(3);
    Checks().priorityFixed = true;
    openOn(3);
    activate(dialog->subWindow());
    ChannelEditForm *d = dialog;
    const std::vector<QWidget *> order = {
        d->channelBox(), d->rxBox(),       d->txBox(),         d->decodeList(),   d->encodeList(), d->signallingList(),
        d->spMuteList(), d->txPowerList(), d->bandwidthList(), d->busyLockList(), d->pttIdList(),  d->autoDialList(),
        d->shiftBox(),   d->scanAddBox(),  d->priorityBox(),   d->companderBox(), d->voxBox(),     d->closeButton(),
    };
    focus(order[0]);
    for (size_t i = 1; i < order.size(); ++i) {
        pressTab();
        EXPECT_EQ(focused(), order[i]) << i;
        focus(order[i]);
    }
    const QString before = record(3);
    for (size_t i = 0; i + 1 < order.size(); ++i) {
        focus(order[i]);
        pressEnter();
        const bool staysPut = order[i] == d->pttIdList() || order[i] == d->voxBox();
        EXPECT_EQ(focused(), staysPut ? order[i] : order[i + 1]) << i;
    }
    EXPECT_EQ(record(3), before); // walking the fields changes nothing
    EXPECT_TRUE(ChannelEditWindow());
}

// What the dialog's boxes let through as the user types: digits and a point
// up to nine characters in the frequency boxes, tone characters up to five
// (small d, i, n made capital) in the tone boxes; a selection is replaced.
TEST_F(ChannelEditTest, KeysTypedIntoTheBoxes)
{
    programChannel(3);
    openOn(3);
    activate(dialog->subWindow());
    const struct {
        const char *box;
        const char *start;
        bool selectAll;
        const char *typed;
        const char *shown;
    } cases[] = {
        {"rx", "146.52000", false, "1", "146.52000"}, {"rx", "146.52000", true, "1", "1"},
        {"rx", "", false, "1a4-6.5x", "146.5"},       {"tx", "", false, "15O.25", "15.25"},
        {"tx", "146.5200", false, "07", "146.52000"}, {"decode", "", false, "d02x3i", "D023I"},
        {"decode", "", false, "67.52", "67.52"},      {"decode", "D023N", false, "4", "D023N"},
        {"decode", "D023N", true, "n", "N"},          {"encode", "", false, "i7q", "I7"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        const QString name = QString::fromLatin1(c.box);
        QWidget *target = name == "rx"       ? static_cast<QWidget *>(dialog->rxBox())
                          : name == "tx"     ? static_cast<QWidget *>(dialog->txBox())
                          : name == "decode" ? static_cast<QWidget *>(dialog->decodeList())
                                             : static_cast<QWidget *>(dialog->encodeList());
        focus(target);
        QLineEdit *edit = qobject_cast<QLineEdit *>(target);
        if (!edit)
            edit = static_cast<QComboBox *>(target)->lineEdit();
        edit->setText(QString::fromLatin1(c.start));
        if (c.selectAll)
            edit->selectAll();
        else
            edit->end(false);
        type(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
        key(Qt::Key_Escape);
    }
}

// The frequency rule in the dialog's boxes, with the image's band limits.
TEST_F(ChannelEditTest, FrequencyRuleInTheDialog)
{
    programChannel(3);
    openOn(3);
    const struct {
        bool rx;
        const char *typed;
        const char *shown;
        bool message;
    } cases[] = {
        {true, "174", "174.00000", false},     {true, "136", "136.00000", false},
        {true, "146.516", "146.51500", false}, {true, "146.0025", "146.00000", false},
        {true, "174.001", "174.00000", true},  {true, ".", "136.00000", true},
        {false, "135.9", "136.00000", true},   {false, "146.519", "146.51875", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        messages().clear();
        QLineEdit *box = c.rx ? dialog->rxBox() : dialog->txBox();
        enterText(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(box->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(grid->text(3, c.rx ? 1 : 2), QString::fromLatin1(c.shown));
        EXPECT_EQ(messages().asked().size(), c.message ? 1u : 0u);
    }
}

// The channel window's close box hides the dialog with it; Channel Edit shows
// it again with every field reloaded, also on the channel it showed before.
TEST_F(ChannelEditTest, ShownAgainTheDialogReloadsTheChannel)
{
    programChannel(5);
    openOn(5);
    form->subWindow()->close();
    settle();
    ASSERT_FALSE(dialog->isVisible());
    EXPECT_FALSE(entries[0]->isVisible());
    EXPECT_FALSE(entries[8]->isVisible());
    openChannelWindow();
    settle();
    chooseEntry(5, 5, 1);   // Low
    enterCell(5, 3, "D23"); // a decode tone
    chooseEntry(5, 8, 2);   // lockout QT/DQT
    openOn(5);
    EXPECT_EQ(dialog->channelBox()->text(), "5");
    EXPECT_EQ(dialog->txPowerList()->currentText(), "Low");
    EXPECT_EQ(dialog->decodeList()->currentText(), "D230N");
    EXPECT_EQ(dialog->busyLockList()->currentText(), "QT/DQT");
    EXPECT_TRUE(entries[8]->isVisible());

    // Erased in the grid while hidden: blank and greyed when shown again.
    form->subWindow()->close();
    settle();
    openChannelWindow();
    settle();
    enterCell(5, 1, "");
    openOn(5);
    EXPECT_TRUE(dialog->rxBox()->text().isEmpty());
    EXPECT_FALSE(dialog->txPowerList()->isEnabled());
    EXPECT_EQ(dialog->txPowerList()->currentIndex(), -1);
}

// F1 on each control of the two windows asks for its help number in the help
// file of the language.
TEST_F(ChannelEditTest, F1AsksForTheNumberOfTheFocusedControl)
{
    programChannel(3);
    grid->setCurrentCell(3, 1);
    settle();
    openOn(3);
    activate(dialog->subWindow());
    struct Case {
        const char *name;
        std::function<QWidget *()> control;
        int number;
    };
    ChannelEditForm *d = dialog;
    const std::vector<Case> dialogCases = {
        {"RX", [d] { return d->rxBox(); }, 4101},
        {"TX", [d] { return d->txBox(); }, 4102},
        {"decode", [d] { return d->decodeList(); }, 4103},
        {"encode", [d] { return d->encodeList(); }, 4104},
        {"power", [d] { return d->txPowerList(); }, 4105},
        {"W/N", [d] { return d->bandwidthList(); }, 4106},
        {"scan", [d] { return d->scanAddBox(); }, 4107},
        {"signalling", [d] { return d->signallingList(); }, 4108},
        {"PTT ID", [d] { return d->pttIdList(); }, 4109},
        {"close", [d] { return d->closeButton(); }, 4110},
        {"SP unmute", [d] { return d->spMuteList(); }, 4112},
        {"BCL", [d] { return d->busyLockList(); }, 4113},
        {"shift", [d] { return d->shiftBox(); }, 4114},
        {"VOX", [d] { return d->voxBox(); }, 4115},
        {"compander", [d] { return d->companderBox(); }, 4116},
        {"autodial", [d] { return d->autoDialList(); }, 4117},
    };
    for (const Case &c : dialogCases) {
        SCOPED_TRACE(c.name);
        helpRequests.clear();
        focus(c.control());
        key(Qt::Key_F1);
        ASSERT_EQ(helpRequests.size(), 1u);
        EXPECT_EQ(helpRequests[0].contextId, c.number);
        EXPECT_TRUE(helpRequests[0].file.endsWith("KOVA-215_e.chm"));
    }
    Checks().priorityFixed = true;
    dialog->showChannel(3);
    helpRequests.clear();
    focus(dialog->priorityBox());
    key(Qt::Key_F1);
    ASSERT_EQ(helpRequests.size(), 1u);
    EXPECT_EQ(helpRequests[0].contextId, 4115);

    // The channel window: its buttons, the grid by the column of its current
    // cell, and the editor open over a cell.
    activate(form->subWindow());
    const struct {
        const char *name;
        std::function<void()> act;
        int number;
    } gridCases[] = {
        {"close", [this] { focus(form->closeButton()); }, 4100},
        {"channel edit", [this] { focus(form->channelEditButton()); }, 4110},
        {"grid column 5",
         [this] {
             focus(grid->table());
             grid->setCurrentCell(3, 5);
         },
         4105},
        {"grid column 8",
         [this] {
             focus(grid->table());
             grid->setCurrentCell(3, 8);
         },
         4108},
        {"RX editor", [this] { clickCell(3, 1); }, 4101},
        {"TX editor",
         [this] {
             key(Qt::Key_Escape);
             clickCell(3, 2);
         },
         4102},
        {"power list",
         [this] {
             key(Qt::Key_Escape);
             clickCell(3, 5);
         },
         4105},
        {"scan list",
         [this] {
             pressEnter();
             clickCell(3, 7);
         },
         4107},
        {"lockout list keeps the last number",
         [this] {
             pressEnter();
             clickCell(3, 8);
         },
         4107},
    };
    for (const auto &c : gridCases) {
        SCOPED_TRACE(c.name);
        c.act();
        helpRequests.clear();
        key(Qt::Key_F1);
        ASSERT_EQ(helpRequests.size(), 1u);
        EXPECT_EQ(helpRequests[0].contextId, c.number);
    }
}

// A right-click on the grid's frequency editor and on the dialog's three
// text boxes opens no context menu; the boxes take typing as before.
TEST_F(ChannelEditTest, TheTextBoxesOpenNoContextMenu)
{
    programChannel(3);
    clickCell(3, 1);
    ASSERT_TRUE(form->inputBox()->isVisible());
    EXPECT_FALSE(contextMenuAppears(form->inputBox(), Qt::RightButton));
    EXPECT_FALSE(contextMenuAppears(form->inputBox(), Qt::MiddleButton));
    EXPECT_TRUE(form->inputBox()->isVisible());
    type("150");
    pressEnter();
    EXPECT_EQ(grid->text(3, 1), "150.00000");

    openOn(3);
    for (QLineEdit *box : {dialog->channelBox(), dialog->rxBox(), dialog->txBox()}) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_FALSE(contextMenuAppears(box, Qt::RightButton));
        EXPECT_FALSE(contextMenuAppears(box, Qt::MiddleButton));
    }
    enterText(dialog->txBox(), "151");
    EXPECT_EQ(grid->text(3, 2), "151.00000");
}

} // namespace
} // namespace kova::test
