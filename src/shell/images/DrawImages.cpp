// Draws the program's own images (window icon, background tile, toolbar
// buttons) with QPainter and writes them as PNG files into the folder given on
// the command line. The PNG files are kept in the repository; run this only to
// redraw them:  kova_draw_images src/shell/images
#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>
#include <cstdio>
#include <functional>

namespace {

using Painter = std::function<void(QPainter &)>;

// Runs one drawing function on a fresh image and writes the result. A failed write is reported on
// stderr and returned as false, which leaves the caller free to go on with the other images.
bool save(const QString &folder, const QString &name, QSize size, const Painter &paint,
          QColor background = Qt::transparent)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, so it is filled before anything is drawn; with the
    // default colour, whatever the drawing leaves untouched stays transparent.
    image.fill(background);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // Painting ends before the image is saved, so that the file gets the finished drawing.
    p.end();
    const QString path = QDir(folder).filePath(name);
    if (!image.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// A hand-held radio on a 48-unit grid: body, antenna, display, keypad, grille.
void radio(QPainter &p, double scale)
{
    // Scales pen widths as well as coordinates: at 16 pixels the factor is 1/3 and the 1.2 outline
    // becomes 0.4 pixels wide.
    p.scale(scale, scale);
    const QColor body(0x2f, 0x3b, 0x4c), edge(0x16, 0x1d, 0x27);
    p.setPen(QPen(edge, 1.2));
    p.setBrush(edge);
    // The antenna and the knob reach below y = 11, where the body starts. The body is painted
    // after them and covers their lower ends, so this order matters.
    p.drawRoundedRect(QRectF(29, 2, 5, 14), 2, 2); // antenna
    p.setBrush(QColor(0xd9, 0x4f, 0x2b));
    p.drawRoundedRect(QRectF(17, 6, 5, 6), 1.5, 1.5); // channel knob
    p.setBrush(body);
    p.drawRoundedRect(QRectF(11, 11, 26, 35), 5, 5); // body
    p.setPen(QPen(edge, 0.8));
    p.setBrush(QColor(0x9f, 0xe0, 0xa8));
    p.drawRoundedRect(QRectF(15, 15, 18, 9), 1.5, 1.5); // display
    p.setPen(QPen(QColor(0x2c, 0x6e, 0x3a), 1.2));
    p.drawLine(QPointF(17.5, 19.5), QPointF(25, 19.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc8, 0xd2, 0xdc));
    // Columns start at 15.5, 21.5 and 27.5, and the last key ends at 32, inside the display's
    // right edge at 33.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            p.drawRoundedRect(QRectF(15.5 + 6 * c, 27 + 4.5 * r, 4.5, 3), 1, 1); // keys
    p.setPen(QPen(QColor(0x8a, 0x97, 0xa6), 1.2));
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(16, 38 + 2.6 * i), QPointF(32, 38 + 2.6 * i)); // grille
}

// The background tile, 145 x 148 pixels: soft blue-grey with faint radio waves
// around a small mast; everything stays inside the tile so that tiles join.
void backgroundTile(QPainter &p)
{
    p.fillRect(QRectF(0, 0, 145, 148), QColor(0xdd, 0xe4, 0xec));
    const QPointF mast(72.5, 80);
    p.setPen(QPen(QColor(0xc2, 0xcd, 0xda), 2));
    // Four rings with radii 14, 28, 42 and 56. drawArc counts in sixteenths of a degree,
    // counter-clockwise from three o'clock, so the arcs run from 30 to 150 degrees above the mast
    // and from 210 to 330 below it. The largest spans x 16.5 to 128.5 and y 24 to 136, clear of
    // the tile's edges.
    for (int r = 14; r <= 56; r += 14) {
        p.drawArc(QRectF(mast.x() - r, mast.y() - r, 2 * r, 2 * r), 30 * 16, 120 * 16);
        p.drawArc(QRectF(mast.x() - r, mast.y() - r, 2 * r, 2 * r), 210 * 16, 120 * 16);
    }
    p.setPen(QPen(QColor(0xb4, 0xc1, 0xd0), 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(mast, mast + QPointF(0, 30));
    p.drawLine(mast + QPointF(0, 30), mast + QPointF(-8, 40));
    p.drawLine(mast + QPointF(0, 30), mast + QPointF(8, 40));
    p.setBrush(QColor(0xb4, 0xc1, 0xd0));
    p.drawEllipse(mast, 3, 3);
}

const QColor kInk(0x33, 0x3d, 0x4a);

// The page with a folded corner, on the 16-unit grid of the button icons. Edges lie on half units
// so that a one-pixel pen covers whole pixels instead of being smeared over two by antialiasing.
// Pen and brush stay changed afterwards, so a caller sets its own.
void sheet(QPainter &p)
{
    QPainterPath path;
    path.moveTo(3.5, 1.5);
    path.lineTo(10, 1.5);
    path.lineTo(13.5, 5);
    path.lineTo(13.5, 14.5);
    path.lineTo(3.5, 14.5);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(10, 1.5), QPointF(10, 5), QPointF(13.5, 5)}));
}

