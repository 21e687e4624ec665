#pragma once
// The fifteen tuning items of the test-mode window: each item's name, the
// code that selects it in the radio, and the tuning window it opens in the
// wide and in the narrow band. And the window a tuning command opens.
#include <QString>
#include <QWidget>

namespace kova {

enum class TuningWindowKind { PointsSix, PointsFour, SingleValue, Measured };

struct TuningItem {
    int nameId; // string number (1-219: in the current language; 1903-1905: as it stands)
    int code;   // the item code of the select frame
    TuningWindowKind wide;
    TuningWindowKind narrow;
};

inline constexpr int TuningItemCount = 15;

// Item n, 1-15.
const TuningItem &TuningItemAt(int n);
QString TuningItemName(int n);
TuningWindowKind TuningWindowFor(int item, bool narrow);

// Opens the tuning window of TuneItemNo and NarrowBand, modeless, over the
// (already disabled) test-mode window.
QWidget *OpenTuningWindow(QWidget *testForm);

} // namespace kova
