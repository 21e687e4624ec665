#pragma once
// Every message box of the program goes through ShowMessage. Tests install a
// responder that answers from a script and records what was asked.
#include <QString>
#include <functional>

class QWidget;

namespace kova {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgAnswer { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MsgRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    int defaultButton = 1; // 1 = first button, 2 = second, 3 = third
};

// Shows the box modally and returns the button pressed. Closing the box by
// its close button answers Cancel where the box has one, else the default.
MsgAnswer ShowMessage(const MsgRequest &request, QWidget *parent = nullptr);

// Convenience: text, title, buttons and icon in the order the program names them.
MsgAnswer ShowMessage(const QString &text, const QString &title, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, int defaultButton = 1, QWidget *parent = nullptr);

// With a responder installed, no box is shown: the responder answers.
using MessageResponder = std::function<MsgAnswer(const MsgRequest &)>;
void SetMessageResponder(MessageResponder responder);
bool MessageBoxShowing(); // true while a box is up (or a responder is answering)
// True while the user has a modal box or dialog to answer: a message box of
// the program (or a responder answering for one), or any other modal dialog
// (a file dialog, the port choice, the memory map).
bool ModalBoxOpen();

} // namespace kova
