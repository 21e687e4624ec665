// The program's start as main() runs it, once QApplication exists: on a
// Chinese desktop the message boxes answer in Chinese, and the program has its
// name, its icon and its dialog font.
#include "shell/AppSetup.h"
#include "platform/MessageBox.h"
#include "platform/QtTranslations.h"
#include "platform/Twips.h"
#include "shell/Images.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace kova::test {
namespace {

// Shows a real box with these buttons, reads the texts of its buttons and
// answers with the last one; the texts come sorted, as the platform style
// decides the buttons' order.
QString buttonTextsOf(MsgButtons buttons)
{
    QStringList texts;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll.stop();
        const QList<QAbstractButton *> shown = box->buttons();
        for (QAbstractButton *b : shown)
            texts << b->text().remove(QLatin1Char('&'));
        shown.last()->click();
    });
    poll.start(10);
    ShowMessage(QStringLiteral("是否要退出KOVA-215程序？"), QStringLiteral("确认"), buttons);
    texts.sort();
    return texts.join(QLatin1Char('|'));
}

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
        EXPECT_EQ(buttonTextsOf(buttons).toStdString(), expected.toStdString());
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
