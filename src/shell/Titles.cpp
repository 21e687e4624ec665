/*
 * Builds the main window's caption from a model-dependent prefix, the bare file name and a closing
 * bracket. GetMainTitle reads both model bytes and the document's file name at each call and
 * caches nothing, so a caption already shown follows a change only when it is asked for again.
 */
#include "shell/Titles.h"

#include "model/ModelState.h"
#include "resources/StringTable.h"
#include "shell/DocumentState.h"

namespace kova {

namespace {

// Lies outside the range of a uint8_t, so no real band code equals it.
constexpr int kAnyBand = -1;

struct TitleRow {
    int modelCode;
    int bandCode; // kAnyBand: every band not listed before it
    const char *prefix;
};

// Rows are tried in order: the first row of the model whose band matches.
const TitleRow kTitles[] = {
    {0xF8, 0x01, "KOVA-215(VHF3): 136-174 MHz(M) [File Name: "},
    {0xF8, 0x21, "KOVA-215(UHF3): 450-490 MHz(M) [File Name: "},
    {0xF8, 0x43, "KOVA-215(UHF3): 400-430 MHz(C2) [File Name: "},
    {0xF8, 0x63, "KOVA-215(UHF3): 370-390 MHz(C5) [File Name: "},
    {0xF8, 0x53, "KOVA-215(UHF3): 350-370 MHz(C6) [File Name: "},
    {0xF8, kAnyBand, "KOVA-215(UHF): 400-470 MHz [File Name: "},
    {0xF9, 0x01, "KOVA-215(VHF2): 136-174 MHz(M) [File Name: "},
    {0xF9, 0x00, "KOVA-215(VHF2): 136-174 MHz(K) [File Name: "},
    {0xF9, 0x20, "KOVA-215(UHF2): 450-490 MHz(K) [File Name: "},
    {0xF9, 0x70, "KOVA-215(UHF2): 470-512 MHz(K2) [File Name: "},
    {0xF9, 0x21, "KOVA-215(UHF2): 450-490 MHz(M) [File Name: "},
    {0xF9, 0x71, "KOVA-215(UHF2): 470-512 MHz(M2) [File Name: "},
    {0xF9, kAnyBand, "KOVA-215 [File Name: "},
    {0xFC, 0x01, "KOVA-215(VHF1): 136-174 MHz(M) [File Name: "},
    {0xFC, 0x21, "KOVA-215(UHF1): 450-490 MHz(M) [File Name: "},
    {0xFC, 0x41, "KOVA-215(UHF1): 400-430 MHz(M3) [File Name: "},
    {0xFC, kAnyBand, "KOVA-215 [File Name: "},
};

const char *const kOtherModelTitle = "KOVA-215(VHF2): 136-174 MHz(K) [File Name: ";

} // namespace

QString TitlePrefix(uint8_t modelCode, uint8_t bandCode)
{
    // A model's kAnyBand row must stay behind its other rows or it would hide them: 0xF8 with 0x21
    // stops at the second row, 0xF8 with 0x99 at the sixth.
    for (const TitleRow &row : kTitles)
        if (row.modelCode == modelCode && (row.bandCode == kAnyBand || row.bandCode == bandCode))
            return QString::fromLatin1(row.prefix);
    return QString::fromLatin1(kOtherModelTitle);
}

// Without a slash lastIndexOf gives -1, so mid starts at 0.
QString GetFileTitle(const QString &path) { return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1); }

QString GetMainTitle()
{
    return TitlePrefix(Image().at(addr::ModelCode), Image().at(addr::BandCode)) +
           GetFileTitle(Document().dataFileName) + QLatin1Char(']');
}

} // namespace kova
