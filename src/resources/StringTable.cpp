/*
 * Loads the text resource into a hash at the first lookup and serves later lookups from it. A text
 * number turns into a table id only when it is asked for, by adding the base of the current
 * language, so a language change shows in later lookups and leaves strings already handed out as
 * they were.
 */
#include "resources/StringTable.h"

#include <QFile>
#include <QHash>

namespace kova {

namespace {

bool g_languageFlag = false;

// One line a text: the id, a tab, the text. A text keeps its leading blanks;
// "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
QString unescape(const QString &raw)
{
    QString out;
    out.reserve(raw.size());
    for (int i = 0; i < raw.size(); ++i) {
        const QChar c = raw.at(i);
        // A backslash at the very end has nothing to escape and is kept. Before a character other
        // than n or t it is dropped, which is how a doubled one becomes single.
        if (c == QLatin1Char('\\') && i + 1 < raw.size()) {
            const QChar n = raw.at(++i);
            if (n == QLatin1Char('n'))
                out += QLatin1Char('\n');
            else if (n == QLatin1Char('t'))
                out += QLatin1Char('\t');
            else
                out += n;
        } else {
            out += c;
        }
    }
    return out;
}

const QHash<int, QString> &table()
{
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> t;
        QFile f(QStringLiteral(":/strings.txt"));
        if (!f.open(QIODevice::ReadOnly))
            qFatal("string table resource missing");
        const QString all = QString::fromUtf8(f.readAll());
        for (const QString &line : all.split(QLatin1Char('\n'))) {
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const int tab = line.indexOf(QLatin1Char('\t'));
            if (tab <= 0)
                continue;
            bool ok = false;
            const int id = line.left(tab).toInt(&ok);
            if (!ok)
                continue;
            QString text = line.mid(tab + 1);
            if (text.endsWith(QLatin1Char('\r')))
                text.chop(1);
            // A later line with the same id replaces the earlier one.
            t.insert(id, unescape(text));
        }
        return t;
    }();
    return texts;
}

} // namespace

bool Language::flag() { return g_languageFlag; }
void Language::setFlag(bool chinese) { g_languageFlag = chinese; }
void Language::reset() { g_languageFlag = false; }

// Number 195 becomes id 1195 in Chinese and 2195 in English.
QString LoadLangString(int n) { return LoadResString((Language::flag() ? 1000 : 2000) + n); }

QString LoadResString(int id) { return table().value(id); }

QString LoadLangOrResString(int number) { return number < 1000 ? LoadLangString(number) : LoadResString(number); }

bool HasResString(int id) { return table().contains(id); }

QString LangText(const char *chinese, const char *english)
{
    return QString::fromUtf8(Language::flag() ? chinese : english);
}

} // namespace kova
