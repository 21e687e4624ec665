#pragma once
// What a tuning window shows and sends for its item: the test points with
// their tab captions and point codes, where each point's starting value comes
// from, and the band edges and test frequencies of the points.
#include "service/TuningItems.h"

#include <QString>
#include <optional>

namespace kova {

inline constexpr int MaxTuningPoints = 6;

struct TuningLayout {
    int captionId = 0;              // string number of the window caption
    int points = 0;                 // 6, 4, or 1 (the single-value window)
    int codes[MaxTuningPoints]{};   // point codes, the test point first
    int sources[MaxTuningPoints]{}; // below 9: a test-point value; else a radio address
    bool pttEnabled = true;
    int restoreEnd = 0x0E;   // the last byte of the restore's end frame
    bool restoreEnds = true; // the restore ends the item (not so in the single-value window)
};

// The layout of the item's window in the band; nullopt for an item the
// window kind does not serve.
std::optional<TuningLayout> TuningLayoutOf(int item, TuningWindowKind kind, bool narrow);
// The caption of tab `point` of a window of `points` points.
QString TuningPointCaption(int points, int point);

// The band edges in 10 Hz for ModelCode and BandCode, by the window (six
// points or four); nullopt when the window has none for the pair.
struct BandEdges {
    int lo;
    int hi;
};
std::optional<BandEdges> TuningBandEdges(int modelCode, int bandCode, bool sixPoints);

// The receive and transmit label texts of point `point` of a window of
// `points` points: "000.00000MHz"; "---.-----MHz" when the band has no edges.
struct PointFreqs {
    QString rx;
    QString tx;
};
PointFreqs TuningPointFreqs(int points, int point, const std::optional<BandEdges> &band, int testChannelNo);
// A test channel's frequency text ("146.52" or "0") as a label text.
QString FreqLabelText(const QString &mhz);

} // namespace kova
