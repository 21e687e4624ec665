#pragma once
// Sizes and positions of the user interface are given in twips (1/1440 inch).
// Every conversion to screen pixels goes through here, from the screen's
// logical dots per inch (96 dpi: 15 twips a pixel).
#include <QRect>

class QWidget;

namespace kova {

double TwipsPerPixelX();
double TwipsPerPixelY();

// Rounded to the nearest pixel or twip.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

// A rectangle given in twips, in pixels.
QRect TwipsRect(int left, int top, int width, int height);

// Places a widget inside its parent; all four values in twips.
void SetGeometryTwips(QWidget *widget, int left, int top, int width, int height);
void MoveTwips(QWidget *widget, int left, int top);
void ResizeTwips(QWidget *widget, int width, int height);
// Where a widget lies inside its parent (left, top, width, height), in twips.
QRect GeometryTwips(const QWidget *widget);

} // namespace kova
