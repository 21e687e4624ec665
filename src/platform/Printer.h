#pragma once
// The printer object of the program: a page in scale units (twips), a
// current point at the top of the next text, a font of which only the bold
// attribute and the size are ever set, and the page, line and end-of-job
// operations. What it draws on is a PrintDevice:
//  - SystemPrintDevice: the system's default printer through Qt's print
//    support (CUPS); no printer installed makes the job fail at its start;
//  - PdfPrintDevice: the same drawing written to a PDF file;
//  - RecordingPrintDevice: records every text, line and page break with its
//    place and font; it can fail on request, for tests.
// Every failure of a device is thrown as PrintError. A job that fails is
// aborted with abort(): it is never left open for the next print.
//
// The face a QPrinterDevice prints in is the printer's own, not the
// application's: a narrow sans serif (Nimbus Sans Narrow, from the URW fonts
// that the print service's Ghostscript brings; Liberation Sans Narrow or Arial
// Narrow, their metric twins, where it is missing), at the sizes the pages
// ask for. The report and the tuning printout place each value at a fixed
// column of their page grid, and the longest labels ("Data TX Modulation
// Delay Timer [ms]" before column 40, "Battery Warning Level" before column
// 25 of the tuning page) end before their value's column on an A4 or Letter
// page only in a face this narrow: in the desktop's DejaVu Sans at 10 pt the
// first needs 47 columns where it has 36. Chinese text falls back to the
// system's CJK face, and fits as well.
#include <QFont>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

class QPrinter;
class QPainter;
class QWidget;

namespace kova {

struct PrintError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct PrintFont {
    bool bold = false;
    double size = 10;
    bool operator==(const PrintFont &o) const { return bold == o.bold && size == o.size; }
};

class PrintDevice {
public:
    virtual ~PrintDevice() = default;
    // Opens the job; throws PrintError when there is nothing to print on.
    virtual void begin() = 0;
    virtual int scaleWidth() const = 0;  // twips
    virtual int scaleHeight() const = 0; // twips
    virtual double textWidth(const QString &text, const PrintFont &font) const = 0;
    // Text whose top left corner is at (x, y), twips.
    virtual void text(double x, double y, const QString &text, const PrintFont &font) = 0;
    virtual void line(double x1, double y1, double x2, double y2) = 0;
    virtual void newPage() = 0;
    virtual void endDoc() = 0;
    virtual void abort() = 0;
    // The platform's print setup for this device; nothing when it has none.
    virtual void setup(QWidget *parent) { (void)parent; }
};

class Printer {
public:
    explicit Printer(std::unique_ptr<PrintDevice> device);
    ~Printer(); // a job still open is aborted

    int scaleWidth();
    int scaleHeight();
    void setCurrentX(double x) { x_ = x; }
    void setCurrentY(double y) { y_ = y; }
    void setFontBold(bool bold) { font_.bold = bold; }
    void setFontSize(double size) { font_.size = size; }
    int page() const { return page_; }
    void print(const QString &text); // at the current point
    double textWidth(const QString &text);
    void line(double x1, double y1, double x2, double y2);
    void newPage();
    void endDoc();
    void abort();
    void setup(QWidget *parent) { device_->setup(parent); }
    PrintDevice &device() { return *device_; }

private:
    void ensureBegun();
    std::unique_ptr<PrintDevice> device_;
    double x_ = 0;
    double y_ = 0;
    PrintFont font_;
    int page_ = 1;
    bool open_ = false;
};

// Draws on a QPrinter with a QPainter; the painter starts with the job.
class QPrinterDevice : public PrintDevice {
public:
    explicit QPrinterDevice(std::unique_ptr<QPrinter> printer);
    ~QPrinterDevice() override;
    void begin() override;
    int scaleWidth() const override;
    int scaleHeight() const override;
    double textWidth(const QString &text, const PrintFont &font) const override;
    void text(double x, double y, const QString &text, const PrintFont &font) override;
    void line(double x1, double y1, double x2, double y2) override;
    void newPage() override;
    void endDoc() override;
    void abort() override;
    QPrinter &printer() { return *printer_; }

protected:
    virtual bool canPrint() const { return true; }

private:
    double scale() const; // device dots per twip
    QFont qfont(const PrintFont &font) const;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QPainter> painter_;
};

// The system's default printer; fails when the system has none.
class SystemPrintDevice : public QPrinterDevice {
public:
    SystemPrintDevice();
    void setup(QWidget *parent) override; // Qt's print dialog on this printer

protected:
    bool canPrint() const override;
};

class PdfPrintDevice : public QPrinterDevice {
public:
    explicit PdfPrintDevice(const QString &fileName);
};

// One recorded drawing.
struct PrintItem {
    enum Kind { Text, Line, NewPage, EndDoc, Abort };
    Kind kind = Text;
    int page = 1;
    double x = 0, y = 0, x2 = 0, y2 = 0;
    QString text;
    PrintFont font;
};

// What a recording device records, and how it is to fail; shared with the
// test that reads it after the job.
struct PrintRecord {
    int width = 12000;        // twips
    int height = 16000;       // twips
    int failAt = -1;          // item number n (0 = the first) throws instead; -1 never
    bool failAtBegin = false; // the job fails before anything is drawn
    QVector<PrintItem> items;
};

class RecordingPrintDevice : public PrintDevice {
public:
    explicit RecordingPrintDevice(std::shared_ptr<PrintRecord> record) : rec_(std::move(record)) {}

    void begin() override;
    int scaleWidth() const override { return rec_->width; }
    int scaleHeight() const override { return rec_->height; }
    // 10 twips a character per point of size.
    double textWidth(const QString &text, const PrintFont &font) const override;
    void text(double x, double y, const QString &text, const PrintFont &font) override;
    void line(double x1, double y1, double x2, double y2) override;
    void newPage() override;
    void endDoc() override;
    void abort() override;

private:
    void record(PrintItem item);
    std::shared_ptr<PrintRecord> rec_;
    int page_ = 1;
};

// Where the program's printer comes from: the system's default printer,
// unless a test installs a device of its own. Reset by ResetPrinterSource().
using PrinterSource = std::function<std::unique_ptr<PrintDevice>()>;
void SetPrinterSource(PrinterSource source);
std::unique_ptr<Printer> MakePrinter();
void ResetPrinterSource();

} // namespace kova
