// The whole report printed through the system's print service to its
// default printer, a PDF queue of CUPS (started by scripts/run-tests.sh):
// the PDF that the queue writes holds the same pages, on the same paper, as
// the PDF that the printer object writes itself, and every page shows the
// same texts in the same places. The service's filters re-encode the fonts
// into glyph codes of their own, so the queue's text cannot be read back:
// the pages are compared as pictures, by where they are dark.
#include "PdfPicture.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/WallClock.h"
#include "report/ReportJob.h"
#include "support/WidgetFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

using namespace kova;
using namespace kova::test;

namespace {

// The pages are drawn at 300 dots an inch, a dot 0.085 mm. The service draws
// the glyphs again from fonts of its own, a little thinner and rounded to the
// dots apart from ours: no dark dot of either page lies further than two dots
// from a dark dot of the other. One letter or digit changed for a like one
// (5 for 6, 0 for 8, d for b, f for r) leaves 20 dots or more with none near
// them; a text one row off, hundreds.
constexpr int kDpi = 300;
constexpr int kRadius = 2;
constexpr int kUnmatchedAllowed = 8; // dots a page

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

// A PDF that its writer has closed ends with the end-of-file mark.
bool Complete(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 32)
        return false;
    f.seek(f.size() - 32);
    return f.read(32).contains("%%EOF") && PdfPageCount(path) > 0;
}

// Dots of a picture as millimetres from the page's left and top edges.
std::string Millimetres(const QRect &r)
{
    const auto mm = [](int dots) { return QString::number(dots * 25.4 / kDpi, 'f', 1); };
    return QStringLiteral("%1-%2 mm from the left, %3-%4 mm from the top")
        .arg(mm(r.left()), mm(r.right() + 1), mm(r.top()), mm(r.bottom() + 1))
        .toStdString();
}

constexpr int kChannel3Rx = ChannelAddress(3); // four bytes, packed decimal, lowest first

SectionTicks AllSections()
{
    SectionTicks all;
    all.fill(true);
    return all;
}

// The whole report written by our own PDF device on the given paper and
// margins.
bool PrintOwnPdf(const QString &file, const QPageLayout &layout)
{
    auto device = std::make_unique<PdfPrintDevice>(file);
    device->printer().setPageLayout(layout);
    Printer pdf(std::move(device));
    return PrintReport(pdf, AllSections(), QStringLiteral("radio.dat"));
}

class CupsReportTest : public WidgetFixture {
protected:
    void TearDown() override
    {
        WallClock::reset();
        WidgetFixture::TearDown();
    }
};

TEST_F(CupsReportTest, TheWholeReportThroughThePrintService)
{
    if (QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "no print service with a default printer (scripts/start-print-service.sh starts one)";
    if (!PdfToolsPresent() || !PdfPicturesPresent())
        GTEST_SKIP() << "pdfinfo and pdftoppm (poppler-utils) are not installed";
    InitAllFrameData();
    for (int n = 1; n <= 16; ++n)
        setImageByte(ChannelAddress(n), n <= 6 ? 0x00 : 0xFF);
    const int rx[] = {0x00, 0x25, 0x06, 0x45}; // channel 3 receives on 450.62500 MHz
    for (int i = 0; i < 4; ++i)
        setImageByte(kChannel3Rx + i, rx[i]);
    WallClock::setManual(QDateTime(QDate(2024, 3, 9), QTime(14, 25, 36))); // one time in all headers

    // The system's printer, its job titled after this run so that the queue's
    // file is told apart from other jobs' (and from files left by earlier
    // runs); our own PDF on the paper and margins that this printer prints on.
    const std::unique_ptr<Printer> system = MakePrinter();
    auto *device = dynamic_cast<QPrinterDevice *>(&system->device());
    ASSERT_NE(device, nullptr);
    const QString job = QStringLiteral("KOVA-215 report %1").arg(QCoreApplication::applicationPid());
    device->printer().setDocName(job);
    const QPageLayout layout = device->printer().pageLayout();
    QTemporaryDir dir;
    const QString own = dir.filePath("own.pdf");
    ASSERT_TRUE(PrintOwnPdf(own, layout));

    const QSet<QString> before = PdfFiles();
    ASSERT_TRUE(PrintReport(*system, AllSections(), QStringLiteral("radio.dat")));
    QString written;
    const bool arrived = QTest::qWaitFor(
        [&] {
            for (const QString &name : PdfFiles() - before) {
                const QString path = QDir(QueueFolder()).filePath(name);
                if (Complete(path) && PdfInfo(path, "Title").contains(job)) {
                    written = path;
                    return true;
                }
            }
            return false;
        },
        90000);
    ASSERT_TRUE(arrived) << "the queue wrote no PDF titled \"" << job.toStdString() << "\" into "
                         << QueueFolder().toStdString();
    const auto removeWritten = qScopeGuard([&] { QFile::remove(written); });

    const int pages = PdfPageCount(own);
    EXPECT_EQ(pages, 9); // five single pages, DTMF and FleetSig, two channel pages
    ASSERT_EQ(PdfPageCount(written), pages);
    const PdfPagePictures ownPages(own, kDpi), queuePages(written, kDpi);
    ASSERT_EQ(ownPages.count(), pages);
    ASSERT_EQ(queuePages.count(), pages);
    for (int page = 1; page <= pages; ++page) {
        const QImage expected = ownPages.page(page), printed = queuePages.page(page);
        ASSERT_EQ(printed.size(), expected.size()) << "page " << page << " is on other paper";
        const auto [missing, added] = ComparePictures(expected, printed, kRadius);
        EXPECT_GT(missing.dark, 10000) << "page " << page << " is nearly blank";
        for (const auto &[d, what] : {std::pair{missing, "missing from"}, std::pair{added, "added in"}}) {
            EXPECT_LE(d.unmatched, kUnmatchedAllowed)
                << "page " << page << ": " << d.unmatched << " of " << d.dark << " dark dots " << what
                << " the queue's print, " << Millimetres(d.where);
        }
    }

    // The comparison tells one digit apart: our own PDF with channel 3 on
    // 460.62500 MHz differs from the queue's print on the first channel page.
    setImageByte(kChannel3Rx + 3, 0x46);
    const QString changed = dir.filePath("changed.pdf");
    ASSERT_TRUE(PrintOwnPdf(changed, layout));
    const auto [missing, added] = ComparePictures(PdfPagePictures(changed, kDpi).page(8), queuePages.page(8), kRadius);
    EXPECT_GT(std::max(missing.unmatched, added.unmatched), kUnmatchedAllowed);
}

} // namespace
