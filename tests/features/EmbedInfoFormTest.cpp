// The embedded message window: two messages of 32 bytes at 0x300 and 0x320,
// loaded when the window opens and written back when a box is left.
#include "WidgetFixture.h"

#include "features/EmbedInfoForm.h"
#include "model/ModelState.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace kova::test {
namespace {

QByteArray hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
QByteArray ends(int n) { return QByteArray(n, '\xFF'); }

constexpr int kMsg1 = 0x300;
constexpr int kMsg2 = 0x320;
constexpr int kAfter = 0x340; // the first byte after message 2

class EmbedInfoFormTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        setImageByte(kMsg1 - 1, 0x5A);
        setImageByte(kAfter, 0x5A);
    }

    void open()
    {
        form = new EmbedInfoForm;
        sub = showEditor(form);
    }
    QLineEdit *box(int i) const { return form->messageBox(i); }

    // Types into a box as the user does: its text selected on focus, then
    // replaced by the keys.
    void enter(int i, const QString &text)
    {
        focus(box(i));
        type(text);
    }
    // Types characters that have no key of their own (outside Latin-1 too).
    static void typeChars(const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget()->window()->windowHandle(), Qt::Key_unknown,
                                QString(ch), Qt::NoModifier);
        settle();
    }
    static void paste(const QString &text)
    {
        QGuiApplication::clipboard()->setText(text);
        key(Qt::Key_V, Qt::ControlModifier);
    }
    // The bytes around both messages are never touched.
    void expectNeighboursKept() const
    {
        EXPECT_EQ(imageByte(kMsg1 - 1), 0x5A);
        EXPECT_EQ(imageByte(kAfter), 0x5A);
    }

    QPointer<EmbedInfoForm> form;
    QPointer<QMdiSubWindow> sub;
};

TEST_F(EmbedInfoFormTest, LoadsBothMessagesUpToTheirEndMark)
{
    // Message 1 ends at its 0xFF, with old bytes behind it; message 2 fills
    // all 32 bytes and has no end mark.
    Image().setRange(kMsg1, hex("48 49 FF 41 42 43") + QByteArray(26, 'Q'));
    Image().setRange(kMsg2, QByteArray("Caf\xE9 \x80 5 ABCDEFGHIJKLMNOPQRSTUVW"));
    ASSERT_EQ(Image().range(kMsg2, 32).size(), 32);
    open();
    EXPECT_EQ(box(0)->text(), QStringLiteral("HI"));
    EXPECT_EQ(box(1)->text(), QStringLiteral("Café € 5 ABCDEFGHIJKLMNOPQRSTUVW"));
    EXPECT_EQ(box(1)->text().size(), 32);

    // Leaving "HI" as it was still ends the message: the old tail goes.
    focus(box(0));
    pressTab();
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(imageBytes(kMsg1, 32), hex("48 49") + ends(30));
    // Leaving the full message rewrites the same 32 bytes.
    pressTab();
    EXPECT_EQ(focused(), form->closeButton());
    EXPECT_EQ(imageBytes(kMsg2, 32), QByteArray("Caf\xE9 \x80 5 ABCDEFGHIJKLMNOPQRSTUVW"));
    expectNeighboursKept();
}

