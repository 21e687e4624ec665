#pragma once
// The memory map: the whole memory image as 64 rows of 16 bytes in two-digit
// hexadecimal, in radio-address order, each byte editable in place. OK writes
// all 1024 bytes back into the image; Cancel writes nothing.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class Grid;

class CPUForm : public QDialog {
    Q_OBJECT
public:
    explicit CPUForm(QWidget *parent = nullptr);

    Grid *grid() const { return msgMemory_; }
    QLineEdit *editor() const { return txtMemory_; }
    QLabel *addressLabel() const { return lblAddr_; }
    QPushButton *okButton() const { return cmdOK_; }
    QPushButton *cancelButton() const { return cmdCancel_; }

private:
    void msgMemory_EnterCell();
    void msgMemory_KeyDown(int &keyCode, int shift);
    void txtMemory_KeyPress(int &keyAscii);
    void txtMemory_Validate();
    void showCellEditor(int row, int col);
    void leaveEditor(); // the leave rule: the cell takes the completed text
    void abandonEdit(); // Esc: the cell keeps the text it had
    void moveRight();
    void cmdOK_Click();

    Grid *msgMemory_;
    QLineEdit *txtMemory_;
    QLabel *lblAddr_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

// Program > Memory Map (also the hidden gesture of the main window): the
// modal memory map, then the editor windows closed, the channel window reset
// and the grid redrawn; when the model bytes changed, the image becomes the
// default image of the new model as a new document.
void ProgramMemoryMap(QWidget *mainWindow);

} // namespace kova
