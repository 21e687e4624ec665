/*
 * Answers the tuning windows' questions from constant tables: the layout for an item, the caption
 * of a tab, the band edges for a model and band code, and the frequencies of a point. No function
 * keeps state. TuningPointFreqs takes the edges found by TuningBandEdges, or none, and reads the
 * shared test frequency table for point 0. Band frequencies are worked out as integers in 10 Hz
 * units and turned into text last. Point 0 is the test point, and captions and frequencies must
 * keep the same order after it.
 */
#include "service/TuningTables.h"

#include "link/LinkState.h"
#include "model/ModelBandTable.h"
#include "resources/StringTable.h"

namespace kova {

namespace {

using K = TuningWindowKind;
// Only items 7 and 11 have separate wide and narrow rows; the other rows are told apart by item
// and window kind.
enum Band { Any, Wide, Narrow };

struct LayoutRow {
    int item;
    K kind;
    Band band;
    TuningLayout layout;
};

// Test-point value indexes (below 9) and radio addresses of each point.
const LayoutRow kLayouts[] = {
    {1,
     K::PointsSix,
     Any,
     {208, 6, {0x12, 0x30, 0x33, 0x31, 0x34, 0x32}, {0, 0x185, 0x184, 0x183, 0x182, 0x181}, true, 0x0E, true}},
    {2,
     K::PointsSix,
     Any,
     {209, 6, {0x14, 0x60, 0x63, 0x61, 0x64, 0x62}, {1, 0x18A, 0x189, 0x188, 0x187, 0x186}, true, 0x0E, true}},
    {3, K::PointsFour, Any, {221, 4, {0x18, 0x65, 0x66, 0x67}, {2, 0x18E, 0x18D, 0x18C}, true, 0x0E, true}},
    {4, K::PointsFour, Any, {223, 4, {0x17, 0x24, 0x25, 0x26}, {3, 0x192, 0x191, 0x190}, true, 0x0E, true}},
    {5, K::PointsFour, Any, {225, 4, {0x19, 0x6A, 0x6B, 0x6C}, {4, 0x196, 0x195, 0x194}, true, 0x0E, true}},
    {6, K::PointsFour, Any, {227, 4, {0x1A, 0x6F, 0x70, 0x71}, {5, 0x19A, 0x199, 0x198}, true, 0x0E, true}},
    {8, K::PointsFour, Any, {215, 4, {0x1F, 0x35, 0x36, 0x37}, {6, 0x19F, 0x19E, 0x19D}, false, 0x0E, true}},
    {9, K::PointsFour, Any, {231, 4, {0x0D, 0x75, 0x76, 0x77}, {8, 0x1A3, 0x1A2, 0x1A1}, false, 0x0E, true}},
    {10, K::PointsFour, Any, {233, 4, {0x0C, 0x72, 0x73, 0x74}, {7, 0x1A7, 0x1A6, 0x1A5}, false, 0x0F, true}},
    {3, K::SingleValue, Any, {222, 1, {0x18}, {0x18B}, true, 0, false}},
    {4, K::SingleValue, Any, {224, 1, {0x17}, {0x18F}, true, 0, false}},
    {5, K::SingleValue, Any, {226, 1, {0x19}, {0x193}, true, 0, false}},
    {6, K::SingleValue, Any, {228, 1, {0x1A}, {0x197}, true, 0, false}},
    {7, K::SingleValue, Narrow, {230, 1, {0x1D}, {0x19B}, true, 0, false}},
    {7, K::SingleValue, Wide, {229, 1, {0x1D}, {0x19C}, true, 0, false}},
    {9, K::SingleValue, Any, {232, 1, {0x0D}, {0x1A0}, false, 0, false}},
    {10, K::SingleValue, Any, {234, 1, {0x0C}, {0x1A4}, false, 0, false}},
    {11, K::SingleValue, Narrow, {236, 1, {0x1B}, {0x1A8}, true, 0, false}},
    {11, K::SingleValue, Wide, {235, 1, {0x1B}, {0x1AA}, true, 0, false}},
};

// Indexed by point, in the order of the kinds in TuningPointFreqs: test point, Low, LowQ, Center,
// HighQ, High. The four-point list leaves out LowQ and HighQ.
const int kSixCaptions[] = {238, 91, 239, 241, 240, 90};
const int kFourCaptions[] = {238, 91, 241, 90};

struct BandRow {
    int model;
    int band; // kAnyBand: any other band of the model
    int six;  // MHz edges of the six-point window, 0 for none
    int sixHi;
    int four;
    int fourHi;
};

// The two windows can differ for one pair: 0xF9 with 0x73 has edges only for four points, and the
// kAnyBand row of 0xF8 only for six.
const BandRow kBands[] = {
    {0xF8, 0x01, 136, 174, 136, 174}, {0xF8, 0x21, 450, 490, 450, 490}, {0xF8, 0x43, 400, 430, 400, 430},
    {0xF8, 0x63, 370, 390, 370, 390}, {0xF8, 0x53, 350, 370, 350, 370}, {0xF8, 0x83, 490, 512, 490, 512},
    {0xF8, 0x33, 400, 470, 400, 470}, {0xF8, kAnyBand, 400, 470, 0, 0}, {0xF9, 0x01, 136, 150, 136, 150},
    {0xF9, 0x02, 150, 174, 150, 174}, {0xF9, 0x21, 450, 490, 450, 490}, {0xF9, 0x33, 440, 480, 440, 480},
    {0xF9, 0x43, 400, 430, 400, 430}, {0xF9, 0x63, 370, 390, 370, 390}, {0xF9, 0x53, 350, 370, 350, 370},
    {0xF9, 0x73, 0, 0, 400, 470},     {0xF9, 0x83, 490, 512, 490, 512}, {0xFC, 0x01, 136, 174, 136, 174},
    {0xFC, 0x21, 450, 490, 450, 490}, {0xFC, 0x33, 440, 480, 440, 480}, {0xFC, 0x43, 400, 430, 400, 430},
    {0xFC, 0x63, 370, 390, 370, 390}, {0xFC, 0x53, 350, 370, 350, 370}, {0xFC, 0x73, 400, 470, 400, 470},
    {0xFC, 0x83, 490, 512, 490, 512},
};

constexpr int kUnitsPerMHz = 100000; // 10 Hz units
constexpr int k50kHz = 5000;

// Nine characters with five decimals, padded with zeros: 13605000 gives "136.05000MHz".
QString UnitsText(int units)
{
    return QString::asprintf("%09.5f", double(units) / kUnitsPerMHz) + QStringLiteral("MHz");
}

} // namespace

// The first row that fits wins. Item 7 as SingleValue in the wide band skips the Narrow row and
// gets caption 229 with source 0x19C; item 8 as SingleValue has no row and gives nullopt.
std::optional<TuningLayout> TuningLayoutOf(int item, TuningWindowKind kind, bool narrow)
{
    for (const LayoutRow &r : kLayouts) {
        if (r.item != item || r.kind != kind)
            continue;
        if ((r.band == Wide && narrow) || (r.band == Narrow && !narrow))
            continue;
        return r.layout;
    }
    return std::nullopt;
}

// The point is clamped to the list, so a tab number out of range gets the first or last caption. A
// single-value window gets the test point's caption whatever the point.
QString TuningPointCaption(int points, int point)
{
    if (points == 6)
        return LoadLangString(kSixCaptions[qBound(0, point, 5)]);
    if (points == 4)
        return LoadLangString(kFourCaptions[qBound(0, point, 3)]);
    return LoadLangString(kSixCaptions[0]);
}

std::optional<BandEdges> TuningBandEdges(int modelCode, int bandCode, bool sixPoints)
{
    const BandRow *found = FindModelBandRow(kBands, modelCode, bandCode);
    if (!found)
        return std::nullopt;
    const int lo = sixPoints ? found->six : found->four;
    const int hi = sixPoints ? found->sixHi : found->fourHi;
    // A low edge of 0 marks a window without edges, so a row can be found and still give nullopt.
    if (lo == 0)
        return std::nullopt;
    return BandEdges{lo * kUnitsPerMHz, hi * kUnitsPerMHz};
}

// Text that is not a number converts to 0 and shows as "000.00000MHz"; "146.52" shows as
// "146.52000MHz".
QString FreqLabelText(const QString &mhz)
{
    return QString::asprintf("%09.5f", mhz.trimmed().toDouble()) + QStringLiteral("MHz");
}

// For 400-470 MHz and six points, receive and transmit come out as Low 400.05/400.10, LowQ
// 417.55/417.60, Center 435.05/435.10, HighQ 452.55/452.60 and High 469.95/469.90.
PointFreqs TuningPointFreqs(int points, int point, const std::optional<BandEdges> &band, int testChannelNo)
{
    if (point == 0) {
        // Channels count from 1 and the table from 0; a number outside 1-16 is clamped to the
        // nearest channel.
        const TestFreqEntry &e = Link().testFreqTable[qBound(1, testChannelNo, 16) - 1];
        return {FreqLabelText(e.rxMHz), FreqLabelText(e.txMHz)};
    }
    // Tested after point 0, because the test channel's frequencies do not depend on the band
    // edges.
    if (!band)
        return {QStringLiteral("---.-----MHz"), QStringLiteral("---.-----MHz")};
    const int lo = band->lo, hi = band->hi;
    const int q = (hi - lo) / 4;
    const int c = (lo + hi) / 2 + k50kHz;
    // Points after the test point: Low, (Low'), Center, (High'), High.
    enum { Low, LowQ, Center, HighQ, High } kind;
    if (points == 6) {
        static const decltype(Low) six[] = {Low, LowQ, Center, HighQ, High};
        // Point 0 has returned above, so point 1 is the first entry; the clamp keeps the index
        // inside the array.
        kind = six[qBound(1, point, 5) - 1];
    } else {
        static const decltype(Low) four[] = {Low, Center, High};
        kind = four[qBound(1, point, 3) - 1];
    }
    switch (kind) {
    case Low: return {UnitsText(lo + k50kHz), UnitsText(lo + 2 * k50kHz)};
    case LowQ: return {UnitsText(lo + q + k50kHz), UnitsText(lo + q + 2 * k50kHz)};
    case Center: return {UnitsText(c), UnitsText(c + k50kHz)};
    case HighQ: return {UnitsText(hi - q + k50kHz), UnitsText(hi - q + 2 * k50kHz)};
    // Both offsets go downwards here, unlike at the other points, because adding them to the upper
    // edge would leave the band.
    case High: return {UnitsText(hi - k50kHz), UnitsText(hi - 2 * k50kHz)};
    }
    // Not reached, as both arrays hold only kinds that return above.
    return {};
}

} // namespace kova
