#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace kova {

namespace {

constexpr double kTwipsPerInch = 1440.0;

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

int roundToInt(double x) { return static_cast<int>(std::lround(x)); }

} // namespace

double TwipsPerPixelX() { return kTwipsPerInch / dpiX(); }
double TwipsPerPixelY() { return kTwipsPerInch / dpiY(); }

int TwipsToPixelsX(int twips) { return roundToInt(twips / TwipsPerPixelX()); }
int TwipsToPixelsY(int twips) { return roundToInt(twips / TwipsPerPixelY()); }
int PixelsToTwipsX(int pixels) { return roundToInt(pixels * TwipsPerPixelX()); }
int PixelsToTwipsY(int pixels) { return roundToInt(pixels * TwipsPerPixelY()); }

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

QRect GeometryTwips(const QWidget *widget)
{
    const QRect g = widget->geometry();
    return QRect(PixelsToTwipsX(g.x()), PixelsToTwipsY(g.y()), PixelsToTwipsX(g.width()), PixelsToTwipsY(g.height()));
}

} // namespace kova
