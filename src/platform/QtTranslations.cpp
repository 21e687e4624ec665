#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kova {

bool InstallQtTranslations(const QLocale &locale)
{
    // One translator, a child of the application, reloaded for another locale.
    const QString name = QStringLiteral("kova-qt-translations");
    QCoreApplication *app = QCoreApplication::instance();
    auto *translator = app->findChild<QTranslator *>(name, Qt::FindDirectChildrenOnly);
    if (!translator) {
        translator = new QTranslator(app);
        translator->setObjectName(name);
    }
    QCoreApplication::removeTranslator(translator);
    // "qtbase" holds the texts of the widgets; "qt_" would also pull in the
    // modules this program does not use.
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(translator);
}

} // namespace kova
