// A value set by the program raises the same handler as the user's change;
// filling, adding to or clearing a list raises none.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/TabControl.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace kova::test {
namespace {

class ProgrammaticChangeTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        // The byte has to be in place before the window is shown, because Form_Load takes the
        // list's choice from it.
        setImageByte(TestWindow::ModeAddr, 1);
        window = new TestWindow;
        showEditor(window);
    }
    QPointer<TestWindow> window;
};

TEST_F(ProgrammaticChangeTest, LoadingAListFromTheImageRaisesItsClick)
{
    EXPECT_EQ(window->count("cboMode_Click"), 1);
    EXPECT_EQ(window->cboMode->currentIndex(), 1);
    // Choosing item 1 during the load runs the click handler, which writes back the value just
    // read. No other field writes while loading.
    EXPECT_EQ(window->writes, (std::vector<std::pair<int, int>>{{TestWindow::ModeAddr, 1}}));
}

TEST_F(ProgrammaticChangeTest, SettingAValueFromCodeRunsItsHandlerOnce)
{
    // The load has already left a click and a write behind; cleared, the counts below start from
    // zero.
    window->calls.clear();
    window->writes.clear();

    window->txtName->setText(QStringLiteral("abc"));
    window->txtName->setText(QStringLiteral("abc")); // unchanged: no change
    EXPECT_EQ(window->count("txtName_Change"), 1);

    window->cboMode->setCurrentIndex(2);
    EXPECT_EQ(window->count("cboMode_Click"), 1);
    EXPECT_EQ(imageByte(TestWindow::ModeAddr), 2);
    // The choice goes from item 2 to item 0, which is a change, so the click count rises to 2.
    EXPECT_EQ(SetListText(window->cboMode, window->cboMode->itemText(0)), 0);
    EXPECT_EQ(window->count("cboMode_Click"), 2);
    EXPECT_EQ(imageByte(TestWindow::ModeAddr), 0);

    window->chkFlag->setChecked(true);
    EXPECT_EQ(window->count("chkFlag_Click"), 1);
    EXPECT_EQ(imageByte(TestWindow::FlagAddr), 1);
    // The user's click runs the same handler, once.
    click(window->chkFlag);
    EXPECT_EQ(window->count("chkFlag_Click"), 2);
    EXPECT_EQ(imageByte(TestWindow::FlagAddr), 0);

    window->tabPages->setTab(1);
    EXPECT_EQ(window->count("tabPages_Click"), 1);

    int changes = 0;
    int ups = 0;
    window->fields().add(window->updLevel).onChange([&] { ++changes; }).onUpClick([&] { ++ups; });
    window->updLevel->clickUp();
    EXPECT_EQ(ups, 1);
    // The step above may have raised a change of its own, so the count starts again for the values
    // set from code.
    changes = 0;
    window->updLevel->setValue(3);
    window->updLevel->setValue(3);
    // Form_Load gave the up-down the range 0 to 9, yet 42 is kept as it is. The first 3 and the 42
    // are changes and the second 3 is none, which makes two.
    window->updLevel->setValue(42); // outside the range: held
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(window->updLevel->value(), 42);
}

TEST_F(ProgrammaticChangeTest, FillingAndClearingAListRaisesNoClick)
{
    window->calls.clear();
    window->writes.clear();

    ClearList(window->cboMode);
    EXPECT_EQ(window->cboMode->currentIndex(), -1);
    // A QComboBox chooses its first item by itself when items enter an empty list. FillList has to
    // leave the choice at -1, and without a click.
    FillList(window->cboMode, {QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(window->cboMode->currentIndex(), -1); // nothing chosen
    AddListItem(window->cboMode, QStringLiteral("c"));
    window->cboMode->setCurrentIndex(1);
    // Choosing item 1 raised a click that is not the subject here, so it is dropped before the
    // list is changed.
    window->calls.clear();
    AddListItem(window->cboMode, QStringLiteral("d"));
    // Removing item 0 moves the chosen "b" from index 1 to index 0. The second removal then hits
    // the chosen item itself, and the choice has to become -1 instead of passing to a neighbour.
    RemoveListItem(window->cboMode, 0);
    RemoveListItem(window->cboMode, 0); // the chosen item
    EXPECT_EQ(window->cboMode->currentIndex(), -1);
    ClearList(window->cboMode);

    EXPECT_EQ(window->count("cboMode_Click"), 0);
    EXPECT_EQ(window->cboMode->count(), 0);
}

} // namespace
} // namespace kova::test
