#pragma once
// The up-down control: an up and a down arrow button holding a position (a
// signed 32-bit integer) with a minimum, a maximum and an increment.
//
// A click on the up arrow moves the position up by the increment but not
// beyond the maximum, a click on the down arrow down but not below the
// minimum; then it reports upClick or downClick, also when the position was
// already at that end. It never wraps by itself. Any position can be set from
// the program, also one outside the range (a value loaded from the memory
// image); it is held as it is. Every change of the position, by a click or by
// the program, reports change. The arrows take no focus; a screen reader
// knows them as "Up" and "Down".
#include <QWidget>

class QToolButton;

namespace kova {

class UpDown : public QWidget {
    Q_OBJECT
public:
    explicit UpDown(QWidget *parent = nullptr);

    int value() const { return value_; }
    void setValue(int value);
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void setRange(int minimum, int maximum);
    int increment() const { return increment_; }
    void setIncrement(int increment);

    // As a click on an arrow.
    void clickUp();
    void clickDown();

    QToolButton *upButton() const { return up_; }
    QToolButton *downButton() const { return down_; }

    QSize sizeHint() const override;

signals:
    void upClick();
    void downClick();
    void change();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *up_;
    QToolButton *down_;
    int value_ = 0;
    int min_ = 0;
    int max_ = 10;
    int increment_ = 1;
};

} // namespace kova
