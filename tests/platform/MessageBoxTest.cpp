// The message boxes' standard buttons speak the desktop's language, whatever
// the language of the program's own texts.
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"
#include "support/RealMessageBox.h"

#include <QApplication>
#include <QStringList>
#include <gtest/gtest.h>

namespace kova::test {
namespace {

TEST(MessageBoxTest, TheStandardButtonsAreInTheDesktopsLanguage)
{
    struct Case {
        const char *locale;
        MsgButtons buttons;
        QStringList expected; // sorted
    };
    const Case cases[] = {
        {"zh_CN", MsgButtons::YesNoCancel, {"取消", "否(N)", "是(Y)"}},
        {"zh_CN", MsgButtons::RetryCancel, {"取消", "重试"}},
        {"zh_CN", MsgButtons::Ok, {"确定"}},
        {"en_US", MsgButtons::YesNoCancel, {"Cancel", "No", "Yes"}},
        {"en_US", MsgButtons::RetryCancel, {"Cancel", "Retry"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        // The result is checked for Chinese alone, as Qt's built-in texts are English and need no
        // translation file.
        const bool installed = InstallQtTranslations(QLocale(QString::fromLatin1(c.locale)));
        if (QByteArray(c.locale).startsWith("zh")) { // English is Qt's own
            ASSERT_TRUE(installed) << "no Qt translations for " << c.locale << " (Debian's qt6-translations-l10n)";
        }
        // Sorted in a copy because the table is const. Sorting takes the order in which a desktop
        // style lays out its buttons out of the comparison.
        QStringList expected = c.expected;
        expected.sort();
        // Joined into one string, a mismatch prints as readable text with all the buttons side by
        // side.
        EXPECT_EQ(ButtonTextsOf(c.buttons).join(QLatin1Char('|')).toStdString(),
                  expected.join(QLatin1Char('|')).toStdString());
    }
    // Translators belong to the whole application, so English is put back for the tests that run
    // after this one.
    InstallQtTranslations(QLocale(QLocale::English));
}

} // namespace
} // namespace kova::test
