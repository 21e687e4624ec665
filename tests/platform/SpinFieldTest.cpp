// The steps of the spin fields: each display rule steps, wraps at the end
// texts and starts from the position, by the arrow keys and by the buttons.
#include "TestWindow.h"
#include "WidgetFixture.h"

#include "platform/FieldTable.h"
#include "platform/SpinField.h"
#include "platform/Twips.h"
#include "platform/UpDown.h"

#include <QAccessible>
#include <QFrame>
#include <QLineEdit>
#include <QToolButton>

namespace kova::test {
namespace {

// Keys go to the text box and buttons to the up-down. The two ways are kept apart because some
// rules treat the same text differently.
enum class Step { KeyUp, KeyDown, ButtonUp, ButtonDown };

// One row is one step: the position is shown under the rule, the text is possibly overtyped, a
// single key or button acts, and text and position are compared.
struct SpinCase {
    const char *name;
    // Turns a position into its text. Scaled by 15, position 4 shows 60; decimal(45, 5) shows
    // position 31 as 2.00, from 45 + 5 * 31 = 200 hundredths; an offset of 99 shows position 50 as
    // 149.
    SpinRule rule;
    // The range gives the two end texts and the targets of a wrap; it does not hold an ordinary
    // step. From 97 with increment 5 the position goes to 102 although the maximum is 100.
    int minimum;
    int maximum;
    int increment;
    int position;      // shown, then possibly overtyped
    // An empty string is not the same as nullptr: it empties the box and leaves the position
    // alone.
    const char *typed; // nullptr: the text shows the position
    Step step;
    QString text; // after the step
    int after;    // position after the step
};

// Position 0 reads Off and the other positions read as plain numbers, since no suffix is given.
SpinRule offRule() { return SpinRule::labelledZero(QStringLiteral("Off")); }
// The position is the index into this list, so position 2 shows 10.
const QStringList kSpeeds = {QStringLiteral("6"), QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("15")};

// A step wraps when the box shows the end text, not when the position is at its end. At position 9
// of 0 to 9, Up on "9" gives 0, but Up on a typed "7" gives 10. The value-0 test lets the Down key
// also take an empty text or "00" for the minimum, while the button still compares the text and
// goes from 12 to 11. Four choices differ: the key starts from the text, so "10" typed at position
// 0 steps to 15. Offset steps skip 0, which means not set, and wrap between 1 and 250.
const SpinCase kCases[] = {
    // Plain (squelch level 0-9)
    {"plain Up at the max", SpinRule::plain(), 0, 9, 1, 9, nullptr, Step::KeyUp, "0", 0},
    {"plain up button at the max", SpinRule::plain(), 0, 9, 1, 9, nullptr, Step::ButtonUp, "0", 0},
    {"plain Down at the min", SpinRule::plain(), 0, 9, 1, 0, nullptr, Step::KeyDown, "9", 9},
    {"plain down button at the min", SpinRule::plain(), 0, 9, 1, 0, nullptr, Step::ButtonDown, "9", 9},
    {"plain steps from the position, not the typed text", SpinRule::plain(), 0, 9, 1, 4, "7", Step::KeyUp, "5", 5},
    {"plain button steps from the position", SpinRule::plain(), 0, 9, 1, 4, "7", Step::ButtonUp, "5", 5},
    {"plain typed text at the max position goes beyond", SpinRule::plain(), 0, 9, 1, 9, "7", Step::KeyUp, "10", 10},
    {"plain typed 0 that is not the min text", SpinRule::plain(), 1, 9, 1, 4, "0", Step::KeyDown, "3", 3},
    {"plain value-0 test on an empty text", SpinRule::plain().withValueZeroTest(), 0, 300, 1, 12, "", Step::KeyDown,
     "300", 300},
    {"plain value-0 test on 00", SpinRule::plain().withValueZeroTest(), 0, 300, 1, 12, "00", Step::KeyDown, "300", 300},
    {"plain value-0 test: the button compares the text", SpinRule::plain().withValueZeroTest(), 0, 300, 1, 12, "00",
     Step::ButtonDown, "11", 11},
    // Scaled (TOT, factor 15, 1-40)
    {"scaled Up at the max", SpinRule::scaled(15), 1, 40, 1, 40, nullptr, Step::KeyUp, "15", 1},
    {"scaled Down at the min", SpinRule::scaled(15), 1, 40, 1, 1, nullptr, Step::KeyDown, "600", 40},
    {"scaled up button at the max", SpinRule::scaled(15), 1, 40, 1, 40, nullptr, Step::ButtonUp, "15", 1},
    {"scaled step", SpinRule::scaled(15), 1, 40, 1, 4, nullptr, Step::ButtonDown, "45", 3},
    // Scaled by 10 with increment 5 (first digit delay 10-100)
    {"increment 5 beyond the max", SpinRule::scaled(10), 10, 100, 5, 97, nullptr, Step::KeyUp, "1020", 102},
    {"increment 5 below the min", SpinRule::scaled(10), 10, 100, 5, 12, nullptr, Step::KeyDown, "70", 7},
    {"increment 5 from the position after typing", SpinRule::scaled(10), 10, 100, 5, 10, "500", Step::KeyUp, "150", 15},
    {"increment 5 Up at 1000", SpinRule::scaled(10), 10, 100, 5, 100, nullptr, Step::KeyUp, "100", 10},
    {"increment 5 down button at 100", SpinRule::scaled(10), 10, 100, 5, 10, nullptr, Step::ButtonDown, "1000", 100},
    {"out-of-range load steps from its position", SpinRule::scaled(10), 10, 100, 5, 200, nullptr, Step::KeyDown, "1950",
     195},
    // Labelled zero (TOT pre-alert, Off, 0-10, value-0 test)
    {"labelled Down to zero", offRule().withValueZeroTest(), 0, 10, 1, 1, nullptr, Step::KeyDown, "Off", 0},
    {"labelled Down at zero wraps", offRule().withValueZeroTest(), 0, 10, 1, 0, nullptr, Step::KeyDown, "10", 10},
    {"labelled Up at the max", offRule().withValueZeroTest(), 0, 10, 1, 10, nullptr, Step::KeyUp, "Off", 0},
    {"labelled value-0 test on a typed 0", offRule().withValueZeroTest(), 0, 10, 1, 5, "0", Step::KeyDown, "10", 10},
    {"labelled value-0 test on an empty text", offRule().withValueZeroTest(), 0, 10, 1, 5, "", Step::KeyDown, "10", 10},
    {"labelled without the test steps a typed 0", offRule(), 0, 15, 1, 3, "0", Step::KeyDown, "2", 2},
    {"labelled down button at zero", offRule(), 0, 15, 1, 0, nullptr, Step::ButtonDown, "15", 15},
    {"labelled from position 0 with a typed text", offRule(), 0, 15, 1, 0, "5", Step::KeyDown, "-1", -1},
    {"labelled kept non-negative",
     SpinRule::labelledZero(QStringLiteral("D Code"), QStringLiteral("s")).withoutNegative(), 0, 16, 1, 0, "5",
     Step::KeyDown, "D Code", 0},
    // Labelled zero with a suffix (D code, 0-16)
    {"suffix Up at 16s", SpinRule::labelledZero(QStringLiteral("D Code"), QStringLiteral("s")), 0, 16, 1, 16, nullptr,
     Step::KeyUp, "D Code", 0},
    {"suffix Down at 1s", SpinRule::labelledZero(QStringLiteral("D Code"), QStringLiteral("s")), 0, 16, 1, 1, nullptr,
     Step::KeyDown, "D Code", 0},
    {"suffix up button at 16s", SpinRule::labelledZero(QStringLiteral("D Code"), QStringLiteral("s")), 0, 16, 1, 16,
     nullptr, Step::ButtonUp, "D Code", 0},
    {"suffix down button at the caption", SpinRule::labelledZero(QStringLiteral("D Code"), QStringLiteral("s")), 0, 16,
     1, 0, nullptr, Step::ButtonDown, "16s", 16},
    {"suffix step beyond the max after typing", SpinRule::labelledZero(QStringLiteral("D Code"), QStringLiteral("s")),
     0, 16, 1, 16, "3", Step::KeyUp, "17s", 17},
    // Decimal (look back time, 0.45 + 0.05 p, 1-91)
    {"decimal Up at 5.00", SpinRule::decimal(45, 5), 1, 91, 1, 91, nullptr, Step::KeyUp, "0.50", 1},
    {"decimal Down at 0.50", SpinRule::decimal(45, 5), 1, 91, 1, 1, nullptr, Step::KeyDown, "5.00", 91},
    {"decimal Down never computes 0", SpinRule::decimal(45, 5), 1, 91, 1, 1, "0.5", Step::KeyDown, "0.50", 1},
    {"decimal end value in another form is no end text", SpinRule::decimal(45, 5), 1, 91, 1, 91, "5", Step::KeyUp,
     "5.05", 92},
    {"decimal button", SpinRule::decimal(45, 5), 1, 91, 1, 31, nullptr, Step::ButtonUp, "2.05", 32},
    {"decimal up button at 5.00", SpinRule::decimal(45, 5), 1, 91, 1, 91, nullptr, Step::ButtonUp, "0.50", 1},
    // Four choices (DTMF speed)
    {"choices Down at the first", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 0, nullptr, Step::KeyDown, "15", 3},
    {"choices Up at the fourth", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 3, nullptr, Step::KeyUp, "6", 0},
    {"choices the text chooses", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 0, "10", Step::KeyUp, "15", 3},
    {"choices a text outside is kept", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 0, "7", Step::KeyUp, "7", 0},
    {"choices up button", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 1, nullptr, Step::ButtonUp, "10", 2},
    {"choices up button at the fourth", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 3, nullptr, Step::ButtonUp, "6", 0},
    {"choices down button at the first", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 0, nullptr, Step::ButtonDown, "15",
     3},
    {"choices button on a text outside", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 0, "7", Step::ButtonUp, "7", 1},
    {"choices out-of-range load shows nothing", SpinRule::fourChoices(kSpeeds), 0, 3, 1, 5, nullptr, Step::KeyUp, "",
     5},
    // Offset (own fleet, 99 + p, 0-250, 0 = not set)
    {"offset Up at 349", SpinRule::offsetBy(99), 0, 250, 1, 250, nullptr, Step::KeyUp, "100", 1},
    {"offset Down at 100", SpinRule::offsetBy(99), 0, 250, 1, 1, nullptr, Step::KeyDown, "349", 250},
    {"offset step", SpinRule::offsetBy(99), 0, 250, 1, 50, nullptr, Step::ButtonDown, "148", 49},
    {"offset typed text at position 0 stays in range", SpinRule::offsetBy(99), 0, 250, 1, 0, "150", Step::KeyDown,
     "100", 1},
    {"offset empty, Up key", SpinRule::offsetBy(99), 0, 250, 1, 0, "", Step::KeyUp, "100", 1},
    {"offset empty, down button", SpinRule::offsetBy(99), 0, 250, 1, 0, "", Step::ButtonDown, "100", 1},
};

// The window stays for the whole test, while make and drop swap the spin pair on it, so each row
// of the table starts with fresh controls.
class SpinFieldTest : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        window = new TestWindow;
        showEditor(window);
    }

