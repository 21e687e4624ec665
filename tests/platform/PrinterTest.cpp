// The printer object over the recording device: current point, font, pages,
// and a failing job that is aborted rather than left open.
#include "platform/Printer.h"

#include <gtest/gtest.h>

using namespace kova;

namespace {

// The test and the device share the record, so the items can still be read after the printer and
// its device are gone.
struct Recorded {
    std::shared_ptr<PrintRecord> record = std::make_shared<PrintRecord>();
    std::unique_ptr<Printer> printer()
    {
        return std::make_unique<Printer>(std::make_unique<RecordingPrintDevice>(record));
    }
};

TEST(Printer, RecordsTextAtTheCurrentPointInTheCurrentFont)
{
    Recorded r;
    r.record->width = 11000;
    auto p = r.printer();
    EXPECT_EQ(p->scaleWidth(), 11000);
    p->setCurrentX(100);
    p->setCurrentY(250);
    p->setFontBold(true);
    p->setFontSize(16);
    // Three characters at size 16 measure 480, which is 160 each or ten times the font size.
    EXPECT_DOUBLE_EQ(p->textWidth("abc"), 480);
    p->print("abc");
    p->line(1, 2, 3, 4);
    EXPECT_EQ(p->page(), 1);
    p->newPage();
    EXPECT_EQ(p->page(), 2);
    p->setFontBold(false);
    p->print("d");
    p->endDoc();

    const auto &items = r.record->items;
    // Text, line, page break, text and end of the document, in the order of the calls. Setting the
    // point or the font records nothing.
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].kind, PrintItem::Text);
    EXPECT_EQ(items[0].text, "abc");
    EXPECT_EQ(items[0].x, 100);
    EXPECT_EQ(items[0].y, 250);
    EXPECT_EQ(items[0].font, (PrintFont{true, 16}));
    EXPECT_EQ(items[1].kind, PrintItem::Line);
    EXPECT_EQ(items[2].kind, PrintItem::NewPage);
    EXPECT_EQ(items[3].page, 2);
    // The size of 16 carries over the page break, while bold was switched off before the second
    // text.
    EXPECT_EQ(items[3].font, (PrintFont{false, 16}));
    EXPECT_EQ(items[4].kind, PrintItem::EndDoc);
}

TEST(Printer, AFailedJobIsAbortedWhenThePrinterGoes)
{
    Recorded r;
    // Counted from 0: the first text passes as item 0 and the second fails. The failed item is not
    // recorded, so the abort follows straight after "first".
    r.record->failAt = 1;
    {
        auto p = r.printer();
        p->print("first");
        EXPECT_THROW(p->print("second"), PrintError);
    }
    ASSERT_EQ(r.record->items.size(), 2);
    EXPECT_EQ(r.record->items.back().kind, PrintItem::Abort);

    // A job whose end fails is aborted too.
    Recorded ending;
    // The text is item 0 here, so the failure falls on the end of the document.
    ending.record->failAt = 1;
    {
        auto p = ending.printer();
        p->print("only");
        EXPECT_THROW(p->endDoc(), PrintError);
    }
    ASSERT_EQ(ending.record->items.size(), 2);
    EXPECT_EQ(ending.record->items.back().kind, PrintItem::Abort);

    Recorded none;
    none.record->failAtBegin = true;
    auto p = none.printer();
    // Making the printer did not throw: the job is opened at first use, and asking for the width
    // is already such a use.
    EXPECT_THROW(p->scaleWidth(), PrintError);
    p->abort(); // nothing was opened: nothing to abort
    EXPECT_TRUE(none.record->items.isEmpty());
}

TEST(Printer, TheSourceIsTheTestsDeviceUntilReset)
{
    Recorded r;
    // The source holds a reference to the local record, so it has to be reset before this test
    // returns.
    SetPrinterSource([&r] { return std::make_unique<RecordingPrintDevice>(r.record); });
    MakePrinter()->print("x");
    EXPECT_EQ(r.record->items.size(), 2); // the text, then the abort of the dropped job
    ResetPrinterSource();
}

} // namespace
