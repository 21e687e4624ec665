#pragma once
// The printed report: the ticked sections in their fixed order, each from a
// new page with the page header, the section title and the footer. A job
// that fails is aborted and the user told; nothing of the image changes.
#include "platform/Printer.h"

#include <QString>
#include <array>

class QWidget;

namespace kova {

constexpr int kReportSections = 8;
using SectionTicks = std::array<bool, kReportSections>;

// The title's string number of section k.
int SectionTitleNumber(int k);

// Prints the ticked sections on `printer` and ends the document. On a
// failure the job is aborted and the message shown; the result is false.
bool PrintReport(Printer &printer, const SectionTicks &ticked, const QString &dataFileName, QWidget *parent = nullptr);

// The message of a job that could not be printed, the same in both languages.
QString PrintFailureText();

} // namespace kova
