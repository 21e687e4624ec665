/*
 * Translates between the 16-byte channel records of the image and the texts shown for them.
 * DecodeImageChannel fetches a record, its scan bit and the PTT ID type, and DecodeChannelRecord
 * turns them into strings. SaveCurChData goes the other way: it patches the texts of Model().cur
 * into a copy of the record and writes that back. Choices are recognised by comparing with the
 * string table, so a text must come from the same table to be stored; one that matches nothing
 * leaves its bits alone.
 */
#include "model/ChannelCodec.h"

#include "model/Numbers.h"
#include "resources/StringTable.h"

namespace kova {

namespace {

// String-table numbers of the channel texts.
enum Text {
    TxtNone = 77,
    TxtCarrier = 79,
    TxtCarrierAndSig = 80,
    TxtCarrierOrSig = 81,
    TxtOff = 85,
    TxtWide = 86,
    TxtNarrow = 87,
    TxtYes = 88,
    TxtOn = 89,
    TxtHigh = 90,
    TxtLow = 91,
    TxtNo = 92,
    TxtFleetList = 177,
    TxtOwn = 253,
};
constexpr int IdQtDqt = 1900, IdDtmf = 1901, IdFleetSig = 1902;

constexpr int64_t kMaxUnits = 99999999; // 999.99999 MHz in 10 Hz units
constexpr int kMaxQtWord = 0x2000;      // from here the high byte reads as DQT

uint8_t byteAt(const QByteArray &a, int i) { return static_cast<uint8_t>(a.at(i)); }

// Channel numbers count from 1; the upper end is 8 or 16 depending on the model.
bool isEightChannelChannel(int n) { return n >= 1 && n <= (Model().eightChannelModel ? 8 : 16); }

QString pttIdText(uint8_t code, uint8_t pttIdType)
{
    // Only the low four bits choose the text; the high ones are ignored here, while pttIdCode
    // writes them as 0xB.
    const int p = code & 0x0F;
    if (pttIdType == 0)
        return LoadLangString(p == 0 ? TxtOff : TxtOn);
    if (pttIdType == 1) {
        if (p == 1)
            return LoadLangString(TxtOwn);
        // Codes 2-9 are list entries 1-8, so 0xB3 shows entry 2.
        if (p >= 2 && p <= 9)
            return LoadLangString(TxtFleetList) + QLatin1Char(' ') + QString::number(p - 1);
        return LoadLangString(TxtOff);
    }
    return QString();
}

// The PTT ID byte for a text; nothing when the text names no choice.
std::optional<uint8_t> pttIdCode(const QString &text, uint8_t pttIdType, bool *codeCheck)
{
    if (pttIdType == 0) {
        if (text == LoadLangString(TxtOn)) {
            *codeCheck = true;
            return 0xB1;
        }
        if (text == LoadLangString(TxtOff))
            return 0xB0;
    } else if (pttIdType == 1) {
        if (text == LoadLangString(TxtOff))
            return 0xB0;
        if (text == LoadLangString(TxtOwn))
            return 0xB1;
        if (!text.isEmpty() && text.contains(LoadLangString(TxtFleetList))) {
            // The entry number is read from the last character alone, which is enough for 1-8.
            // Entry 2 gives 0xB3, the reverse of pttIdText.
            const int k = LeadingInt(text.right(1));
            if (k >= 1 && k <= 8)
                return static_cast<uint8_t>(0xB1 + k);
        }
    }
    return std::nullopt;
}

void setBits(uint8_t &byte, uint8_t mask, bool on) { byte = on ? (byte | mask) : (byte & ~mask); }

} // namespace

// ---------------------------------------------------------------- FreqBcd

QByteArray EncodeFreqBcd(int64_t units)
{
    // Two decimal digits per byte, lowest pair first: 43512500 (435.12500 MHz) becomes 00 25 51
    // 43. Digits above the eighth would be lost, which is why EncodeFreqText checks kMaxUnits
    // beforehand.
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<char>(ToBcd(static_cast<int>(units % 100)));
        units /= 100;
    }
    return b;
}

std::optional<int64_t> FreqBcdUnits(const QByteArray &four)
{
    int64_t units = 0;
    // Runs from the last byte down because the highest digits are stored there. One byte that is
    // not two decimal digits spoils the whole value.
    for (int i = 3; i >= 0; --i) {
        const std::optional<int> pair = BcdByte(byteAt(four, i));
        if (!pair)
            return std::nullopt;
        units = units * 100 + *pair;
    }
    return units;
}

