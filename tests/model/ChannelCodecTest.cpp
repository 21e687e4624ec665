/*
 * Drives the conversion between the 16-byte channel records of the image and the texts an editor
 * shows, in both directions. Frequencies and tones are tested alone, then whole records are
 * decoded, edited and stored. Two ways of storing appear: SaveCurChData writes the strings held in
 * the shared model state, so the channel must be loaded there first, while CommitChannel starts
 * from the channel's own values and applies an edit to them. The scan bits and the PTT ID type lie
 * outside the record, so some tests set those bytes as well. The decoding pass also changes the
 * image, since it blanks empty channels.
 */
#include "model/ChannelCodec.h"
#include "ModelFixture.h"
#include "model/ChannelTable.h"

using namespace kova;
using namespace kova::test;

namespace {
class Codec : public ModelTest {};

QString toneText(const char *word)
{
    // The two bytes are passed in their stored order, low byte first.
    const QByteArray w = hex(word);
    return ToneText(uint8_t(w[0]), uint8_t(w[1]));
}
} // namespace

TEST_F(Codec, FrequencyBytesBothWays)
{
    // A frequency is eight BCD digits counting 10 Hz steps, lowest pair first: 146.52 MHz is
    // 14652000, stored as 00 20 65 14. The last case comes to 14652123.6 steps and rounds up to
    // 14652124, so its decoded text differs from the typed one.
    const struct {
        const char *text;
        const char *bytes;
        const char *decoded;
    } cases[] = {
        {"146.52", "00 20 65 14", "146.52000"},     {"440.00625", "25 06 00 44", "440.00625"},
        {"136", "00 00 60 13", "136.00000"},        {"512.00000", "00 00 20 51", "512.00000"},
        {"999.9999", "90 99 99 99", "999.99990"},   {"050.00000", "00 00 00 05", "050.00000"},
        {"146.521236", "24 21 65 14", "146.52124"}, // rounded to 10 Hz
    };
    for (const auto &c : cases) {
        const auto bytes = EncodeFreqText(QString::fromLatin1(c.text));
        ASSERT_TRUE(bytes.has_value()) << c.text;
        EXPECT_EQ(spaced(*bytes), QString::fromLatin1(c.bytes)) << c.text;
        const FreqValue v = DecodeFreqBcd(hex(c.bytes));
        EXPECT_EQ(v.kind, FreqValue::Valid);
        EXPECT_EQ(FreqText(v.units10Hz), QString::fromLatin1(c.decoded));
    }
    EXPECT_EQ(spaced(*EncodeFreqText(QString())), QStringLiteral("FF FF FF FF"));
    EXPECT_EQ(DecodeFreqBcd(hex("FF FF FF FF")).kind, FreqValue::Empty);
    // A top pair of 00 reads as empty even with lower digits set, so a frequency below 10 MHz
    // cannot be told from an empty one.
    EXPECT_EQ(DecodeFreqBcd(hex("12 34 56 00")).kind, FreqValue::Empty); // byte 3 decides
}

TEST_F(Codec, FrequencyOutsideTheWordIsRefused)
{
    const QString nines400 = QString(400, QLatin1Char('9'));
    // Eight digits are the limit. 999.999995 is 99999999.5 steps and rounds to 100000000, a ninth
    // digit. 92233720368547.75808 is 2^63 steps, one more than a signed 64-bit integer holds.
    const QString texts[] = {
        "1000",
        "999.999995",
        "-1",
        "abc",
        "???.?????",
        // Long digit strings: the rounding holds them at its ends, never wraps.
        "99999999999999999999",
        "9999999999999999999999999999999",
        "92233720368547.75808",
        "-99999999999999999999",
        "-92233720368547.75809",
        nines400,
        "-" + nines400,
        nines400 + ".5",
    };
    for (const QString &text : texts)
        EXPECT_FALSE(EncodeFreqText(text).has_value()) << text.left(40).toStdString();
}

