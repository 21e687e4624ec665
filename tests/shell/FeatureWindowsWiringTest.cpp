// The embedded message window and the oscillator dialog inside the real main
// window: Edit > Embedded Message through the window registry, and the
// hidden Setup > OSC Setup command.
#include "ShellFixture.h"

#include "features/EmbedInfoForm.h"
#include "features/OSCForm.h"
#include "model/FrameData.h"
#include "shell/LanguageForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace kova::test {
namespace {

using E = EditorId;

class FeatureWindowsWiringTest : public ShellTest {
protected:
    // Looks the window up in the registry at each call, so it gives null once the window is
    // unloaded. The tests use that to see it go, and no pointer is kept across a close.
    EmbedInfoForm *messages() const
    {
        return qobject_cast<EmbedInfoForm *>(window->registry().window(E::EmbedInfoForm));
    }
};

TEST_F(FeatureWindowsWiringTest, EditEmbeddedMessageOpensEntrySevenAndItsCloseButtonClosesIt)
{
    MainWindow &w = startShown();
    action("MnuEditEmbeddedMessage")->trigger();
    settle();
    ASSERT_TRUE(messages());
    EXPECT_TRUE(messages()->subWindow()->isVisible());
    EXPECT_TRUE(EditorOpen(E::EmbedInfoForm));
    EXPECT_TRUE(w.windowEntry(7)->isVisible());
    EXPECT_EQ(w.windowEntry(7)->text(), QStringLiteral(" Embedded Message"));
    EXPECT_TRUE(w.windowEntry(7)->isChecked());
    // Entry 0 loses its check mark as the new window comes to the front, though its own window
    // stays open.
    EXPECT_FALSE(w.windowEntry(0)->isChecked());

    QTest::mouseClick(messages()->closeButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(messages());
    EXPECT_FALSE(EditorOpen(E::EmbedInfoForm));
    EXPECT_FALSE(w.windowEntry(7)->isVisible());
    EXPECT_TRUE(w.windowMenu()->menuAction()->isVisible()); // the channel window is still open
}

TEST_F(FeatureWindowsWiringTest, ALanguageChangeUnloadsTheMessagesWithoutWritingATypedText)
{
    startShown();
    action("MnuEditEmbeddedMessage")->trigger();
    settle();
    ASSERT_TRUE(messages());
    QLineEdit *box = messages()->messageBox(0);
    // The keys go into the box without the focus leaving it afterwards, so the text is still
    // uncommitted when the language changes.
    box->setFocus();
    settle();
    QTest::keyClicks(box, QStringLiteral("TYPED"));

    // Set up before the command is triggered, because the modal dialog holds up trigger() until
    // something closes it.
    whenModal<LanguageForm>([](LanguageForm *d) {
        childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(1);
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuSetupLanguageFileSetup")->trigger();
    settle();
    EXPECT_FALSE(messages());
    EXPECT_FALSE(EditorOpen(E::EmbedInfoForm));
    // An unwritten message is 64 bytes of 0xFF. Had unloading the window committed the box,
    // "TYPED" would have changed them.
    EXPECT_EQ(Image().range(MessageAddress(0), 64), QByteArray(64, '\xFF'));

    // Opened again: in the new language, the message as the image holds it.
    action("MnuEditEmbeddedMessage")->trigger();
    settle();
    ASSERT_TRUE(messages());
    EXPECT_EQ(messages()->windowTitle(), QStringLiteral(" 嵌入信息"));
    EXPECT_TRUE(messages()->messageBox(0)->text().isEmpty());
}

TEST_F(FeatureWindowsWiringTest, TheHiddenOscSetupCommandOpensTheDialogModally)
{
    startShown();
    // The command is hidden from the menu but can still be found by name and triggered.
    QAction *command = action("MnuSetupOSCSetup");
    ASSERT_TRUE(command);
    EXPECT_FALSE(command->isVisible());
    // The dialog is expected to show this value as "13M"; the entry at index 3 stores 0xFF.
    ASSERT_EQ(Image().at(addr::OscValue), 0x55);

    bool shown = false;
    whenModal<OSCForm>([&](OSCForm *d) {
        shown = true;
        EXPECT_EQ(d->list()->currentText(), QStringLiteral("13M"));
        d->list()->setCurrentIndex(3);
        QTest::mouseClick(d->closeButton(), Qt::LeftButton);
    });
    command->trigger();
    // The dialog is modal, so trigger() returns only after it has closed and the image can be
    // checked at once. The flag catches a dialog that never came, whose checks would otherwise be
    // skipped silently.
    EXPECT_TRUE(shown);
    EXPECT_FALSE(QApplication::activeModalWidget());
    EXPECT_EQ(Image().at(addr::OscValue), 0xFF);
}

} // namespace
} // namespace kova::test
