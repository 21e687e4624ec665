/*
 * Converts twips to pixels and back for widget geometry, and supplies the application font that
 * the horizontal scale is measured against. The factors are worked out on every call from the
 * primary screen's dpi and, horizontally, from the current application font. Geometry that is
 * already set does not follow a later font change, so UseDialogFont has to run before the first
 * layout.
 */
#include "platform/Twips.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace kova {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// The average letter width of the font the layouts were drawn for, in pixels
// at 96 dpi.
constexpr double kLayoutLetterWidth = 5.5;
constexpr double kDialogPointSize = 8.0;

// Never returns zero or less: 96 stands in when there is no screen or no usable dpi, which keeps
// the divisions below defined.
double dpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

double dpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// Halves go away from zero, 2.5 to 3 and -2.5 to -3.
int roundToInt(double x) { return static_cast<int>(std::lround(x)); }

} // namespace

QFont DialogFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("Nimbus Sans Narrow [UKWN]"), QStringLiteral("Nimbus Sans Narrow"),
                      QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(kDialogPointSize);
    return font;
}

void UseDialogFont() { QApplication::setFont(DialogFont()); }

double LayoutScaleX()
{
    // Measured once per application font (and screen resolution).
    struct Measure {
        QFont font;
        double dpi = 0;
        double scale = 1;
    };
    static Measure last;
    const QFont font = QGuiApplication::font();
    const double dpi = dpiX();
    // last.dpi starts at 0, which dpiX() never returns, so the first call always measures.
    if (last.dpi != dpi || !(last.font == font)) {
        const QString letters = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const double average = QFontMetricsF(font).horizontalAdvance(letters) / letters.size();
        // The drawn letter width grows with the dpi: at 120 dpi it is 5.5 × 120 / 96 = 6.875
        // pixels, so an average of 8.25 gives a scale of 1.2. A narrower font gives 1, so layouts
        // never shrink.
        last = {font, dpi, std::max(1.0, average / (kLayoutLetterWidth * dpi / 96.0))};
    }
    return last.scale;
}

// At 96 dpi a scale of 1.25 leaves 12 twips a pixel instead of 15, so 1200 twips become 100 pixels
// rather than 80.
double TwipsPerPixelX() { return kTwipsPerInch / dpiX() / LayoutScaleX(); }
double TwipsPerPixelY() { return kTwipsPerInch / dpiY(); }

int TwipsToPixelsX(int twips) { return roundToInt(twips / TwipsPerPixelX()); }
int TwipsToPixelsY(int twips) { return roundToInt(twips / TwipsPerPixelY()); }
int PixelsToTwipsX(int pixels) { return roundToInt(pixels * TwipsPerPixelX()); }
int PixelsToTwipsY(int pixels) { return roundToInt(pixels * TwipsPerPixelY()); }

// Position and size are rounded separately, so a right edge can miss a neighbour's left edge by a
// pixel: at 15 twips a pixel, left 22 and width 22 end at pixel 2, while a left of 44 starts at 3.
QRect TwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixelsX(left), TwipsToPixelsY(top), TwipsToPixelsX(width), TwipsToPixelsY(height));
}

void SetGeometryTwips(QWidget *widget, int left, int top, int width, int height)
{
    widget->setGeometry(TwipsRect(left, top, width, height));
}

void MoveTwips(QWidget *widget, int left, int top) { widget->move(TwipsToPixelsX(left), TwipsToPixelsY(top)); }

void ResizeTwips(QWidget *widget, int width, int height)
{
    widget->resize(TwipsToPixelsX(width), TwipsToPixelsY(height));
}

// The result is a rounded pixel count turned back: 100 twips become 7 pixels and read back as 105.
QRect GeometryTwips(const QWidget *widget)
{
    const QRect g = widget->geometry();
    return QRect(PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()), PixelsToTwipsX(g.width()), PixelsToTwipsY(g.height()));
}

} // namespace kova
