// The toolbar's Print button in the real main window: the print list opens
// modally over it and prints the document's name in the page header.
#include "ShellFixture.h"

#include "platform/Printer.h"
#include "report/PrintListForm.h"
#include "shell/DocumentState.h"
#include "support/ModalInput.h"

#include <QCheckBox>
#include <QPushButton>
#include <QToolBar>

namespace kova::test {
namespace {

TEST_F(ShellTest, ToolbarPrintOpensThePrintListAndPrintsTheDocument)
{
    auto record = std::make_shared<PrintRecord>();
    SetPrinterSource([record] { return std::make_unique<RecordingPrintDevice>(record); });
    MainWindow &w = startShown();
    Document().dataFileName = path("radio.dat");

    bool seen = false;
    bool modal = false;
    WhenModalShows<PrintListForm>(
        [&modal](PrintListForm *form) {
            modal = form->isModal() && !form->okButton()->isEnabled();
            form->item(7)->setChecked(true);
            form->okButton()->click();
        },
        &seen);
    QTest::mouseClick(w.toolBar()->widgetForAction(action("Toolbar1_Print")), Qt::LeftButton);
    ResetPrinterSource();

    EXPECT_TRUE(seen);
    EXPECT_TRUE(modal);
    ASSERT_FALSE(record->items.isEmpty());
    EXPECT_EQ(record->items.back().kind, PrintItem::EndDoc);
    EXPECT_TRUE(std::any_of(record->items.begin(), record->items.end(),
                            [this](const PrintItem &i) { return i.text == path("radio.dat"); }));
}

} // namespace
} // namespace kova::test