FreqValue DecodeFreqBcd(const QByteArray &four)
{
    const uint8_t top = byteAt(four, 3);
    // The top byte alone decides emptiness, before the digits are looked at. It holds the hundreds
    // and tens of MHz, so anything under 10 MHz reads as Empty too.
    if (top == 0x00 || top == 0xFF)
        return {FreqValue::Empty, 0};
    const std::optional<int64_t> units = FreqBcdUnits(four);
    if (!units)
        return {FreqValue::Invalid, 0};
    return {FreqValue::Valid, *units};
}

QString FreqText(int64_t units)
{
    // Fixed width with leading zeros: 43512500 gives "435.12500" and 0 gives "000.00000".
    return QStringLiteral("%1.%2")
        .arg(units / 100000, 3, 10, QLatin1Char('0'))
        .arg(units % 100000, 5, 10, QLatin1Char('0'));
}

QString InvalidFreqText() { return QStringLiteral("???.?????"); }

bool RxTextProgrammed(const QString &rxText)
{
    if (rxText.isEmpty())
        return false;
    // A text without a number, such as the one from InvalidFreqText, counts as programmed; only an
    // empty text or a zero frequency does not.
    return !HasLeadingNumber(rxText) || LeadingNumber(rxText) != 0;
}

std::optional<QByteArray> EncodeFreqText(const QString &text)
{
    // Four 0xFF bytes are what DecodeFreqBcd reads back as Empty.
    if (text.isEmpty())
        return QByteArray(4, '\xFF');
    if (!HasLeadingNumber(text))
        return std::nullopt;
    const double mhz = LeadingNumber(text);
    const int64_t units = RoundHalfAway(mhz * 100000.0); // held at int64_t's ends, never wrapped
    // The sign is tested on mhz as well, since a tiny negative such as -0.000001 rounds to 0 units
    // and would pass the other tests.
    if (mhz < 0 || units < 0 || units > kMaxUnits)
        return std::nullopt;
    return EncodeFreqBcd(units);
}

// ---------------------------------------------------------------- ToneWord

QString ToneText(uint8_t low, uint8_t high)
{
    // Because the high byte decides this, words below 256 (under 25.6) also show as no tone.
    if (high == 0x00 || high == 0xFF)
        return LoadLangString(TxtNone);
    // Bit 0x20 marks a D code: nine bits, the low byte plus bit 0 of the high byte, shown as three
    // octal digits. Low 0x13 with high 0x28 is 19, so "D023N"; high 0xA8 would end it in I.
    if (high & 0x20) {
        const int c = low + 256 * (high & 1);
        return QStringLiteral("D%1%2%3%4")
            .arg(c / 64)
            .arg((c % 64) / 8)
            .arg(c % 8)
            .arg((high & 0x80) ? QLatin1Char('I') : QLatin1Char('N'));
    }
    const int v = high * 256 + low; // 32-bit: five digits for high bytes 0x40 and up
    return QStringLiteral("%1.%2").arg(v / 10).arg(v % 10);
}

std::optional<QByteArray> EncodeToneText(const QString &text)
{
    if (text == LoadLangString(TxtNone))
        return QByteArray(2, '\xFF');
    int v = 0;
    int high = 0;
    if (text.contains(QLatin1Char('D'))) {
        int c = 0;
        // The digits are taken from positions 1-3, and a missing one counts as 0: "D23" is stored
        // as D230. An 8 or 9 is refused.
        for (int i = 1; i <= 3; ++i) {
            const int digit = i < text.size() ? LeadingInt(text.mid(i, 1)) : 0;
            if (digit > 7)
                return std::nullopt;
            c = c * 8 + digit;
        }
        v = c;
        // 0x28 includes the 0x20 bit by which ToneText knows a D code. "D754I" is 492, giving low
        // 0xEC and high 0xA9.
        high = (v / 256) | 0x28;
        if (text.contains(QLatin1Char('I')))
            high |= 0x80;
        else
            high &= 0x7F;
    } else {
        // Stored in tenths: "88.5" is 885, low 0x75 and high 0x03. The upper limit keeps bit 0x20
        // of the high byte clear, so the word cannot read back as a D code.
        const int64_t word = RoundHalfEven(LeadingNumber(text) * 10.0);
        if (word < 0 || word >= kMaxQtWord)
            return std::nullopt;
        v = static_cast<int>(word);
        high = v / 256;
    }
    QByteArray w(2, '\0');
    w[0] = static_cast<char>(v % 256);
    w[1] = static_cast<char>(high);
    return w;
}

