/*
 * Carries the language choice from one run to the next and records the identity of the last image.
 * ReadSettingsKey runs at start-up and fills the language flag and the model bytes of the image;
 * WriteSettingsKey stores the current state at exit. The stored identity is only written here,
 * never read back into the image.
 */
#include "shell/SettingsKey.h"

#include "model/ModelState.h"
#include "model/Numbers.h"
#include "platform/SettingsFile.h"
#include "resources/StringTable.h"

#include <QSettings>
#include <QStringList>
#include <algorithm>

namespace kova {

namespace {

// True when the settings file has the section, whatever its letter case.
bool sectionExists()
{
    if (!SettingsFile::exists())
        return false;
    QSettings s(SettingsFile::path(), QSettings::IniFormat);
    const QStringList groups = s.childGroups();
    return std::any_of(groups.begin(), groups.end(),
                       [](const QString &g) { return g.compare(kSettingsSection, Qt::CaseInsensitive) == 0; });
}

} // namespace

void ReadSettingsKey()
{
    if (!sectionExists())
        SettingsFile::setValue(kSettingsSection, kLastModelValue, kFirstLastModel);
    // Set before the file is checked, so the image has its model bytes even when the early return
    // below is taken.
    Image().set(addr::BandCode, 0x33);
    Image().set(addr::ModelCode, 0xF8);

    // The write above would have created a missing file, so its absence here means that write
    // failed.
    if (!SettingsFile::exists()) {
        // The file could not be created: try once more with the language the
        // program now starts in, English.
        SettingsFile::setValue(kSettingsSection, kLanguageValue, QStringLiteral("0"));
        Language::setFlag(false);
        return;
    }
    const QString language = SettingsFile::value(kSettingsSection, kLanguageValue).value_or(QString());
    Language::setFlag(LeadingNumber(language) != 0);
}

QString LastModelText()
{
    QStringList bytes;
    // Each byte takes two digits, padded with a zero: 7 becomes "07" and 0xF8 becomes "F8".
    for (int a = addr::IdentStart; a < addr::IdentStart + 8; ++a)
        bytes << QStringLiteral("%1").arg(Image().at(a), 2, 16, QLatin1Char('0')).toUpper();
    return bytes.join(QLatin1Char(':'));
}

void WriteSettingsKey()
{
    SettingsFile::setValue(kSettingsSection, kLastModelValue, LastModelText());
    SettingsFile::setValue(kSettingsSection, kLanguageValue,
                           Language::flag() ? QStringLiteral("1") : QStringLiteral("0"));
}

} // namespace kova
