#pragma once
// The sixteen test channels of the memory image as the test frequency window
// shows and stores them. Test channel n (1-16) is the 8-byte
// TestChannelRecord at 0x280 + 8 * (n - 1): the receive, then the transmit
// frequency, each a FreqBcd. A record whose first byte is 0xFF is empty.
#include "model/BandLimits.h"

#include <QString>

namespace kova {

constexpr int kTestChannelCount = 16;

// The two cell texts of a test channel: "146.52000"; "" for none;
// InvalidFreqText() for bytes that are not decimal digits.
struct TestChannelTexts {
    QString rx;
    QString tx;
};

// Test channel n as the image holds it. An empty record gives two empty
// texts whatever its other bytes hold; a transmit frequency of four 0xFF
// bytes beside a programmed receive frequency gives an empty transmit text.
TestChannelTexts ReadTestChannel(int n);

// Stores the two texts into record n: a frequency text is encoded; the
// invalid text leaves that half's bytes as they are; an empty transmit text
// gives FF FF FF FF. An empty receive text empties the whole record.
void StoreTestChannel(int n, const TestChannelTexts &texts);

// All eight bytes of record n 0xFF.
void ClearTestChannel(int n);

// True when the first byte of every record is 0xFF.
bool AllTestChannelsEmpty();

// The band a test frequency must lie in and the default test channels are
// written from: the radio's own limits for its model and band bytes (0 and 0
// when the radio has none).
BandLimits TestChannelBand();

struct TestFrequencyResult {
    QString text; // "000.00000" form
    bool outOfRange = false;
    bool refused = false; // a band without limits: nothing may be stored
};

// A typed test frequency against a band: outside it, the nearer edge;
// inside, the frequency in whole 10 Hz units put on the nearer raster of
// 5 kHz or 6.25 kHz (6.25 kHz when both are as near).
TestFrequencyResult TestFrequencyRule(const QString &typed, BandLimits band);

// The default test channels of the band into the image (channels 1-6); false
// for a band without limits, which gets none.
bool WriteTestChannelDefaults(BandLimits band);

} // namespace kova
