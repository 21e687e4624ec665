/*
 * Reads and writes single named values in a per-user INI file, and works out a serial device path
 * from them. Nothing is cached: each read or write builds its own QSettings on the path, so one
 * call sees what an earlier one stored. Both first resolve the section and then the name to the
 * spelling already in the file, so differing letter case does not create a second entry.
 */
#include "platform/SettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace kova {

namespace {

QString configHome()
{
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A variable that is set but empty counts as unset.
    if (!xdg.isEmpty())
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

// The stored name that matches `wanted` whatever its case, or `wanted` itself.
QString matchName(const QStringList &names, const QString &wanted)
{
    for (const QString &n : names)
        if (n.compare(wanted, Qt::CaseInsensitive) == 0)
            return n;
    return wanted;
}

} // namespace

QString SettingsFile::path() { return configHome() + QStringLiteral("/Z8/KOVA-215.ini"); }

bool SettingsFile::exists() { return QFileInfo::exists(path()); }

std::optional<QString> SettingsFile::value(const QString &section, const QString &name)
{
    if (!exists())
        return std::nullopt;
    QSettings s(path(), QSettings::IniFormat);
    const QString group = matchName(s.childGroups(), section);
    s.beginGroup(group);
    // childKeys() lists the current group only, so the group must be entered first.
    const QString key = matchName(s.childKeys(), name);
    if (!s.contains(key))
        return std::nullopt;
    return s.value(key).toString();
}

bool SettingsFile::setValue(const QString &section, const QString &name, const QString &value)
{
    QDir().mkpath(QFileInfo(path()).absolutePath());
    QSettings s(path(), QSettings::IniFormat);
    const QString group = matchName(s.childGroups(), section);
    s.beginGroup(group);
    const QString key = matchName(s.childKeys(), name);
    s.setValue(key, value);
    s.endGroup();
    // status() reports a failed write only once sync() has pushed the value to disk.
    s.sync();
    return s.status() == QSettings::NoError;
}

QString SettingsFile::serialDevice(int portNumber)
{
    // A missing or blank entry falls through to the default: port 3 gives /dev/ttyS2.
    if (const auto device = value(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(portNumber)))
        if (!device->trimmed().isEmpty())
            return device->trimmed();
    return QStringLiteral("/dev/ttyS%1").arg(portNumber - 1);
}

} // namespace kova
