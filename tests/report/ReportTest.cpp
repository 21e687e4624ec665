// The printed report on the recording device: the grid, the frame of every
// page, the sections' cells in both languages, the page breaks and the
// failure path.
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "report/ReportJob.h"
#include "report/ReportPage.h"
#include "report/ReportSections.h"
#include "resources/StringTable.h"
#include "support/WidgetFixture.h"

#include <QMap>

using namespace kova;
using namespace kova::test;

namespace {

constexpr int kW = 12240; // a letter page in twips
constexpr int kH = 15840;

// A test fills the shared memory image, runs a whole print job through print() and then reads the
// texts back from `record`. The record grows from job to job while the page numbers start again at
// 1, so a test that prints twice must clear `record->items` in between, or cells() would mix the
// pages of both jobs.
class ReportTest : public WidgetFixture {
protected:
    void TearDown() override
    {
        // The language flag is global and some tests leave it on Chinese; without this the next
        // test would start in the wrong language.
        Language::reset();
        WidgetFixture::TearDown();
    }

    // Runs one job with boxes `boxes` ticked.
    bool print(std::initializer_list<int> boxes)
    {
        // The braces clear all ticks first, so just the boxes named are on. Going by the pages the
        // tests expect, the boxes are 0 optional features, 1 key assignment, 2 scan, 3 DTMF, 4
        // FleetSig, 5 test frequencies, 6 embedded messages and 7 channels.
        SectionTicks ticks{};
        for (int k : boxes)
            ticks[k] = true;
        // The printer lives only for this call, but its device shares the record with the fixture,
        // so the items can still be read after the job.
        Printer printer(std::make_unique<RecordingPrintDevice>(record));
        return PrintReport(printer, ticks, QStringLiteral("/data/radio.dat"));
    }
    const QVector<PrintItem> &items() const { return record->items; }
    // The texts of one page at the grid's row and column.
    QMap<std::pair<int, int>, QString> cells(int page) const
    {
        const PageGrid g = PageGrid::of(kW, kH);
        QMap<std::pair<int, int>, QString> m;
        for (const PrintItem &i : items()) {
            // Only texts lying exactly on the grid are taken. The footer at y 15048 does not:
            // 15048 - 792 = 14256, which is 59 rows of 238 and 214 left over, so it never turns up
            // as a cell.
            if (i.kind == PrintItem::Text && i.page == page && (int(i.x) - g.x0) % g.dx == 0 &&
                (int(i.y) - g.y0) % g.dy == 0)
                m[{(int(i.y) - g.y0) / g.dy, (int(i.x) - g.x0) / g.dx}] = i.text;
        }
        return m;
    }
    QStringList column(int page, int col, int fromRow, int toRow) const
    {
        const auto m = cells(page);
        QStringList out;
        // A cell without a text gives an empty string, the same as a cell printed empty. Where the
        // difference matters, the tests ask cells() with contains() instead.
        for (int r = fromRow; r <= toRow; ++r)
            out << m.value({r, col});
        return out;
    }
    // Puts bytes given in hex into the image from `address` on.
    static void put(int address, const char *hex)
    {
        const QByteArray b = QByteArray::fromHex(hex);
        // The cast keeps a byte such as 0xFF at 255; as a plain char it may be signed and would be
        // -1.
        for (int i = 0; i < b.size(); ++i)
            Image().set(address + i, uint8_t(b[i]));
    }
    int count(PrintItem::Kind kind) const
    {
        return int(
            std::count_if(items().begin(), items().end(), [kind](const PrintItem &i) { return i.kind == kind; }));
    }

