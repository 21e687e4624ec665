/*
 * Prints text and lines at positions in twips through a Printer, which tracks the job, and a
 * PrintDevice, which does the output. The first call that measures, draws, turns the page or ends
 * the document starts the job; endDoc or abort closes it. The Qt devices scale twips to printer
 * dots for a QPainter, while the recording device appends items to a list. The devices report
 * failure by throwing PrintError, and a job still open when the Printer is destroyed is aborted.
 */
#include "platform/Printer.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace kova {

// ---- Printer

Printer::Printer(std::unique_ptr<PrintDevice> device) : device_(std::move(device)) {}

// Covers a caller that leaves by an exception between the first output and endDoc.
Printer::~Printer()
{
    if (open_)
        abort();
}

void Printer::ensureBegun()
{
    if (open_)
        return;
    device_->begin();
    // Set only after begin() returned: if it throws, the job counts as not started, there is
    // nothing to abort, and the next call tries again.
    open_ = true;
}

int Printer::scaleWidth()
{
    // Even asking for the page size starts the job, so the printer has to be chosen before the
    // first measurement.
    ensureBegun();
    return device_->scaleWidth();
}

int Printer::scaleHeight()
{
    ensureBegun();
    return device_->scaleHeight();
}

void Printer::print(const QString &text)
{
    ensureBegun();
    device_->text(x_, y_, text, font_);
}

double Printer::textWidth(const QString &text)
{
    ensureBegun();
    return device_->textWidth(text, font_);
}

void Printer::line(double x1, double y1, double x2, double y2)
{
    ensureBegun();
    device_->line(x1, y1, x2, y2);
}

void Printer::newPage()
{
    ensureBegun();
    device_->newPage();
    ++page_;
}

void Printer::endDoc()
{
    // A document on which nothing was drawn is still begun here, so the device sees a begin before
    // the end.
    ensureBegun();
    device_->endDoc(); // a job whose end fails is still open, and is aborted
    open_ = false;
    page_ = 1;
}

void Printer::abort()
{
    if (!open_)
        return;
    // Cleared before the device is called, so an abort that throws is not repeated by the
    // destructor.
    open_ = false;
    page_ = 1;
    device_->abort();
}

// ---- QPrinterDevice

QPrinterDevice::QPrinterDevice(std::unique_ptr<QPrinter> printer) : printer_(std::move(printer)) {}

QPrinterDevice::~QPrinterDevice()
{
    // A painter must finish before the printer it paints on is destroyed.
    if (painter_ && painter_->isActive())
        painter_->end();
}

void QPrinterDevice::begin()
{
    if (!canPrint())
        throw PrintError("no printer installed");
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(printer_.get()))
        throw PrintError("the printer cannot start the job");
}

// Dots per twip, a twip being 1/1440 inch: at 600 dpi the factor is 600 / 1440, so 1440 twips
// become 600 dots.
double QPrinterDevice::scale() const { return printer_->resolution() / 1440.0; }

// The printable area, without the margins, in twips: 4800 dots at 600 dpi are 8 inches, or 11520.
int QPrinterDevice::scaleWidth() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).width() / scale()); }

int QPrinterDevice::scaleHeight() const { return qRound(printer_->pageRect(QPrinter::DevicePixel).height() / scale()); }

