// The key pipeline: digit filter with its length, paste and drop through the
// filter, select-all on focus, Enter moving on, key-down codes before the
// control, and no mouse context menu on the listed text boxes.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/FieldTable.h"
#include "platform/KeyCodes.h"
#include "platform/TabControl.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace kova::test {
namespace {

// The boxes under test get their rules in TestWindow's constructor: txtLevel takes one digit,
// txtCode four and txtBack three, and all three select their text on focus.
class KeyFilterTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        window = new TestWindow;
        showEditor(window);
    }

    // Types into a box that holds `start` with the caret at its end.
    QString typeInto(QLineEdit *box, const QString &start, const std::function<void()> &keys)
    {
        focus(box);
        // Focusing comes first because it selects the whole text. The selection has to be gone
        // before the keys arrive, or the first one would replace `start` instead of meeting the
        // length limit.
        box->setText(start);
        box->deselect();
        box->end(false);
        keys();
        return box->text();
    }

    // A QPointer reads null once the window is deleted, where a plain pointer would dangle.
    QPointer<TestWindow> window;
};

TEST_F(KeyFilterTest, ADigitBoxTakesDigitsUpToItsLength)
{
    // A digit the filter would let in, so the empty result of the Ctrl+V case shows that the
    // shortcut itself is refused and not merely its text.
    QGuiApplication::clipboard()->setText(QStringLiteral("9"));
    struct Case {
        const char *name;
        QString start;
        std::function<void()> keys;
        QString expected;
    };
    const Case cases[] = {
        {"digit", "", [] { type("4"); }, "4"},
        {"beyond the length", "5", [] { type("7"); }, "5"},
        {"over a selection", "5",
         [this] {
             // The box is full with one digit, yet the selected digit is about to go, so the 7 has
             // room and takes its place.
             window->txtLevel->selectAll();
             type("7");
         },
         "7"},
        {"keypad digit", "", [] { key(Qt::Key_3, Qt::KeypadModifier); }, "3"},
        {"letter", "", [] { type("a"); }, ""},
        {"minus sign", "", [] { type("-"); }, ""},
        {"decimal point", "", [] { type("."); }, ""},
        {"blank", "", [] { type(" "); }, ""},
        {"Ctrl+V", "", [] { key(Qt::Key_V, Qt::ControlModifier); }, ""},
        {"Backspace at the length", "5", [] { key(Qt::Key_Backspace); }, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(typeInto(window->txtLevel, c.start, c.keys), c.expected);
    }
    // Four digits in the code box, a fifth dropped.
    EXPECT_EQ(typeInto(window->txtCode, "", [] { type("12345"); }), "1234");
    // A key that types several characters at once passes them one by one.
    EXPECT_EQ(typeInto(window->txtCode, "",
                       [] {
                           // One key event carries the whole string. The x and the emoji, which is
                           // two UTF-16 units, drop out, and 7, 8, 9 and 6 just fill the four
                           // places.
                           QTest::sendKeyEvent(QTest::Click, focused()->window()->windowHandle(), Qt::Key_unknown,
                                               QStringLiteral("7x8😀96"), Qt::NoModifier);
                           settle();
                       }),
              "7896");
}

TEST_F(KeyFilterTest, PastedTextPassesTheFilterCharacterByCharacter)
{
    // Five digits among other characters: an empty code box keeps 1234, one that holds 9 has room
    // for 123 more, and the level box stops after the 1.
    QGuiApplication::clipboard()->setText(QStringLiteral("1a2-3 45"));
    EXPECT_EQ(typeInto(window->txtCode, "", [] { key(Qt::Key_Insert, Qt::ShiftModifier); }), "1234");
    EXPECT_EQ(typeInto(window->txtCode, "9", [] { key(Qt::Key_Insert, Qt::ShiftModifier); }), "9123");
    EXPECT_EQ(typeInto(window->txtLevel, "", [] { key(Qt::Key_Insert, Qt::ShiftModifier); }), "1");
    // With acceptDrops off Qt offers the box no drop, so no text comes in that way.
    EXPECT_FALSE(window->txtCode->acceptDrops());

    // The context menu opened from the keyboard keeps its Paste, which types
    // through the filter too.
    focus(window->txtCode);
    window->txtCode->clear();
    bool pasted = false;
    // Queued before the event is sent, so it finds the menu open whether the send returns at once
    // or the menu runs a loop of its own. With no menu up, `pasted` stays false and the test fails
    // instead of hanging.
    QTimer::singleShot(0, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        // Qt may append the shortcut to the action's text, hence the comparison of its beginning.
        // The lookup through QLineEdit's own tr keeps the match valid under an installed
        // translation.
        for (QAction *a : menu->actions())
            if (a->text().startsWith(QLineEdit::tr("&Paste"))) {
                a->trigger();
                pasted = true;
            }
        menu->close();
    });
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(2, 2), window->txtCode->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(window->txtCode, &menuKey);
    settle();
    EXPECT_TRUE(pasted);
    EXPECT_EQ(window->txtCode->text(), "1234");
}

