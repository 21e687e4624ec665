#pragma once
// The value control of a tuning window: a slider, a bar, a text box and an
// up-down control that all show one value 0-255. The text box takes no
// typing; the arrow keys step it, stopping at 0 and 255. Dragging the slider
// only shows the value; a committed change (the slider released or set by a
// click or its keys, a step of the arrow keys or of the up-down control)
// reports `committed` once. Values set from the program report nothing.
#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QSlider;

namespace kova {

class UpDown;

class TuningValueBox : public QWidget {
    Q_OBJECT
public:
    explicit TuningValueBox(QWidget *parent = nullptr);

    int value() const { return value_; }
    void setValue(int value); // shows it in all four controls, reports nothing

    QSlider *slider() const { return SldValue_; }
    QProgressBar *bar() const { return PrgValue_; }
    QLineEdit *text() const { return txtTuneValue_; }
    UpDown *upDown() const { return updValue_; }

signals:
    void committed(int value);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void show(int value, QWidget *from);
    void commit(int value, QWidget *from);
    void step(int delta);

    QSlider *SldValue_;
    QProgressBar *PrgValue_;
    QLineEdit *txtTuneValue_;
    UpDown *updValue_;
    int value_ = 0;
    bool armed_ = true; // ChangeEventsArmed
};

} // namespace kova
