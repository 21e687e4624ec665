/*
 * A small editor window for the platform tests to act on. The constructor makes the controls and
 * registers their filters, focus rules, help numbers and handlers in the field table; Form_Load
 * later fills them from the image. Handlers leave their names through note and pass their bytes
 * through write, which stores them in the image, so a test can check what ran, in which order and
 * what was stored. Grid cells are edited in txtCell, a single box laid over the current cell, and
 * commitCell brings its text back.
 */
#include "TestWindow.h"

#include "model/ModelState.h"
#include "model/Numbers.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/HelpService.h"
#include "platform/KeyCodes.h"
#include "platform/MessageBox.h"
#include "platform/SpinField.h"
#include "platform/TabControl.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace kova::test {

TestWindow::TestWindow(EditorId id) : EditorWindow(id)
{
    picTest = new QFrame(this);
    txtLevel = new QLineEdit(picTest);
    updLevel = new UpDown(picTest);
    txtCode = new QLineEdit(picTest);
    txtName = new QLineEdit(picTest);
    cboMode = new QComboBox(picTest);
    chkFlag = new QCheckBox(QStringLiteral("&Flag"), picTest);
    txtBack = new QLineEdit(picTest);
    msgCells = new Grid(picTest);
    txtCell = new QLineEdit(picTest);
    tabPages = new TabControl(picTest);
    txtPage0 = new QLineEdit;
    txtPage1 = new QLineEdit;
    tabPages->addTab(txtPage0, QStringLiteral("One"));
    tabPages->addTab(txtPage1, QStringLiteral("Two"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), picTest);

    // Twips are 1440 to the inch. The up-down starts at 1020, where the level box ends (120 +
    // 900), so the two read as one control.
    SetGeometryTwips(txtLevel, 120, 120, 900, 300);
    SetGeometryTwips(updLevel, 1020, 120, 255, 300);
    SetGeometryTwips(txtCode, 1500, 120, 1200, 300);
    SetGeometryTwips(txtName, 2900, 120, 1500, 300);
    SetGeometryTwips(cboMode, 120, 600, 1500, 315);
    SetGeometryTwips(chkFlag, 1800, 600, 1200, 315);
    SetGeometryTwips(txtBack, 3100, 600, 1200, 300);
    SetGeometryTwips(msgCells, 120, 1100, 3600, 1500);
    SetGeometryTwips(tabPages, 4000, 1100, 2400, 1500);
    SetGeometryTwips(cmdClose, 120, 2800, 1150, 372);
    // setTabOrder puts the second widget behind the first, so the links are made from front to
    // back. The tests for Tab and Enter rely on this chain.
    QWidget::setTabOrder(txtLevel, txtCode);
    QWidget::setTabOrder(txtCode, txtName);
    QWidget::setTabOrder(txtName, cboMode);
    QWidget::setTabOrder(cboMode, chkFlag);
    QWidget::setTabOrder(chkFlag, txtBack);
    QWidget::setTabOrder(txtBack, msgCells);
    QWidget::setTabOrder(msgCells, txtCell);
    QWidget::setTabOrder(txtCell, tabPages);
    QWidget::setTabOrder(tabPages, cmdClose);
    SetHelpId(this, 4900);

    FieldTable &f = fields();
    spinLevel = new SpinField(f, txtLevel, updLevel, SpinRule::plain());
    f.add(txtLevel)
        .digits(1)
        .selectAllOnFocus()
        .noContextMenu()
        .help(4901)
        .onValidate([this](bool &) {
            note("txtLevel_Validate");
            commitLevel();
        })
        .onLostFocus([this] { note("txtLevel_LostFocus"); });
    // Leaving the box can run codeLeave from both handlers. Only the validate handler can hold the
    // focus back, so the other passes no flag.
    f.add(txtCode)
        .digits(4)
        .selectAllOnFocus()
        .noContextMenu()
        .help(4902)
        .onValidate([this](bool &cancel) {
            note("txtCode_Validate");
            codeLeave(&cancel);
        })
        .onLostFocus([this] {
            note("txtCode_LostFocus");
            codeLeave(nullptr);
        });
    f.add(txtName).onChange([this] { note("txtName_Change"); });
    // An index of -1 means that nothing is chosen, and then the image keeps its byte.
    f.add(cboMode).enterMovesFocus().help(4903).onClick([this] {
        note("cboMode_Click");
        if (cboMode->currentIndex() >= 0)
            write(ModeAddr, cboMode->currentIndex());
    });
    f.add(chkFlag).enterMovesFocus().onClick([this] {
        note("chkFlag_Click");
        write(FlagAddr, chkFlag->isChecked() ? 1 : 0);
    });
    f.add(txtBack).digits(3).selectAllOnFocus().writeBack([this] {
        note("txtBack_WriteBack");
        // Three digits can exceed a byte: 999 is held to 255. The box is rewritten with the held
        // value, so it shows what is stored.
        const int v = std::clamp(static_cast<int>(RoundHalfEven(LeadingNumber(txtBack->text()))), 0, 255);
        txtBack->setText(QString::number(v));
        write(BackAddr, v);
    });
    f.add(msgCells).help(4904).onKeyDown([this](int &code, int shift) { gridKeyDown(code, shift); });
    connect(msgCells, &Grid::mouseUp, this, [this](int button, int, QPoint) {
        if (button == 1)
            showCellEditor(msgCells->row(), msgCells->col());
    });
    f.add(txtCell)
        .noContextMenu()
        .help(4904)
        .onKeyPress([this](int &ascii) { cellKeyPress(ascii); })
        .onValidate([this](bool &) {
            note("txtCell_Validate");
            commitCell();
        })
        .onLostFocus([this] {
            note("txtCell_LostFocus");
            txtCell->hide();
        });
    f.add(tabPages).enterMovesFocus().onClick([this] { note("tabPages_Click"); });
    f.add(cmdClose).onClick([this] {
        note("cmdClose_Click");
        closeEditorWindow();
    });
}

