#pragma once
// Sizes and positions of the user interface are given in twips (1/1440 inch).
// Every conversion to screen pixels goes through here.
//
// How the layouts meet the font, decided here once for every window: the
// windows' twips layouts were drawn for an 8-point dialog font whose letters
// (a-z, A-Z) average 5.5 pixels at 96 dpi. Linux's default sans (DejaVu Sans
// 9 pt) averages 7.4, and its captions would be cut off in controls of the
// drawn widths. Therefore
// - the program's font is DialogFont(): Nimbus Sans Narrow 8 pt (the narrow
//   Helvetica-metric face of fonts-urw-base35), whose letters average 5.3
//   pixels, so that every caption fits its control as drawn; Noto Sans CJK SC
//   gives the Chinese captions. UseDialogFont() makes it the application's
//   font at start, before any window. Of the face's files, the OpenType ones
//   (fontconfig's foundry "UKWN") are asked for first: the same design as the
//   Type 1 ones fontconfig would give, on the screen no wider (hinted, a
//   caption comes out a pixel or two narrower at most), and loaded in half
//   the time at start-up;
// - twips become pixels at the screen's logical dpi (96 dpi: 15 twips a
//   pixel). Should a wider font stand in for a missing one, horizontal twips
//   grow by LayoutScaleX(), its letter average over the layouts' 5.5 pixels:
//   each window keeps its layout, wider on the screen, and its captions fit.
//   Vertical twips follow the dpi alone: the font's line fits the rows as
//   drawn.
#include <QFont>
#include <QRect>

class QWidget;

namespace kova {

QFont DialogFont();
// Makes DialogFont() the application's font; once, before any window.
void UseDialogFont();
// The application font's average letter width over the one the layouts were
// drawn for, at least 1 (1 for DialogFont()).
double LayoutScaleX();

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
