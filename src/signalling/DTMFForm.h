#pragma once
// DTMFForm: the editor of the radio's DTMF signalling, on three pages: the
// encode timings, the decode and remote-control settings, and the eight
// autodial memories. Every field shows its bytes when the window opens and
// writes them back when it is left (the autodial memories at every
// keystroke); loading writes nothing and closing writes nothing.
//
// The encode and decode fields are one table (kFields in DTMFForm.cpp), a row
// per field, which one function walks to create, declare, load and write
// them. The ID code and the stun code have handlers of their own beside it:
// they refuse a code of one or two characters with a message and keep the
// focus, and each writes only its own ten bytes and only the characters its
// code takes, whatever is typed or pasted.
//
// Bytes the window cannot show (a D code above 16, a transpond or stun type
// beyond its list, an autodial byte that is no DTMF character) do not stop it
// from opening: the field shows empty (or what it can) and the byte stays as
// it is until the user leaves that field (or opens the memory's editor).
#include "platform/EditorWindow.h"

#include <QString>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kova {

class Grid;
class GridCellEditor;
class SpinTable;
class TabControl;
class UpDown;

class DTMFForm : public EditorWindow {
    Q_OBJECT
public:
    DTMFForm();
    ~DTMFForm() override;

    TabControl *tabs() const { return SSTab1; }
    Grid *autodialGrid() const { return msgAutodial; }
    QLineEdit *autodialEditor() const { return txtAutodial; }
    QPushButton *closeButton() const { return cmdClose; }
    QGroupBox *stunFrame() const { return fraStun; }

    // Opens the autodial editor over a cell (row 1-8, column 1).
    void ShowCellEditor(int row, int col);

    struct FieldRow;
    struct FieldControls {
        QLabel *label = nullptr;  // none for a check box
        QWidget *input = nullptr; // text box, list or check box
        UpDown *upDown = nullptr; // spin fields
    };

protected:
    void Form_Load() override;

private:
    void buildPages();
    void buildField(const FieldRow &row, QWidget *page, int top);
    void declareField(const FieldRow &row, FieldControls &c);
    void loadField(const FieldRow &row, FieldControls &c);
    void writeField(const FieldRow &row, FieldControls &c);
    void SetCaptions();
    void SSTab1_Click();
    void buildAutodialPage();
    void setUpAutodialEditor();
    void layOutGrid();
    void showAutodialMemories();

    void txtIDCode_Leave(bool *cancel);
    void txtStunCode_Leave(bool *cancel);
    void greyStunType(bool grey);
    void refuseCode(QLineEdit *box, const QString &last);

    QFrame *picDTMF;
    TabControl *SSTab1;
    QWidget *pageEncode;
    QWidget *pageDecode;
    QWidget *pageAutodial;
    QGroupBox *fraStun;
    std::vector<FieldControls> controls_; // one per row of kFields
    std::unique_ptr<SpinTable> spins_;    // the spin fields of kFields
    QLineEdit *txtIDCode = nullptr;
    QLineEdit *txtStunCode = nullptr;
    QLabel *lblStunType = nullptr;
    QComboBox *cboStunType = nullptr;
    Grid *msgAutodial;
    QLineEdit *txtAutodial;
    GridCellEditor *autodialEditor_;
    QPushButton *cmdClose;

    QString LastIdCode;
    QString LastStunCode;
};

} // namespace kova
