#pragma once
// ChannelForm: the channel window. One grid row per channel, one column per
// setting; the user edits a cell in place with a text box (the two
// frequencies) or a list with an edit field (the other six), laid over the
// cell. Every commit writes the channel's record at once.
#include "model/ModelState.h"
#include "platform/EditorWindow.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class Grid;

class ChannelForm : public EditorWindow {
    Q_OBJECT
public:
    ChannelForm();

    Grid *channelGrid() const { return ChannelGrid; }
    QLineEdit *inputBox() const { return txtInputBox; }
    QComboBox *inputList() const { return comInputStep; }
    QPushButton *closeButton() const { return cmdClose; }
    QPushButton *channelEditButton() const { return cmdChannelEdit; }
    QLabel *freeAreaLabel() const { return LabFreeArea; }
    QLabel *freeAreaCount() const { return LabBlankChannel; }

    // Decodes every channel of the image into the grid (ShowAllChData). An
    // in-place editor still open is closed without a commit first: its text
    // belongs to the image that was there before.
    void showAllChData();
    // The layout the closing of the transfer dialog gives the grid: header
    // row in the current language, column widths, rows for the channel count.
    void layoutAfterTransfer();
    // The layout Open and a model change give the grid: rows and height for
    // the image's channel count, the rows numbered; headers and widths stay.
    void layoutForChannelCount();
    // The language step: header row, buttons, label, fixed caption.
    void setCaptions();
    // Erases channel n: grid row blank, record 16 bytes of 0xFF, scan bit kept.
    void clearChannelData(int channel);
    // Row n of the grid shows these texts (blank for an empty channel).
    void showRow(int channel, const ChannelStrings &s);
    // Free channel memory in bytes, from the grid's receive frequencies.
    void countFreeArea();
    void hideCellEditors();
    // The caption of the window and of Window-menu entry 0 for a channel.
    void captionForChannel(int channel, bool windowToo);

protected:
    void Form_Load() override;
    bool Form_QueryUnload(UnloadReason reason) override;
    void Form_Unload(UnloadReason reason) override;

private:
    // Grid events.
    void ChannelGrid_EnterCell();
    void ChannelGrid_Click();
    void ChannelGrid_KeyDown(int &keyCode, int shift);
    void ChannelGrid_Scroll();
    void cmdClose_Click();
    void cmdChannelEdit_Click();

    // In-place editors.
    void openCellEditor();
    void txtInputBox_KeyPress(int &ascii);
    void txtInputBox_Validate();
    void comInputStep_KeyPress(int &ascii);
    void comInputStep_Click();
    void comInputStep_Validate();
    void closeListEditor();
    void commitRxFrequency(const QString &text);
    void commitTxFrequency(const QString &text);
    void afterCommit();

    void layoutRows(int height17);
    void numberRows();
    int channelCount() const;
    bool rowEmpty(int row) const;

    QFrame *Picture1;
    Grid *ChannelGrid;
    QLineEdit *txtInputBox;
    QComboBox *comInputStep;
    QPushButton *cmdClose;
    QPushButton *cmdChannelEdit;
    QLabel *LabFreeArea;
    QLabel *LabBlankChannel;

    // The cell the open editor belongs to.
    int editRow_ = 1;
    int editCol_ = 1;
    bool openingEditor_ = false;
};

} // namespace kova
