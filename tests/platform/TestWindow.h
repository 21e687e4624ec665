#pragma once
// A small editor window made only for the tests of the platform layer: a
// spin field, a digit box whose validate can refuse, a text box, a list, a
// check box, a box that writes back on leaving, a grid with an in-place
// editor, a tab control and a Close button. Every write into the image and
// every handler call is recorded.
#include "platform/EditorWindow.h"

#include <QString>
#include <map>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace kova {
class Grid;
class SpinField;
struct SpinRule;
class TabControl;
class UpDown;
} // namespace kova

namespace kova::test {

class TestWindow : public EditorWindow {
    Q_OBJECT
public:
    static constexpr int LevelAddr = 0x350; // txtLevel: 0-9
    static constexpr int CodeAddr = 0x351;  // txtCode: up to 4 ASCII digits, 0xFF after
    static constexpr int ModeAddr = 0x358;  // cboMode: the chosen item
    static constexpr int FlagAddr = 0x359;  // chkFlag: 0 or 1
    static constexpr int BackAddr = 0x35A;  // txtBack: 0-255
    static constexpr int CellAddr = 0x360;  // msgCells: cell (r, c) at 0x360 + 2(r-1) + (c-1)

    explicit TestWindow(EditorId id = EditorId::ScanForm);

    QFrame *picTest;
    QLineEdit *txtLevel;
    UpDown *updLevel;
    SpinField *spinLevel;
    QLineEdit *txtCode;
    QLineEdit *txtName;
    QComboBox *cboMode;
    QCheckBox *chkFlag;
    QLineEdit *txtBack;
    Grid *msgCells;
    QLineEdit *txtCell;
    TabControl *tabPages;
    QLineEdit *txtPage0;
    QLineEdit *txtPage1;
    QPushButton *cmdClose;

    std::vector<std::pair<int, int>> writes; // (address, value), in order
    std::map<std::string, int> calls;        // handler name -> times run
    std::vector<std::string> order;          // handler names in the order they ran
    QString lastCode = QStringLiteral("0000");
    bool unloadWrote = false;

    int count(const std::string &handler) const;
    // A further spin field below the others, for the tests of the display rules.
    SpinField *addSpin(const SpinRule &rule, int minimum, int maximum, int increment = 1);
    void showCellEditor(int row, int col);

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(UnloadReason reason) override;

private:
    void note(const std::string &handler);
    void write(int address, int value);
    void commitLevel();
    void codeLeave(bool *cancel);
    void commitCell();
    void gridKeyDown(int &keyCode, int shift);
    void cellKeyPress(int &keyAscii);

    int spins_ = 0;
};

} // namespace kova::test