TEST_F(Codec, BadBcdNibbleIsInvalidNotAnotherFrequency)
{
    // Each case spoils a different one of the four bytes, so a check that skips a byte fails here.
    // A top byte of 1F is neither 00 nor FF and must not pass for empty.
    for (const char *bytes : {"00 2A 65 14", "00 20 65 1F", "F0 20 65 14", "00 20 B5 14"})
        EXPECT_EQ(DecodeFreqBcd(hex(bytes)).kind, FreqValue::Invalid) << bytes;
}

TEST_F(Codec, ToneWordsBothWays)
{
    // A plain tone is stored in tenths of a hertz, so 67.0 is 670, or 0x029E. A DQT code is its
    // octal number plus 0x2800, and the inverted form adds 0x8000: 754 octal is 0x1EC, which gives
    // 0x29EC for D754N and 0xA9EC for D754I.
    const struct {
        const char *text;
        const char *word;
    } cases[] = {
        {"67.0", "9E 02"},  {"254.1", "ED 09"}, {"D023N", "13 28"}, {"D754I", "EC A9"}, {"D017N", "0F 28"},
        {"D017I", "0F A8"}, {"D754N", "EC 29"}, {"None", "FF FF"},  {"131.8", "26 05"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(spaced(*EncodeToneText(QString::fromLatin1(c.text))), QString::fromLatin1(c.word)) << c.text;
        EXPECT_EQ(toneText(c.word), QString::fromLatin1(c.text)) << c.word;
    }
    EXPECT_EQ(toneText("00 28"), QStringLiteral("D000N"));
    // Read as tenths, 0x0028 would be 4.0 Hz; it counts as no tone instead.
    EXPECT_EQ(toneText("28 00"), QStringLiteral("None"));
    // Text that is neither a tone nor a code is not refused here but gives 0x0000, so a returned
    // value does not prove that the text was understood.
    EXPECT_EQ(spaced(*EncodeToneText(QStringLiteral("xyz"))), QStringLiteral("00 00"));
    Language::setFlag(true); // the English None is no None text in Chinese
    EXPECT_EQ(spaced(*EncodeToneText(QStringLiteral("None"))), QStringLiteral("00 00"));
    EXPECT_EQ(spaced(*EncodeToneText(QStringLiteral("无"))), QStringLiteral("FF FF"));
}

TEST_F(Codec, ToneWordsNoEditorWritesDecodeToTextsOfTheirOwn)
{
    // High bytes 0x40-0x5F, 0x80-0x9F and 0xC0-0xDF are neither None nor DQT.
    EXPECT_EQ(toneText("00 40"), QStringLiteral("1638.4"));
    // The whole word counts as tenths, high bits included: 0x9FFF is 40959.
    EXPECT_EQ(toneText("FF 9F"), QStringLiteral("4095.9"));
    EXPECT_EQ(toneText("00 80"), QStringLiteral("3276.8"));
    EXPECT_EQ(toneText("FF DF"), QStringLiteral("5734.3"));
    // ... and the encoder never writes a word that reads back as something else.
    for (const char *text : {"1638.4", "819.2", "3276.8", "D080N", "D009I", "-67"})
        EXPECT_FALSE(EncodeToneText(QString::fromLatin1(text)).has_value()) << text;
    // The encoder's upper end: 819.1 is 8191 tenths, or 0x1FFF, while the refused 819.2 would be
    // 0x2000.
    EXPECT_TRUE(EncodeToneText(QStringLiteral("819.1")).has_value());
}

TEST_F(Codec, DecodesTheDocumentedRecord)
{
    // Signal byte 0xE7 holds 11 for both the optional signalling and the SP unmute, which have no
    // text, but 00 for the busy lock, hence Off. The last byte, 0xF8, has 0 in its low three bits,
    // and autodial numbers are shown from 1.
    setRecord(1, "00 20 65 14 FF FF FF FF 9E 02 13 28 E7 FF B0 F8");
    const ChannelStrings s = DecodeImageChannel(1).strings;
    EXPECT_EQ(s.rxFreq, QStringLiteral("146.52000"));
    EXPECT_EQ(s.txFreq, QString());
    EXPECT_EQ(s.decode, QStringLiteral("67.0"));
    EXPECT_EQ(s.encode, QStringLiteral("D023N"));
    EXPECT_EQ(s.txPower, QStringLiteral("High"));
    EXPECT_EQ(s.wideNarrow, QStringLiteral("Wide"));
    EXPECT_EQ(s.busyLock, QStringLiteral("Off"));
    EXPECT_EQ(s.pttId, QStringLiteral("Off"));
    EXPECT_EQ(s.autoDial, QStringLiteral("1"));
    EXPECT_EQ(s.selSignal, QString());
    EXPECT_EQ(s.spMute, QString());
    EXPECT_TRUE(s.yaKuo);
    EXPECT_TRUE(s.shift);
    EXPECT_EQ(s.scanAdd, QStringLiteral("No"));
}

TEST_F(Codec, SignalAndPttIdTexts)
{
    // Bits 1-2 pick the optional signalling, bits 3-4 the busy lock and bits 5-6 the SP unmute.
    // 0x58 is 0101 1000, which splits into 00, 11 and 10: None, no text, and "Carrier or
    // Opt.Sig.".
    const struct {
        uint8_t sig;
        const char *sel, *bcl, *sp;
    } signal[] = {
        {0x00, "None", "Off", "Carrier"},          {0x02, "DTMF", "Off", "Carrier"},
        {0x0C, "FleetSig", "Carrier", "Carrier"},  {0x30, "None", "QT/DQT", "Carrier + Opt.Sig."},
        {0x58, "None", "", "Carrier or Opt.Sig."}, {0xFF, "", "", ""},
    };
    for (const auto &c : signal) {
        QByteArray rec = hex("00 20 65 14 FF FF FF FF FF FF FF FF 00 FF B0 F8");
        rec[12] = char(c.sig);
        const ChannelStrings s = DecodeChannelRecord(rec, false, 0).strings;
        EXPECT_EQ(s.selSignal, QString::fromLatin1(c.sel)) << int(c.sig);
        EXPECT_EQ(s.busyLock, QString::fromLatin1(c.bcl)) << int(c.sig);
        EXPECT_EQ(s.spMute, QString::fromLatin1(c.sp)) << int(c.sig);
    }
    // The same code reads differently by PTT ID type. Under type 1, 0xB1 is Own and list n is 0xB1
    // + n, so 0xB4 is list 3 and 0xB9 list 8; 0xBA lies past the last list and reads Off.
    const struct {
        uint8_t type, code;
        const char *text;
    } ptt[] = {
        {0, 0xB0, "Off"},          {0, 0xB1, "On"},           {0, 0xB7, "On"},  {1, 0xB0, "Off"}, {1, 0xB1, "Own"},
        {1, 0xB4, "Fleet List 3"}, {1, 0xB9, "Fleet List 8"}, {1, 0xBA, "Off"}, {2, 0xB1, ""},
    };
    for (const auto &c : ptt) {
        QByteArray rec = hex("00 20 65 14 FF FF FF FF FF FF FF FF 00 FF 00 F8");
        rec[14] = char(c.code);
        EXPECT_EQ(DecodeChannelRecord(rec, false, c.type).strings.pttId, QString::fromLatin1(c.text));
    }
}

TEST_F(Codec, BusyLockElevenNeverBorrowsTheChannelBefore)
{
    setRecord(1, "00 20 65 14 FF FF FF FF FF FF FF FF 08 FF B0 F8"); // carrier
    setRecord(2, "00 40 65 14 FF FF FF FF FF FF FF FF 18 FF B0 F8"); // bits 3-4 = 11
    // Both channels must go through one pass: a decoder that left the busy lock text untouched on
    // 11 would still hold Carrier from channel 1 when it reaches channel 2.
    const ChannelPass pass = DecodeAllChannels();
    EXPECT_EQ(pass.rows[0].strings.busyLock, QStringLiteral("Carrier"));
    EXPECT_EQ(pass.rows[1].strings.busyLock, QString());
}

TEST_F(Codec, EncodesTheDocumentedRecords)
{
    // Loading the channel first gives the fields not assigned below their values from the image,
    // since SaveCurChData works from these strings.
    Model().cur = DecodeImageChannel(1).strings;
    Model().cur.rxFreq = QStringLiteral("440.00625");
    Model().cur.txFreq = QString();
    Model().cur.decode = QStringLiteral("67.0");
    Model().cur.encode = QStringLiteral("None");
    Model().cur.txPower = QStringLiteral("Low");
    Model().cur.wideNarrow = QStringLiteral("Wide");
    Model().cur.pttId = QStringLiteral("Off");
    Model().cur.autoDial = QString();
    Model().cur.scanAdd = QStringLiteral("Yes");
    Model().cur.vox = false;
    Image().set(ChannelAddress(1) + 13, 0x40);
    Image().set(ChannelAddress(1) + 12, 0x00);
    EXPECT_TRUE(SaveCurChData(1));
    // An empty transmit text is stored as four FF bytes and None as FF FF. The flag byte at offset
    // 13 went in as 0x40 and comes out as 0x5F, its low five bits set.
    EXPECT_EQ(record(1), QStringLiteral("25 06 00 44 FF FF FF FF 9E 02 FF FF 00 5F B0 F8"));
    EXPECT_TRUE(Image().bit(addr::ScanAddLow, 0));
    EXPECT_TRUE(Model().cur.shift);
    EXPECT_FALSE(Checks().pttCodeCheck);

    Model().cur.pttId = QStringLiteral("On");
    Model().cur.autoDial = QStringLiteral("3");
    Image().set(ChannelAddress(1) + 15, 0xFA);
    Model().cur.vox = true;
    EXPECT_TRUE(SaveCurChData(1));
    // VOX is bit 7 of the flag byte, so switching it on turns 0x5F into 0xDF.
    EXPECT_EQ(record(1), QStringLiteral("25 06 00 44 FF FF FF FF 9E 02 FF FF 00 DF B1 FA"));
    // Storing a channel that uses PTT ID raises the flag that makes the write command look at the
    // begin and end codes. The save above, with PTT ID off, left it down.
    EXPECT_TRUE(Checks().pttCodeCheck);
}

TEST_F(Codec, FleetListChoiceAndScanBits)
{
    Image().set(addr::PttIdType, 1);
    setRecord(12, "00 20 65 14 FF FF FF FF FF FF FF FF 00 FF B0 F8");
    Model().cur = DecodeImageChannel(12).strings;
    Model().cur.pttId = QStringLiteral("Fleet List 8");
    Model().cur.scanAdd = QStringLiteral("Yes");
    EXPECT_TRUE(SaveCurChData(12));
    EXPECT_EQ(Image().at(ChannelAddress(12) + 14), 0xB9);
    EXPECT_EQ(Image().at(addr::ScanAddHigh), 0x08); // channel 12: bit 3 of 0x17F

    Image().set(addr::BandCode, 0x21);
    Image().set(addr::ModelCode, 0xF9);
    // The eight-channel flag is derived from the model and band bytes, so it has to be refreshed
    // after both are set.
    UpdateEightChannelModel();
    Image().set(addr::ScanAddLow, 0xFF);
    setRecord(3, "00 20 65 14 FF FF FF FF FF FF FF FF 00 FF B0 F8");
    Model().cur = DecodeImageChannel(3).strings;
    Model().cur.scanAdd = QStringLiteral("No");
    EXPECT_TRUE(SaveCurChData(3));
    // Channel 3 is bit 2, so 0xFF loses 0x04.
    EXPECT_EQ(Image().at(addr::ScanAddLow), 0xFB);
    // This byte held 0x08 after the first save. On an eight-channel radio, which has no channels
    // 9-16, it ends up as 0xFF.
    EXPECT_EQ(Image().at(addr::ScanAddHigh), 0xFF);
    EXPECT_FALSE(SaveCurChData(9)); // no channel 9 on an eight-channel radio
}

TEST_F(Codec, ScanBitOfEachChannelBothWays)
{
    // Channels 1-8 on 0x17E, 9-16 on 0x17F, bit 0 first.
    const struct {
        int channel;
        int address;
        uint8_t mask;
    } cases[] = {
        {1, addr::ScanAddLow, 0x01},
        {8, addr::ScanAddLow, 0x80},
        {9, addr::ScanAddHigh, 0x01},
        {16, addr::ScanAddHigh, 0x80},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel);
        setRecord(c.channel, "00 20 65 14 FF FF FF FF FF FF FF FF 00 FF B0 F8");
        Image().set(addr::ScanAddLow, 0x00);
        Image().set(addr::ScanAddHigh, 0x00);
        // First this bit alone is set, then all bits except this one, so a decoder that looks at
        // another bit fails.
        Image().set(c.address, c.mask);
        EXPECT_EQ(DecodeImageChannel(c.channel).strings.scanAdd, QStringLiteral("Yes"));
        Image().set(c.address, uint8_t(~c.mask));
        EXPECT_EQ(DecodeImageChannel(c.channel).strings.scanAdd, QStringLiteral("No"));

        Image().set(c.address, 0x00);
        EXPECT_TRUE(CommitChannel(c.channel, [](ChannelStrings &s) { s.scanAdd = QStringLiteral("Yes"); }));
        EXPECT_EQ(Image().at(c.address), c.mask);
        Image().set(c.address, 0xFF);
        EXPECT_TRUE(CommitChannel(c.channel, [](ChannelStrings &s) { s.scanAdd = QStringLiteral("No"); }));
        EXPECT_EQ(Image().at(c.address), uint8_t(~c.mask));
        // The other scan byte was zeroed at the start of the round, and storing must leave it
        // alone.
        EXPECT_EQ(Image().at(c.address == addr::ScanAddLow ? addr::ScanAddHigh : addr::ScanAddLow), 0x00);
    }
}

