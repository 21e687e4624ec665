#pragma once
// A real message box, as the user sees it: its buttons' texts.
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

namespace kova::test {

// Shows a real box with these buttons, reads the texts of its buttons and
// answers with the last one. The texts come sorted, as the platform style
// decides the buttons' order.
inline QStringList ButtonTextsOf(MsgButtons buttons)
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
    ShowMessage(QStringLiteral("检查所有连接及通信端口设置。"), QStringLiteral("KOVA-215"), buttons);
    texts.sort();
    return texts;
}

} // namespace kova::test
