#pragma once
// EmbedInfoForm: the editor of the radio's two embedded messages, one text
// box each. A box shows its message when the window loads and writes it back
// when the focus leaves the box; nothing is written when the window closes.
//
// A box takes at most 32 characters, and only characters the message can
// store (typed, pasted or entered otherwise). A message the user has not
// changed is written back with the bytes it was loaded with, so bytes without
// a character (and control bytes) from a data file or a radio stay as they
// were; only its tail after the end mark becomes 0xFF.
#include "features/EmbeddedMessages.h"
#include "platform/EditorWindow.h"

#include <array>

class QFrame;
class QLineEdit;
class QPushButton;

namespace kova {

class EmbedInfoForm : public EditorWindow {
    Q_OBJECT
public:
    EmbedInfoForm();

    QLineEdit *messageBox(int index) const { return txtMsg[index]; }
    QPushButton *closeButton() const { return cmdClose; }

protected:
    void Form_Load() override;

private:
    void declareFields();
    void txtMsg_KeyPress(int index, int &keyAscii);
    void txtMsg_WriteBack(int index);

    QFrame *picEmbeddedMsg;
    std::array<QLineEdit *, kMessageCount> txtMsg;
    QPushButton *cmdClose;
    std::array<StoredMessage, kMessageCount> loaded_; // as each box showed it at load
};

} // namespace kova