    // Builds one pair at a fixed place on picTest. An earlier pair has to be dropped first, or the
    // two would lie on top of each other and a click could hit the wrong one.
    void make(const SpinRule &rule, int minimum, int maximum, int increment)
    {
        text = new QLineEdit(window->picTest);
        upDown = new UpDown(window->picTest);
        SetGeometryTwips(text, 120, 3300, 1000, 300);
        SetGeometryTwips(upDown, 1120, 3300, 255, 300);
        // Range and increment are set before the spin field shows a position, because the end
        // texts and the wrap targets come from them.
        upDown->setRange(minimum, maximum);
        upDown->setIncrement(increment);
        window->fields().add(text).selectAllOnFocus();
        spin = new SpinField(window->fields(), text, upDown, rule);
        // Qt leaves a child hidden when it is added to a parent that is already visible, and a
        // hidden box could not take the focus.
        text->show();
        upDown->show();
    }

    // The members keep their old addresses afterwards, so nothing may use them until the next
    // make.
    void drop()
    {
        delete text;
        delete upDown;
        settle();
    }

    QPointer<TestWindow> window;
    // The two widgets are children of picTest: they go with the window unless drop deletes them
    // earlier.
    QLineEdit *text = nullptr;
    UpDown *upDown = nullptr;
    SpinField *spin = nullptr;
};

