/*
 * Builds the two-box message window, fills the boxes from the image and stores each one through
 * the functions of EmbeddedMessages. The constructor creates the controls, then binds their
 * handlers in the field table; Form_Load later sets the texts and keeps in loaded_ what each box
 * shows. The write-back compares a box with loaded_ to choose between the original bytes and newly
 * encoded ones, so the load must come before any write-back.
 */
#include "features/EmbedInfoForm.h"

#include "model/ModelState.h"
#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"
#include "platform/Twips.h"

#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

namespace kova {

namespace {

constexpr int kHelpId = 4800; // every control of the window

// Where the controls lie in the container (twips).
constexpr int kMessageLeft = 160;
// One entry per message: the first box ends at 460 + 320 = 780, 70 twips above the second.
constexpr int kMessageTop[kMessageCount] = {460, 850};
constexpr int kMessageWidth = 4500;
constexpr int kMessageHeight = 320;
constexpr int kCloseLeft = 1920;
constexpr int kButtonTop = 1450;
constexpr int kButtonWidth = 1100;
constexpr int kButtonHeight = 370;

QFont messageFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("SimSun"), QStringLiteral("Noto Sans CJK SC")});
    font.setPointSizeF(9.75);
    return font;
}

} // namespace

EmbedInfoForm::EmbedInfoForm() : EditorWindow(EditorId::EmbedInfoForm)
{
    setObjectName(QStringLiteral("EmbedInfoForm"));
    picEmbeddedMsg = new QFrame(this);
    picEmbeddedMsg->setObjectName(QStringLiteral("picEmbeddedMsg"));
    for (int i = 0; i < kMessageCount; ++i) {
        txtMsg[i] = new QLineEdit(picEmbeddedMsg);
        txtMsg[i]->setObjectName(QStringLiteral("txtMsg%1").arg(i));
        txtMsg[i]->setFont(messageFont());
        txtMsg[i]->setMaxLength(kMessageLength);
        SetGeometryTwips(txtMsg[i], kMessageLeft, kMessageTop[i], kMessageWidth, kMessageHeight);
    }
    cmdClose = new QPushButton(picEmbeddedMsg);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    SetGeometryTwips(cmdClose, kCloseLeft, kButtonTop, kButtonWidth, kButtonHeight);
    // Comes last because it registers the controls created above.
    declareFields();
}

void EmbedInfoForm::declareFields()
{
    FieldTable &f = fields();
    for (int i = 0; i < kMessageCount; ++i)
        f.add(txtMsg[i])
            .selectAllOnFocus()
            .enterMovesFocus()
            .help(kHelpId)
            .onKeyPress([this, i](int &ascii) { txtMsg_KeyPress(i, ascii); })
            .writeBack([this, i] { txtMsg_WriteBack(i); });
    f.add(cmdClose).help(kHelpId).onClick([this] { closeEditorWindow(); });
}

void EmbedInfoForm::Form_Load()
{
    // Height first, then width: the boxes alone reach 160 + 4500 = 4660 twips across.
    setOuterSize(2505, 4965);
    setFixedBorder();
    setContainer(picEmbeddedMsg);
    setWindowTitle(caption(47));
    cmdClose->setText(caption(75));
    setStandardIcon();
    for (int i = 0; i < kMessageCount; ++i) {
        // The window shows no labels; a screen reader names the boxes after it.
        txtMsg[i]->setAccessibleName(caption(47).trimmed() + QLatin1Char(' ') + QString::number(i + 1));
        loaded_[i] = ReadMessage(Image(), i);
        txtMsg[i]->setText(loaded_[i].text);
        // Keeps the text as the box returns it: if that differed from the text set, an untouched
        // box would look edited and its bytes would be encoded anew.
        loaded_[i].text = txtMsg[i]->text();
    }
}

// Backspace and Enter always pass (Enter moves on); a character the message
// cannot store is refused; any other key is dropped once the box holds 32
// characters and nothing is selected.
void EmbedInfoForm::txtMsg_KeyPress(int index, int &keyAscii)
{
    if (keyAscii == key::Back || keyAscii == key::Return)
        return;
    const QLineEdit *box = txtMsg[index];
    if (!MessageCharAllowed(QChar(static_cast<char16_t>(keyAscii))) ||
        (box->text().size() >= kMessageLength && !box->hasSelectedText()))
        keyAscii = 0;
}

void EmbedInfoForm::txtMsg_WriteBack(int index)
{
    if (!mayWriteBack())
        return;
    const QString text = txtMsg[index]->text();
    // Any edit encodes the whole text again, not just the changed character. loaded_ is not
    // updated by a write, so typing the loaded text again later brings its original bytes back.
    WriteMessage(Image(), index, text == loaded_[index].text ? loaded_[index].bytes : MessageBytes(text));
}

} // namespace kova