void iconNew(QPainter &p)
{
    sheet(p);
    p.setPen(QPen(QColor(0xe0, 0xa0, 0x10), 1.4));
    p.drawLine(QPointF(5, 10), QPointF(11, 10));
    p.drawLine(QPointF(8, 7), QPointF(8, 13));
}

void iconOpen(QPainter &p)
{
    p.setPen(QPen(QColor(0x8a, 0x64, 0x12), 1));
    p.setBrush(QColor(0xf2, 0xc9, 0x4c));
    p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(13.5, 5), QPointF(13.5, 13.5),
                             QPointF(1.5, 13.5)}));
    p.setBrush(QColor(0xf8, 0xdc, 0x80));
    // The front flap is painted over the back of the folder and shares its bottom edge.
    p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
}

void iconSave(QPainter &p)
{
    p.setPen(QPen(QColor(0x1d, 0x33, 0x5c), 1));
    p.setBrush(QColor(0x3b, 0x6c, 0xc4));
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 1.5, 1.5);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 2, 8, 5));
    p.setBrush(QColor(0xc8, 0xd2, 0xdc));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setBrush(QColor(0x1d, 0x33, 0x5c));
    p.drawRect(QRectF(9, 3, 2, 3));
}

void iconPrint(QPainter &p)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5));
    p.setBrush(QColor(0x9a, 0xa5, 0xb1));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1.5, 1.5);
    p.setBrush(Qt::white);
    // Painted after the casing, whose lower edge it overlaps from y = 10.5 to 12.5, so this sheet
    // appears in front while the upper one ends at the casing's top.
    p.drawRect(QRectF(4.5, 10.5, 7, 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xb0, 0x4a));
    p.drawEllipse(QPointF(12, 8.5), 0.9, 0.9);
}

// A small radio with an arrow: into the computer (read) or out to the radio (write).
void transfer(QPainter &p, bool read)
{
    p.setPen(QPen(kInk, 1));
    p.setBrush(kInk);
    p.drawRect(QRectF(3.5, 0.5, 1.2, 4));
    p.setBrush(QColor(0x2f, 0x3b, 0x4c));
    p.drawRoundedRect(QRectF(1.5, 4.5, 6, 10), 1.5, 1.5);
    p.setBrush(QColor(0x9f, 0xe0, 0xa8));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(2.8, 6, 3.4, 2.5));
    const QColor arrow = read ? QColor(0x2a, 0x8f, 0x3c) : QColor(0xd9, 0x4f, 0x2b);
    p.setPen(QPen(arrow, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Both arrows use the same shaft, which starts at x = 9, clear of the radio's right edge at
    // 7.5. The head sits at the right end for read and at the left end, next to the radio, for
    // write.
    if (read) {
        p.drawLine(QPointF(9, 9.5), QPointF(14.5, 9.5));
        p.drawPolyline(QPolygonF({QPointF(12, 7), QPointF(14.5, 9.5), QPointF(12, 12)}));
    } else {
        p.drawLine(QPointF(9, 9.5), QPointF(14.5, 9.5));
        p.drawPolyline(QPolygonF({QPointF(11.5, 7), QPointF(9, 9.5), QPointF(11.5, 12)}));
    }
}

void iconAbout(QPainter &p)
{
    p.setPen(QPen(QColor(0x1d, 0x33, 0x5c), 1));
    p.setBrush(QColor(0x3b, 0x6c, 0xc4));
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 4.8), 1.2, 1.2);
    p.drawRoundedRect(QRectF(7, 7, 2, 5.5), 0.8, 0.8);
}

} // namespace

int main(int argc, char **argv)
{
    // Created before the arguments are counted, because Qt takes the options it recognises out of
    // argc and argv.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too and accepts a folder that already exists. Its result is
    // not tested; a folder that cannot be made shows up as failed writes below.
    QDir().mkpath(out);
    bool ok = true;
    // The &= operator does not short-circuit, so after one failed write the remaining images are
    // still attempted and ok stays false.
    for (int size : {16, 32, 48})
        ok &= save(out, QStringLiteral("kova215-%1.png").arg(size), QSize(size, size),
                   [size](QPainter &p) { radio(p, size / 48.0); });
    ok &= save(out, QStringLiteral("background.png"), QSize(145, 148), backgroundTile);
    // The lambdas fix the direction argument, since a Painter takes the QPainter alone.
    const std::pair<const char *, Painter> buttons[] = {
        {"new.png", iconNew},
        {"open.png", iconOpen},
        {"save.png", iconSave},
        {"print.png", iconPrint},
        {"read.png", [](QPainter &p) { transfer(p, true); }},
        {"write.png", [](QPainter &p) { transfer(p, false); }},
        {"about.png", iconAbout},
    };
    for (const auto &[name, paint] : buttons)
        ok &= save(out, QString::fromLatin1(name), QSize(16, 16), paint);
    // Exit code 1 means at least one image could not be written; 2 is kept for a missing folder
    // argument.
    return ok ? 0 : 1;
}