// ---------------------------------------------------------------- records

DecodedChannel DecodeChannelRecord(const QByteArray &r, bool scanned, uint8_t pttIdType)
{
    // The record must have all 16 bytes, as they are read by index without a length check.
    DecodedChannel d;
    ChannelStrings &s = d.strings;

    d.rx = DecodeFreqBcd(r.mid(0, 4));
    // An empty receive frequency shows as zeros, which RxTextProgrammed takes as not programmed;
    // an empty transmit frequency shows as no text.
    switch (d.rx.kind) {
    case FreqValue::Empty: s.rxFreq = FreqText(0); break;
    case FreqValue::Valid: s.rxFreq = FreqText(d.rx.units10Hz); break;
    case FreqValue::Invalid: s.rxFreq = InvalidFreqText(); break;
    }
    d.tx = DecodeFreqBcd(r.mid(4, 4));
    switch (d.tx.kind) {
    case FreqValue::Empty: s.txFreq.clear(); break;
    case FreqValue::Valid: s.txFreq = FreqText(d.tx.units10Hz); break;
    case FreqValue::Invalid: s.txFreq = InvalidFreqText(); break;
    }

    s.decode = ToneText(byteAt(r, 8), byteAt(r, 9));
    s.encode = ToneText(byteAt(r, 10), byteAt(r, 11));

    // Byte 12 packs four settings: bit 0 yaKuo, bits 1-2 selSignal, bits 3-4 busyLock, bits 5-6
    // spMute.
    const uint8_t sig = byteAt(r, 12);
    s.yaKuo = sig & 0x01;
    switch ((sig >> 1) & 3) {
    case 0: s.selSignal = LoadLangString(TxtNone); break;
    case 1: s.selSignal = LoadResString(IdDtmf); break;
    case 2: s.selSignal = LoadResString(IdFleetSig); break;
    default: s.selSignal.clear(); break;
    }
    if (sig == 0xFF)
        s.selSignal.clear();
    switch ((sig >> 3) & 3) {
    case 0: s.busyLock = LoadLangString(TxtOff); break;
    case 1: s.busyLock = LoadLangString(TxtCarrier); break;
    case 2: s.busyLock = LoadResString(IdQtDqt); break;
    default: s.busyLock.clear(); break; // no meaning: shown empty
    }
    switch ((sig >> 5) & 3) {
    case 0: s.spMute = LoadLangString(TxtCarrier); break;
    case 1: s.spMute = LoadLangString(TxtCarrierAndSig); break;
    case 2: s.spMute = LoadLangString(TxtCarrierOrSig); break;
    default: s.spMute.clear(); break;
    }

    const uint8_t mode = byteAt(r, 13);
    s.wideNarrow = LoadLangString((mode & 0x10) ? TxtWide : TxtNarrow);
    s.txPower = LoadLangString((mode & 0x20) ? TxtHigh : TxtLow);
    s.shift = mode & 0x40;
    s.vox = mode & 0x80;

    s.pttId = pttIdText(byteAt(r, 14), pttIdType);
    // The low three bits 0-7 show as 1-8, so 0xFA gives "3".
    s.autoDial = QString::number((byteAt(r, 15) & 7) + 1);
    s.scanAdd = LoadLangString(scanned ? TxtYes : TxtNo);
    return d;
}

bool ChannelScanBit(int n)
{
    // One bit per channel, spread over two bytes: channel 11 is bit 2 of the second.
    return n <= 8 ? Image().bit(addr::ScanAddLow, n - 1) : Image().bit(addr::ScanAddHigh, n - 9);
}

DecodedChannel DecodeImageChannel(int n)
{
    return DecodeChannelRecord(Image().range(ChannelAddress(n), 16), ChannelScanBit(n), Image().at(addr::PttIdType));
}

