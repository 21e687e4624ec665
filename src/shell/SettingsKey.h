#pragma once
// The two settings kept between runs, in section [BackUp] of the settings
// file: "LastModel", the identity block of the last image as eight upper-case
// hexadecimal bytes joined by ":", and "Language", "1" for Chinese or "0" for
// English. Failures of the file are never reported.
#include <QString>

namespace kova {

inline const QString kSettingsSection = QStringLiteral("BackUp");
inline const QString kLastModelValue = QStringLiteral("LastModel");
inline const QString kLanguageValue = QStringLiteral("Language");
inline const QString kFirstLastModel = QStringLiteral("50:32:32:30:37:01:F8:FF");

// Start-up: creates the section with the first "LastModel" when it is missing,
// sets the model bytes to BandCode 0x33 and ModelCode 0xF8 whatever the file
// holds, and sets the language from "Language" (a number other than 0 is
// Chinese; missing or unreadable is English).
void ReadSettingsKey();

// Exit: "LastModel" from radio addresses 0x1B8-0x1BF and "Language" from the
// language flag.
void WriteSettingsKey();

// The "LastModel" text of the current image.
QString LastModelText();

} // namespace kova