int TestWindow::count(const std::string &handler) const
{
    // A lookup with find, since a handler that has not run must count as 0 and operator[] cannot
    // be used on a const map.
    const auto it = calls.find(handler);
    return it == calls.end() ? 0 : it->second;
}

void TestWindow::note(const std::string &handler)
{
    ++calls[handler];
    order.push_back(handler);
}

// The image takes the low byte, while `writes` keeps the whole number for the tests to compare.
void TestWindow::write(int address, int value)
{
    Image().set(address, static_cast<uint8_t>(value));
    writes.emplace_back(address, value);
}

void TestWindow::Form_Load()
{
    note("Form_Load");
    setOuterSize(4500, 7200);
    setStandardIcon();
    setWindowTitle(caption(253));
    setContainer(picTest);

    // The range comes before the first position is shown, since the spin field takes its end texts
    // from it.
    updLevel->setRange(0, 9);
    const int level = Image().at(LevelAddr);
    // 0xFF marks an unset byte here, and the level then starts at 5.
    spinLevel->show(level == 0xFF ? 5 : level);

    QString code;
    // Stops at the first 0xFF or after four bytes, so the characters 1 and 2 followed by 0xFF load
    // as "12".
    for (int a = CodeAddr; a < CodeAddr + 4 && Image().at(a) != 0xFF; ++a)
        code += QChar(Image().at(a));
    txtCode->setText(code);
    // codeLeave falls back on this text when it refuses an entry.
    lastCode = code;

    FillList(cboMode, {caption(85), caption(91), caption(90)});
    const int mode = Image().at(ModeAddr);
    // The list has three items, 0 to 2. A larger byte, 0xFF included, leaves nothing chosen and is
    // not overwritten.
    if (mode <= 2)
        cboMode->setCurrentIndex(mode); // raises the click, which writes
    // Both 0 and the unset 0xFF read as off; other values read as on.
    chkFlag->setChecked(Image().at(FlagAddr) != 0 && Image().at(FlagAddr) != 0xFF);
    const int back = Image().at(BackAddr);
    txtBack->setText(back == 0xFF ? QString() : QString::number(back));

    msgCells->setFormatString(QStringLiteral("^No.|^A|^B"));
    // Row 0 holds the headings, which leaves four rows of cells.
    msgCells->setRows(5);
    msgCells->setColWidth(0, 900);
    msgCells->setColWidth(1, 1200);
    msgCells->setColWidth(2, 1200);
    for (int r = 1; r < 5; ++r) {
        msgCells->setText(r, 0, QString::number(r));
        for (int c = 1; c < 3; ++c) {
            // Two bytes to a row, counted from row 1 and column 1: row 3, column 2 lies at
            // CellAddr + 2 * 2 + 1, that is CellAddr + 5.
            const int b = Image().at(CellAddr + 2 * (r - 1) + (c - 1));
            msgCells->setText(r, c, b == 0xFF ? QString() : QString::number(b));
        }
    }
    msgCells->setCurrentCell(1, 1);
    txtCell->hide();
}

void TestWindow::Form_Activate() { note("Form_Activate"); }

void TestWindow::Form_Unload(UnloadReason)
{
    note("Form_Unload");
    // Like a window that commits a pending field when it closes.
    if (mayWriteBack()) {
        commitLevel();
        unloadWrote = true;
    }
}

// Serves both the validate handler and the unload. The spin field's position is set along with the
// text, because the next step starts from the position and would otherwise go on from the old
// value.
void TestWindow::commitLevel()
{
    const int v = std::clamp(static_cast<int>(RoundHalfEven(LeadingNumber(txtLevel->text()))), 0, 9);
    txtLevel->setText(QString::number(v));
    spinLevel->setPosition(v);
    write(LevelAddr, v);
}

