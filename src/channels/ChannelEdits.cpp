/*
 * Reads and writes single settings of a channel in the memory image and supplies the choices and
 * key filters for editing them. Reading and writing of bit fields both go through placeOf, so they
 * share one layout. The setters change the image and nothing else; after a direct bit edit the
 * caller has to call ShowChannelRow to bring the grid up to date.
 */
#include "channels/ChannelEdits.h"

#include "platform/KeyCodes.h"
#include "resources/StringTable.h"

#include <QLineEdit>

namespace kova {

namespace {

// Where each directly written field lies in the record.
struct BitsPlace {
    int offset;   // byte of the record
    uint8_t mask; // the field's bits
    int shift;    // of its lowest bit
};

BitsPlace placeOf(RecordBits field)
{
    switch (field) {
    case RecordBits::Compander: return {12, 0x01, 0};
    case RecordBits::BusyLock: return {12, 0x18, 3};
    case RecordBits::SpMute: return {12, 0x60, 5};
    case RecordBits::BeatShift: return {13, 0x40, 6};
    case RecordBits::Vox: return {13, 0x80, 7};
    case RecordBits::AutoDial: return {15, 0x07, 0};
    }
    // A mask of zero makes an unlisted field read as 0 and leaves the byte unchanged when written.
    return {12, 0, 0};
}

} // namespace

int RecordBitsValue(int channel, RecordBits field)
{
    const BitsPlace p = placeOf(field);
    return (Image().at(ChannelAddress(channel) + p.offset) & p.mask) >> p.shift;
}

void SetRecordBits(int channel, RecordBits field, int value)
{
    const BitsPlace p = placeOf(field);
    const int address = ChannelAddress(channel) + p.offset;
    const uint8_t old = Image().at(address);
    // Neighbouring bits are kept: SpMute set to 2 in a byte of 0x19 gives (0x19 & ~0x60) | 0x40 =
    // 0x59. Value bits that fall outside the mask are cut off.
    Image().set(address, static_cast<uint8_t>((old & ~p.mask) | ((value << p.shift) & p.mask)));
    // The autodial byte names memory m as 0xF8 + (m - 1): its upper bits are set.
    if (field == RecordBits::AutoDial)
        Image().set(address, static_cast<uint8_t>(Image().at(address) | 0xF8));
}

void SetChannelScanBit(int channel, bool on)
{
    // A number outside 1 to 16 changes nothing. Channel 10 is bit 1 of the high byte.
    if (channel >= 1 && channel <= 8)
        Image().setBit(addr::ScanAddLow, channel - 1, on);
    else if (channel >= 9 && channel <= 16)
        Image().setBit(addr::ScanAddHigh, channel - 9, on);
}

bool ChannelProgrammed(int channel) { return !DecodeImageChannel(channel).empty(); }

void ShowChannelRow(int channel)
{
    // The sink is optional; while none is set, the call does nothing.
    if (Model().gridRowSink)
        Model().gridRowSink(channel, DecodeImageChannel(channel).strings);
}

QStringList TxPowerItems() { return {LoadLangString(90), LoadLangString(91)}; }
QStringList BandwidthItems() { return {LoadLangString(87), LoadLangString(86)}; }
QStringList ScanAddItems() { return {LoadLangString(88), LoadLangString(92)}; }

QStringList BusyLockItems(bool decodeTone)
{
    QStringList items = {LoadLangString(85), LoadLangString(79)};
    if (decodeTone)
        items << LoadResString(1900);
    return items;
}

QStringList SpMuteItems(bool decodeTone, bool signalling)
{
    const QString base = decodeTone ? LoadResString(1900) : LoadLangString(79);
    if (!signalling)
        return {base};
    return decodeTone ? QStringList{base, LoadLangString(82), LoadLangString(83)}
                      : QStringList{base, LoadLangString(80), LoadLangString(81)};
}

QStringList SignallingItems() { return {LoadLangString(77), LoadResString(1901), LoadResString(1902)}; }

QStringList PttIdItems(uint8_t pttIdType)
{
    // Type 0 gives two items and type 1 gives ten, two fixed and eight numbered. Other types give
    // an empty list.
    if (pttIdType == 0)
        return {LoadLangString(85), LoadLangString(89)};
    if (pttIdType != 1)
        return {};
    QStringList items = {LoadLangString(85), LoadLangString(253)};
    for (int k = 1; k <= 8; ++k)
        items << LoadLangString(177) + QLatin1Char(' ') + QString::number(k);
    return items;
}

QStringList AutoDialItems()
{
    QStringList items;
    for (int k = 1; k <= 8; ++k)
        items << QString::number(k);
    return items;
}

void FrequencyKeyFilter(int &ascii)
{
    if (ascii != key::Back && !IsDigitAscii(ascii) && ascii != '.')
        ascii = 0;
}

void ToneKeyFilter(const QLineEdit *box, int &ascii)
{
    if (ascii == key::Back)
        return;
    // Comes before the check below, which accepts capitals only.
    if (ascii == 'd' || ascii == 'i' || ascii == 'n')
        ascii -= 'a' - 'A';
    const bool allowed = IsDigitAscii(ascii) || ascii == '.' || ascii == 'D' || ascii == 'I' || ascii == 'N';
    // A five-character text such as D023N is full, so a further character passes only when it
    // replaces a selection.
    if (!allowed || (box && box->text().size() >= 5 && !box->hasSelectedText()))
        ascii = 0;
}

} // namespace kova
