#include "report/ReportJob.h"

#include "model/ModelState.h"
#include "platform/MessageBox.h"
#include "report/ReportSections.h"
#include "resources/StringTable.h"

#include <stdexcept>

namespace kova {

namespace {

using SectionBody = void (*)(ReportPage &, const FrameData &);

struct Section {
    int title; // string number
    SectionBody body;
};

// In the order the report prints them. The print list offers no box for the
// DTMF, FleetSig and test frequency pages; the job prints them when asked.
const Section kSections[kReportSections] = {
    {41, PrintOptionalFeatures}, {141, PrintKeyAssignment}, {142, PrintScanInformation}, {123, PrintDtmf},
    {124, PrintFleetSig},        {185, PrintTestFrequency}, {47, PrintEmbeddedMessage},  {195, PrintChannelInformation},
};

} // namespace

int SectionTitleNumber(int k) { return kSections[k].title; }

QString PrintFailureText()
{
    return QStringLiteral("打印之前必须已经安装打印机。\r\n"
                          "要安装打印机，请单击\"开始\"，指向\"设置\",选定\"打印机\"，然后再双击\"添加打印机\"。");
}

bool PrintReport(Printer &printer, const SectionTicks &ticked, const QString &dataFileName, QWidget *parent)
{
    const FrameData image = Model().frameData; // the report's own copy
    try {
        ReportPage page(printer, dataFileName);
        for (int k = 0; k < kReportSections; ++k) {
            if (!ticked[k])
                continue;
            page.header();
            page.sectionTitle(LoadLangString(kSections[k].title));
            kSections[k].body(page, image);
            page.footer();
            for (int later = k + 1; later < kReportSections; ++later) {
                if (ticked[later]) {
                    printer.newPage();
                    break;
                }
            }
        }
        printer.endDoc();
        return true;
    } catch (const std::exception &) {
        printer.abort();
        ShowMessage(PrintFailureText(), QStringLiteral("打印列表"), MsgButtons::Ok, MsgIcon::Exclamation, 1, parent);
        return false;
    }
}

} // namespace kova
