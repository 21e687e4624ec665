// The program's start as main() runs it, once QApplication exists: on a
// Chinese desktop the message boxes answer in Chinese, and the program has its
// name, its icon and its dialog font.
#include "shell/AppSetup.h"
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"
#include "platform/Twips.h"
#include "shell/Images.h"
#include "support/RealMessageBox.h"

#include <QApplication>
#include <QStringList>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace kova::test {
namespace {

TEST(AppSetupTest, OnAChineseDesktopTheProgramStartsWithChineseButtonsItsNameAndIcon)
{
    const QString name = QApplication::applicationName();
    const QIcon icon = QApplication::windowIcon();
    const int threads = QThreadPool::globalInstance()->maxThreadCount();
    const QFont font = QApplication::font();
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 12)); // the desktop's own
    QThreadPool::globalInstance()->setMaxThreadCount(4);

    SetUpApplication(QLocale(QLocale::Chinese, QLocale::China));

    const std::pair<MsgButtons, QString> cases[] = {
        {MsgButtons::YesNoCancel, QStringLiteral("取消|否(N)|是(Y)")},
        {MsgButtons::YesNo, QStringLiteral("否(N)|是(Y)")},
        {MsgButtons::OkCancel, QStringLiteral("取消|确定")},
        {MsgButtons::RetryCancel, QStringLiteral("取消|重试")},
    };
    for (const auto &[buttons, expected] : cases)
        EXPECT_EQ(ButtonTextsOf(buttons).join(QLatin1Char('|')).toStdString(), expected.toStdString());
    EXPECT_EQ(QApplication::applicationName(), QStringLiteral("KOVA-215"));
    EXPECT_EQ(QApplication::windowIcon().pixmap(32).toImage(), AppIcon().pixmap(32).toImage());
    EXPECT_EQ(QApplication::font(), DialogFont());
    EXPECT_EQ(QThreadPool::globalInstance()->maxThreadCount(), 1);

    InstallQtTranslations(QLocale(QLocale::English));
    QApplication::setApplicationName(name);
    QApplication::setWindowIcon(icon);
    QThreadPool::globalInstance()->setMaxThreadCount(threads);
    QApplication::setFont(font);
}

} // namespace
} // namespace kova::test