TEST_F(KeyFilterTest, AMouseClickOpensNoContextMenuOnAListedBox)
{
    EXPECT_FALSE(contextMenuAppears(window->txtLevel, Qt::RightButton));
    EXPECT_FALSE(contextMenuAppears(window->txtLevel, Qt::MiddleButton));
    // txtName is registered without noContextMenu, so its menu proves that the probe can see one.
    EXPECT_TRUE(contextMenuAppears(window->txtName, Qt::RightButton));
    // The box works as before afterwards.
    EXPECT_EQ(typeInto(window->txtLevel, "", [] { type("6"); }), "6");
}

TEST_F(KeyFilterTest, FocusSelectsTheWholeTextSoTheFirstDigitReplacesIt)
{
    window->txtCode->setText(QStringLiteral("5678"));
    // txtLevel is the box before txtCode in the tab order, so one Tab enters txtCode as a user
    // would.
    focus(window->txtLevel);
    pressTab();
    ASSERT_EQ(focused(), window->txtCode);
    EXPECT_EQ(window->txtCode->selectedText(), "5678");
    // The box already holds its four digits. Without the selection the limit would drop these keys
    // and leave 5678.
    type("9876");
    EXPECT_EQ(window->txtCode->text(), "9876");

    window->txtBack->setText(QStringLiteral("123"));
    focus(window->txtBack); // from the program
    EXPECT_EQ(window->txtBack->selectedText(), "123");
}

TEST_F(KeyFilterTest, EnterMovesOnFromListsCheckBoxesAndTheTabStrip)
{
    focus(window->cboMode);
    pressEnter();
    EXPECT_EQ(focused(), window->chkFlag);
    pressEnter();
    EXPECT_EQ(focused(), window->txtBack);
    // Enter moved the focus on without toggling the box it left.
    EXPECT_FALSE(window->chkFlag->isChecked());

    QTabBar *strip = window->tabPages->tabBar();
    focus(strip);
    ASSERT_EQ(focused(), strip);
    pressEnter();
    // The next control is left open here; what counts is that the strip lost the focus and the
    // page stayed the same.
    EXPECT_NE(focused(), strip);
    EXPECT_EQ(window->tabPages->tab(), 0);
}

TEST_F(KeyFilterTest, KeyDownSeesTheProgramsKeyCodesBeforeTheControl)
{
    std::vector<std::pair<int, int>> seen;
    // The code comes by reference, and setting it to 0 keeps the key from the control. It is
    // recorded first, so the consumed Up still shows in the list.
    window->fields().add(window->txtPage0).onKeyDown([&](int &code, int shift) {
        seen.emplace_back(code, shift);
        if (code == key::Up)
            code = 0; // consumed
    });
    // A second add for the same box has to leave the key-down handler in place. Lower-case letters
    // move down by 32, as from 97 (a) to 65 (A).
    window->fields().add(window->txtPage0).onKeyPress([](int &ascii) {
        if (ascii >= 'a' && ascii <= 'z')
            ascii -= 32;
    });
    focus(window->txtPage0);
    key(Qt::Key_7, Qt::KeypadModifier);
    key(Qt::Key_3, Qt::ShiftModifier);
    key(Qt::Key_NumberSign, Qt::ShiftModifier);
    key(Qt::Key_Return);
    key(Qt::Key_Up);
    type("ab");
    // Shift itself comes first as a key of its own.
    seen.erase(std::remove_if(seen.begin(), seen.end(), [](const auto &k) { return k.first == key::Shift; }),
               seen.end());
    // Codes name keys, not characters: Shift+3 and the number sign both give D0 + 3 with Shift,
    // and a lower-case a gives key::A without it.
    const std::vector<std::pair<int, int>> expected = {
        {key::Numpad0 + 7, 0},
        {key::D0 + 3, shift::Shift},
        {key::D0 + 3, shift::Shift},
        {key::Return, 0},
        {key::Up, 0},
        {key::A, 0},
        {key::A + 1, 0},
    };
    EXPECT_EQ(seen, expected);
    // Only the end is compared, since the earlier keys put characters into the box too.
    EXPECT_TRUE(window->txtPage0->text().endsWith(QStringLiteral("AB")));
}

} // namespace
} // namespace kova::test
