#pragma once
// The page of the printed report: the grid of rows and columns that every
// text is placed on, the page header with the radio's model, the section
// title and the footer with the page number. The tuning printout uses the
// same grid.
#include "platform/Printer.h"

#include <QString>
#include <cstdint>

namespace kova {

// Rounds to the nearest integer, a half to the even neighbour; a value
// outside 32 bits throws std::overflow_error.
int32_t RoundToLong(double value);

// The grid of one job, computed from the printable area (twips): a left
// margin of 10 % of the width, 130 columns over 90 % of it, a top margin of
// 5 % of the height and 60 rows over 90 % of it.
struct PageGrid {
    int32_t x0 = 0, dx = 0, y0 = 0, dy = 0;
    static PageGrid of(int width, int height);
    int32_t x(int column) const; // checked 32-bit arithmetic
    int32_t y(int row) const;
};

// The header's texts for a model and band code pair; empty texts for a pair
// the header does not know.
struct HeaderModel {
    QString model;
    QString radioType;
    QString frequency;
};
HeaderModel HeaderModelOf(uint8_t modelCode, uint8_t bandCode);

// One report page in progress: the printer, the grid and what the header
// shows.
class ReportPage {
public:
    ReportPage(Printer &printer, const QString &dataFileName);

    void printAt(int32_t x, int32_t y, const QString &text);
    void cell(int row, int column, const QString &text) { printAt(grid_.x(column), grid_.y(row), text); }
    // The header: the title centred, date and time, four rows (Model Type,
    // Radio Type, Frequency, File Name) with `values` between two rules; it
    // leaves the 10 pt body font.
    void header(const QString &title, const QString (&values)[4]);
    // The report's header: its title and the model of the image.
    void header();
    void sectionTitle(const QString &title)
    {
        title_ = title;
        cell(10, 0, title);
    }
    // Ends the page with its footer and starts the next with the header and
    // the same section title.
    void nextPage();
    void footer(const QString &text); // centred near the foot of the page
    void footer() { footer(QStringLiteral("- %1 -").arg(printer_.page())); }

private:
    void centred(int32_t y, const QString &text);
    Printer &printer_;
    QString dataFileName_;
    QString title_; // of the section being printed
    PageGrid grid_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace kova
