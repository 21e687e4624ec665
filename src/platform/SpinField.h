#pragma once
// A spin field: a text box showing a numeric setting and an up-down beside it.
//
// The Up and Down arrow keys in the text box and the arrow buttons step the
// setting. A step starts from the up-down's position, never from the typed
// text; the wrap at the ends compares the text with the end texts (the
// display of the maximum and of the minimum). After every key step the whole
// text is selected; after every button step too, and the text box takes the
// focus. A step never writes the memory image: the field's own write-back
// (its validate and lost-focus handlers) does. Typing changes only the text;
// the window's load and write-back set the position with show() or
// setPosition(). Positions outside the up-down's range are held.
//
// The display rules:
//   plain()               p                                  ("0" format)
//   scaled(f)             p × f
//   labelledZero(c, s)    p = 0: the zero caption c; else p followed by s
//   decimal(b, s)         (b + p × s) / 100 with two decimals ("0.00")
//   fourChoices(list)     the text at index p of four texts
//   offsetBy(o)           p + o; an empty text means "not set" (position 0)
//   changeDriven()        p; every position change runs the window's change
//                         handler (connect UpDown::change), the keys wrap by
//                         position and are not consumed, the buttons stop at
//                         the ends
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace kova {

class FieldTable;
class UpDown;

struct SpinRule {
    enum class Kind { Plain, Scaled, LabelledZero, Decimal, FourChoices, Offset, ChangeDriven };

    static SpinRule plain();
    static SpinRule scaled(int factor);
    static SpinRule labelledZero(const QString &zeroCaption, const QString &suffix = QString());
    static SpinRule decimal(int baseHundredths, int stepHundredths);
    static SpinRule fourChoices(const QStringList &choices);
    static SpinRule offsetBy(int offset);
    static SpinRule changeDriven();

    // The Down arrow key also wraps to the maximum when the number of the
    // text is 0 (an empty text, "0", "00", or a text without a number).
    SpinRule withValueZeroTest() const;
    // A key step never goes below position 0.
    SpinRule withoutNegative() const;

    QString display(int position) const;

    Kind kind = Kind::Plain;
    int factor = 1;
    QString zeroCaption;
    QString suffix;
    int baseHundredths = 0;
    int stepHundredths = 0;
    QStringList choices;
    int offset = 0;
    bool valueZeroTest = false;
    bool noNegative = false;
};

class SpinField : public QObject {
    Q_OBJECT
public:
    // Takes the text box's key-down handler and the up-down's click reports.
    SpinField(FieldTable &fields, QLineEdit *text, UpDown *upDown, SpinRule rule);

    QLineEdit *textBox() const { return text_; }
    UpDown *upDown() const { return upDown_; }
    const SpinRule &rule() const { return rule_; }
    // A window that takes its captions when it loads sets the rule (and its
    // zero caption) again then.
    void setRule(SpinRule rule) { rule_ = std::move(rule); }

    QString display(int position) const { return rule_.display(position); }
    QString maxText() const;
    QString minText() const;

    int position() const;
    void setPosition(int position);
    // The text becomes the display of the position, then the position is set.
    void show(int position);

    // Offset rule: what a step on an empty text does besides showing the min
    // text at position 1 (the window fills the partner field and writes it).
    void setEmptyStep(std::function<void()> step) { emptyStep_ = std::move(step); }

    // The steps: an arrow key in the text box (key::Up or key::Down; the code
    // becomes 0 when consumed) and a click on an arrow button (after the
    // up-down has moved its own position).
    void keyStep(int &keyCode);
    void buttonStep(bool up);

private:
    int lowest() const;
    void setText(const QString &text);
    void selectText();
    bool stepEmpty();

    FieldTable &fields_;
    QLineEdit *text_;
    UpDown *upDown_;
    SpinRule rule_;
    std::function<void()> emptyStep_;
};

} // namespace kova
