// The whole report printed through the system's print service to its
// default printer, a PDF queue of CUPS (started by scripts/run-tests.sh):
// the PDF that the queue writes holds the same pages, each with as many
// characters, as the PDF that the printer object writes itself.
#include "PdfText.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "report/ReportJob.h"
#include "support/WidgetFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <pwd.h>
#include <unistd.h>

using namespace kova;
using namespace kova::test;

namespace {

// Where cups-pdf writes the jobs of this user.
QString QueueFolder()
{
    const passwd *pw = getpwuid(getuid());
    return QDir(pw ? QString::fromLocal8Bit(pw->pw_dir) : QDir::homePath()).filePath("PDF");
}

QSet<QString> PdfFiles()
{
    const QStringList names = QDir(QueueFolder()).entryList({"*.pdf"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// The characters of a page, blanks left out. The print service's filters
// re-encode the fonts into glyph codes of their own, so a page's text is
// compared by its characters' count, which every text of the page adds to;
// the text tool may merge a few touching glyphs of the re-encoded fonts, so
// a difference of 5 % is allowed.
int Characters(const QString &text)
{
    return int(QString(text).remove(QRegularExpression(QStringLiteral("\\s"))).size());
}

class CupsReportTest : public WidgetFixture {};

TEST_F(CupsReportTest, TheWholeReportThroughThePrintService)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "no print service with a default printer (scripts/start-print-service.sh starts one)";
    if (!PdfToolsPresent())
        GTEST_SKIP() << "pdfinfo and pdftotext (poppler-utils) are not installed";
    InitAllFrameData();
    for (int n = 1; n <= 16; ++n)
        setImageByte(ChannelAddress(n), n <= 6 ? 0x00 : 0xFF);

    SectionTicks all;
    all.fill(true);
    QTemporaryDir dir;
    const QString own = dir.filePath("own.pdf");
    auto device = std::make_unique<PdfPrintDevice>(own);
    device->printer().setPageLayout(QPrinter(QPrinterInfo::defaultPrinter()).pageLayout()); // the queue's paper
    Printer pdf(std::move(device));
    ASSERT_TRUE(PrintReport(pdf, all, QStringLiteral("radio.dat")));

    const QSet<QString> before = PdfFiles();
    ASSERT_TRUE(PrintReport(*MakePrinter(), all, QStringLiteral("radio.dat")));
    QString written;
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const QString &name : PdfFiles() - before) {
                const QString path = QDir(QueueFolder()).filePath(name);
                if (PdfPageCount(path) > 0) {
                    written = path;
                    return true;
                }
            }
            return false;
        },
        90000);
    ASSERT_TRUE(arrived) << "the queue wrote no PDF into " << QueueFolder().toStdString();

    const int pages = PdfPageCount(own);
    EXPECT_EQ(pages, 9); // five single pages, DTMF and FleetSig titles, two channel pages
    ASSERT_EQ(PdfPageCount(written), pages);
    for (int page = 1; page <= pages; ++page) {
        const int expected = Characters(PdfPageText(own, page));
        EXPECT_GT(expected, 40) << page;
        EXPECT_NEAR(Characters(PdfPageText(written, page)), expected, 1 + expected / 20) << page;
    }
    QFile::remove(written);
}

} // namespace
