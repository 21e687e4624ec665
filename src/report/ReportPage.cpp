/*
 * Lays out and prints the fixed parts of a report page on a grid computed from the printer's scale
 * width and height. The constructor reads that size once, and the header, section title, cells and
 * footer then turn rows and columns into printer positions through the grid. The full header must
 * come before the body, because it leaves behind the font in which the body is printed. The
 * section title is remembered, so that a section running over can close its page and open the next
 * with the same heading. Positions that do not fit 32 bits throw, which ends the job in its
 * caller's handler.
 */
#include "report/ReportPage.h"

#include "model/ModelBandTable.h"
#include "model/ModelState.h"
#include "platform/WallClock.h"
#include "resources/StringTable.h"

#include <QLocale>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kova {

int32_t RoundToLong(double value)
{
    const double r = std::nearbyint(value); // the default mode rounds a half to even
    // Written as a negated range test so that NaN, which fails both comparisons, also throws
    // instead of reaching the cast.
    if (!(r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max()))
        throw std::overflow_error("value outside 32 bits");
    return static_cast<int32_t>(r);
}

namespace {
int32_t checked(int64_t v)
{
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::overflow_error("page position outside 32 bits");
    return static_cast<int32_t>(v);
}
} // namespace

// With a width of 10000 and a height of 15000 this gives x0 1000, dx 69 (from 69.23), y0 750 and
// dy 225. The steps are rounded before they are multiplied, so the rounding error grows with the
// column: column 130 lands at 9970, not 10000.
PageGrid PageGrid::of(int width, int height)
{
    PageGrid g;
    g.x0 = RoundToLong(width * 0.2 / 2);
    g.dx = RoundToLong(width * 0.9 / 130);
    g.y0 = RoundToLong(height * 0.1 / 2);
    g.dy = RoundToLong(height * 0.9 / 60);
    return g;
}

// Both the product and the sum are formed in 64 bits and checked, so an overflow throws instead of
// wrapping to a wrong position.
int32_t PageGrid::x(int column) const { return checked(int64_t(x0) + checked(int64_t(column) * dx)); }
int32_t PageGrid::y(int row) const { return checked(int64_t(y0) + checked(int64_t(row) * dy)); }

HeaderModel HeaderModelOf(uint8_t modelCode, uint8_t bandCode)
{
    struct Row {
        uint8_t model;
        int band; // kAnyBand: any band code not listed before for this model
        const char *modelText;
        const char *radioType;
        const char *frequency;
    };
    // The kAnyBand row of 0xF8 stands after that model's other rows, since it takes what they
    // leave: 0xF8 with 0x43 gives 400-430MHz, 0xF8 with 0x33 gives 400-470MHz. 0xF9 and 0xFC have
    // no such row, so 0xF9 with 0x01 gives empty texts.
    static const Row kRows[] = {
        {0xF8, 0x01, "KOVA-215(VHF2)", "M", "136-174MHz"},    {0xF8, 0x21, "KOVA-215(VHF2)", "M", "450-490MHz"},
        {0xF8, 0x43, "KOVA-215(VHF2)", "C2", "400-430MHz"},   {0xF8, 0x63, "KOVA-215(VHF2)", "C5", "370-390MHz"},
        {0xF8, 0x53, "KOVA-215(VHF2)", "C6", "350-370MHz"},   {0xF8, 0x83, "KOVA-215(VHF2)", "", "490-512MHz"},
        {0xF8, kAnyBand, "KOVA-215(VHF2)", "", "400-470MHz"}, {0xF9, 0x02, "KOVA-215(VHF3)", "", "136-150MHz"},
        {0xF9, 0x03, "KOVA-215(VHF3)", "", "150-174MHz"},     {0xF9, 0x21, "KOVA-215(UHF1)", "M", "450-490MHz"},
        {0xF9, 0x33, "KOVA-215(UHF1)", "C", "440-480MHz"},    {0xF9, 0x43, "KOVA-215(UHF1)", "C2", "400-430MHz"},
        {0xF9, 0x63, "KOVA-215(UHF1)", "C5", "370-390MHz"},   {0xF9, 0x53, "KOVA-215(UHF1)", "C6", "350-370MHz"},
        {0xF9, 0x83, "KOVA-215(UHF1)", "", "490-512MHz"},     {0xFC, 0x01, "KOVA-215(UHF2)", "M", "136-174MHz"},
        {0xFC, 0x21, "KOVA-215(UHF3)", "M", "450-490MHz"},    {0xFC, 0x33, "KOVA-215(UHF3)", "C", "440-480MHz"},
        {0xFC, 0x43, "KOVA-215(UHF3)", "C2", "400-430MHz"},   {0xFC, 0x63, "KOVA-215(UHF3)", "C5", "370-390MHz"},
        {0xFC, 0x53, "KOVA-215(UHF3)", "C6", "350-370MHz"},   {0xFC, 0x73, "KOVA-215(UHF3)", "C7", "400-470MHz"},
        {0xFC, 0x83, "KOVA-215(UHF3)", "", "490-512MHz"},
    };
    const Row *r = FindModelBandRow(kRows, modelCode, bandCode);
    return r ? HeaderModel{r->modelText, r->radioType, r->frequency} : HeaderModel{};
}