bool SaveCurChData(int n, const ChannelStrings *before)
{
    if (!isEightChannelChannel(n))
        return false;
    ModelState &m = Model();
    ChannelStrings &cur = m.cur;
    FrameData &image = Image();
    const int base = ChannelAddress(n);
    // Starting from the stored bytes lets everything that is not patched below survive the save.
    QByteArray rec = image.range(base, 16);
    bool ok = true;

    // The sink gets the texts before they are encoded, so it also sees those that are refused
    // further down, and yaKuo and shift before they are refreshed from the record.
    if (m.gridRowSink)
        m.gridRowSink(n, cur);

    // Without `before` every field counts as changed.
    auto changed = [&](QString ChannelStrings::*field) { return !before || cur.*field != before->*field; };
    auto put = [&](int at, QString ChannelStrings::*field, std::optional<QByteArray> (*encode)(const QString &)) {
        if (!changed(field))
            return;
        if (const std::optional<QByteArray> bytes = encode(cur.*field))
            rec.replace(at, static_cast<int>(bytes->size()), *bytes);
        else
            ok = false; // the record keeps its own bytes for this field
    };
    put(0, &ChannelStrings::rxFreq, EncodeFreqText);
    put(4, &ChannelStrings::txFreq, EncodeFreqText);
    put(8, &ChannelStrings::decode, EncodeToneText);
    put(10, &ChannelStrings::encode, EncodeToneText);

    uint8_t sig = static_cast<uint8_t>(rec.at(12));
    // Just bits 1-2 are replaced; the other settings in this byte stay as stored.
    if (changed(&ChannelStrings::selSignal)) {
        if (cur.selSignal == LoadLangString(TxtNone))
            sig = (sig & ~0x06);
        else if (cur.selSignal == LoadResString(IdDtmf))
            sig = (sig & ~0x06) | 0x02;
        else if (cur.selSignal == LoadResString(IdFleetSig))
            sig = (sig & ~0x06) | 0x04;
    }
    // yaKuo, like shift below, is copied from the record into cur, so a value set in cur is
    // overwritten, not saved.
    cur.yaKuo = sig & 0x01;
    rec[12] = static_cast<char>(sig);

    uint8_t mode = static_cast<uint8_t>(rec.at(13));
    cur.shift = mode & 0x40;
    const bool modeChanged =
        changed(&ChannelStrings::txPower) || changed(&ChannelStrings::wideNarrow) || !before || cur.vox != before->vox;
    if (modeChanged) {
        if (cur.txPower == LoadLangString(TxtHigh))
            setBits(mode, 0x20, true);
        else if (cur.txPower == LoadLangString(TxtLow))
            setBits(mode, 0x20, false);
        if (cur.wideNarrow == LoadLangString(TxtWide))
            setBits(mode, 0x10, true);
        else if (cur.wideNarrow == LoadLangString(TxtNarrow))
            setBits(mode, 0x10, false);
        // A change to power, width or vox also sets the low four bits to ones; otherwise the byte
        // goes back unaltered.
        mode |= 0x0F;
        setBits(mode, 0x80, cur.vox);
    }
    rec[13] = static_cast<char>(mode);

    // A PTT ID of "On" asks the write command to check the transmission
    // codes, whether or not this commit changed it.
    bool codeCheck = false;
    const std::optional<uint8_t> code = pttIdCode(cur.pttId, image.at(addr::PttIdType), &codeCheck);
    if (code && changed(&ChannelStrings::pttId))
        rec[14] = static_cast<char>(*code);
    // The flag is only raised here; a save without "On" does not clear it.
    if (codeCheck)
        Checks().pttCodeCheck = true;

    // An emptied text is stored as 0xF8, which decodes as "1".
    if (cur.autoDial.isEmpty() && changed(&ChannelStrings::autoDial))
        rec[15] = static_cast<char>(0xF8);

    // Written even when a frequency or tone was refused, so the accepted fields are saved although
    // the result is false.
    image.setRange(base, rec);

    // The scan flag is not part of the record: it shares a byte with seven other channels, so a
    // single bit is changed.
    const int scanAddress = n <= 8 ? addr::ScanAddLow : addr::ScanAddHigh;
    const int scanBit = n <= 8 ? n - 1 : n - 9;
    if (changed(&ChannelStrings::scanAdd)) {
        if (cur.scanAdd == LoadLangString(TxtYes))
            image.setBit(scanAddress, scanBit, true);
        else if (cur.scanAdd == LoadLangString(TxtNo))
            image.setBit(scanAddress, scanBit, false);
    }
    // Channels 9-16 cannot be saved on such a model, and their scan byte is set to 0xFF on each
    // save.
    if (m.eightChannelModel)
        image.set(addr::ScanAddHigh, 0xFF);
    return ok;
}

} // namespace kova