TEST_F(Codec, CommitNeverCarriesAnotherChannelsSettings)
{
    Image().set(addr::PttIdType, 1);
    setRecord(1, "00 20 65 14 FF FF FF FF FF FF FF FF 04 FF B4 FB"); // FleetSig, Fleet List 3, autodial 4
    setRecord(2, "00 40 65 14 FF FF FF FF FF FF FF FF 02 FF B1 F8"); // DTMF, Own
    DecodeAllChannels();                                             // the current strings now hold channel 16 (empty)
    // Only the frequency is edited, so DTMF in byte 12 and Own in byte 14 have to come from record
    // 2 itself, not from the strings left by the pass.
    EXPECT_TRUE(CommitChannel(2, [](ChannelStrings &s) { s.rxFreq = QStringLiteral("146.60000"); }));
    EXPECT_EQ(record(2), QStringLiteral("00 00 66 14 FF FF FF FF FF FF FF FF 02 FF B1 F8"));
    EXPECT_EQ(record(1), QStringLiteral("00 20 65 14 FF FF FF FF FF FF FF FF 04 FF B4 FB"));
}

TEST_F(Codec, BitsNoTextDecidesKeepTheChannelsOwnValues)
{
    // Signal byte: bit 7, SP unmute 11, optional signalling 11 (shown ""); a
    // PTT ID type that is neither DTMF nor FleetSig (PTT ID shown "").
    Image().set(addr::PttIdType, 2);
    setRecord(6, "00 20 65 14 FF FF FF FF FF FF FF FF E7 6F C5 FB");
    // This neighbour differs from channel 6 in each of the last four bytes, so a value borrowed
    // from it would show in the comparison.
    setRecord(7, "00 40 65 14 FF FF FF FF FF FF FF FF 02 BF B1 F9");
    DecodeAllChannels();
    EXPECT_TRUE(CommitChannel(6, [](ChannelStrings &s) { s.rxFreq = QStringLiteral("146.60000"); }));
    EXPECT_EQ(record(6), QStringLiteral("00 00 66 14 FF FF FF FF FF FF FF FF E7 6F C5 FB"));
}

