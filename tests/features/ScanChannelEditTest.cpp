// The scan window and the channel edit dialog open side by side: whichever
// one sets the priority channel, both show it and 0x161 holds it.
#include "ScanFixture.h"

namespace kova::test {
namespace {

class ScanChannelEditTest : public ScanFixture {
protected:
    // Channels 3 and 5 programmed, mode Fixed without a channel, both windows open.
    void openBoth(int dialogChannel)
    {
        programChannels({1, 3, 5});
        setImageByte(0x160, 1);
        DerivePriorityChecks();
        ASSERT_TRUE(openScan());
        ASSERT_TRUE(openDialog(dialogChannel));
        ASSERT_TRUE(dialog->priorityBox()->isEnabled());
    }
};

TEST_F(ScanChannelEditTest, TheScanWindowTicksTheDialogsBox)
{
    openBoth(3);
    enter(scan->priorityChannelBox(), QStringLiteral("3"));
    EXPECT_EQ(imageByte(0x161), 3);
    EXPECT_TRUE(dialog->priorityBox()->isChecked());
    EXPECT_EQ(Checks().priorityChNo, 3);
    EXPECT_FALSE(Checks().priorityChInvalid);
}

// The dialog shows channel 3 while the user enters 5: the dialog's box is
// unticked, and that must not put channel 1 (a "0") in place of 5.
TEST_F(ScanChannelEditTest, AnotherChannelEnteredStaysThatChannel)
{
    openBoth(3);
    enter(scan->priorityChannelBox(), QStringLiteral("3"));
    ASSERT_TRUE(dialog->priorityBox()->isChecked());
    enter(scan->priorityChannelBox(), QStringLiteral("5"));
    EXPECT_EQ(scan->priorityChannelBox()->text(), QStringLiteral("5"));
    EXPECT_EQ(imageByte(0x161), 5);
    EXPECT_EQ(Checks().priorityChNo, 5);
    EXPECT_FALSE(Checks().priorityChInvalid);
    EXPECT_FALSE(dialog->priorityBox()->isChecked());
    EXPECT_EQ(channelMessages(), 0);
    // The box left once more changes nothing.
    focus(scan->priorityChannelBox());
    pressTab();
    EXPECT_EQ(imageByte(0x161), 5);
    // The dialog moved to channel 5 shows it ticked.
    clickUp(dialog->channelUpDown());
    clickUp(dialog->channelUpDown());
    EXPECT_TRUE(dialog->priorityBox()->isChecked());
}

TEST_F(ScanChannelEditTest, TheDialogsBoxSetsTheScanWindowsBox)
{
    openBoth(5);
    tick(dialog->priorityBox());
    EXPECT_EQ(scan->priorityChannelBox()->text(), QStringLiteral("5"));
    EXPECT_EQ(imageByte(0x161), 5);
    EXPECT_FALSE(Checks().priorityChInvalid);
    // Leaving the scan window's box keeps the channel.
    focus(scan->priorityChannelBox());
    pressTab();
    EXPECT_EQ(imageByte(0x161), 5);
    EXPECT_TRUE(dialog->priorityBox()->isChecked());

    // Unticked: no channel in either window, and a write is refused again.
    tick(dialog->priorityBox());
    EXPECT_TRUE(scan->priorityChannelBox()->text().isEmpty());
    EXPECT_EQ(imageByte(0x161), 0xFF);
    EXPECT_TRUE(Checks().priorityChInvalid);
    focus(scan->priorityChannelBox());
    pressTab();
    EXPECT_EQ(imageByte(0x161), 0xFF); // not channel 1
    EXPECT_TRUE(scan->priorityChannelBox()->text().isEmpty());
    EXPECT_EQ(channelMessages(), 0);
    EXPECT_TRUE(Checks().priorityChInvalid);
}

TEST_F(ScanChannelEditTest, TheModeEnablesTheDialogsBox)
{
    openBoth(5);
    tick(dialog->priorityBox());
    chooseMode(2); // Selected: no priority channel
    EXPECT_FALSE(dialog->priorityBox()->isEnabled());
    EXPECT_FALSE(dialog->priorityBox()->isChecked());
    EXPECT_EQ(imageByte(0x161), 0xFF);
    chooseMode(1);
    EXPECT_TRUE(dialog->priorityBox()->isEnabled());
    EXPECT_FALSE(dialog->priorityBox()->isChecked());
    // An empty channel in the dialog keeps the box greyed.
    clickUp(dialog->channelUpDown());
    EXPECT_FALSE(dialog->priorityBox()->isEnabled());
}

// One window at a time: what one stored, the other shows when it opens.
TEST_F(ScanChannelEditTest, OneWindowAtATime)
{
    programChannels({3, 5});
    setImageByte(0x160, 1);
    DerivePriorityChecks();
    ASSERT_TRUE(openDialog(3));
    tick(dialog->priorityBox());
    click(dialog->closeButton());
    ASSERT_TRUE(openScan());
    EXPECT_EQ(scan->priorityChannelBox()->text(), QStringLiteral("3"));
    enter(scan->priorityChannelBox(), QStringLiteral("5"));
    click(scan->closeButton());
    EXPECT_FALSE(EditorOpen(EditorId::ScanForm));
    ASSERT_TRUE(openDialog(5));
    EXPECT_TRUE(dialog->priorityBox()->isChecked());
    EXPECT_EQ(imageByte(0x161), 5);
}

} // namespace
} // namespace kova::test