QFont QPrinterDevice::qfont(const PrintFont &font) const
{
    QFont f;
    f.setFamilies({QStringLiteral("Nimbus Sans Narrow"), QStringLiteral("Liberation Sans Narrow"),
                   QStringLiteral("Arial Narrow")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(font.size);
    f.setBold(font.bold);
    return f;
}

double QPrinterDevice::textWidth(const QString &text, const PrintFont &font) const
{
    // Measured with the printer's metrics and not the screen's, so the width agrees with what
    // text() draws.
    return QFontMetricsF(qfont(font), printer_.get()).horizontalAdvance(text) / scale();
}

void QPrinterDevice::text(double x, double y, const QString &text, const PrintFont &font)
{
    const QFont f = qfont(font);
    painter_->setFont(f);
    // y is the top of the text but drawText wants the baseline. The ascent is already in dots, so
    // it is added after the scaling.
    const double ascent = QFontMetricsF(f, printer_.get()).ascent();
    painter_->drawText(QPointF(x * scale(), y * scale() + ascent), text);
}

void QPrinterDevice::line(double x1, double y1, double x2, double y2)
{
    // A pen of width 0 draws one dot wide at any resolution.
    painter_->setPen(QPen(Qt::black, 0));
    painter_->drawLine(QPointF(x1 * scale(), y1 * scale()), QPointF(x2 * scale(), y2 * scale()));
}

void QPrinterDevice::newPage()
{
    if (!printer_->newPage())
        throw PrintError("the printer refused a new page");
}

void QPrinterDevice::endDoc()
{
    if (!painter_->end())
        throw PrintError("the printer could not end the job");
}

void QPrinterDevice::abort()
{
    // Nothing to do when the job never started or its painter has already finished.
    if (!painter_ || !painter_->isActive())
        return;
    // Comes before the painter's end(), which would otherwise complete the job as a normal one.
    printer_->abort();
    painter_->end();
}

// ---- SystemPrintDevice

SystemPrintDevice::SystemPrintDevice()
    : QPrinterDevice(std::make_unique<QPrinter>(QPrinterInfo::defaultPrinter(), QPrinter::HighResolution))
{
    printer().setDocName(QStringLiteral("KOVA-215 report"));
}

bool SystemPrintDevice::canPrint() const
{
    // A system with printers but no default one can still print.
    return !QPrinterInfo::defaultPrinter().isNull() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

void SystemPrintDevice::setup(QWidget *parent)
{
    if (!canPrint())
        return;
    // The dialog changes this device's own QPrinter, the one begin() later paints on.
    QPrintDialog dialog(&printer(), parent);
    dialog.exec();
}

// ---- PdfPrintDevice

PdfPrintDevice::PdfPrintDevice(const QString &fileName)
    : QPrinterDevice(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    printer().setOutputFormat(QPrinter::PdfFormat);
    printer().setOutputFileName(fileName);
}

// ---- RecordingPrintDevice

void RecordingPrintDevice::begin()
{
    if (rec_->failAtBegin)
        throw PrintError("no printer installed");
}

double RecordingPrintDevice::textWidth(const QString &text, const PrintFont &font) const
{
    // A made-up width that depends on no installed font: 5 characters at size 8 measure 5 * 10 * 8
    // = 400.
    return text.size() * 10.0 * font.size;
}

void RecordingPrintDevice::record(PrintItem item)
{
    // Compared with the number of items already recorded: a failAt of 3 lets three items through
    // and throws on the fourth, which is not added.
    if (rec_->failAt == rec_->items.size())
        throw PrintError("the printer reported an error");
    item.page = page_;
    rec_->items.append(item);
}

void RecordingPrintDevice::text(double x, double y, const QString &text, const PrintFont &font)
{
    record({PrintItem::Text, 0, x, y, 0, 0, text, font});
}

void RecordingPrintDevice::line(double x1, double y1, double x2, double y2)
{
    record({PrintItem::Line, 0, x1, y1, x2, y2, {}, {}});
}

void RecordingPrintDevice::newPage()
{
    record({PrintItem::NewPage, 0, 0, 0, 0, 0, {}, {}});
    // Raised after the recording, so the NewPage item carries the number of the page being left.
    ++page_;
}

void RecordingPrintDevice::endDoc() { record({PrintItem::EndDoc, 0, 0, 0, 0, 0, {}, {}}); }

void RecordingPrintDevice::abort()
{
    rec_->items.append({PrintItem::Abort, page_, 0, 0, 0, 0, {}, {}}); // an abort is always recorded
}

// ---- The source of the program's printer

namespace {
PrinterSource &Source()
{
    static PrinterSource source;
    return source;
}
} // namespace

void SetPrinterSource(PrinterSource source) { Source() = std::move(source); }

void ResetPrinterSource() { Source() = nullptr; }

std::unique_ptr<Printer> MakePrinter()
{
    // Without a source, as after ResetPrinterSource, the printer is the system's.
    if (Source())
        return std::make_unique<Printer>(Source()());
    return std::make_unique<Printer>(std::make_unique<SystemPrintDevice>());
}

} // namespace kova