TEST_F(Codec, UnencodableFieldsKeepTheirBytes)
{
    // Neither field could be encoded again from its text: one has no valid digits to show, and
    // 1638.4 is past the encoder's limit. Their bytes survive only because unchanged fields are
    // skipped.
    setRecord(4, "00 2A 65 14 FF FF FF FF 00 40 13 28 00 FF B0 F8"); // bad BCD, tone 1638.4
    const DecodedChannel d = DecodeImageChannel(4);
    EXPECT_EQ(d.rx.kind, FreqValue::Invalid);
    EXPECT_EQ(d.strings.rxFreq, InvalidFreqText());
    // Fields left alone are not encoded at all, so their texts need no encoding.
    EXPECT_TRUE(CommitChannel(4, [](ChannelStrings &s) { s.encode = QStringLiteral("D754I"); }));
    EXPECT_EQ(record(4), QStringLiteral("00 2A 65 14 FF FF FF FF 00 40 EC A9 00 FF B0 F8"));
    // A changed text the word cannot hold is refused and keeps the bytes.
    EXPECT_FALSE(CommitChannel(4, [](ChannelStrings &s) { s.decode = QStringLiteral("D089N"); }));
    EXPECT_EQ(record(4), QStringLiteral("00 2A 65 14 FF FF FF FF 00 40 EC A9 00 FF B0 F8"));
    // Typing a frequency replaces the invalid one.
    EXPECT_TRUE(CommitChannel(4, [](ChannelStrings &s) { s.rxFreq = QStringLiteral("146.52"); }));
    EXPECT_EQ(record(4), QStringLiteral("00 20 65 14 FF FF FF FF 00 40 EC A9 00 FF B0 F8"));
}