// Accepts an empty text and lengths of three or four. One or two characters bring a message and
// the last good code: with a flag the leave is cancelled and nothing is written, without one the
// restored code is written again.
void TestWindow::codeLeave(bool *cancel)
{
    QString s = txtCode->text();
    if (s.size() == 1 || s.size() == 2) {
        ShowMessage(LangText("无效数据。", "Invalid data."), LangText("错误", "Error"), MsgButtons::Ok,
                    MsgIcon::Critical);
        txtCode->setText(lastCode);
        s = lastCode;
        SelectAllText(txtCode);
        if (cancel) {
            *cancel = true;
            return;
        }
    }
    // Shorter codes are filled up with 0xFF, the end mark Form_Load looks for: "123" is stored as
    // its three characters and one 0xFF, an empty text as four 0xFF.
    for (int i = 0; i < 4; ++i)
        write(CodeAddr + i, i < s.size() ? s.at(i).unicode() : 0xFF);
    lastCode = s;
}

SpinField *TestWindow::addSpin(const SpinRule &rule, int minimum, int maximum, int increment)
{
    auto *text = new QLineEdit(picTest);
    auto *upDown = new UpDown(picTest);
    // Fills columns of three from the top: the fifth pair, with spins_ at 4, goes to left 1620 and
    // top 3660.
    const int top = 3300 + 360 * (spins_ % 3);
    const int left = 120 + 1500 * (spins_ / 3);
    ++spins_;
    SetGeometryTwips(text, left, top, 1000, 300);
    SetGeometryTwips(upDown, left + 1000, top, 255, 300);
    upDown->setRange(minimum, maximum);
    upDown->setIncrement(increment);
    fields().add(text).selectAllOnFocus();
    auto *spin = new SpinField(fields(), text, upDown, rule);
    text->show();
    upDown->show();
    return spin;
}

void TestWindow::showCellEditor(int row, int col) { msgCells->showCellEditor(txtCell, row, col); }

// Return opens the editor on the current cell, and a digit opens it with that digit in place of
// the old text. Both set the code to 0 so that the grid does not act on them; other keys pass
// through.
void TestWindow::gridKeyDown(int &keyCode, int)
{
    if (keyCode == key::Return) {
        showCellEditor(msgCells->row(), msgCells->col());
        keyCode = 0;
        return;
    }
    int digit = -1;
    // The two rows of digit keys have separate codes, so each is counted from its own zero.
    if (keyCode >= key::D0 && keyCode <= key::D0 + 9)
        digit = keyCode - key::D0;
    else if (keyCode >= key::Numpad0 && keyCode <= key::Numpad0 + 9)
        digit = keyCode - key::Numpad0;
    if (digit < 0)
        return;
    showCellEditor(msgCells->row(), msgCells->col());
    // Set after the editor is shown, so that it replaces the text the editor opened with. The
    // caret goes behind it, and 1 followed by 2 gives 12.
    txtCell->setText(QString::number(digit));
    txtCell->setCursorPosition(1);
    keyCode = 0;
}

void TestWindow::cellKeyPress(int &ascii)
{
    if (IsDigitAscii(ascii)) {
        // Three digits fill the cell, but with a selection the new digit replaces something and is
        // let in.
        if (txtCell->text().size() >= 3 && !txtCell->hasSelectedText())
            ascii = 0;
        return;
    }
    if (ascii == key::Back)
        return;
    if (ascii == key::Return) {
        // The cell is committed before the row moves on, because commitCell takes its target from
        // the grid's current row. On the last row the selection stays where it is.
        commitCell();
        txtCell->hide();
        msgCells->setText(msgCells->row(), msgCells->col(), txtCell->text());
        msgCells->setFocus();
        if (msgCells->row() < msgCells->rows() - 1)
            msgCells->setRow(msgCells->row() + 1);
    } else if (ascii == key::Escape) {
        // Escape puts the grid's saved text back into the cell in place of what was typed.
        msgCells->setText(msgCells->row(), msgCells->col(), msgCells->savedCellText());
        txtCell->hide();
        msgCells->setFocus();
    }
    // Return, Escape and characters that are not digits all end here, so the box receives none of
    // them.
    ascii = 0;
}

void TestWindow::commitCell()
{
    const QString t = txtCell->text();
    const int r = msgCells->row();
    const int c = msgCells->col();
    msgCells->setText(r, c, t);
    // An empty cell is stored as 0xFF, which Form_Load shows as blank. Row 2, column 1 goes to
    // CellAddr + 2, by the same count as when loading.
    write(CellAddr + 2 * (r - 1) + (c - 1), t.isEmpty() ? 0xFF : std::min(255, t.toInt()));
}

} // namespace kova::test
