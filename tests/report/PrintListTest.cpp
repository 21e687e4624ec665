// The print list dialog: its boxes and buttons, and the report its OK prints
// on the recording device.
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/HelpService.h"
#include "report/PrintListForm.h"
#include "report/ReportJob.h"
#include "support/WidgetFixture.h"

#include "support/ModalInput.h"

#include <QCheckBox>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

// Each test gets a shown dialog whose printer source hands out recording devices that all write
// into one PrintRecord, so a test presses buttons and then reads what was printed from `record`.
class PrintListTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The lambda runs each time a printer is asked for, and reads `record` at that moment; it
        // captures this, so TearDown must reset the source before the fixture goes.
        SetPrinterSource([this] { return std::make_unique<RecordingPrintDevice>(record); });
        HelpService::setRecorder([this](const HelpRequest &r) { helpRequests.push_back(r); });
        form = std::make_unique<PrintListForm>([] { return QStringLiteral("KOVA-215.dat"); }, mainWindow());
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override
    {
        // The form goes first, while its parent window and the printer source it prints through
        // are still in place.
        form.reset();
        ResetPrinterSource();
        HelpService::reset();
        WidgetFixture::TearDown();
    }
    // One character a box in index order, hidden boxes included: "11100011" means boxes 0-2 and
    // 6-7 are ticked.
    QStringList ticked() const
    {
        QStringList out;
        for (int k = 0; k < 8; ++k)
            out << (form->item(k)->isChecked() ? "1" : "0");
        return out;
    }
    QStringList sectionTitles() const
    {
        QStringList out;
        for (const PrintItem &i : record->items) {
            // A section title is known only by its place, x 1224 and y 792 + 10 * 238 = 3172; the
            // casts drop fractions so that rounding in the layout doesn't matter.
            if (i.kind == PrintItem::Text && int(i.x) == 1224 && int(i.y) == 792 + 10 * 238)
                out << i.text;
        }
        return out;
    }

    // Shared with the devices, so the items can still be read after a job's device is destroyed.
    std::shared_ptr<PrintRecord> record = std::make_shared<PrintRecord>(PrintRecord{12240, 15840, -1, false, {}});
    std::unique_ptr<PrintListForm> form;
};

TEST_F(PrintListTest, BoxesAndButtonsDecideWhetherOkCanPrint)
{
    EXPECT_EQ(form->windowTitle(), "Print Out List");
    EXPECT_EQ(ticked().join(""), "00000000");
    EXPECT_FALSE(form->okButton()->isEnabled());
    // The form itself is shown, so a false isVisible() here means that the box is hidden.
    for (int k : {3, 4, 5})
        EXPECT_FALSE(form->item(k)->isVisible()) << k;

    click(form->item(2));
    EXPECT_TRUE(form->okButton()->isEnabled());
    click(form->item(2));
    EXPECT_FALSE(form->okButton()->isEnabled());

    click(form->selectAllButton());
    // Boxes 3 to 5, which are hidden, stay unticked; otherwise OK would print sections the user
    // cannot see chosen.
    EXPECT_EQ(ticked().join(""), "11100011");
    // A second press must leave the ticks alone, not toggle them.
    click(form->selectAllButton());
    EXPECT_EQ(ticked().join(""), "11100011");
    EXPECT_TRUE(form->okButton()->isEnabled());
    click(form->clearAllButton());
    EXPECT_EQ(ticked().join(""), "00000000");
    EXPECT_FALSE(form->okButton()->isEnabled());

    // Print setup on a printer without a setup of its own: no message, still usable.
    click(form->printSetupButton());
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_TRUE(form->isVisible());

    form->helpButton()->click(); // below the visible area: reached by its access key
    ASSERT_EQ(helpRequests.size(), 1u);
    EXPECT_TRUE(helpRequests[0].file.endsWith("/PELK-470_e.chm"));
    EXPECT_EQ(helpRequests[0].topic, "print.htm");
}

TEST_F(PrintListTest, SelectAllThenOkPrintsTheFiveSectionsAndCloses)
{
    InitAllFrameData();
    click(form->selectAllButton());
    click(form->okButton());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    const QStringList titles = sectionTitles();
    // There may be more than five matches, as later pages can have text at the same place; only
    // the first five are compared.
    ASSERT_GE(titles.size(), 5);
    EXPECT_EQ(titles.mid(0, 5), QStringList({" Optional Features", "Key Assignment", "Scan Information",
                                             " Embedded Message", " Channel Information"}));
    // EndDoc as the last item shows that the job was finished, with nothing drawn after it.
    EXPECT_EQ(record->items.back().kind, PrintItem::EndDoc);
}

TEST_F(PrintListTest, EscPrintsNothingAndNoPrinterShowsTheMessage)
{
    focus(form->item(0));
    key(Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(record->items.isEmpty());

    form = std::make_unique<PrintListForm>(nullptr, mainWindow());
    form->show();
    // Set before OK is clicked, since the device sees the flag through the shared record; the job
    // then fails with nothing recorded, yet the dialog still closes.
    record->failAtBegin = true;
    click(form->item(0));
    click(form->okButton());
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(record->items.isEmpty());
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked()[0].text, PrintFailureText());
}

TEST_F(PrintListTest, PrintSetupIsTheSystemsPrintDialogAndLeavesTheListUsable)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "no print service with a default printer (scripts/start-print-service.sh starts one)";
    ResetPrinterSource(); // the system's printer, as the program has it
    form = std::make_unique<PrintListForm>(nullptr, mainWindow());
    form->show();
    QWidget *parent = nullptr;
    bool seen = false;
    // Must be set up before the click: a modal dialog holds up click() until it is closed, which
    // the reject() here does.
    WhenModalShows<QPrintDialog>(
        [&parent](QPrintDialog *d) {
            // Taken while the dialog is open, as it may be destroyed by the time click() returns.
            parent = d->parentWidget();
            d->reject();
        },
        &seen);
    click(form->printSetupButton());
    EXPECT_TRUE(seen);
    EXPECT_EQ(parent, form.get());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(messages().asked().empty());
    click(form->item(0));
    EXPECT_TRUE(form->okButton()->isEnabled());
}

} // namespace