TEST_F(SpinFieldTest, EachRuleStepsAndWrapsAsItsEndTextsSay)
{
    for (const SpinCase &c : kCases) {
        SCOPED_TRACE(c.name);
        make(c.rule, c.minimum, c.maximum, c.increment);
        int emptySteps = 0;
        // Counts the steps taken on an empty text; the check at the end of the loop says which
        // rows may raise it.
        spin->setEmptyStep([&] { ++emptySteps; });
        spin->show(c.position);
        // A key needs the focus in the text box. A button step starts with the focus elsewhere, so
        // that finding it in the text box afterwards proves the button moved it.
        const bool keyStep = c.step == Step::KeyUp || c.step == Step::KeyDown;
        if (keyStep)
            focus(text);
        else
            focus(window->txtName); // a button step brings the focus back
        // This changes the text and not the position. The rows with a typed text rest on that
        // difference: 7 over position 4 steps up to 5, not to 8.
        if (c.typed)
            text->setText(QString::fromUtf8(c.typed));
        switch (c.step) {
        case Step::KeyUp: key(Qt::Key_Up); break;
        case Step::KeyDown: key(Qt::Key_Down); break;
        case Step::ButtonUp: clickUp(upDown); break;
        case Step::ButtonDown: clickDown(upDown); break;
        }
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(upDown->value(), c.after);
        EXPECT_EQ(focused(), text);
        EXPECT_EQ(text->selectedText(), text->text()); // the whole text selected
        // The right side is a bool compared as 1 or 0: one call for an offset field with an
        // emptied text, none otherwise. The plain and labelled rows with an empty text expect
        // none.
        EXPECT_EQ(emptySteps, c.typed && QString::fromUtf8(c.typed).isEmpty() && c.rule.kind == SpinRule::Kind::Offset);
        drop();
    }
}

