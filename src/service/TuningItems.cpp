#include "service/TuningItems.h"

#include "link/TestModeState.h"
#include "resources/StringTable.h"
#include "service/MeasuredTuningForm.h"
#include "service/PointTuningForm.h"

namespace kova {

namespace {

using K = TuningWindowKind;

const TuningItem kItems[TuningItemCount] = {
    // name  code  wide              narrow
    {208, 0x12, K::PointsSix, K::PointsSix},     // RF High Power
    {209, 0x14, K::PointsSix, K::PointsSix},     // RF Low Power
    {210, 0x18, K::PointsFour, K::SingleValue},  // DQT Balance
    {211, 0x17, K::PointsFour, K::SingleValue},  // Max Deviation
    {212, 0x19, K::PointsFour, K::SingleValue},  // QT Fine Deviation
    {213, 0x1A, K::PointsFour, K::SingleValue},  // DQT Fine Deviation
    {214, 0x1D, K::SingleValue, K::SingleValue}, // DTMF Fine Deviation
    {215, 0x1F, K::PointsFour, K::PointsFour},   // Sensitivity
    {216, 0x0D, K::PointsFour, K::SingleValue},  // Squelch(Tight)
    {217, 0x0C, K::PointsFour, K::SingleValue},  // Squelch(Open)
    {218, 0x1B, K::SingleValue, K::SingleValue}, // MSK Fine Deviation
    {219, 0x1C, K::Measured, K::Measured},       // Battery Warning Level
    {1903, 0x21, K::Measured, K::Measured},      // VOX1
    {1904, 0x23, K::Measured, K::Measured},      // VOX10
    {1905, 0x22, K::Measured, K::Measured},      // RSSI
};

} // namespace

const TuningItem &TuningItemAt(int n) { return kItems[qBound(1, n, TuningItemCount) - 1]; }

QString TuningItemName(int n) { return LoadLangOrResString(TuningItemAt(n).nameId); }

TuningWindowKind TuningWindowFor(int item, bool narrow)
{
    const TuningItem &t = TuningItemAt(item);
    return narrow ? t.narrow : t.wide;
}

QWidget *OpenTuningWindow(QWidget *testForm)
{
    const int item = TestMode().tuneItemNo;
    const TuningWindowKind kind = TuningWindowFor(item, TestMode().narrowBand);
    QWidget *window = nullptr;
    if (kind == TuningWindowKind::Measured) {
        window = new MeasuredTuningForm(item, testForm);
    } else if (const auto layout = TuningLayoutOf(item, kind, TestMode().narrowBand)) {
        window = new PointTuningForm(item, kind, *layout, testForm);
    } else {
        // The test-mode window offers no other item; it stays usable.
        if (testForm)
            testForm->setEnabled(true);
        return nullptr;
    }
    window->show();
    return window;
}

} // namespace kova
