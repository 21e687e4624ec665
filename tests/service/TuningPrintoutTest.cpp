// The test-mode window's Print button on the simulated radio: the
// transmitter-off frame goes first, then the confirmation, then one page of
// tuning data on the recording device; Cancel prints nothing.
#include "TestModeFixture.h"
#include "WidgetFixture.h"

#include "model/ModelState.h"
#include "platform/Printer.h"

namespace kova::test {

namespace {

// Swaps the program's printer for one that writes into a shared record, so a print started from
// the form can be read back item by item. Each test enters test mode, queues the answers to the
// message boxes in the order they will appear, clicks Print and settles. It then checks the bytes
// sent, the messages and the recorded items. The record outlives each print job, so a test that
// prints more than once has to reset it in between.
class TuningPrintoutTest : public TestModeFixture {
protected:
    void SetUp() override
    {
        TestModeFixture::SetUp();
        // The lambda reads the member at each print, so every job gets a new device on the same
        // record.
        SetPrinterSource([this] { return std::make_unique<RecordingPrintDevice>(record); });
    }
    void TearDown() override
    {
        // The source captures this fixture, so it must be gone before the fixture is.
        ResetPrinterSource();
        TestModeFixture::TearDown();
    }
    // The text printed at a grid cell of the 12000 x 16000 twip page.
    QString cell(int row, int column) const
    {
        // Row 13, column 25 gives x = 1200 + 25 * 83 = 3275 and y = 800 + 13 * 240 = 3920.
        const int x = 1200 + column * 83, y = 800 + row * 240;
        for (const PrintItem &i : record->items) {
            if (i.kind == PrintItem::Text && int(i.x) == x && int(i.y) == y)
                return i.text;
        }
        // Tells a cell with no text item apart from one printed empty.
        return QStringLiteral("<none>");
    }
    std::shared_ptr<PrintRecord> record = std::make_shared<PrintRecord>();
};

} // namespace

TEST_F(TuningPrintoutTest, TransmitterOffFirstThenOnePageOfTuningData)
{
    ASSERT_TRUE(enterTestMode());
    // Transmitting first gives the transmitter-off frame something to end.
    click(form->pttButton());
    settle();
    ASSERT_TRUE(radio.transmitting());
    radio.clearTranscript();
    Image().set(addr::ModelCode, 0xF8);
    Image().set(addr::BandCode, 0x83);
    // Both ends of the byte range: 0 must print as "0" and 0xFF as "255", neither as the dashes of
    // an absent value.
    Image().set(0x185, 0);
    Image().set(0x1B2, 0xFF);

    answers = {MsgAnswer::Ok};
    click(form->printButton());
    settle();
    EXPECT_EQ(sent(), hex("080e"));
    EXPECT_TRUE(radio.transcriptText().contains("radio: transmitter off"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].text, "All tuning data print out.");
    EXPECT_EQ(messages[0].title, "Confirmation");
    EXPECT_EQ(messages[0].buttons, MsgButtons::OkCancel);
    // The second button is Cancel, so a stray Enter does not print.
    EXPECT_EQ(messages[0].defaultButton, 2);

    ASSERT_FALSE(record->items.isEmpty());
    EXPECT_EQ(record->items.back().kind, PrintItem::EndDoc);
    EXPECT_TRUE(std::none_of(record->items.begin(), record->items.end(),
                             [](const PrintItem &i) { return i.kind == PrintItem::NewPage; }));
    EXPECT_EQ(cell(4, 30), "KOVA-215");
    EXPECT_EQ(cell(5, 30), "UHF: 490-512 MHz)");
    EXPECT_EQ(cell(10, 0), "All Tuning Data");
    const QStringList rfHigh = {cell(13, 0), cell(13, 25), cell(13, 35), cell(13, 45), cell(13, 95)};
    EXPECT_EQ(rfHigh, QStringList({"RF High Power", "0", "0", QString::number(Image().at(0x184)), "---"}));
    EXPECT_EQ(cell(27, 0), "RSSI");
    EXPECT_EQ(cell(27, 25), "255");
    EXPECT_EQ(cell(27, 35), "---");
    EXPECT_TRUE(
        std::any_of(record->items.begin(), record->items.end(), [](const PrintItem &i) { return i.text == "- 1 -"; }));
}

TEST_F(TuningPrintoutTest, AFailingPrinterAbortsThePageAndSaysWhy)
{
    ASSERT_TRUE(enterTestMode());
    record->failAt = 12;
    // One answer for the confirmation, one for the error message.
    answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    click(form->printButton());
    settle();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, "the printer reported an error");
    EXPECT_EQ(messages[1].title, "KOVA-215");
    EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[1].buttons, MsgButtons::Ok);
    // Twelve items were recorded before the failure, and the Abort is the thirteenth.
    ASSERT_EQ(record->items.size(), 13);
    EXPECT_EQ(record->items.back().kind, PrintItem::Abort);
    EXPECT_TRUE(form->isVisible());

    // No printer at all: nothing printed, and the next print starts afresh.
    record->items.clear();
    // Turns the mid-page failure off, leaving the failure at the start as the only one.
    record->failAt = -1;
    record->failAtBegin = true;
    messages.clear();
    answers = {MsgAnswer::Ok, MsgAnswer::Ok};
    click(form->printButton());
    settle();
    ASSERT_EQ(messages.size(), 2);
    EXPECT_EQ(messages[1].text, "no printer installed");
    EXPECT_TRUE(std::none_of(record->items.begin(), record->items.end(),
                             [](const PrintItem &i) { return i.kind == PrintItem::Text; }));
    record->failAtBegin = false;
    messages.clear();
    answers = {MsgAnswer::Ok};
    click(form->printButton());
    settle();
    // Only the confirmation: the earlier failures leave nothing behind.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(record->items.back().kind, PrintItem::EndDoc);
}

TEST_F(TuningPrintoutTest, CancelPrintsNothing)
{
    ASSERT_TRUE(enterTestMode());
    answers = {MsgAnswer::Cancel};
    click(form->printButton());
    settle();
    // The frame precedes the question, so Cancel cannot hold it back.
    EXPECT_EQ(sent(), hex("080e"));
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(record->items.isEmpty());
    EXPECT_TRUE(form->isVisible());
}

} // namespace kova::test
