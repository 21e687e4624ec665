#pragma once
// The user-interface texts of both languages.
//
// Captions, tooltips and list texts come from one string table: id 1000 + n
// holds the Chinese and id 2000 + n the English text of number n; ids
// 1900-1913 hold texts used in both languages, 3060-3072 the short English
// headers of the channel grid. Message-box texts are pairs of literals chosen
// by the same language flag (LangText).
#include <QString>

namespace kova {

// LanguageFlag: true while the interface is Chinese, false while it is English.
class Language {
public:
    static bool flag();
    static void setFlag(bool chinese);
    static void reset(); // English, as before the settings are read
};

// The text of number n in the current language: id 1000 + n (Chinese) or
// 2000 + n (English).
QString LoadLangString(int n);

// The text of one table id as it stands; empty when the table has no such id.
QString LoadResString(int id);

// A text number of a table that mixes both kinds: a number below 1000 is
// taken in the current language (LoadLangString), a larger one is a table id
// as it stands (LoadResString), for the few texts the two languages share.
QString LoadLangOrResString(int number);
bool HasResString(int id);

// A message text given as a Chinese and an English literal.
QString LangText(const char *chinese, const char *english);

} // namespace kova