ReportPage::ReportPage(Printer &printer, const QString &dataFileName) : printer_(printer), dataFileName_(dataFileName)
{
    width_ = printer_.scaleWidth();
    height_ = printer_.scaleHeight();
    grid_ = PageGrid::of(width_, height_);
}

void ReportPage::printAt(int32_t x, int32_t y, const QString &text)
{
    printer_.setCurrentX(float(x));
    printer_.setCurrentY(float(y));
    printer_.print(text);
}

// The text is measured in the printer's current font, so size and weight must be set before the
// call.
void ReportPage::centred(int32_t y, const QString &text)
{
    printAt(RoundToLong(float(width_ / 2.0f - float(printer_.textWidth(text)) / 2.0f)), y, text);
}

void ReportPage::header(const QString &title, const QString (&values)[4])
{
    Printer &p = printer_;
    const PageGrid &g = grid_;
    p.setFontBold(true);
    p.setFontSize(16);
    centred(g.y0, title);

    p.setFontSize(11);
    const QDateTime now = WallClock::now();
    const QString when =
        QLocale().toString(now.date(), QLocale::ShortFormat) + "  " + now.time().toString(QStringLiteral("HH:mm:ss"));
    // Right-aligned: the text ends at 90 % of the width, about where the rules end (9 * x0). The
    // font is set first because the measured width depends on it.
    printAt(RoundToLong(0.9 * width_ - p.textWidth(when)), g.y(2), when);

    // The rules frame rows 4 to 7: the first lies half a row above row 4, the second at row 8. The
    // section title follows at row 10.
    const double rule1 = g.y0 + 3.5 * g.dy;
    p.line(g.x0, rule1, 9.0 * g.x0, rule1);
    const int labels[4] = {94, 246, 191, 247};
    for (int i = 0; i < 4; ++i) {
        cell(4 + i, 4, LoadLangString(labels[i]));
        cell(4 + i, 30, values[i]);
    }
    const double rule2 = g.y0 + 8.0 * g.dy;
    p.line(g.x0, rule2, 9.0 * g.x0, rule2);
    p.setFontBold(false);
    p.setFontSize(10);
}

void ReportPage::header()
{
    const FrameData &image = Model().frameData;
    const HeaderModel model = HeaderModelOf(image.at(addr::ModelCode), image.at(addr::BandCode));
    header(Language::flag() ? QStringLiteral("岚川 PELK-470 对讲机编程信息")
                            : QStringLiteral("Z8 PELK-470 Radio Programming Information"),
           {model.model, model.radioType, model.frequency, dataFileName_});
}

// The footer goes first because it prints the current page number, which belongs to the page being
// closed. Without an earlier sectionTitle call the new page would get an empty title.
void ReportPage::nextPage()
{
    footer();
    printer_.newPage();
    header();
    sectionTitle(title_);
}

// 95 % of the height is about where row 60 of the grid falls, so body text has to stay above that
// row.
void ReportPage::footer(const QString &text) { centred(RoundToLong(0.95 * height_), text); }

} // namespace kova
