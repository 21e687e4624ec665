#pragma once
// frmPrintList: the modal dialog that chooses the sections of the printed
// report and prints them. One box per section (three of them never shown),
// Clear All and Select All, the print setup of the printer, OK (print and
// close), Cancel and Help. Every opening starts with no box ticked.
#include "platform/Printer.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QPushButton;

namespace kova {

class PrintListForm : public QDialog {
    Q_OBJECT
public:
    // `dataFileName` gives the document's name when the job prints it.
    explicit PrintListForm(std::function<QString()> dataFileName, QWidget *parent = nullptr);
    ~PrintListForm() override;

    QCheckBox *item(int k) const { return chkPrintItem[size_t(k)]; }
    QPushButton *printSetupButton() const { return cmdPrintSetup; }
    QPushButton *clearAllButton() const { return cmdClearAll; }
    QPushButton *selectAllButton() const { return cmdSelectAll; }
    QPushButton *okButton() const { return cmdOK; }
    QPushButton *cancelButton() const { return cmdCancel; }
    QPushButton *helpButton() const { return CmdHelp; }

private:
    void chkPrintItem_Click();
    void cmdOK_Click();
    void cmdPrintSetup_Click();
    void cmdClearAll_Click();
    void cmdSelectAll_Click();

    std::array<QCheckBox *, 8> chkPrintItem{};
    QPushButton *cmdPrintSetup;
    QPushButton *cmdClearAll;
    QPushButton *cmdSelectAll;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;
    QPushButton *CmdHelp;
    std::function<QString()> dataFileName_;
    std::unique_ptr<Printer> printer_;
};

// The Print command: a new dialog over `parent`, shown modally; returns when
// it is closed.
void ShowPrintListForm(QWidget *parent, std::function<QString()> dataFileName);

} // namespace kova
