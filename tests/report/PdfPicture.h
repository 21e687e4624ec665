#pragma once
// The pages of a PDF file as grey pictures, drawn by poppler's pdftoppm, and
// the comparison of two such pictures by their dark dots: what a reader sees
// printed, whatever fonts and glyph codes the file holds.
#include "PdfText.h"

#include <QDir>
#include <QImage>
#include <QRect>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace kova::test {

inline bool PdfPicturesPresent() { return !QStandardPaths::findExecutable("pdftoppm").isEmpty(); }

// Every page of a PDF file drawn grey at dpi dots an inch, in one run of the
// tool; the pictures wait in a folder of their own until this object goes.
class PdfPagePictures {
public:
    PdfPagePictures(const QString &file, int dpi)
    {
        QProcess p;
        p.start("pdftoppm", {"-q", "-gray", "-r", QString::number(dpi), file, dir_.filePath("page")});
        p.waitForFinished(30000);
        // page-1.pgm on, or page-01.pgm on where there are ten pages or more.
        files_ = QDir(dir_.path()).entryList({"page-*.pgm"}, QDir::Files, QDir::Name);
    }

    int count() const { return int(files_.size()); }

    // Page n (from 1); a null picture where there is none.
    QImage page(int n) const
    {
        if (n < 1 || n > count())
            return {};
        return QImage(dir_.filePath(files_[n - 1])).convertToFormat(QImage::Format_Grayscale8);
    }

private:
    QTemporaryDir dir_;
    QStringList files_;
};

// The dark dots of one picture that have no dark dot of the other near them.
struct PictureDifference {
    int dark = 0;      // dark dots of the picture
    int unmatched = 0; // of them, those with no dark dot of the other within the radius
    QRect where;       // the unmatched dots' bounds
};

namespace detail {

constexpr int kDarkBelow = 128; // grey levels 0..255

// One byte a dot, 1 where dark.
inline std::vector<uint8_t> DarkDots(const QImage &picture)
{
    const int w = picture.width();
    std::vector<uint8_t> dark(size_t(w) * picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const uchar *line = picture.constScanLine(y);
        for (int x = 0; x < w; ++x)
            dark[size_t(y) * w + x] = line[x] < kDarkBelow;
    }
    return dark;
}

inline bool DarkNear(const std::vector<uint8_t> &dark, int width, int height, int x, int y, int radius)
{
    for (int ny = std::max(0, y - radius); ny <= std::min(height - 1, y + radius); ++ny) {
        for (int nx = std::max(0, x - radius); nx <= std::min(width - 1, x + radius); ++nx) {
            if (dark[size_t(ny) * width + nx])
                return true;
        }
    }
    return false;
}

inline PictureDifference Unmatched(const std::vector<uint8_t> &dark, const std::vector<uint8_t> &other, int width,
                                   int height, int radius)
{
    PictureDifference d;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * width + x;
            if (!dark[i])
                continue;
            ++d.dark;
            if (!other[i] && !DarkNear(other, width, height, x, y, radius)) {
                ++d.unmatched;
                d.where |= QRect(x, y, 1, 1);
            }
        }
    }
    return d;
}

} // namespace detail

// The dark dots of a with no dark dot of b within `radius` dots across,
// along or aslant (first), and the same of b against a (second). The
// pictures must be of one size.
inline std::pair<PictureDifference, PictureDifference> ComparePictures(const QImage &a, const QImage &b, int radius)
{
    const int w = a.width(), h = a.height();
    const std::vector<uint8_t> darkA = detail::DarkDots(a), darkB = detail::DarkDots(b);
    return {detail::Unmatched(darkA, darkB, w, h, radius), detail::Unmatched(darkB, darkA, w, h, radius)};
}

} // namespace kova::test
