// One report written to a PDF file through the printer object's PDF device,
// read back with poppler's tools: its pages and their texts, Chinese included.
#include "PdfText.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "report/ReportJob.h"
#include "resources/StringTable.h"
#include "support/WidgetFixture.h"

#include <QTemporaryDir>

using namespace kova;
using namespace kova::test;

namespace {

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

} // namespace