    // The -1 means that no item fails, and the false that the printer starts normally. The failure
    // test changes both.
    std::shared_ptr<PrintRecord> record = std::make_shared<PrintRecord>(PrintRecord{kW, kH, -1, false, {}});
};

TEST(PageGridTest, FromThePrintersSizeWithHalvesToEven)
{
    // Both kinds of half are needed. Rounding halves up would also turn 13.5 into 14, but it would
    // make 13 of 12.5; rounding them down would fail on 13.5.
    struct Case {
        int w, h;
        PageGrid g;
    } cases[] = {
        {12240, 15840, {1224, 85, 792, 238}},
        {125, 300, {12, 1, 15, 4}}, // 12.5 -> 12, 4.5 -> 4
        {135, 500, {14, 1, 25, 8}}, // 13.5 -> 14, 7.5 -> 8
    };
    for (const Case &c : cases) {
        const PageGrid g = PageGrid::of(c.w, c.h);
        EXPECT_EQ(g.x0, c.g.x0) << c.w;
        EXPECT_EQ(g.dx, c.g.dx) << c.w;
        EXPECT_EQ(g.y0, c.g.y0) << c.h;
        EXPECT_EQ(g.dy, c.g.dy) << c.h;
    }
    // Column 2 would lie at 2000000000 + 2 * 2000000000 = 6000000000, beyond the 2147483647 of a
    // 32-bit int. The grid must throw here and not wrap round to a false position.
    EXPECT_THROW(PageGrid({2000000000, 2000000000, 0, 0}).x(2), std::overflow_error);
}

TEST_F(ReportTest, EveryPageCarriesOneHeaderTitleAndFooter)
{
    InitAllFrameData();
    // The first byte decides whether a channel is printed: 0x00 makes channels 1 to 5 programmed,
    // 0xFF makes 6 to 16 empty. Five are one more than the four blocks a page holds, so the
    // section has to break.
    for (int n = 1; n <= 5; ++n)
        setImageByte(ChannelAddress(n), 0x00);
    for (int n = 6; n <= 16; ++n)
        setImageByte(ChannelAddress(n), 0xFF);
    Image().set(addr::ModelCode, 0xF8);
    Image().set(addr::BandCode, 0x77);
    ASSERT_TRUE(print({0, 2, 7}));

    // The first page opens without a NewPage item, so four pages give three of them.
    ASSERT_EQ(count(PrintItem::NewPage), 3);
    EXPECT_EQ(items().back().kind, PrintItem::EndDoc);
    // The scan title has no leading blank because it is the window caption (text 142), while the
    // other two are Window-menu entries (texts 41 and 195), which begin with one.
    const QStringList titles = {" Optional Features", "Scan Information", " Channel Information",
                                " Channel Information"};
    for (int page = 1; page <= 4; ++page) {
        const auto m = cells(page);
        int headerTitles = 0, footers = 0, lines = 0;
        for (const PrintItem &i : items()) {
            if (i.page != page)
                continue;
            // Each comparison adds 0 or 1, so a header or footer printed twice on a page is caught
            // as well as a missing one.
            headerTitles += i.text == "Z8 PELK-470 Radio Programming Information";
            footers += i.text == QStringLiteral("- %1 -").arg(page);
            lines += i.kind == PrintItem::Line;
            if (i.text == "Z8 PELK-470 Radio Programming Information") {
                EXPECT_EQ(i.font, (PrintFont{true, 16}));
            }
            if (i.text.startsWith("- ")) {
                // 15048 is 15840 - 792: the footer is as far from the bottom edge as the grid's
                // first row is from the top.
                EXPECT_EQ(int(i.y), 15048);
            }
        }
        EXPECT_EQ(headerTitles, 1) << page;
        EXPECT_EQ(footers, 1) << page;
        EXPECT_EQ(lines, 2) << page;
        EXPECT_EQ(m.value({10, 0}), titles[page - 1]) << page;
        EXPECT_EQ(column(page, 30, 4, 7), QStringList({"KOVA-215(VHF2)", "", "400-470MHz", "/data/radio.dat"}));
        EXPECT_EQ(column(page, 4, 4, 7), QStringList({"Model Type", "Radio Type", "Frequency", "File Name"}));
    }
    // Four channels on the third page, the fifth alone on the fourth.
    EXPECT_EQ(column(3, 0, 13, 46).filter("Channel"), QStringList({"Channel1", "Channel2", "Channel3", "Channel4"}));
    // A channel block takes 11 rows, so the blocks of a page start at rows 13, 24, 35 and 46. The
    // fifth channel starts again at row 13, and row 24 must hold no text at all.
    EXPECT_EQ(cells(4).value({13, 0}), "Channel5");
    EXPECT_FALSE(cells(4).contains({24, 0}));
}

TEST_F(ReportTest, OptionalFeaturesAndKeysOfTheDefaultAndBlankImages)
{
    struct Case {
        bool chinese;
        bool blank;
        QStringList features;
        QStringList keys;
    } cases[] = {
        {false,
         false,
         {"60",  "5",     "4",      "Normal",   "Enabled", "Enabled", "Chinese",  "Disabled", "Disabled", "DTMF",
          "BOT", "12345", "------", "Disabled", "5",       "0.5",     "Disabled", "Disabled", "Disabled", "Disabled"},
         {"Battery Prompt", "Squelch Off Momentary"}},
        {false,
         true,
         {"3825", "255",    "255",    "High",    "Enabled", "Enabled", "Off",     "Enabled", "Enabled", "FleetSig",
          "",     "------", "------", "Enabled", "255",     "---",     "Enabled", "Enabled", "Enabled", "Enabled"},
         {"None", "None"}},
    };
    for (const Case &c : cases) {
        record->items.clear();
        Language::setFlag(c.chinese);
        if (c.blank) {
            // With 0xFF everywhere each field shows its own reading of that byte: the time-out
            // timer multiplies it by 15 (255 * 15 = 3825), plain numbers print 255, and the VOX
            // delay prints "---".
            Image().fill(0xFF);
        } else {
            InitAllFrameData();
        }
        ASSERT_TRUE(print({0, 1}));
        EXPECT_EQ(column(1, 40, 12, 31), c.features);
        EXPECT_EQ(column(1, 4, 22, 22), QStringList("PTT ID"));
        EXPECT_EQ(column(2, 4, 12, 13), QStringList({"PF 1", "PF 2"}));
        EXPECT_EQ(column(2, 40, 12, 13), c.keys);
    }
    // VOX delay code 5 as the optional-features window shows it; Chinese texts.
    Image().set(0x13B, 5);
    // Apart from these two bytes the image is still the blank one of the last case. The delay
    // counts in steps of 0.5, so code 5 prints 2.5, and the 0 at 0x13A prints as Off.
    Image().set(0x13A, 0);
    Language::setFlag(true);
    record->items.clear();
    ASSERT_TRUE(print({0}));
    EXPECT_EQ(cells(1).value({27, 40}), "2.5");
    EXPECT_EQ(cells(1).value({26, 40}), LoadResString(1085));
    EXPECT_EQ(cells(1).value({10, 0}), LoadResString(1041));
    EXPECT_EQ(column(1, 4, 12, 12), QStringList(LoadResString(1099)));
}

TEST_F(ReportTest, ScanInformationFromItsBytes)
{
    Image().fill(0xFF);
    // The first five bytes fill one row each; the last four are two numbers with the low byte
    // first, so 05 00 is 5. The time codes rise by 0.05 a step: 0x1F = 31 gives 2.00, and 0x33 =
    // 51, twenty steps on, gives 3.00.
    const uint8_t bytes[] = {0x00, 0xFF, 0x1F, 0x33, 0x01, 0x05, 0x00, 0x05, 0x00};
    for (int i = 0; i < 9; ++i)
        Image().set(0x160 + i, bytes[i]);
    ASSERT_TRUE(print({2}));
    EXPECT_EQ(column(1, 40, 12, 18), QStringList({"None", "---", "2.00", "3.00", "Selected + Talk Back", "5", "5"}));
    // Unknown codes and a high byte that a signed 16-bit sum would overflow.
    Image().set(0x160, 7);
    Image().set(0x161, 16);
    Image().set(0x164, 9);
    Image().set(0x165, 0xFF);
    // The two bytes join as 0x90 * 256 + 0xFF = 36864 + 255 = 37119.
    Image().set(0x166, 0x90);
    record->items.clear();
    ASSERT_TRUE(print({2}));
    EXPECT_EQ(column(1, 40, 12, 17), QStringList({"---", "16", "2.00", "3.00", "---", "37119"}));

    // Chinese: every label and mapped text from its Chinese string, the numbers as they are.
    Image().set(0x160, 2);
    // 91 is forty steps of 0.05 above 51, hence 5.00. Bytes 0x161 and 0x163 are untouched and
    // still print 16 and 3.00.
    Image().set(0x162, 91);
    Image().set(0x164, 0xFF);
    Language::setFlag(true);
    record->items.clear();
    ASSERT_TRUE(print({2}));
    QStringList labels;
    for (int n = 1143; n <= 1149; ++n)
        labels << LoadResString(n);
    EXPECT_EQ(column(1, 4, 12, 18), labels);
    EXPECT_EQ(column(1, 40, 12, 16), QStringList({LoadResString(1150), "16", "5.00", "3.00", LoadResString(1150)}));
    EXPECT_EQ(cells(1).value({10, 0}), LoadResString(1142));
}

TEST_F(ReportTest, ChannelBlocksDecodeIntoTheReportsOwnTexts)
{
    Image().fill(0xFF);
    // Frequencies are packed decimal digits with the low byte first: 00 20 65 14 reads 14 65 20
    // 00, that is 146.52000. The code words are low byte first too: 0x2813 ends in octal 023 and
    // prints D023N, 0xA955 ends in octal 525 and prints D525I, its top bit marking the I.
    const QByteArray ch1 = QByteArray::fromHex("0020651400206514132855A90000B000");
    // 9E 02 is 0x029E = 670, a tone in tenths of a hertz, printed as 67.0. The word 00 00 prints
    // None, and the four 0xFF bytes of the transmit frequency print 000.00000.
    const QByteArray ch3 = QByteArray::fromHex("00206514FFFFFFFF9E0200001F30B2F8");
    for (int i = 0; i < 16; ++i) {
        Image().set(ChannelAddress(1) + i, uint8_t(ch1[i]));
        Image().set(ChannelAddress(3) + i, uint8_t(ch3[i]));
    }
    // A first byte other than 0xFF is enough for channel 16 to be printed, though the rest of it
    // is blank. Channel 2 is empty and takes no block, so channel 3 moves up to row 24.
    Image().set(ChannelAddress(16), 0x00);
    Image().set(addr::PriorityChannel, 3);
    Image().set(addr::ScanAddLow, 0x04);
    // The report has to decode from the image without touching the channel being edited. This
    // marker would be lost if the decoding went through Model().cur; it is compared after the job.
    Model().cur.rxFreq = QStringLiteral("editor's own");
    ASSERT_TRUE(print({7}));

    EXPECT_EQ(count(PrintItem::NewPage), 0);
    const auto m = cells(1);
    EXPECT_EQ(m.value({13, 0}), "Channel1");
    EXPECT_EQ(m.value({24, 0}), "Channel3");
    EXPECT_EQ(m.value({35, 0}), "Channel16");
    // Left column: rx, tx, decode, encode, signalling, SP unmute, power, bandwidth.
    EXPECT_EQ(column(1, 35, 14, 21),
              QStringList({"146.52000", "146.52000", "D023N", "D525I", "None", "QT/DQT", "Low", "Narrow"}));
    EXPECT_EQ(column(1, 105, 14, 20), QStringList({"Off", "Off", "1", "Disabled", "Disabled", "Disabled", "Disabled"}));
    EXPECT_EQ(column(1, 35, 25, 32),
              QStringList({"146.52000", "000.00000", "67.0", "None", "DTMF", "QT/DQT", "High", "Wide"}));
    EXPECT_EQ(column(1, 105, 25, 31), QStringList({"---", "---", "1", "Disabled", "Enabled", "Enabled", "Enabled"}));
    EXPECT_EQ(cells(1).value({41, 35}), "");          // both SP unmute bits: an empty text
    EXPECT_EQ(cells(1).value({41, 105}), "Disabled"); // channel 16 is no priority channel
    EXPECT_EQ(Model().cur.rxFreq, "editor's own");

    Language::setFlag(true);
    record->items.clear();
    ASSERT_TRUE(print({7}));
    EXPECT_EQ(cells(1).value({13, 0}), LoadResString(1060) + "1");
    EXPECT_EQ(cells(1).value({10, 0}), LoadResString(1195));
}

TEST_F(ReportTest, EmbeddedMessagesAndAnEmptyChannelList)
{
    Image().fill(0xFF);
    const QByteArray full(32, 'A');
    // The 32 letters end at 0x31F, and 0x320 keeps the 0xFF of the fill as the end mark.
    for (int i = 0; i < 32; ++i)
        Image().set(0x300 + i, uint8_t(full[i]));
    Image().set(0x321, 'x'); // after the end mark: not printed
    ASSERT_TRUE(print({6, 7}));
    EXPECT_EQ(column(1, 4, 12, 13), QStringList({full, ""}));
    // With all channels empty the channel section still gets its page and title; only the blocks
    // are missing.
    EXPECT_EQ(count(PrintItem::NewPage), 1);
    const auto page2 = cells(2);
    EXPECT_EQ(page2.value({10, 0}), " Channel Information");
    EXPECT_FALSE(page2.contains({13, 0}));
}

TEST_F(ReportTest, DtmfPageFromItsBytes)
{
    struct Case {
        const char *settings, *idCode, *stunCode, *stunType;
        QStringList encode, decode;
    } cases[] = {
        // The unprogrammed stun code and memories of a fresh radio.
        {"00000A000001000A000000",
         "303030FF",
         "FFFFFFFFFFFFFFFFFFFF",
         "00",
         {"6", "0", "100", "0", "D Code", "Enabled"},
         {"000", "Off", "10", "Normal", "Off", "Disabled", "", "TX Inhibit"}},
        // 0xFF where the tables read it like 0, and where they do not.
        {"0302FF0105FF41FFFFFF01",
         "30313233343536373839",
         "3132414223232A2A4344",
         "01",
         {"15", "500", "2550", "100", "5s", "Enabled"},
         {"0123456789", "A", "255", "Normal", "Off", "Enabled", "12AB##**CD", "TX/RX Inhibit"}},
        // Codes the DTMF window never stores print "---".
        {"0409000010002300030700",
         "313241",
         "2A234344FF",
         "FF",
         {"---", "---", "0", "0", "16s", "Disabled"},
         {"12", "#", "Off", "---", "---", "Disabled", "*#CD", "TX/RX Inhibit"}},
    };
    for (const Case &c : cases) {
        Image().fill(0xFF);
        // The settings fill 0x110 to 0x11A, one byte a row: the first six are the encode column,
        // the other five the decode rows from the group code to the clear to transpond. In the
        // second case the 0xFF at 0x112 is a delay of 255 * 10 = 2550.
        put(0x110, c.settings);
        // The ID code takes digits only: 31 32 41 prints 12, as 0x41 is the letter A. The stun
        // code also keeps letters, * and #.
        put(0x120, c.idCode);
        put(0x1F0, c.stunCode);
        // The type byte directly follows the ten bytes of the stun code, so a code of full length,
        // as in the second case, has no end mark and must stop by its length.
        put(0x1FA, c.stunType);
        record->items.clear();
        ASSERT_TRUE(print({3}));
        EXPECT_EQ(column(1, 40, 14, 19), c.encode) << c.settings;
        EXPECT_EQ(column(1, 100, 14, 21), c.decode) << c.settings;
        EXPECT_EQ(column(1, 8, 25, 32), QStringList(8, "------"));
    }
    EXPECT_EQ(cells(1).value({10, 0}), "DTMF");
    EXPECT_EQ(column(1, 4, 12, 19),
              QStringList({"Encode", "", "DTMF Speed [digit/s]", "First Digit Time [ms]", "First Digit Delay [ms]",
                           "* and # Tone [ms]", "D Code Assignment", "DTMF Side Tone"}));
    EXPECT_EQ(column(1, 70, 12, 21),
              QStringList({"Decode", "", "ID Code", "Group Code", "Auto Reset Timer [s]", "Call Alert", "Transpond",
                           "Clear to Transpond", "Stun Code", "Stun Type"}));

    // Memories: blanks left out wherever they stand; all blanks is no empty memory.
    put(0x200, "3120322033202020202020202020202020202020202020202020202020202020");
    // A memory takes 16 bytes, so the string at 0x200 fills memories 1 and 2, and this one fills
    // memory 3 to its last byte. Memory 4 still begins with 0xFF and prints dashes, while the
    // blanks of memory 2 print nothing.
    put(0x220, "4142432A233039303030303030303030");
    put(0x118, "0102");
    Language::setFlag(true);
    record->items.clear();
    ASSERT_TRUE(print({3}));
    EXPECT_EQ(column(1, 8, 25, 28), QStringList({"123", "", "ABC*#09000000000", "------"}));
    EXPECT_EQ(column(1, 4, 23, 32), QStringList({LoadResString(1157), "", "1", "2", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(cells(1).value({10, 0}), LoadResString(1123));
    EXPECT_EQ(column(1, 4, 12, 14), QStringList({LoadResString(1155), "", LoadResString(1158)}));
    // The first two texts come from the 01 and 02 just put at 0x118. The stun type keeps its
    // English words in the Chinese report.
    EXPECT_EQ(column(1, 100, 17, 21),
              QStringList({LoadResString(1173), LoadResString(1164), LoadResString(1249), "*#CD", "TX/RX Inhibit"}));
}

TEST_F(ReportTest, FleetSigPageFromItsBytes)
{
    struct Case {
        const char *own, *list;
        QStringList ownTexts, fleets, ids;
    } cases[] = {
        {"FF0000900100 0A0001",
         "FFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF",
         {"---", "----", "1200", "400", "10", "Enabled"},
         QStringList(8, "---"),
         QStringList(8, "----")},
        {"010100FFFF01000000",
         "000000010100FF010005FF00 FFFFFFFAA00F02FFFEFFFFFF",
         {"100", "1000", "2400", "255", "Off", "Disabled"},
         {"All", "100", "---", "104", "---", "349", "101", "---"},
         {"All", "1000", "1000", "1254", "----", "4999", "66278", "----"}},
        {"FAFFFF0000FF2C0102",
         "FFFFFFFFFFFFFFFFFFFFFFFF FFFFFFFFFFFFFFFFFFFFFFFF",
         {"349", "1254", "2400", "0", "300", "Enabled"},
         QStringList(8, "---"),
         QStringList(8, "----")},
    };
    for (const Case &c : cases) {
        Image().fill(0xFF);
        put(0x170, QByteArray(c.own).replace(' ', "").constData());
        // A list entry is three bytes, the fleet and then an ID with the low byte first, four
        // entries to a half. The halves start 16 bytes apart, so the four bytes from 0x1CC belong
        // to no entry.
        const QList<QByteArray> halves = QByteArray(c.list).split(' ');
        put(0x1C0, halves[0].constData());
        put(0x1D0, halves[1].constData());
        record->items.clear();
        ASSERT_TRUE(print({4}));
        // Here an ID of 0 prints "----" and FF FF counts as 255, giving 255 + 999 = 1254. In the
        // list below, the same bytes print "All" and "----".
        EXPECT_EQ(column(1, 40, 12, 17), c.ownTexts) << c.own;
        // A fleet prints as its code + 99 and an ID as its code + 999: 0xFA = 250 gives 349, A0 0F
        // = 4000 gives 4999, and FF FE = 65279 gives 66278.
        EXPECT_EQ(column(1, 30, 21, 28), c.fleets) << c.list;
        EXPECT_EQ(column(1, 50, 21, 28), c.ids) << c.list;
    }
    EXPECT_EQ(cells(1).value({10, 0}), "FleetSig");
    EXPECT_EQ(column(1, 4, 12, 17),
              QStringList({"Fleet(own)", "ID(own)", "FleetSig Baud Rate [bps]", "Data TX Modulation Delay Timer [ms]",
                           "Message Mode Timer [s]", "PTT ID Side Tone"}));
    EXPECT_EQ(column(1, 4, 19, 21), QStringList({"Fleet List", "", "1"}));
    EXPECT_EQ(cells(1).value({20, 30}), "Fleet");
    EXPECT_EQ(cells(1).value({20, 50}), "ID");

    Language::setFlag(true);
    put(0x1C0, "000000");
    put(0x176, "0000");
    record->items.clear();
    ASSERT_TRUE(print({4}));
    EXPECT_EQ(cells(1).value({20, 30}), "队列");
    EXPECT_EQ(cells(1).value({20, 50}), "ID");
    EXPECT_EQ(column(1, 30, 21, 21), QStringList(LoadResString(1184)));
    EXPECT_EQ(column(1, 50, 21, 21), QStringList(LoadResString(1184)));
    EXPECT_EQ(cells(1).value({16, 40}), LoadResString(1085));
    EXPECT_EQ(column(1, 4, 19, 19), QStringList(LoadResString(1177)));
    EXPECT_EQ(cells(1).value({10, 0}), LoadResString(1124));
}

TEST_F(ReportTest, TestFrequenciesOfAllSixteenTestChannels)
{
    Image().fill(0xFF);
    const QByteArray channel1 = QByteArray::fromHex("00206514FFFFFFFF");
    // Digits are read from the last byte of the four down: 1, 4, 6, 5, then the A stops them, and
    // 1465 fills the last places as 000.01465. The transmit half starts with 0xFF and has no digit
    // at all, hence 000.00000.
    const QByteArray channel2 = QByteArray::fromHex("00A06514002065FF"); // a nibble above 9 ends the number
    for (int i = 0; i < 8; ++i) {
        Image().set(TestChannelAddress(1) + i, uint8_t(channel1[i]));
        Image().set(TestChannelAddress(2) + i, uint8_t(channel2[i]));
    }
    Image().set(TestChannelAddress(3) + 1, 0x20); // byte 0 still 0xFF: empty
    ASSERT_TRUE(print({5}));
    EXPECT_EQ(cells(1).value({10, 0}), "Test Frequency");
    EXPECT_EQ(column(1, 4, 13, 14), QStringList({"Channel 1", "Channel 2"}));
    // Row 28 is 13 + 15: an empty test channel keeps its row, unlike an empty channel in the
    // channel section.
    EXPECT_EQ(cells(1).value({28, 4}), "Channel 16");
    EXPECT_EQ(column(1, 35, 12, 15), QStringList({"RX Frequency[MHz]", "146.52000", "000.01465", "---------"}));
    EXPECT_EQ(column(1, 65, 12, 15), QStringList({"TX Frequency[MHz]", "000.00000", "000.00000", "---------"}));
}

TEST_F(ReportTest, AFailurePartWayAbortsTheJobAndTellsTheUser)
{
    InitAllFrameData();
    // A copy, taken to prove that a job cut off in the middle leaves the image as it was.
    const FrameData before = Image();
    record->failAt = 40;
    EXPECT_FALSE(print({0, 1, 2, 6, 7}));
    // Forty items recorded before the failure, and the Abort after them.
    EXPECT_EQ(items().size(), 41);
    EXPECT_EQ(items().back().kind, PrintItem::Abort);
    EXPECT_EQ(count(PrintItem::EndDoc), 0);
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked()[0].text, PrintFailureText());
    EXPECT_EQ(messages().asked()[0].title, "打印列表");
    EXPECT_EQ(messages().asked()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(Image() == before);

    // No printer at all: the Chinese message in English too, nothing printed.
    messages().clear();
    record->items.clear();
    record->failAt = -1;
    // The printer now fails before the job has begun, so there is nothing to abort and not even an
    // Abort item may be recorded.
    record->failAtBegin = true;
    EXPECT_FALSE(print({0}));
    EXPECT_TRUE(items().isEmpty());
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_TRUE(messages().asked()[0].text.startsWith("打印之前必须已经安装打印机。\r\n"));
}

} // namespace
