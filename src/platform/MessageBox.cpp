/*
 * Turns a MsgRequest into a modal Qt message box, or hands it to an installed responder, and
 * brings back a MsgAnswer. The button set becomes an ordered list of Qt buttons paired with
 * answers, used to fill the box, to find the default and to translate the click. A shared counter
 * tells the rest of the program that a question is pending.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <vector>

namespace kova {

namespace {

MessageResponder g_responder;
// A count and not a flag: a modal box runs its own event loop, so a second one can open above it,
// and closing that one must not hide the first.
int g_showing = 0;

struct ButtonSpec {
    QMessageBox::StandardButton button;
    MsgAnswer answer;
};

// The order is what defaultButton counts: in YesNoCancel, 2 means No. The list is never empty,
// which the clamp and the indexing in ShowMessage rely on.
std::vector<ButtonSpec> buttonsOf(MsgButtons b)
{
    switch (b) {
    case MsgButtons::Ok: return {{QMessageBox::Ok, MsgAnswer::Ok}};
    case MsgButtons::OkCancel: return {{QMessageBox::Ok, MsgAnswer::Ok}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, MsgAnswer::Abort},
                {QMessageBox::Retry, MsgAnswer::Retry},
                {QMessageBox::Ignore, MsgAnswer::Ignore}};
    case MsgButtons::YesNoCancel:
        return {{QMessageBox::Yes, MsgAnswer::Yes},
                {QMessageBox::No, MsgAnswer::No},
                {QMessageBox::Cancel, MsgAnswer::Cancel}};
    case MsgButtons::YesNo: return {{QMessageBox::Yes, MsgAnswer::Yes}, {QMessageBox::No, MsgAnswer::No}};
    case MsgButtons::RetryCancel:
        return {{QMessageBox::Retry, MsgAnswer::Retry}, {QMessageBox::Cancel, MsgAnswer::Cancel}};
    }
    return {{QMessageBox::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon iconOf(MsgIcon i)
{
    switch (i) {
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

// Counts down on every way out of ShowMessage, also when a responder throws.
struct ShowingGuard {
    ShowingGuard() { ++g_showing; }
    ~ShowingGuard() { --g_showing; }
};

} // namespace

MsgAnswer ShowMessage(const MsgRequest &request, QWidget *parent)
{
    ShowingGuard guard;
    if (g_responder)
        return g_responder(request);

    const std::vector<ButtonSpec> specs = buttonsOf(request.buttons);
    QMessageBox box(iconOf(request.icon), request.title, request.text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    for (const ButtonSpec &s : specs)
        box.addButton(s.button);
    // An out-of-range number is pulled to the nearest button: 3 on a YesNo box becomes 2, index 1,
    // which is No; 0 becomes the first button.
    const int def = std::clamp(request.defaultButton, 1, static_cast<int>(specs.size())) - 1;
    box.setDefaultButton(specs[def].button);
    // The close box answers Cancel where there is one, else the default button.
    MsgAnswer escape = specs[def].answer;
    for (const ButtonSpec &s : specs)
        if (s.answer == MsgAnswer::Cancel)
            escape = MsgAnswer::Cancel;
    const int clicked = box.exec();
    for (const ButtonSpec &s : specs)
        if (clicked == s.button)
            return s.answer;
    // Reached when the result of exec() is none of the buttons added above.
    return escape;
}

MsgAnswer ShowMessage(const QString &text, const QString &title, MsgButtons buttons, MsgIcon icon, int defaultButton,
                      QWidget *parent)
{
    MsgRequest r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultButton = defaultButton;
    return ShowMessage(r, parent);
}

// An empty responder brings the real boxes back.
void SetMessageResponder(MessageResponder responder) { g_responder = std::move(responder); }

bool MessageBoxShowing() { return g_showing > 0; }

// The counter is needed beside Qt's check because a responder answers without any widget on the
// screen.
bool ModalBoxOpen() { return MessageBoxShowing() || QApplication::activeModalWidget() != nullptr; }

} // namespace kova
