// One report written to a PDF file through the printer object's PDF device,
// read back with poppler's tools: its pages and their texts, Chinese included;
// and every printed page laid out with the widths of the font the PDF device
// draws with, so that no label runs into the column after it.
#include "PdfText.h"

#include "model/ChannelCodec.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "report/ReportJob.h"
#include "report/TuningPrintout.h"
#include "resources/StringTable.h"
#include "support/TestBytes.h"
#include "support/WidgetFixture.h"

#include <QApplication>
#include <QFontInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

using namespace kova;
using namespace kova::test;

namespace {

// What the PDF device drew: each text with its place and its width in the
// font it is drawn in (the device's own measure, from the font's metrics),
// and the printable width.
struct PlacedText {
    int page;
    double x, y, width, blank; // twips; `blank`: the width of a blank in its font
    QString text;
};

struct DrawnJob {
    std::vector<PlacedText> texts;
    int width = 0; // twips
};

class MeasuredPdfDevice : public PrintDevice {
public:
    MeasuredPdfDevice(const QString &file, DrawnJob &job) : pdf_(file), job_(job) {}
    void begin() override
    {
        pdf_.begin();
        job_.width = pdf_.scaleWidth();
    }
    int scaleWidth() const override { return pdf_.scaleWidth(); }
    int scaleHeight() const override { return pdf_.scaleHeight(); }
    double textWidth(const QString &text, const PrintFont &font) const override { return pdf_.textWidth(text, font); }
    void text(double x, double y, const QString &text, const PrintFont &font) override
    {
        job_.texts.push_back(
            {page_, x, y, pdf_.textWidth(text, font), pdf_.textWidth(QStringLiteral(" "), font), text});
        pdf_.text(x, y, text, font);
    }
    void line(double x1, double y1, double x2, double y2) override { pdf_.line(x1, y1, x2, y2); }
    void newPage() override
    {
        pdf_.newPage();
        ++page_;
    }
    void endDoc() override { pdf_.endDoc(); }
    void abort() override { pdf_.abort(); }

private:
    PdfPrintDevice pdf_;
    DrawnJob &job_;
    int page_ = 1;
};

// The texts on one line of a page that run into the next text of that line
// (or leave it less than a blank), or past the printable width, as
// "page n: text | next text (so much over)".
QStringList Collisions(const DrawnJob &job)
{
    std::map<std::pair<int, double>, std::vector<PlacedText>> lines;
    for (const PlacedText &t : job.texts)
        lines[{t.page, t.y}].push_back(t);
    QStringList found;
    for (auto &[where, line] : lines) {
        std::sort(line.begin(), line.end(), [](const PlacedText &a, const PlacedText &b) { return a.x < b.x; });
        for (size_t i = 0; i < line.size(); ++i) {
            const PlacedText &t = line[i];
            const bool last = i + 1 == line.size();
            const double over = last ? t.x + t.width - job.width : t.x + t.width + t.blank - line[i + 1].x;
            if (over > 0)
                found << QStringLiteral("page %1: %2 | %3 (%4 twips over)")
                             .arg(where.first)
                             .arg(t.text, last ? QStringLiteral("<page edge>") : line[i + 1].text)
                             .arg(qRound(over));
        }
    }
    return found;
}

class PdfReportTest : public WidgetFixture {
protected:
    void TearDown() override
    {
        Language::reset();
        WidgetFixture::TearDown();
    }
};

TEST_F(PdfReportTest, TheReportsPagesAndTextsInThePdf)
{
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    InitAllFrameData();
    for (int n = 1; n <= 16; ++n)
        setImageByte(ChannelAddress(n), n <= 5 ? 0x00 : 0xFF);
    Image().set(addr::ModelCode, 0xFC);
    Image().set(addr::BandCode, 0x21);
    Language::setFlag(true);

    QTemporaryDir dir;
    const QString file = dir.filePath("report.pdf");
    Printer printer(std::make_unique<PdfPrintDevice>(file));
    SectionTicks ticks{};
    ticks[2] = ticks[7] = true;
    ASSERT_TRUE(PrintReport(printer, ticks, QStringLiteral("radio.dat")));

    ASSERT_EQ(PdfPageCount(file), 3);
    for (int page = 1; page <= 3; ++page) {
        const QString text = PdfPageText(file, page);
        EXPECT_EQ(text.count(QStringLiteral("岚川 PELK-470 对讲机编程信息")), 1) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("KOVA-215(UHF3)"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("450-490MHz"))) << page;
        EXPECT_TRUE(text.contains(QStringLiteral("radio.dat"))) << page;
        // The footer "- n -" last; the text tool may drop its narrow blanks.
        EXPECT_TRUE(QString(text).remove(' ').endsWith(QStringLiteral("-%1-").arg(page)))
            << text.right(40).toStdString();
    }
    EXPECT_TRUE(PdfPageText(file, 1).contains(LoadResString(1142)));
    EXPECT_TRUE(PdfPageText(file, 2).contains(LoadResString(1060) + "4"));
    EXPECT_FALSE(PdfPageText(file, 2).contains(LoadResString(1060) + "5"));
    EXPECT_TRUE(PdfPageText(file, 3).contains(LoadResString(1060) + "5"));
}

