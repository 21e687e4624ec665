#pragma once
// The edits that the channel grid and the channel edit dialog make to one
// channel of the memory image. Both editors go through here, so a field is
// written the same way whichever window the user typed it in.
#include "channels/ChannelRules.h"
#include "model/ChannelCodec.h"
#include "model/ChannelTable.h"

#include <QString>
#include <QStringList>

class QLineEdit;

namespace kova {

// Fields of a channel record that the editors write straight into its bits.
enum class RecordBits {
    Compander, // signalling byte bit 0
    BusyLock,  // signalling byte bits 3-4: 0 off, 1 carrier, 2 QT/DQT
    SpMute,    // signalling byte bits 5-6: 0, 1, 2 (3 has no meaning)
    BeatShift, // mode byte bit 6
    Vox,       // mode byte bit 7
    AutoDial,  // autodial byte bits 0-2: memory 1-8 as 0-7
};
int RecordBitsValue(int channel, RecordBits field);
void SetRecordBits(int channel, RecordBits field, int value);

// Bit n - 1 of 0x17E (channels 1-8) or n - 9 of 0x17F (9-16).
void SetChannelScanBit(int channel, bool on);

// True when record n holds a receive frequency.
bool ChannelProgrammed(int channel);

// Encodes channel n from the texts of its own record with the editor's fields
// laid over them (no setting of another channel is carried over, and only the
// fields whose texts the editor changed are rewritten), shows them in grid
// row n and refreshes the channel table.
template <typename Overlay>
void CommitChannelFields(int channel, Overlay overlay)
{
    CommitChannel(channel, overlay);
    LoadChannelTable();
}

// A channel that comes into being with the receive frequency rx: its record
// starts from the new-channel bytes and is encoded from the new-channel
// texts; `overlay` may change them first.
template <typename Overlay>
void CreateChannel(int channel, const QString &rx, Overlay overlay)
{
    ChannelStrings s = NewChannelStrings(rx, Image().at(addr::PttIdType));
    overlay(s);
    PresetNewChannelRecord(channel);
    Model().cur = s;
    SaveCurChData(channel);
    LoadChannelTable();
}

// Shows the texts of record n in grid row n (after a direct bit edit).
void ShowChannelRow(int channel);

// The option lists of a channel, in the current language, as both editors
// offer them; an item's index is the value its field stores.
QStringList TxPowerItems();                 // High, Low
QStringList BandwidthItems();               // Narrow, Wide
QStringList ScanAddItems();                 // Yes, No
QStringList BusyLockItems(bool decodeTone); // Off, Carrier, and QT/DQT with a decode tone
QStringList SpMuteItems(bool decodeTone, bool signalling);
QStringList SignallingItems();             // None, DTMF, FleetSig
QStringList PttIdItems(uint8_t pttIdType); // by the PTT ID type at 0x133
QStringList AutoDialItems();               // "1" to "8"

// Key filters of the editors' boxes (typed character codes; 0 drops one).
// A frequency: digits, "." and Backspace.
void FrequencyKeyFilter(int &ascii);
// A tone text: digits, ".", D, I, N (lower case made capital) and Backspace,
// at most 5 characters unless part of the text is selected.
void ToneKeyFilter(const QLineEdit *box, int &ascii);

} // namespace kova
