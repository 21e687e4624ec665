#include "service/TestChannels.h"

#include "model/ChannelCodec.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "model/Numbers.h"

#include <cstdlib>

namespace kova {

namespace {

constexpr uint8_t kEmptyMark = 0xFF;
constexpr int64_t kUnitsPerMHz = 100000; // 10 Hz units
constexpr int64_t kStep5k = 500;
constexpr int64_t kStep625 = 625;

const QByteArray kNoFrequency(4, char(kEmptyMark));

QString halfText(const QByteArray &four)
{
    const std::optional<int64_t> units = FreqBcdUnits(four);
    return units ? FreqText(*units) : InvalidFreqText();
}

// The multiple of `step` nearest to `units` (units >= 0), a half upwards.
int64_t nearestMultiple(int64_t units, int64_t step) { return (2 * units + step) / (2 * step) * step; }

// A frequency of whole 10 Hz units on the nearer raster; already on one, it
// stays; at equal distance 6.25 kHz wins. Whole numbers, so a tie is a tie.
int64_t snapToRaster(int64_t units)
{
    const int64_t a = nearestMultiple(units, kStep5k);
    const int64_t b = nearestMultiple(units, kStep625);
    if (units == a || units == b)
        return units;
    return std::llabs(units - a) < std::llabs(units - b) ? a : b;
}

// The bytes of one half from its cell text: the invalid text keeps `now`.
QByteArray halfBytes(const QString &text, const QByteArray &now)
{
    if (text == InvalidFreqText())
        return now;
    return EncodeFreqText(text).value_or(now);
}

} // namespace

TestChannelTexts ReadTestChannel(int n)
{
    const QByteArray record = Image().range(TestChannelAddress(n), 8);
    if (uint8_t(record[0]) == kEmptyMark)
        return {};
    const QByteArray tx = record.mid(4, 4);
    return {halfText(record.left(4)), tx == kNoFrequency ? QString() : halfText(tx)};
}

void StoreTestChannel(int n, const TestChannelTexts &texts)
{
    if (texts.rx.isEmpty()) {
        ClearTestChannel(n);
        return;
    }
    const int address = TestChannelAddress(n);
    const QByteArray rx = halfBytes(texts.rx, Image().range(address, 4));
    const QByteArray tx = halfBytes(texts.tx, Image().range(address + 4, 4));
    Image().setRange(address, rx + tx);
}

void ClearTestChannel(int n) { Image().setRange(TestChannelAddress(n), QByteArray(8, char(kEmptyMark))); }

bool AllTestChannelsEmpty()
{
    for (int n = 1; n <= kTestChannelCount; ++n)
        if (Image().at(TestChannelAddress(n)) != kEmptyMark)
            return false;
    return true;
}

BandLimits TestChannelBand() { return BandLimitTable(Image().at(addr::ModelCode), Image().at(addr::BandCode)); }

TestFrequencyResult TestFrequencyRule(const QString &typed, BandLimits band)
{
    TestFrequencyResult r;
    if (band.lowerMHz == 0 && band.upperMHz == 0) {
        r.refused = r.outOfRange = true;
        return r;
    }
    const double mhz = LeadingNumber(typed);
    if (mhz > band.upperMHz || mhz < band.lowerMHz) {
        r.outOfRange = true;
        r.text = FreqText(int64_t(mhz > band.upperMHz ? band.upperMHz : band.lowerMHz) * kUnitsPerMHz);
        return r;
    }
    // Inside the band a text has at most five decimals: a whole number of units.
    r.text = FreqText(snapToRaster(RoundHalfAway(mhz * kUnitsPerMHz)));
    return r;
}

bool WriteTestChannelDefaults(BandLimits band)
{
    if (band.lowerMHz == 0 && band.upperMHz == 0)
        return false;
    WriteDefaultTestChannels(Image(), band.lowerMHz, band.upperMHz);
    return true;
}

} // namespace kova
