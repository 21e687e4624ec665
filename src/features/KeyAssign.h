#pragma once
// KeyAssign: the functions of the radio's programmable side keys, PF1 at
// 0x11D and PF2 at 0x11E, one pick list each. The PF2 row is part of the
// window but never shown, so the window never reads or writes 0x11E.
//
// A choice is written when its list is left. At load a PF1 byte that names
// no function of the list (0x08, 0x0B, above 0x0C) becomes 0xFF ("None");
// 0x00 shows "None" and stays until the list is left. Beside the lists a
// picture of the radio marks the key whose list has the focus.
#include "platform/EditorWindow.h"

#include <QPixmap>
#include <array>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;

namespace kova {

class KeyAssign : public EditorWindow {
    Q_OBJECT
public:
    KeyAssign();

    QFrame *picKeyAssign;
    QLabel *picKey;
    std::array<QLabel *, 2> lblKey;
    std::array<QComboBox *, 2> cboKey;
    QPushButton *cmdClose;
    QPushButton *CmdHelp;

    // The picture of the radio with key `index` (0 PF1, 1 PF2) marked, as
    // large as fits in `room`.
    static QPixmap KeyPicture(int index, QSize room);
    // The key whose picture shows, -1 before any list had the focus.
    int shownKey() const { return shownKey_; }

protected:
    void Form_Load() override;

private:
    void cboKey_GotFocus(int index);
    void cboKey_WriteBack(int index);

    int shownKey_ = -1;
};

} // namespace kova
