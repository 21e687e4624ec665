/*
 * Turns typed text into the form in which a channel keeps it: a frequency is clamped to the band
 * and put on a raster, a tone becomes a QT value, a DQT code or None. FrequencyRule and
 * ToneTextRule only compute, while CheckFrequency feeds the first with the current band limits and
 * shows the message. The last two functions supply the texts and bytes a new channel starts from.
 */
#include "channels/ChannelRules.h"

#include "model/BandLimits.h"
#include "model/ChannelCodec.h"
#include "model/Numbers.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"

#include <cmath>

namespace kova {

namespace {

constexpr double kUnitsPerMHz = 100000.0; // 10 Hz units

QString mhzText(double mhz) { return FormatFixed(mhz, 3, 5); }

} // namespace

FrequencyResult FrequencyRule(const QString &typed, int lowerMHz, int upperMHz)
{
    FrequencyResult r;
    const double v = LeadingNumber(typed);
    // Has to come first: with both limits at 0, any positive frequency would otherwise be clamped
    // to 0.
    if (lowerMHz == 0 && upperMHz == 0) {
        r.refused = r.outOfRange = true;
        return r;
    }
    if (v > upperMHz) {
        r.text = mhzText(upperMHz);
        r.outOfRange = true;
        return r;
    }
    if (v < lowerMHz) {
        r.text = mhzText(lowerMHz);
        r.outOfRange = true;
        return r;
    }
    // For 145.003, x is 14500300. The nearest multiple of 500 is 14500500, 200 away, and that of
    // 625 is 14500000, 300 away, so the result is 145.00500.
    const double x = v * kUnitsPerMHz;
    const double a = 500.0 * static_cast<double>(RoundHalfAway(x / 500.0));
    const double b = 625.0 * static_cast<double>(RoundHalfAway(x / 625.0));
    if (x == a || x == b)
        r.text = mhzText(v);
    else if (std::fabs(x - a) < std::fabs(x - b))
        r.text = mhzText(a / kUnitsPerMHz);
    else
        r.text = mhzText(b / kUnitsPerMHz);
    return r;
}

std::optional<QString> CheckFrequency(const QString &typed, QWidget *parent)
{
    SetBandLimits();
    const FrequencyResult r = FrequencyRule(typed, Model().bandLowerMHz, Model().bandUpperMHz);
    if (r.outOfRange)
        ShowMessage(LangText("频率超出范围。", "Frequency is out of range."), LangText("注意", "Caution"),
                    MsgButtons::Ok, MsgIcon::Exclamation, 1, parent);
    if (r.refused)
        return std::nullopt;
    return r.text;
}

bool IsNoneToneText(const QString &text) { return text == LoadResString(1077) || text == LoadResString(2077); }

QString ToneTextRule(const QString &typed)
{
    const QString none = LoadLangString(77);
    if (typed.isEmpty() || IsNoneToneText(typed))
        return none;
    if (!typed.startsWith(QLatin1Char('D'))) {
        // These letters are valid only at the end of a DQT code, so a text that begins with one
        // falls back to the lowest tone.
        if (typed.startsWith(QLatin1Char('N')) || typed.startsWith(QLatin1Char('I')))
            return QStringLiteral("67.0");
        const double v = LeadingNumber(typed);
        if (v > 254.1)
            return QStringLiteral("254.1");
        // Taking off 0.05 turns rounding into cutting: 88.57 becomes 88.52 and then 88.5, where
        // plain rounding would give 88.6.
        if (v >= 67)
            return FormatFixed(v - 0.05, 1, 1); // cut after the first decimal
        return QStringLiteral("67.0");
    }
    if (typed == QLatin1String("D"))
        return QStringLiteral("D000N");
    QString t = typed;
    // Padding ensures that positions 1 to 4 exist for the steps below: D89 becomes D8900 and ends
    // as D770N.
    while (t.size() < 5)
        t += QLatin1Char('0');
    for (int i = 1; i <= 3; ++i) {
        const QChar c = t.at(i);
        if (c == QLatin1Char('.') || c.unicode() < '0')
            t[i] = QLatin1Char('0');
        else if (c.unicode() > '7')
            t[i] = QLatin1Char('7');
    }
    if (t.at(4) != QLatin1Char('I'))
        t[4] = QLatin1Char('N');
    return t;
}

ChannelStrings NewChannelStrings(const QString &rx, uint8_t pttIdType)
{
    ChannelStrings s;
    s.rxFreq = FormatFixed(LeadingNumber(rx), 3, 5);
    s.txFreq = s.rxFreq;
    s.decode = LoadLangString(77);
    s.encode = LoadLangString(77);
    s.txPower = LoadLangString(90);
    s.wideNarrow = LoadLangString(86);
    s.scanAdd = LoadLangString(88);
    s.selSignal = LoadLangString(77);
    s.pttId = (pttIdType == 0 || pttIdType == 1) ? LoadLangString(85) : QString();
    s.spMute = LoadLangString(79);
    s.autoDial = QStringLiteral("1");
    s.busyLock = LoadLangString(85);
    return s;
}

void PresetNewChannelRecord(int channel)
{
    // Only three of the record's 16 bytes are set; the others keep what they hold.
    const int base = ChannelAddress(channel);
    Image().set(base + 15, 0xF8);
    Image().set(base + 13, 0xEF);
    Image().set(base + 12, 0xE7);
}

} // namespace kova
