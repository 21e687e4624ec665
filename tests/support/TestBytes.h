#pragma once
// Bytes written as the tests write them ("00 20 65 14"), and readable
// values in test failures.
#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <ostream>

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QLatin1Char('|')).toStdString() << ']';
}
inline void PrintTo(const QByteArray &b, std::ostream *os) { *os << b.toHex(' ').toStdString(); }
inline void PrintTo(const QPoint &p, std::ostream *os) { *os << '(' << p.x() << ", " << p.y() << ')'; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }

namespace kova::test {

// "00 20 65 14" -> bytes
inline QByteArray hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
// bytes -> "00 20 65 14"
inline QString spaced(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

// The bytes the radio information sends: the mode word, the identity, the
// information block and its extra reply, each acknowledged, and the end.
inline QByteArray ExpectedRadioInfoBytes()
{
    return QByteArray("KOVAINF\x02\x06NRK\x06P\x06"
                      "E");
}

// The bytes the test-mode entry sends when `channels` test channels are read:
// the mode word, the identity and the tuning block, each acknowledged, then
// each test channel asked for and acknowledged.
inline QByteArray ExpectedTestEntryBytes(int channels = 16)
{
    QByteArray bytes("KOVATST\x02\x06\x05\x06");
    for (int n = 1; n <= channels; ++n)
        bytes.append('\x10').append(char(n)).append('\x06');
    return bytes;
}

} // namespace kova::test
