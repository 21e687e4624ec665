#pragma once
// The printout of the radio's tuning data: one page with the model lines and
// the alignment values of the fifteen tuning items at their test points,
// after the user confirms it. Reads the image; writes nothing.
#include "platform/Printer.h"

#include <QString>
#include <cstdint>

class QWidget;

namespace kova {

// The model and band lines of the printout for a model and band code pair.
struct TuningModelLines {
    QString model;
    QString band;
};
TuningModelLines TuningModelLinesOf(uint8_t modelCode, uint8_t bandCode);

// Asks for confirmation, then prints the page on `printer` and ends it.
// Cancel prints nothing; a printer failure aborts the job and is shown.
// The result says whether the page was printed.
bool PrintTuningData(Printer &printer, const QString &dataFileName, QWidget *parent = nullptr);

} // namespace kova
