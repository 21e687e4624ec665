#pragma once
// The rules that turn what the user typed into the channel texts the codec
// encodes: the frequency rule (band and channel raster) and the tone-text
// rule, and the texts of a channel that comes into being.
#include "model/ModelState.h"

#include <QString>
#include <optional>

class QWidget;

namespace kova {

struct FrequencyResult {
    QString text; // "000.00000" form
    bool outOfRange = false;
    bool refused = false; // the radio has no band limits: keep the old value
};

// The frequency rule against the band limits given (whole MHz). Values
// outside the band are clamped to the nearer limit; values inside are put on
// the nearer raster of 5 kHz or 6.25 kHz (6.25 kHz on a tie). With no band
// limits (0 and 0) every frequency is refused.
FrequencyResult FrequencyRule(const QString &typed, int lowerMHz, int upperMHz);

// The frequency rule with the band limits of the image's model bytes, looked
// up just before the check (SetBandLimits), so the limits of an earlier model
// or of the default image are never used. Shows "Frequency is out of range."
// when the frequency was clamped or refused; a refused frequency (a model and
// band without limits) gives nothing, and the caller keeps the old value.
std::optional<QString> CheckFrequency(const QString &typed, QWidget *parent = nullptr);

// True for the None text of either language.
bool IsNoneToneText(const QString &text);

// The tone-text rule: "" and either language's None give the current None
// text; a QT value is clamped to 67.0-254.1 and cut after one decimal; a DQT
// text is padded and its digits made octal ("D23" gives "D230N").
QString ToneTextRule(const QString &typed);

// The texts of a channel that comes into being with the receive frequency rx:
// transmit on rx, no tones, high power, wide, scanned, no signalling, PTT ID
// off (empty for a PTT ID type other than DTMF or FleetSig), carrier unmute,
// autodial memory 1, busy lockout off.
ChannelStrings NewChannelStrings(const QString &rx, uint8_t pttIdType);

// The bytes a channel that was empty starts from before it is encoded:
// autodial memory 1, mode 0xEF, signalling 0xE7 (compander on, lockout off,
// beat shift on).
void PresetNewChannelRecord(int channel);

} // namespace kova