TEST_F(EmbedInfoFormTest, AWriteStoresTheTextThenEndMarksToTheLastByte)
{
    Image().setRange(kMsg1, QByteArray("ABCDEFGHIJ") + ends(22));
    Image().setRange(kMsg2, QByteArray("KEEP") + ends(28));
    open();
    struct Case {
        const char *name;
        std::function<void()> keys;
        QByteArray stored;
    };
    const Case cases[] = {
        {"typed over the selection", [this] { enter(0, "ABC"); }, QByteArray("ABC") + ends(29)},
        {"shortened from 10 to 4", [this] { enter(0, "WXYZ"); }, QByteArray("WXYZ") + ends(28)},
        {"emptied",
         [this] {
             focus(box(0));
             key(Qt::Key_Backspace);
         },
         ends(32)},
        {"32 typed, a 33rd refused", [this] { enter(0, QString(33, QLatin1Char('m'))); }, QByteArray(32, 'm')},
        {"a euro sign",
         [this] {
             focus(box(0));
             typeChars(QStringLiteral("5 €"));
         },
         QByteArray("5 \x80") + ends(29)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Image().setRange(kMsg1, QByteArray("ABCDEFGHIJ") + ends(22));
        c.keys();
        pressTab();
        EXPECT_EQ(imageBytes(kMsg1, 32), c.stored);
        EXPECT_EQ(imageBytes(kMsg2, 32), QByteArray("KEEP") + ends(28)); // not left: untouched
        expectNeighboursKept();
    }
    EXPECT_EQ(box(0)->text(), QStringLiteral("5 €"));
}

TEST_F(EmbedInfoFormTest, AFullBoxTakesBackspaceEnterAndASelectionOnly)
{
    open();
    enter(0, QString(32, QLatin1Char('x')));
    EXPECT_EQ(box(0)->text().size(), 32);
    type("y");
    EXPECT_EQ(box(0)->text(), QString(32, QLatin1Char('x')));
    key(Qt::Key_Backspace);
    type("yz");
    EXPECT_EQ(box(0)->text(), QString(31, QLatin1Char('x')) + QLatin1Char('y'));
    box(0)->setSelection(0, 2);
    type("A");
    EXPECT_EQ(box(0)->text(), QLatin1Char('A') + QString(29, QLatin1Char('x')) + QLatin1Char('y'));
    // Enter moves on to message 2 and stores message 1.
    pressEnter();
    EXPECT_EQ(focused(), box(1));
    EXPECT_EQ(imageBytes(kMsg1, 32), QByteArray("A") + QByteArray(29, 'x') + QByteArray("y") + ends(1));
    EXPECT_EQ(box(1)->text(), QString());
    EXPECT_EQ(imageBytes(kMsg2, 32), ends(32));
}

TEST_F(EmbedInfoFormTest, PastedOrComposedTextNeverReachesBeyondTheMessage)
{
    open();
    // 40 characters pasted into each empty message: 32 are kept.
    const QString forty = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD");
    focus(box(1));
    paste(forty);
    EXPECT_EQ(box(1)->text(), forty.left(32));
    focus(box(0));
    paste(forty);
    EXPECT_EQ(box(0)->text(), forty.left(32));
    EXPECT_EQ(imageBytes(kMsg2, 32), forty.left(32).toLatin1());
    pressTab();
    EXPECT_EQ(imageBytes(kMsg1, 32), forty.left(32).toLatin1());
    expectNeighboursKept();

    // Pasted over a selection of two characters: two come in.
    box(1)->setSelection(30, 2);
    paste(QStringLiteral("XYZ"));
    EXPECT_EQ(box(1)->text(), forty.left(30) + QStringLiteral("XY"));

    // Text from an input method bypasses the keys but not the message's limits.
    focus(box(0));
    box(0)->clear();
    QInputMethodEvent composed;
    composed.setCommitString(QStringLiteral("中文") + QString(40, QLatin1Char('k')) + QStringLiteral("ÿ"));
    QCoreApplication::sendEvent(box(0), &composed);
    EXPECT_LE(box(0)->text().size(), 32);
    pressTab();
    EXPECT_EQ(imageBytes(kMsg1, 32), QByteArray(30, 'k') + ends(2));
    expectNeighboursKept();
    // Nothing can be dropped onto a message.
    EXPECT_FALSE(box(0)->acceptDrops());
}

TEST_F(EmbedInfoFormTest, ACharacterWithoutACodeOrCodedAsTheEndMarkIsRefused)
{
    open();
    focus(box(0));
    // Chinese, Cyrillic, y with diaeresis (its code is the end mark) and a
    // character outside the basic plane, typed between letters.
    typeChars(QStringLiteral("A中Bж") + QChar(0xFF) + QStringLiteral("C"));
    QTest::sendKeyEvent(QTest::Click, box(0)->window()->windowHandle(), Qt::Key_unknown, QStringLiteral("😀"),
                        Qt::NoModifier);
    typeChars(QStringLiteral("D"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("ABCD"));
    // Pasted, they are left out.
    paste(QStringLiteral("E中ÿF"));
    EXPECT_EQ(box(0)->text(), QStringLiteral("ABCDEF"));
    pressTab();
    EXPECT_EQ(imageBytes(kMsg1, 32), QByteArray("ABCDEF") + ends(26));
}

TEST_F(EmbedInfoFormTest, BytesWithoutACharacterAndControlBytesStayUntilTheMessageIsEdited)
{
    // From a file or a radio: a gap of the code page, control bytes, and old
    // bytes after the end mark.
    const QByteArray odd = hex("41 81 00 1F 42 9D");
    Image().setRange(kMsg1, odd + hex("FF 43 44") + QByteArray(23, 'Q'));
    Image().setRange(kMsg2, odd + hex("FF 43 44") + QByteArray(23, 'Q'));
    open();
    EXPECT_TRUE(box(0)->text().startsWith(QStringLiteral("A\uFFFD")));
    EXPECT_TRUE(box(0)->text().contains(QChar(0xFFFD)));

    // Left unchanged: the same bytes, the old tail ended.
    focus(box(0));
    pressTab();
    EXPECT_EQ(imageBytes(kMsg1, 32), odd + ends(26));

    // Edited: the characters that can be stored (the control characters
    // among them), then end marks.
    focus(box(1));
    key(Qt::Key_End);
    type("Z");
    pressTab();
    EXPECT_EQ(imageBytes(kMsg2, 32), hex("41 00 1F 42 5A") + ends(27));
    expectNeighboursKept();
}

TEST_F(EmbedInfoFormTest, ClosingWritesNothingAndReportsTheWindowClosed)
{
    Image().setRange(kMsg1, QByteArray("OLD") + ends(29));
    open();
    focus(box(0));
    type("NEW");
    // The close box: the typed text stays in the box.
    sub->close();
    settle();
    EXPECT_EQ(imageBytes(kMsg1, 32), QByteArray("OLD") + ends(29));
    EXPECT_EQ(closedEditors, std::vector<EditorId>{EditorId::EmbedInfoForm});

    // The Close button: the click leaves the box first, which writes it.
    closedEditors.clear();
    open();
    focus(box(0));
    type("NEW");
    click(form->closeButton());
    EXPECT_EQ(imageBytes(kMsg1, 32), QByteArray("NEW") + ends(29));
    EXPECT_FALSE(form);
    EXPECT_FALSE(closedEditors.empty());
    EXPECT_EQ(closedEditors.back(), EditorId::EmbedInfoForm);
}

TEST_F(EmbedInfoFormTest, CaptionsHelpAndAFixedBorderInBothLanguages)
{
    struct Case {
        bool chinese;
        const char *title;
        const char *close;
        const char *file;
    };
    for (const Case c : {Case{false, " Embedded Message", "&Close", "KOVA-215_e.chm"},
                         Case{true, " 嵌入信息", "关闭(&C)", "KOVA-215_c.chm"}}) {
        SCOPED_TRACE(c.file);
        Language::setFlag(c.chinese);
        helpRequests.clear();
        open();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->closeButton()->text(), QString::fromUtf8(c.close));
        for (QWidget *w : {static_cast<QWidget *>(box(0)), static_cast<QWidget *>(box(1)),
                           static_cast<QWidget *>(form->closeButton())}) {
            focus(w);
            key(Qt::Key_F1);
        }
        ASSERT_EQ(helpRequests.size(), 3u);
        for (const HelpRequest &r : helpRequests) {
            EXPECT_EQ(r.contextId, 4800);
            EXPECT_EQ(r.file, QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(c.file)));
        }
        // No Help button; a fixed border without minimise or maximise.
        const auto buttons = form->findChildren<QPushButton *>();
        EXPECT_EQ(buttons.size(), 1);
        EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
        form->unloadWindow(UnloadReason::UserClose);
        settle();
    }
}

} // namespace
} // namespace kova::test
