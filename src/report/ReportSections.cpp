/*
 * Turns the bytes of the memory image into the text of the report's sections. Most settings are
 * table-driven: a row names a label, an address and a rule, and printRows calls the rule on the
 * image and puts label and value side by side. The lists of autodial memories, fleets, test
 * frequencies, messages and channels have loops of their own, and a channel is first decoded into
 * a block of texts and then laid out. The bodies start at row 12 or below, under the section title
 * at row 10. Only the channel section starts new pages itself; the others rely on their rows
 * fitting one page.
 */
#include "report/ReportSections.h"

#include "features/EmbeddedMessages.h"
#include "model/ChannelCodec.h"
#include "model/CodePage.h"
#include "model/PttCode.h"
#include "resources/StringTable.h"
#include "signalling/DtmfMemory.h"
#include "signalling/FleetSigArea.h"

#include <QVector>

namespace kova {

namespace {

const QString kUnknown = QStringLiteral("---");

// A stored code and the string number it prints; a code not listed prints
// the unknown text.
struct CodeText {
    int code;
    int text; // LoadLangString number; 0 for an empty text
};

// The first matching entry wins. An entry with text 0 prints nothing, which differs from a code
// that is missing from the table and prints the dashes.
QString lookup(std::initializer_list<CodeText> table, int code)
{
    for (const CodeText &c : table) {
        if (c.code == code)
            return c.text ? LoadLangString(c.text) : QString();
    }
    return kUnknown;
}

// A stored code and the text it prints in both languages.
struct CodeLiteral {
    int code;
    const char *text;
};

QString lookupLiteral(std::initializer_list<CodeLiteral> table, int code)
{
    for (const CodeLiteral &c : table) {
        if (c.code == code)
            return QString::fromLatin1(c.text);
    }
    return kUnknown;
}

QString enabled(bool on) { return LoadLangString(on ? 250 : 249); }
QString decimal(int v) { return QString::number(v); }

// A two-byte value, low byte first, whose high byte 0xFF is read as 0.
int wordHighFfAsZero(const FrameData &image, int low)
{
    // Only the high byte gets this treatment: 2C 01 gives 300, 05 FF gives 5, and a low byte of
    // 0xFF counts as 255.
    const int high = image.at(low + 1) == 0xFF ? 0 : image.at(low + 1);
    return high * 256 + image.at(low);
}

// The characters of a run of bytes up to the first 0xFF.
QString codeText(const FrameData &image, int address, int length)
{
    QString text;
    // The length is tested before the byte is read, so a text that fills its whole run needs no
    // end mark and nothing after the run is touched. Blanks and zero bytes do not end the text.
    for (int i = 0; i < length && image.at(address + i) != 0xFF; ++i)
        text += CodePageChar(image.at(address + i));
    return text;
}

// ---- optional features: one row per setting, label at column 4, value at 40

using ValueRule = QString (*)(const FrameData &, int address);

// Any value but 0 counts as on, 0xFF included.
QString ruleEnabled(const FrameData &im, int a) { return enabled(im.at(a) != 0); }
// The byte counts steps of 15, so 4 prints 60.
QString ruleTot(const FrameData &im, int a) { return decimal(im.at(a) * 15); }
QString ruleOffOrNumber(const FrameData &im, int a) { return im.at(a) == 0 ? LoadLangString(85) : decimal(im.at(a)); }
QString ruleNumber(const FrameData &im, int a) { return decimal(im.at(a)); }
QString ruleMic(const FrameData &im, int a) { return LoadLangString(im.at(a) == 0 ? 120 : 90); }
QString rulePttType(const FrameData &im, int a) { return LoadLangString(im.at(a) == 0 ? 123 : 124); }
QString ruleVoice(const FrameData &im, int a)
{
    return lookup({{0x00, 85}, {0xFF, 85}, {0x01, 122}, {0x02, 121}}, im.at(a));
}
// 0xFF is listed with text 0 and leaves the value empty; codes from 0x03 to 0xFE print the dashes.
QString rulePttMode(const FrameData &im, int a)
{
    return lookup({{0xFF, 0}, {0x00, 126}, {0x01, 127}, {0x02, 125}}, im.at(a));
}
QString rulePttCode(const FrameData &im, int a)
{
    const QString text = codeText(im, a, kPttCodeLength);
    return text.isEmpty() ? QStringLiteral("------") : text;
}
QString ruleVoxDelay(const FrameData &im, int a)
{
    static const char *const kDelays[] = {"0.3", "0.5", "1", "1.5", "2", "2.5"};
    const int code = im.at(a);
    // The bound check keeps larger codes from indexing past the six texts: 3 prints 1.5, 6 prints
    // the dashes.
    return code < 6 ? QString::fromLatin1(kDelays[code]) : kUnknown;
}

// One row of a block: a label and the value the rule makes of the bytes at
// an address.
struct FieldRow {
    int label; // string number; 0: the literal "PTT ID"
    int address;
    // Receives the image and the address of this row; a rule may read further bytes from there on,
    // as the word and code rules do.
    ValueRule rule;
};

// Prints rows one below the other from `firstRow`.
template <size_t N>
void printRows(ReportPage &page, const FrameData &image, const FieldRow (&rows)[N], int firstRow, int labelColumn,
               int valueColumn)
{
    // Rows are not checked against the foot of the page, so a longer table pushes its last rows
    // towards the footer or into whatever the caller prints below it.
    int row = firstRow;
    for (const FieldRow &r : rows) {
        page.cell(row, labelColumn, r.label ? LoadLangString(r.label) : QStringLiteral("PTT ID"));
        page.cell(row, valueColumn, r.rule(image, r.address));
        ++row;
    }
}

// The order here is the printed order, which is not the order of the addresses. The 20 rows
// printed from row 12 end at row 31.
const FieldRow kOptionRows[] = {
    {99, 0x130, ruleTot},
    {100, 0x131, ruleOffOrNumber},
    {101, 0x134, ruleNumber},
    {102, 0x13D, ruleMic},
    {104, 0x135, ruleEnabled},
    {105, 0x136, ruleEnabled},
    {103, 0x12F, ruleVoice},
    {106, 0x12C, ruleEnabled},
    {107, 0x12D, ruleEnabled},
    {108, addr::PttIdType, rulePttType},
    {0, kPttModeAddress, rulePttMode},
    {109, PttCodeAddress(0), rulePttCode},
    {110, PttCodeAddress(1), rulePttCode},
    {112, 0x139, ruleEnabled},
    {113, 0x13A, ruleOffOrNumber},
    {114, 0x13B, ruleVoxDelay},
    {115, 0x137, ruleEnabled},
    {116, 0x13C, ruleEnabled},
    {117, 0x138, ruleEnabled},
    {119, 0x13E, ruleEnabled},
};

// ---- DTMF: encode rows on the left, decode rows on the right

QString ruleDtmfSpeed(const FrameData &im, int a)
{
    // 0 and 0xFF print the same text, so an erased byte reads as the first choice; the digit time,
    // call alert and transpond rules follow the same pattern.
    return lookupLiteral({{0, "6"}, {0xFF, "6"}, {1, "8"}, {2, "10"}, {3, "15"}}, im.at(a));
}
QString ruleDigitTime(const FrameData &im, int a)
{
    return lookupLiteral({{0, "0"}, {0xFF, "0"}, {1, "100"}, {2, "500"}, {3, "1000"}}, im.at(a));
}
QString ruleTenfold(const FrameData &im, int a) { return decimal(im.at(a) * 10); }
// 0 prints a text of its own; other values print with the unit attached, so 3 gives 3s.
QString ruleDCode(const FrameData &im, int a) { return im.at(a) == 0 ? LoadLangString(175) : decimal(im.at(a)) + "s"; }
// The address is ignored, since ReadIdCode needs only the image; the parameter is there to fit
// ValueRule. The stun code rule works the same way.
QString ruleIdCode(const FrameData &im, int) { return ReadIdCode(im); }
QString ruleGroupCode(const FrameData &im, int a)
{
    return im.at(a) == 0 ? LoadLangString(85) : CodePageChar(im.at(a));
}
QString ruleCallAlert(const FrameData &im, int a)
{
    return lookup({{0, 120}, {0xFF, 120}, {1, 173}, {2, 85}}, im.at(a));
}
QString ruleTranspond(const FrameData &im, int a)
{
    return lookup({{0, 85}, {0xFF, 85}, {1, 174}, {2, 164}}, im.at(a));
}
QString ruleStunCode(const FrameData &im, int) { return ReadStunCode(im); }
QString ruleStunType(const FrameData &im, int a)
{
    return im.at(a) == 0 ? QStringLiteral("TX Inhibit") : QStringLiteral("TX/RX Inhibit");
}

const FieldRow kDtmfEncodeRows[] = {
    {158, dtmf::kDtmfSpeed, ruleDtmfSpeed},     {159, dtmf::kFirstDigitTime, ruleDigitTime},
    {160, dtmf::kFirstDigitDelay, ruleTenfold}, {161, dtmf::kToneTime, ruleDigitTime},
    {162, dtmf::kDCodeAssign, ruleDCode},       {163, dtmf::kSideTone, ruleEnabled},
};

// Eight rows from row 14 end at row 21, which keeps them clear of the autodial heading at row 23.
const FieldRow kDtmfDecodeRows[] = {
    {164, dtmf::kIdCode, ruleIdCode},
    {165, dtmf::kGroupCode, ruleGroupCode},
    {166, dtmf::kAutoResetTimer, ruleOffOrNumber},
    {167, dtmf::kCallAlert, ruleCallAlert},
    {168, dtmf::kTranspond, ruleTranspond},
    {169, dtmf::kClearToTranspond, ruleEnabled},
    {170, dtmf::kStunCode, ruleStunCode},
    {171, dtmf::kStunType, ruleStunType},
};

// An autodial memory as printed: six dashes when empty, else every byte but
// the blanks, wherever they stand.
QString autodialText(const FrameData &image, int k)
{
    const int a = AutodialAddress(k);
    // Only the first byte decides whether the memory is empty. Unlike codeText, the loop below
    // does not stop at a later 0xFF; it runs over the full length and leaves out just the blanks.
    if (image.at(a) == 0xFF)
        return QStringLiteral("------");
    QString text;
    for (int i = 0; i < dtmf::kAutodialLength; ++i) {
        if (image.at(a + i) != 0x20)
            text += CodePageChar(image.at(a + i));
    }
    return text;
}

// ---- FleetSig: the radio's own settings and the fleet list

QString ruleOwnFleet(const FrameData &im, int a)
{
    // 0xFF means no fleet here, and 0 is an ordinary value that prints as the bare offset. The
    // fleet list further down gives 0 a text of its own.
    return im.at(a) == 0xFF ? kUnknown : decimal(im.at(a) + fleetsig::FleetOffset);
}
QString ruleOwnId(const FrameData &im, int a)
{
    const int w = wordHighFfAsZero(im, a);
    // The test follows the high-byte rule, so 00 00 and 00 FF both print the dashes. The offset is
    // added only afterwards, otherwise a zero could no longer be told apart.
    return w == 0 ? QStringLiteral("----") : decimal(w + fleetsig::IdOffset);
}
QString ruleBaudRate(const FrameData &im, int a)
{
    return im.at(a) == 0 ? QStringLiteral("1200") : QStringLiteral("2400");
}
QString ruleWord(const FrameData &im, int a) { return decimal(wordHighFfAsZero(im, a)); }
QString ruleOffOrWord(const FrameData &im, int a)
{
    const int w = wordHighFfAsZero(im, a);
    return w == 0 ? LoadLangString(85) : decimal(w);
}

const FieldRow kFleetOwnRows[] = {
    {178, fleetsig::OwnFleet, ruleOwnFleet},      {179, fleetsig::OwnId, ruleOwnId},
    {180, fleetsig::BaudRate, ruleBaudRate},      {181, fleetsig::DelayTime, ruleWord},
    {182, fleetsig::MsgModeTimer, ruleOffOrWord}, {183, fleetsig::SideTone, ruleEnabled},
};

// ---- scan

QString ruleScanMode(const FrameData &im, int a) { return lookup({{0, 77}, {0xFF, 77}, {1, 151}, {2, 150}}, im.at(a)); }
QString ruleChannelNumber(const FrameData &im, int a) { return im.at(a) == 0xFF ? kUnknown : decimal(im.at(a)); }
// Steps of 0.05 starting at 0.45, with two decimals: 1 prints 0.50 and 11 prints 1.00.
QString ruleLookBack(const FrameData &im, int a) { return QString::number(0.45 + 0.05 * im.at(a), 'f', 2); }
QString ruleResume(const FrameData &im, int a)
{
    return lookup({{0, 150}, {0xFF, 150}, {1, 154}, {2, 152}, {3, 153}}, im.at(a));
}

// The last two rows read two bytes each, 0x165 with 0x166 and 0x167 with 0x168, which is why their
// addresses are two apart.
const FieldRow kScanRows[] = {
    {143, addr::PriorityMode, ruleScanMode},
    {144, addr::PriorityChannel, ruleChannelNumber},
    {145, 0x162, ruleLookBack},
    {146, 0x163, ruleLookBack},
    {147, 0x164, ruleResume},
    {148, 0x165, ruleWord},
    {149, 0x167, ruleWord},
};

// ---- channel blocks

QString freqText(const FrameData &image, int address)
{
    const QByteArray four = image.range(address, 4);
    // The last of the four bytes is the most significant. The cast matters because QByteArray
    // yields char, and where char is signed 0xFF would compare as -1 and miss the test below.
    const uint8_t top = uint8_t(four[3]);
    // A top byte of 0x00 or 0xFF prints as frequency zero without a look at the other three bytes.
    // Beyond that, bytes that FreqBcdUnits cannot convert print the dashes.
    if (top == 0x00 || top == 0xFF)
        return FreqText(0);
    const auto units = FreqBcdUnits(four);
    return units ? FreqText(*units) : kUnknown;
}

QString toneText(const FrameData &image, int address)
{
    const uint8_t low = image.at(address);
    const uint8_t high = image.at(address + 1);
    // Catches high bytes from 0x40 up whose bit 0x20 is clear. For example 0x41 prints the dashes,
    // while 0x12 (below 0x40) and 0x61 (bit 0x20 set) go on to ToneText.
    if (high != 0x00 && high != 0xFF && !(high & 0x20) && high >= 0x40)
        return kUnknown; // a QT value of five digits: never stored
    return ToneText(low, high);
}

bool hasDecodeTone(const FrameData &image, int record)
{
    // Byte 9 is the high byte of the decode tone, whose low byte is at 8. The low byte has no say
    // in whether a tone is set.
    const uint8_t high = image.at(record + 9);
    return high != 0x00 && high != 0xFF;
}

} // namespace

void PrintOptionalFeatures(ReportPage &page, const FrameData &image) { printRows(page, image, kOptionRows, 12, 4, 40); }

void PrintKeyAssignment(ReportPage &page, const FrameData &image)
{
    static const std::initializer_list<CodeText> kKeys = {
        {0xFF, 77},  {0x00, 130}, {0x01, 256}, {0x02, 131}, {0x03, 132}, {0x04, 133}, {0x05, 134},
        {0x06, 135}, {0x07, 136}, {0x08, 137}, {0x09, 138}, {0x0A, 139}, {0x0B, 140}, {0x0C, 262},
    };
    // Key 1 is stored at 0x11D and key 2 at 0x11E; they print on rows 12 and 13.
    for (int k = 1; k <= 2; ++k) {
        page.cell(11 + k, 4, QStringLiteral("PF %1").arg(k));
        page.cell(11 + k, 40, lookup(kKeys, image.at(0x11C + k)));
    }
}

void PrintScanInformation(ReportPage &page, const FrameData &image) { printRows(page, image, kScanRows, 12, 4, 40); }

// Encode and decode settings share the rows from 14 down, in columns 4/40 and 70/100. The autodial
// heading stands at row 23 and memory k at row 24 + k, so the first is at row 25.
void PrintDtmf(ReportPage &page, const FrameData &image)
{
    page.cell(12, 4, LoadLangString(155));
    page.cell(12, 70, LoadLangString(156));
    printRows(page, image, kDtmfEncodeRows, 14, 4, 40);
    printRows(page, image, kDtmfDecodeRows, 14, 70, 100);
    page.cell(23, 4, LoadLangString(157));
    for (int k = 1; k <= dtmf::kAutodialCount; ++k) {
        page.cell(24 + k, 4, decimal(k));
        page.cell(24 + k, 8, autodialText(image, k));
    }
}

// The six own settings fill rows 12 to 17, the list heading and column heads take rows 19 and 20,
// and entry h goes on row 20 + h. A seventh or eighth setting would reach the heading.
void PrintFleetSig(ReportPage &page, const FrameData &image)
{
    printRows(page, image, kFleetOwnRows, 12, 4, 40);
    page.cell(19, 4, LoadLangString(177));
    page.cell(20, 30, Language::flag() ? QStringLiteral("队列") : QStringLiteral("Fleet"));
    page.cell(20, 50, QStringLiteral("ID"));
    for (int h = 1; h <= fleetsig::FleetListEntries; ++h) {
        // An entry is three bytes: the fleet, then the ID with its low byte first.
        const int a = FleetListAddress(h);
        const uint8_t fleet = image.at(a);
        const uint8_t low = image.at(a + 1);
        const uint8_t high = image.at(a + 2);
        page.cell(20 + h, 4, decimal(h));
        page.cell(20 + h, 30,
                  fleet == 0xFF ? kUnknown
                  : fleet == 0  ? LoadLangString(184)
                                : decimal(fleet + fleetsig::FleetOffset));
        // The number is computed first and replaced when both bytes are 0xFF or both are 0. A high
        // byte of 0xFF alone is not read as 0 here, in contrast to wordHighFfAsZero.
        QString id = decimal(high * 256 + low + fleetsig::IdOffset);
        if (low == 0xFF && high == 0xFF)
            id = QStringLiteral("----");
        else if (low == 0 && high == 0)
            id = LoadLangString(184);
        page.cell(20 + h, 50, id);
    }
}

void PrintTestFrequency(ReportPage &page, const FrameData &image)
{
    page.cell(12, 35, LoadLangString(251));
    page.cell(12, 65, LoadLangString(252));
    for (int n = 1; n <= 16; ++n) {
        const int a = TestChannelAddress(n);
        page.cell(12 + n, 4, LoadLangString(60) + QStringLiteral(" %1").arg(n));
        // The first byte of the channel decides for both frequencies; when it is 0xFF, neither
        // half is decoded and both print dashes.
        const bool empty = image.at(a) == 0xFF;
        for (int half = 0; half < 2; ++half) {
            QString text = QStringLiteral("---------");
            if (!empty) {
                // Leading decimal digits of the nibbles, most significant first.
                int64_t v = 0;
                bool digits = true;
                // The bytes are stored lowest first, so the walk starts at the fourth: 00 50 62 45
                // gives 45625000. The first nibble above 9 ends it and the digits read so far are
                // kept, so a fourth byte of 0xFF gives 0. Eight digits at most fit easily in the
                // 64 bits.
                for (int i = 3; i >= 0 && digits; --i) {
                    const uint8_t b = image.at(a + 4 * half + i);
                    for (const int nibble : {b >> 4, b & 0x0F}) {
                        if (!digits || nibble > 9) {
                            digits = false;
                            break;
                        }
                        v = v * 10 + nibble;
                    }
                }
                text = FreqText(v);
            }
            // The first four bytes go under string 251 in column 35, the next four under string
            // 252 in column 65, the labels the channel blocks use for receive and transmit.
            page.cell(12 + n, half ? 65 : 35, text);
        }
    }
}

void PrintEmbeddedMessage(ReportPage &page, const FrameData &image)
{
    // A message that begins with 0xFF leaves its row blank, so message i stays on row 12 + i
    // whatever the others hold.
    for (int i = 0; i < kMessageCount; ++i)
        page.cell(12 + i, 4, codeText(image, MessageAddress(i), kMessageLength));
}

// Channels count from 1, and the scan bits below allow for 1 to 16. The record holds the receive
// frequency at 0, transmit at 4, the decode tone at 8, the encode tone at 10 and flag bytes from
// 12 on. The function only reads the image, so it can be called without a page.
ChannelBlock DecodeChannelBlock(const FrameData &image, int n)
{
    const int r = ChannelAddress(n);
    const uint8_t signal = image.at(r + 12);
    const uint8_t mode = image.at(r + 13);
    const bool tone = hasDecodeTone(image, r);
    ChannelBlock b;
    b.rxFreq = freqText(image, r);
    b.txFreq = freqText(image, r + 4);
    b.decode = toneText(image, r + 8);
    b.encode = toneText(image, r + 10);
    // 0xFF must be tested first, because it also has bits 0x02 and 0x04 set. When both bits are
    // set in another value, 0x02 wins: 0x06 prints string 1901.
    if (signal == 0xFF)
        b.selSignal = LoadLangString(77);
    else if (signal & 0x02)
        b.selSignal = LoadResString(1901);
    else if (signal & 0x04)
        b.selSignal = LoadResString(1902);
    else
        b.selSignal = LoadLangString(77);
    // Bits 0x18 form one field of two bits: a signal byte of 0x0A has 0x08 there and prints string
    // 79. Both bits set print the dashes.
    switch (signal & 0x18) {
    case 0x00: b.busyLock = LoadLangString(85); break;
    case 0x08: b.busyLock = LoadLangString(79); break;
    case 0x10: b.busyLock = LoadResString(1900); break;
    default: b.busyLock = kUnknown; break;
    }
    // The same bits read differently with and without a decode tone: 0x20 prints string 82 with
    // one and string 80 without. This is why the tone is looked up before the switch.
    switch (signal & 0x60) {
    case 0x00: b.spMute = tone ? LoadResString(1900) : LoadLangString(79); break;
    case 0x20: b.spMute = LoadLangString(tone ? 82 : 80); break;
    case 0x40: b.spMute = LoadLangString(tone ? 83 : 81); break;
    default: break; // both bits: an empty text
    }
    b.compander = enabled(signal & 0x01);
    b.wideNarrow = LoadLangString((mode & 0x10) ? 86 : 87);
    b.txPower = LoadLangString((mode & 0x20) ? 90 : 91);
    b.shift = enabled(mode & 0x40);
    // Only 0xB0 and 0xB1 are known; any other byte prints the dashes.
    b.pttId = lookup({{0xB0, 85}, {0xB1, 89}}, image.at(r + 14));
    // The low three bits hold the memory number less one, so 0 prints 1 and 7 prints 8; the upper
    // bits are ignored.
    b.autoDial = decimal((image.at(r + 15) & 7) + 1);
    // Two bytes hold one bit per channel: channel 8 is bit 7 of the low byte, channel 9 is bit 0
    // of the high byte.
    const bool scanned = n <= 8 ? image.bit(addr::ScanAddLow, n - 1) : image.bit(addr::ScanAddHigh, n - 9);
    b.scanAdd = enabled(scanned);
    // A single byte names the priority channel for the whole radio, so at most one channel prints
    // as enabled, and none when the byte is 0xFF.
    b.priority = enabled(image.at(addr::PriorityChannel) == n);
    return b;
}

void PrintChannelInformation(ReportPage &page, const FrameData &image)
{
    QVector<int> channels;
    for (int n = 1; n <= 16; ++n) {
        // A record whose first byte is 0xFF is left out. Collecting the numbers first lets the
        // blocks close up: if only channels 1, 5 and 9 are in use, they take the first three
        // places of one page.
        if (image.at(ChannelAddress(n)) != 0xFF)
            channels.append(n);
    }
    for (int i = 0; i < channels.size(); ++i) {
        const int slot = i % 4;
        // The page is changed when a further block needs it, not after the fourth, so exactly four
        // channels leave no empty page behind. With five, the break comes at i = 4.
        if (i > 0 && slot == 0)
            page.nextPage();
        const int n = channels[i];
        const ChannelBlock b = DecodeChannelBlock(image, n);
        // The blocks start at rows 13, 24, 35 and 46. A block reaches down eight rows, so the last
        // one ends at row 54, above the footer, and two free rows separate neighbours.
        const int top = 13 + 11 * slot;
        page.cell(top, 0, LoadLangString(60) + QString::number(n));
        const struct {
            int label;
            // A reference into the block, which therefore has to outlive the table; both last for
            // one turn of the loop.
            const QString &value;
            int rowOffset;
            int column;
        } cells[] = {
            {251, b.rxFreq, 1, 4},   {69, b.busyLock, 1, 70},  {252, b.txFreq, 2, 4},    {108, b.pttId, 2, 70},
            {63, b.decode, 3, 4},    {70, b.autoDial, 3, 70},  {64, b.encode, 4, 4},     {71, b.shift, 4, 70},
            {65, b.selSignal, 5, 4}, {72, b.scanAdd, 5, 70},   {66, b.spMute, 6, 4},     {73, b.priority, 6, 70},
            {67, b.txPower, 7, 4},   {74, b.compander, 7, 70}, {68, b.wideNarrow, 8, 4},
        };
        for (const auto &c : cells) {
            page.cell(top + c.rowOffset, c.column, LoadLangString(c.label));
            // The value column follows from the label column: labels at 4 have their values at 35,
            // those at 70 have them at 105. A label in a third column would also send its value to
            // 105.
            page.cell(top + c.rowOffset, c.column == 4 ? 35 : 105, c.value);
        }
    }
}

} // namespace kova
