#pragma once
// The per-user settings file that stands in for the registry key of the
// original program: Z8/KOVA-215.ini in the user's configuration folder
// ($XDG_CONFIG_HOME, else ~/.config), in INI format. Section and value names
// are matched whatever their letter case.
#include <QString>
#include <optional>

namespace kova {

class SettingsFile {
public:
    static QString path();
    static bool exists();

    // The value `name` of section `section`; nothing when either is missing.
    static std::optional<QString> value(const QString &section, const QString &name);
    // Writes the value, creating the file, the folder and the section as needed.
    // Keeps the letter case of an existing section or value name.
    static bool setValue(const QString &section, const QString &name, const QString &value);

    // The device of serial port n: the value COMn of section [Ports], else /dev/ttyS<n-1>.
    static QString serialDevice(int portNumber);
};

} // namespace kova
