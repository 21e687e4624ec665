#pragma once
// The bodies of the report's sections. Each prints on the current page below
// the section title, from its own copy of the memory image, and never
// changes the image or the channel editors' texts. A byte the program never
// stores prints "---" (the report goes on).
#include "model/FrameData.h"
#include "report/ReportPage.h"

#include <QString>
#include <QStringList>

namespace kova {

void PrintOptionalFeatures(ReportPage &page, const FrameData &image);
void PrintKeyAssignment(ReportPage &page, const FrameData &image);
void PrintScanInformation(ReportPage &page, const FrameData &image);
void PrintDtmf(ReportPage &page, const FrameData &image);
void PrintFleetSig(ReportPage &page, const FrameData &image);
void PrintTestFrequency(ReportPage &page, const FrameData &image);
void PrintEmbeddedMessage(ReportPage &page, const FrameData &image);

// Four channels a page; a fifth goes on the next page of the section. The
// job prints the first header and the last footer.
void PrintChannelInformation(ReportPage &page, const FrameData &image);

// The texts of one channel's block, in the report's own words.
struct ChannelBlock {
    QString rxFreq, txFreq, decode, encode, selSignal, busyLock, spMute;
    QString txPower, wideNarrow, pttId, autoDial, shift, scanAdd, priority, compander;
};
ChannelBlock DecodeChannelBlock(const FrameData &image, int n);

} // namespace kova
