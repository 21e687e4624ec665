// The scan information window driven as a user does: its load, the priority
// modes and their effects on the image and the write-check flags, the
// priority channel rules, the closing rule, and the four times and the
// revert channel.
#include "ScanFixture.h"

#include "platform/Controls.h"

namespace kova::test {
namespace {

using ScanFormTest = ScanFixture;

// Copies the texts in list order, so one comparison with a QStringList checks the wording, the
// order and the number of items together.
QStringList items(QComboBox *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->itemText(i);
    return texts;
}

// The revert byte at 0x164 numbers these four texts 0 to 3 in this order, whichever of them the
// list offers at the time. In mode Selected the list holds just the last two, yet its second row
// is stored as 3, not 1.
const QString kSelected = QStringLiteral("Selected");
const QString kSelectedTalkBack = QStringLiteral("Selected + Talk Back");
const QString kPriority = QStringLiteral("Priority");
// The space at the end is part of the item's text. The comparisons are exact, so trimming it here
// would make them fail.
const QString kPriorityTalkBack = QStringLiteral("Priority + Talk Back ");

TEST_F(ScanFormTest, TheDefaultImageOpensInModeNone)
{
    // openScan() gives null when the window could not be opened; the ASSERT stops the test before
    // scan is dereferenced.
    ASSERT_TRUE(openScan());
    EXPECT_EQ(scan->windowTitle(), QStringLiteral("Scan Information"));
    EXPECT_EQ(scan->priorityList()->currentText(), QStringLiteral("None"));
    EXPECT_EQ(items(scan->priorityList()), QStringList({"None", "Fixed", "Selected"}));
    EXPECT_TRUE(scan->priorityChannelBox()->text().isEmpty());
    EXPECT_FALSE(scan->priorityChannelBox()->isEnabled());
    EXPECT_EQ(scan->lookBackABox()->text(), QStringLiteral("2.00"));
    EXPECT_EQ(scan->lookBackBBox()->text(), QStringLiteral("3.00"));
    EXPECT_FALSE(scan->lookBackABox()->isEnabled());
    EXPECT_FALSE(scan->lookBackBUpDown()->isEnabled());
    EXPECT_EQ(items(scan->revertList()), QStringList({kSelected, kSelectedTalkBack}));
    EXPECT_EQ(scan->revertList()->currentText(), kSelectedTalkBack);
    EXPECT_EQ(scan->dropoutBox()->text(), QStringLiteral("5"));
    EXPECT_EQ(scan->dwellBox()->text(), QStringLiteral("5"));
    // Read against the controls above: mode 0 at 0x160, FF at 0x161 for no priority channel, and
    // revert choice 1 at 0x164.
    EXPECT_EQ(spaced(imageBytes(0x160, 9)), QStringLiteral("00 FF 1F 33 01 05 00 05 00"));
    EXPECT_TRUE(EditorOpen(EditorId::ScanForm));
    EXPECT_FALSE(Checks().priorityFixed);
    // A missing channel counts as invalid in mode Fixed alone, so FF at 0x161 raises nothing here.
    EXPECT_FALSE(Checks().priorityChInvalid);
}

// Each mode of the list, from a stored state, with its effects.
TEST_F(ScanFormTest, EachModeSetsTheChannelTheRevertListAndTheFlags)
{
    struct Case {
        const char *name;
        int mode, channel, revert; // stored before the window opens
        int choose;                // the mode chosen
        const char *bytes;         // 0x160-0x164 once the list is left
        bool fixed, invalid;
        // 0 stands for no priority channel. It is 0 in every row because each of these mode
        // changes ends with FF at 0x161.
        int chNo;
        QStringList list;
        QString shown;
        // The channel box is enabled in Fixed alone, the look back controls in both Fixed and
        // Selected.
        bool channelBox, lookBack;
    };
    // A revert choice survives a mode change if the new list still offers it; otherwise the new
    // list's last item is taken. Fixed to Selected starts with revert 1, which the list of 2 and 3
    // lacks, so 3 is stored. Fixed to None with revert 2 falls to 1 in the same way, while revert
    // 0 stays 0.
    const Case cases[] = {
        {"None to Fixed keeps the revert choice",
         0,
         0xFF,
         1,
         1,
         "01 FF 1F 33 01",
         true,
         true,
         0,
         {kSelected, kSelectedTalkBack, kPriority, kPriorityTalkBack},
         kSelectedTalkBack,
         true,
         true},
        {"Fixed to Selected empties the channel",
         1,
         5,
         1,
         2,
         "02 FF 1F 33 03",
         false,
         false,
         0,
         {kPriority, kPriorityTalkBack},
         kPriorityTalkBack,
         false,
         true},
        {"Fixed with Priority to None gives the last item",
         1,
         5,
         2,
         0,
         "00 FF 1F 33 01",
         false,
         false,
         0,
         {kSelected, kSelectedTalkBack},
         kSelectedTalkBack,
         false,
         false},
        {"Selected to Fixed without a channel",
         2,
         0xFF,
         3,
         1,
         "01 FF 1F 33 03",
         true,
         true,
         0,
         {kSelected, kSelectedTalkBack, kPriority, kPriorityTalkBack},
         kPriorityTalkBack,
         true,
         true},
        {"Fixed on channel 5 to None and back",
         1,
         5,
         0,
         0,
         "00 FF 1F 33 00",
         false,
         false,
         0,
         {kSelected, kSelectedTalkBack},
         kSelected,
         false,
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        programChannels({1, 5});
        setImageByte(0x160, c.mode);
        setImageByte(0x161, c.channel);
        setImageByte(0x164, c.revert);
        // The preceding case ends with priorityChInvalid set. Deriving the flags from the bytes
        // just stored makes each case start from its own state.
        DerivePriorityChecks();
        ASSERT_TRUE(openScan());
        // Each case is a single arrow step from its stored mode, so no mode in between can alter
        // the channel or the revert choice on the way.
        chooseMode(c.choose);
        EXPECT_EQ(spaced(imageBytes(0x160, 5)), QString::fromLatin1(c.bytes));
        EXPECT_EQ(Checks().priorityFixed, c.fixed);
        EXPECT_EQ(Checks().priorityChInvalid, c.invalid);
        EXPECT_EQ(Checks().priorityChNo, c.chNo);
        EXPECT_EQ(items(scan->revertList()), c.list);
        EXPECT_EQ(scan->revertList()->currentText(), c.shown);
        EXPECT_EQ(scan->priorityChannelBox()->isEnabled(), c.channelBox);
        EXPECT_EQ(scan->lookBackABox()->isEnabled(), c.lookBack);
        EXPECT_EQ(scan->lookBackAUpDown()->isEnabled(), c.lookBack);
        EXPECT_EQ(scan->lookBackBBox()->isEnabled(), c.lookBack);
        if (!c.channelBox) {
            EXPECT_TRUE(scan->priorityChannelBox()->text().isEmpty());
        }
        // Back to Fixed: the box stays empty and a channel is wanted.
        chooseMode(1);
        // The channel 5 that three of the cases start with does not come back, since leaving Fixed
        // has already put FF in 0x161.
        EXPECT_TRUE(scan->priorityChannelBox()->text().isEmpty());
        EXPECT_TRUE(Checks().priorityFixed);
        EXPECT_TRUE(Checks().priorityChInvalid);
        // The Close button would refuse here, with mode Fixed and an empty channel box, so the
        // subwindow is closed directly.
        scan->subWindow()->close();
        settle();
    }
}

// The window opens whatever the image holds, and keeps stored bytes until a
// control is left.
TEST_F(ScanFormTest, BytesOutOfRangeOpenTheWindow)
{
    struct Case {
        const char *name;
        int mode, channel;
        QString mode_shown, channel_shown;
        bool invalid;
        // A mode byte outside the list is shown as None, and leaving the list then stores 0 in its
        // place: 0x07 becomes 0.
        int modeAfterLeaving;
    };
    // The channel byte is shown as a plain decimal number even when it names no channel, so 0x20
    // appears as 32. It is invalid in Fixed, while the rows shown as None leave the box empty and
    // the flag clear.
    const Case cases[] = {
        {"unset mode", 0xFF, 0xFF, "None", "", false, 0},
        {"mode beyond Selected", 0x07, 3, "None", "", false, 0},
        {"Fixed on channel 32", 1, 0x20, "Fixed", "32", true, 1},
        {"Fixed on channel 0", 1, 0x00, "Fixed", "0", true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        programChannels({1, 3});
        setImageByte(0x160, c.mode);
        setImageByte(0x161, c.channel);
        ASSERT_TRUE(openScan());
        EXPECT_EQ(scan->priorityList()->currentText(), c.mode_shown);
        EXPECT_EQ(scan->priorityChannelBox()->text(), c.channel_shown);
        EXPECT_EQ(Checks().priorityChInvalid, c.invalid);
        EXPECT_EQ(imageByte(0x160), c.mode); // not written before the list is left
        // Leaving the list for the Close button stores its item; a box
        // holding a number that names no channel is not empty: Close closes.
        focus(scan->priorityList());
        focus(scan->closeButton());
        EXPECT_EQ(imageByte(0x160), c.modeAfterLeaving);
        // In the first two rows the channel box is empty, and Close still works because its rule
        // applies in mode Fixed only.
        click(scan->closeButton());
        EXPECT_FALSE(EditorOpen(EditorId::ScanForm));
        settle();
    }
}

// The priority channel box in mode Fixed: what it stores, what it shows and
// when it refuses.
TEST_F(ScanFormTest, PriorityChannelRules)
{
    struct Case {
        const char *name;
        // programChannels() empties the rest of channels 1 to 16, so a number not listed here is
        // an unprogrammed channel.
        std::initializer_list<int> programmed;
        int stored;        // 0x161 before the window opens
        const char *typed; // "" empties the box
        int messages;
        const char *shown;
        int byte;
        bool invalid;
        int chNo;
    };
    // The number is first brought into 1 to 16, then checked: 0 becomes 1 and 20 becomes 16, and a
    // message follows if that channel is empty. A refused number gives way to the stored channel,
    // as 5 does to 3. When the stored byte names no channel either, as with 0x20, the box ends
    // empty and FF is stored. Emptying the box is a valid entry and brings no message.
    const Case cases[] = {
        {"programmed channel", {5}, 0xFF, "5", 0, "5", 5, false, 5},
        {"empty channel, nothing before", {1}, 0xFF, "5", 1, "", 0xFF, true, 0},
        {"empty channel gives back the channel before", {3}, 3, "5", 1, "3", 3, false, 3},
        {"0 is channel 1", {1}, 0xFF, "0", 0, "1", 1, false, 1},
        {"0 with channel 1 empty", {2}, 0xFF, "0", 1, "", 0xFF, true, 0},
        {"20 is channel 16", {16}, 0xFF, "20", 0, "16", 16, false, 16},
        {"20 with channel 16 empty", {4}, 4, "20", 1, "4", 4, false, 4},
        {"emptied box", {4}, 4, "", 0, "", 0xFF, true, 0},
        {"the number before names no channel", {1}, 0x20, "7", 1, "", 0xFF, true, 0},
        {"16 programmed", {16}, 0xFF, "16", 0, "16", 16, false, 16},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        programChannels(c.programmed);
        setImageByte(0x160, 1);
        setImageByte(0x161, c.stored);
        DerivePriorityChecks();
        ASSERT_TRUE(openScan());
        // Only messages caused by the entry itself are to be counted, not those of earlier rows.
        messages().clear();
        enter(scan->priorityChannelBox(), QString::fromLatin1(c.typed));
        EXPECT_EQ(channelMessages(), c.messages);
        for (const MsgRequest &m : messages().asked()) {
            EXPECT_EQ(m.title, QStringLiteral("Error"));
            EXPECT_EQ(m.icon, MsgIcon::Critical);
            EXPECT_EQ(m.buttons, MsgButtons::Ok);
        }
        EXPECT_EQ(scan->priorityChannelBox()->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(imageByte(0x161), c.byte);
        EXPECT_EQ(Checks().priorityChInvalid, c.invalid);
        EXPECT_EQ(Checks().priorityChNo, c.chNo);
        // Several rows end with an empty box in mode Fixed, which the Close button would refuse.
        scan->subWindow()->close();
        settle();
    }
}

TEST_F(ScanFormTest, ChineseMessageOfAnUnprogrammedChannel)
{
    // Set before the window opens, so that both its title and the later message are expected in
    // Chinese.
    Language::setFlag(true);
    programChannels({1});
    setImageByte(0x160, 1);
    ASSERT_TRUE(openScan());
    EXPECT_EQ(scan->windowTitle(), QStringLiteral("扫描信息"));
    enter(scan->priorityChannelBox(), QStringLiteral("9"));
    // channelMessages() matches the English text only, so the request is read directly; back()
    // needs a list that is not empty.
    ASSERT_FALSE(messages().asked().empty());
    EXPECT_EQ(messages().asked().back().text, QStringLiteral("必须从已编程的信道中\r\n选择信道。"));
    EXPECT_EQ(messages().asked().back().title, QStringLiteral("错误"));
}

TEST_F(ScanFormTest, CloseIsRefusedInModeFixedWithAnEmptyChannelBox)
{
    programChannels({2});
    ASSERT_TRUE(openScan());
    chooseMode(1);
    EXPECT_TRUE(Checks().priorityChInvalid);
    click(scan->closeButton());
    // Counted from the start of the test, so 1 also shows that choosing Fixed without a channel
    // gave no message of its own.
    EXPECT_EQ(channelMessages(), 1);
    EXPECT_TRUE(EditorOpen(EditorId::ScanForm));
    EXPECT_EQ(focused(), scan->priorityChannelBox());

    // With a channel it closes.
    type(QStringLiteral("2"));
    // The 2 was typed into the box that the refusal had focused and has not been left yet. This
    // click has to store it before the closing rule is applied.
    click(scan->closeButton());
    EXPECT_EQ(channelMessages(), 1);
    EXPECT_EQ(imageByte(0x161), 2);
    EXPECT_FALSE(EditorOpen(EditorId::ScanForm));
    EXPECT_FALSE(entries[3]->isVisible());

    // The window's close box closes it without the rule.
    ASSERT_TRUE(openScan());
    // The image still holds mode Fixed and channel 2 from above, so the box has to be emptied to
    // reach the state that Close refuses.
    enter(scan->priorityChannelBox(), QString());
    EXPECT_TRUE(Checks().priorityChInvalid);
    scan->subWindow()->close();
    settle();
    EXPECT_FALSE(EditorOpen(EditorId::ScanForm));
    // Still the one message of the refused Close: neither emptying the box nor closing the
    // subwindow added another.
    EXPECT_EQ(channelMessages(), 1);
}

} // namespace
} // namespace kova::test
