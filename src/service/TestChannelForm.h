#pragma once
// TestChannelForm: the test frequency window. A grid of the sixteen test
// channels, receive and transmit frequency per row, edited one cell at a time
// in a text box laid over the cell; every committed cell goes into the memory
// image at once. The test-mode entry compares the radio's test channels with
// the image, so the Close button warns when they changed since the window
// opened and have not been written to the radio.
#include "platform/EditorWindow.h"

#include <QByteArray>

class QFrame;
class QLineEdit;
class QPushButton;

namespace kova {

class Grid;

class TestChannelForm : public EditorWindow {
    Q_OBJECT
public:
    TestChannelForm();

    Grid *grid() const { return msgTestFreq; }
    QLineEdit *editor() const { return txtTestFreq; }
    QPushButton *closeButton() const { return cmdClose; }

    // Opens the editor over a cell (row 1-16, column 1 receive or 2 transmit).
    void ShowCellEditor(int row, int col);

protected:
    void Form_Load() override;

private:
    void layOutGrid();
    void showRecord(int n);

    void msgTestFreq_KeyPress(int &ascii);
    void msgTestFreq_MouseUp(int button);
    void txtTestFreq_KeyPress(int &ascii);
    void txtTestFreq_Change();
    void txtTestFreq_Validate();
    void cmdClose_Click();
    void moveAfterEnter();

    QFrame *picTestFreq;
    Grid *msgTestFreq;
    QLineEdit *txtTestFreq;
    QPushButton *cmdClose;

    QByteArray snapshot_; // TestFreqSnapshot: the test channels when the window opened
    int editRow_ = 1;     // the cell the editor was opened over
    int editCol_ = 1;
};

} // namespace kova