TEST_F(Codec, DecodingPassErasesEmptyChannelsAndCountsFreeMemory)
{
    setRecord(1, "00 20 65 14 FF FF FF FF FF FF FF FF 00 FF B0 F8");
    setRecord(2, "00 00 00 00 11 22 33 44 55 66 77 88 99 AA BB CC"); // empty: RxFreq 0
    // The top byte is 05, not 00, so this low frequency still counts as programmed.
    setRecord(3, "00 00 00 05 FF FF FF FF FF FF FF FF 00 FF B0 F8"); // 50 MHz
    setRecord(5, "00 20 6A 14 FF FF FF FF FF FF FF FF 00 FF B0 F8"); // invalid: kept
    Image().set(addr::ScanAddLow, 0x02);
    const ChannelPass pass = DecodeAllChannels();
    // Channels 1, 3 and 5 count. An invalid frequency makes a channel programmed, not empty, which
    // spares record 5 the erasing that record 2 gets.
    EXPECT_EQ(pass.programmed, 3);
    // A record takes 16 bytes: 16 channels make 256, and the three programmed ones use 48.
    EXPECT_EQ(pass.freeBytes, 256 - 48);
    EXPECT_EQ(record(2), QStringLiteral("FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF"));
    EXPECT_EQ(Image().at(addr::ScanAddLow), 0x02); // scan bit kept
    EXPECT_EQ(record(5), QStringLiteral("00 20 6A 14 FF FF FF FF FF FF FF FF 00 FF B0 F8"));
    EXPECT_EQ(pass.rows[2].strings.rxFreq, QStringLiteral("050.00000"));

    // Eight-channel radio: channels 9-16 are neither decoded nor erased.
    Image().set(addr::BandCode, 0x01);
    Image().set(addr::ModelCode, 0xF9);
    UpdateEightChannelModel();
    setRecord(10, "00 00 00 00 11 22 33 44 55 66 77 88 99 AA BB CC");
    const ChannelPass eight = DecodeAllChannels();
    EXPECT_EQ(eight.rows.size(), 8u);
    // The same three channels are in use, now out of eight records, or 128 bytes.
    EXPECT_EQ(eight.freeBytes, 128 - 48);
    EXPECT_EQ(record(10), QStringLiteral("00 00 00 00 11 22 33 44 55 66 77 88 99 AA BB CC"));
    // Rows count from 0, so row 9 is channel 10, and column 4 is its fifth byte.
    EXPECT_EQ(Model().channelTable[9][4], 0x11); // the table still holds all 16 records
}