// Every section of the report and the tuning page, in both languages, with
// all sixteen channels and long values: each label ends a blank before the
// value beside it, in the widths of the font the PDF is drawn in. That font
// is the printer's own narrow face, whatever the desktop's font: here the
// application's font is Linux's usual sans at 10 pt, in which the labels
// would not fit, and the English pages are still in Nimbus Sans Narrow.
TEST_F(PdfReportTest, NoPrintedLabelRunsIntoTheNextColumn)
{
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{QApplication::font()};
    QFont desktop(QStringLiteral("DejaVu Sans"));
    desktop.setPointSize(10);
    QApplication::setFont(desktop);
    const QString desktopFace = QFontInfo(QApplication::font()).family();
    ASSERT_FALSE(desktopFace.startsWith(QStringLiteral("Nimbus Sans Narrow")))
        << "the application's font should be another face than the printer's; it is " << desktopFace.toStdString();
    const QStringList narrowFace{QStringLiteral("NimbusSansNarrow-Bold"), QStringLiteral("NimbusSansNarrow-Regular")};

    InitAllFrameData();
    for (int n = 1; n <= 16; ++n)
        setImageByte(ChannelAddress(n), 0x00);
    Image().set(addr::ModelCode, 0xFC);
    Image().set(addr::BandCode, 0x73);
    QTemporaryDir dir;
    for (const bool chinese : {false, true}) {
        Language::setFlag(chinese);
        const char *language = chinese ? "Chinese" : "English";
        DrawnJob report;
        SectionTicks all;
        all.fill(true);
        {
            Printer printer(std::make_unique<MeasuredPdfDevice>(dir.filePath("report.pdf"), report));
            ASSERT_TRUE(PrintReport(printer, all, QStringLiteral("/home/user/radio.dat")));
        }
        const QStringList inReport = Collisions(report);
        EXPECT_TRUE(inReport.isEmpty()) << language << " report:\n" << inReport.join('\n').toStdString();
        if (!chinese && PdfToolsPresent()) {
            // The file says so too: the FleetSig page's longest label ends before its value.
            const QVector<PdfWord> words = PdfPageWords(dir.filePath("report.pdf"), 5);
            const auto ms = std::find_if(words.begin(), words.end(), [](const PdfWord &w) { return w.text == "[ms]"; });
            ASSERT_NE(ms, words.end());
            const auto value = std::find_if(words.begin(), words.end(), [&](const PdfWord &w) {
                return w.text == "400" && qAbs(w.box.center().y() - ms->box.center().y()) < 2;
            });
            ASSERT_NE(value, words.end());
            EXPECT_LT(ms->box.right(), value->box.left());
        }
        if (!chinese && PdfFontToolPresent()) {
            EXPECT_EQ(PdfFontNames(dir.filePath("report.pdf")), narrowFace)
                << "the report is printed in the printer's face, not the application's (Nimbus Sans Narrow comes with "
                   "fonts-urw-base35)";
        }

        DrawnJob tuning;
        {
            Printer printer(std::make_unique<MeasuredPdfDevice>(dir.filePath("tuning.pdf"), tuning));
            messages().answer(MsgAnswer::Ok);
            ASSERT_TRUE(PrintTuningData(printer, QStringLiteral("/home/user/radio.dat")));
        }
        const QStringList onTuningPage = Collisions(tuning);
        EXPECT_TRUE(onTuningPage.isEmpty()) << language << " tuning page:\n" << onTuningPage.join('\n').toStdString();
        if (!chinese && PdfFontToolPresent()) {
            EXPECT_EQ(PdfFontNames(dir.filePath("tuning.pdf")), narrowFace)
                << "the tuning printout is printed in the printer's face, not the application's (Nimbus Sans Narrow "
                   "comes with fonts-urw-base35)";
        }
    }
}

} // namespace
