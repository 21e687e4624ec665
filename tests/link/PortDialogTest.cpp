// The port dialog: ports 1 to 20, those that cannot be opened disabled, the
// current port chosen, OK storing the choice and refreshing the status bar.
#include "LinkFixture.h"

#include "link/ComForm.h"

#include <QRadioButton>

namespace kova::test {

namespace {

class PortDialogTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // Ports 2 and 4 reach the radio; every other port is missing.
        for (int n = 1; n <= 20; ++n)
            pointComAt(n, dir_.path() + QStringLiteral("/missing-%1").arg(n));
        pointComAt(2, radio.portPath());
        pointComAt(4, radio.portPath());
        Link().comPortNo = 3;
    }

    // A click on the button's round indicator, as the user aims it.
    static void clickPort(ComForm *d, int n)
    {
        QRadioButton *b = d->portButton(n);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }

    // Opens the dialog and lets `act` work it.
    void withDialog(const std::function<void(ComForm *)> &act)
    {
        QObject scope;
        QTimer::singleShot(0, &scope, [act] {
            auto *d = qobject_cast<ComForm *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            act(d);
        });
        ShowPortDialog(&mainWindow);
    }
};

} // namespace

TEST_F(PortDialogTest, OffersTwentyPortsAndDisablesThoseThatCannotOpen)
{
    withDialog([](ComForm *d) {
        for (int n = 1; n <= 20; ++n) {
            EXPECT_EQ(d->portButton(n)->text(), QStringLiteral("%1 %2").arg(LoadLangString(189)).arg(n));
            EXPECT_EQ(d->portButton(n)->isEnabled(), n == 2 || n == 4) << "COM" << n;
        }
        if (HasResString(2189)) {
            EXPECT_EQ(d->portButton(20)->text(), QStringLiteral("COM 20"));
        }
        // The current port stays chosen, though it could not be opened.
        EXPECT_TRUE(d->portButton(3)->isChecked());
        EXPECT_EQ(d->port().settings(), QStringLiteral("19200,N,8,1"));
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Link().comPortNo, 3);
    EXPECT_EQ(calls, QStringList({"refreshPortStatus:COM3"}));
    // The probe speaks to the port and nothing else, at its own settings.
    EXPECT_EQ(radio.bytesFromPc(), QByteArray("ATI1\rATI1\r"));
    EXPECT_EQ(radio.lineSettingsSeen(), QStringList({"19200,N,8,1"}));
}

TEST_F(PortDialogTest, CaptionsInChinese)
{
    Language::setFlag(true);
    withDialog([](ComForm *d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("通信端口"));
        EXPECT_EQ(d->portButton(1)->text(), QStringLiteral("通信口 1"));
        EXPECT_EQ(d->portButton(20)->text(), QStringLiteral("通信口 20"));
        EXPECT_EQ(d->okButton()->text(), QStringLiteral("确定(&O)"));
        EXPECT_EQ(d->cancelButton()->text(), QStringLiteral("取消(&C)"));
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
}

TEST_F(PortDialogTest, OkStoresTheChosenPort)
{
    withDialog([](ComForm *d) {
        clickPort(d, 4);
        QTest::mouseClick(d->okButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Link().comPortNo, 4);
    EXPECT_EQ(PortStatusText(), QStringLiteral("COM4"));
    EXPECT_EQ(calls, QStringList({"refreshPortStatus:COM4"}));
}

TEST_F(PortDialogTest, CancelChangesNothing)
{
    withDialog([](ComForm *d) {
        clickPort(d, 2);
        clickPort(d, 5); // disabled: stays on 2
        EXPECT_TRUE(d->portButton(2)->isChecked());
        QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
    });
    EXPECT_EQ(Link().comPortNo, 3);
    EXPECT_TRUE(calls.isEmpty());
}

} // namespace kova::test