TEST_F(SpinFieldTest, AnUpDownReportsEveryClickAlsoAtItsEnds)
{
    make(SpinRule::plain(), 0, 2, 1);
    int ups = 0;
    int downs = 0;
    QObject::connect(upDown, &UpDown::upClick, [&] { ++ups; });
    QObject::connect(upDown, &UpDown::downClick, [&] { ++downs; });
    // At the maximum of 2 the up-down cannot rise by itself. The click still has to be reported,
    // as the spin field's wrap to 0 depends on it.
    spin->show(2);
    clickUp(upDown);
    EXPECT_EQ(ups, 1);
    EXPECT_EQ(upDown->value(), 0); // the spin field wrapped it
    upDown->setValue(0);
    // The minimum text is "0", so a "1" keeps the spin field from wrapping to 2. The click is
    // reported all the same, and the text falls back in line with position 0.
    text->setText(QStringLiteral("1")); // not the min text: the up-down stays at its end
    clickDown(upDown);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(upDown->value(), 0);
    EXPECT_EQ(text->text(), "0");

    // A screen reader finds the two arrows as the buttons "Up" and "Down".
    for (auto [arrow, name] : {std::pair{upDown->upButton(), "Up"}, std::pair{upDown->downButton(), "Down"}}) {
        // Qt's accessibility cache owns the interface, so it is not deleted here.
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(arrow);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), QAccessible::Button);
        EXPECT_EQ(a->text(QAccessible::Name), name);
    }
}

TEST_F(SpinFieldTest, AChangeDrivenFieldWrapsByPositionOnKeysAndStopsOnButtons)
{
    // With this rule the spin field moves the position and leaves the text to the change handler
    // below.
    make(SpinRule::changeDriven(), 0, 255, 1);
    std::vector<int> written;
    window->fields().add(upDown).onChange([&] {
        text->setText(QString::number(upDown->value()));
        written.push_back(upDown->value());
    });
    // Setting the position from code raises the change too, which is the first 255 in the list.
    spin->setPosition(255);
    focus(text);
    // The keys wrap by position: Up from 255 gives 0, and Down from 0 gives 255 again.
    key(Qt::Key_Up);
    EXPECT_EQ(upDown->value(), 0);
    EXPECT_EQ(text->text(), "0");
    key(Qt::Key_Down);
    EXPECT_EQ(upDown->value(), 255);
    clickUp(upDown);
    EXPECT_EQ(upDown->value(), 255);
    // The button click at 255 changed nothing, so no fourth value follows.
    EXPECT_EQ(written, (std::vector<int>{255, 0, 255}));
}

} // namespace
} // namespace kova::test
