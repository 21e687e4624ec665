/*
 * Prints a one-page table of tuning bytes from the radio image once the user has agreed.
 * PrintTuningData asks, takes the image and calls printPage, which gets the model and band texts
 * from TuningModelLinesOf and then fills a grid from constant tables. The column index ties those
 * tables together: entry c of kColumns, of kHeads and of a row's cells describes the same column,
 * so a change of order must be made in all three. A finished page ends in endDoc, a standard
 * exception in abort.
 */
#include "report/TuningPrintout.h"

#include "model/ModelBandTable.h"
#include "model/ModelState.h"
#include "platform/MessageBox.h"
#include "report/ReportPage.h"
#include "resources/StringTable.h"

#include <stdexcept>

namespace kova {

namespace {

constexpr int kNone = -1; // a cell the item has no point for: "---"

// One tuning item: its label and the image address at each column.
struct TuningRow {
    // A number below 1000 follows the language, so 208 is read as id 1208 or 2208; 1903 to 1905
    // are table ids shared by both languages.
    int label;    // LoadLangOrResString number
    int cells[7]; // Test, Low, Low', Center, High', High, Narrow
};
// Positions handed to ReportPage::cell. The labels stand at 0, and the last column is set apart by
// a step of 20 instead of 10.
constexpr int kColumns[7] = {25, 35, 45, 55, 65, 75, 95};
constexpr int kHeads[7] = {238, 91, 239, 241, 240, 90, 87};

// The Test cell of an item with a test point prints the byte of its Low cell.
const TuningRow kRows[15] = {
    {208, {0x185, 0x185, 0x184, 0x183, 0x182, 0x181, kNone}},
    {209, {0x18A, 0x18A, 0x189, 0x188, 0x187, 0x186, kNone}},
    {210, {0x18E, 0x18E, kNone, 0x18D, kNone, 0x18C, 0x18B}},
    {211, {0x192, 0x192, kNone, 0x191, kNone, 0x190, 0x18F}},
    {212, {0x196, 0x196, kNone, 0x195, kNone, 0x194, 0x193}},
    {213, {0x19A, 0x19A, kNone, 0x199, kNone, 0x198, 0x197}},
    {214, {0x19C, kNone, kNone, kNone, kNone, kNone, 0x19B}},
    {215, {0x19F, 0x19F, kNone, 0x19E, kNone, 0x19D, kNone}},
    {216, {0x1A3, 0x1A3, kNone, 0x1A2, kNone, 0x1A1, 0x1A0}},
    {217, {0x1A7, 0x1A7, kNone, 0x1A6, kNone, 0x1A5, 0x1A4}},
    {218, {0x1AA, kNone, kNone, kNone, kNone, kNone, 0x1A8}},
    {219, {0x1AC, kNone, kNone, kNone, kNone, kNone, kNone}},
    {1903, {0x1AE, kNone, kNone, kNone, kNone, kNone, kNone}},
    {1904, {0x1AF, kNone, kNone, kNone, kNone, kNone, kNone}},
    {1905, {0x1B2, kNone, kNone, kNone, kNone, kNone, kNone}},
};

void printPage(Printer &p, const QString &dataFileName, const FrameData &image)
{
    ReportPage page(p, dataFileName);
    const TuningModelLines lines = TuningModelLinesOf(image.at(addr::ModelCode), image.at(addr::BandCode));
    page.header(Language::flag() ? QStringLiteral("KOVA-215 对讲机编程信息")
                                 : QStringLiteral("KOVA-215 Radio Programming Information"),
                {lines.model, lines.band, QString(), dataFileName});

    page.cell(10, 0, LoadLangString(248));
    for (int c = 0; c < 7; ++c)
        page.cell(12, kColumns[c], LoadLangString(kHeads[c]));
    // The heads are on row 12, so the fifteen items take rows 13 to 27.
    int row = 13;
    for (const TuningRow &r : kRows) {
        page.cell(row, 0, LoadLangOrResString(r.label));
        // kNone has to be told apart before image.at, since -1 is no address. A byte prints in
        // decimal: 0x7F comes out as 127.
        for (int c = 0; c < 7; ++c)
            page.cell(row, kColumns[c],
                      r.cells[c] == kNone ? QStringLiteral("---") : QString::number(image.at(r.cells[c])));
        ++row;
    }
    page.footer(QStringLiteral("- 1 -"));
    p.endDoc();
}

} // namespace

TuningModelLines TuningModelLinesOf(uint8_t modelCode, uint8_t bandCode)
{
    struct Row {
        uint8_t model;
        int band; // kAnyBand: any band code not listed before for this model
        const char *band_text;
    };
    static const Row kLines[] = {
        {0xF8, 0x01, "VHF: 136-174 MHz(M)"},  {0xF8, 0x21, "UHF: 450-490 MHz(M)"},
        {0xF8, 0x43, "UHF: 400-430 MHz(C2)"}, {0xF8, 0x63, "UHF: 370-390 MHz(C5)"},
        {0xF8, 0x53, "UHF: 350-370 MHz(C6)"}, {0xF8, 0x83, "UHF: 490-512 MHz)"},
        {0xF8, kAnyBand, "UHF: 400-470 MHz"}, {0xF9, 0x02, "VHF: 136-150 MHz"},
        {0xF9, 0x03, "VHF: 150-174 MHz"},     {0xF9, 0x21, "UHF: 450-490 MHz(M)"},
        {0xF9, 0x33, "UHF: 440-480 MHz(C)"},  {0xF9, 0x43, "UHF: 400-430 MHz(C2)"},
        {0xF9, 0x63, "UHF: 370-390 MHz(C5)"}, {0xF9, 0x53, "UHF: 350-370 MHz(C6)"},
        {0xF9, 0x83, "UHF: 490-512 MHz"},     {0xFC, 0x01, "VHF: 136-174 MHz(M)"},
        {0xFC, 0x21, "UHF: 450-490 MHz(M)"},  {0xFC, 0x33, "UHF: 440-480 MHz(C)"},
        {0xFC, 0x43, "UHF: 400-430 MHz(C2)"}, {0xFC, 0x63, "UHF: 370-390 MHz(C5)"},
        {0xFC, 0x53, "UHF: 350-370 MHz(C6)"}, {0xFC, 0x73, "UHF: 400-470 MHz(C7)"},
        {0xFC, 0x83, "UHF: 490-512 MHz"},
    };
    // 0xF8 with 0x33 has no row of its own and takes the kAnyBand text; 0xF9 with 0x01 matches
    // nothing, and both lines come back empty.
    const Row *r = FindModelBandRow(kLines, modelCode, bandCode);
    return r ? TuningModelLines{QStringLiteral("KOVA-215"), QString::fromLatin1(r->band_text)} : TuningModelLines{};
}

bool PrintTuningData(Printer &printer, const QString &dataFileName, QWidget *parent)
{
    const bool chinese = Language::flag();
    const MsgAnswer answer =
        ShowMessage(chinese ? QStringLiteral("打印输出所有调谐数据。") : QStringLiteral("All tuning data print out."),
                    chinese ? QStringLiteral("确认") : QStringLiteral("Confirmation"), MsgButtons::OkCancel,
                    MsgIcon::Question, 2, parent);
    if (answer != MsgAnswer::Ok)
        return false;
    // Taken after the answer, so the page shows the image as it stands once the dialog has closed.
    const FrameData image = Model().frameData;
    try {
        printPage(printer, dataFileName, image);
        return true;
    } catch (const std::exception &e) {
        // The job is dropped before the message box waits for the user. An exception not derived
        // from std::exception passes on to the caller.
        printer.abort();
        ShowMessage(QString::fromLocal8Bit(e.what()), QStringLiteral("KOVA-215"), MsgButtons::Ok, MsgIcon::Exclamation,
                    1, parent);
        return false;
    }
}

} // namespace kova
