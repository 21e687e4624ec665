#pragma once
// The tab control of the DTMF, FleetSig and tuning windows: its click is
// reported with the page shown before whenever the page changes, by the user
// or by the program. Enter on the tab strip moves the focus on (declare it
// with enterMovesFocus in the window's field table); it does not change the page.
// A click on a tab first takes the focus to the strip, so the control being
// left is validated: when its validate keeps the focus, the page stays.
#include <QTabWidget>

namespace kova {

class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget *parent = nullptr);

    int tab() const { return currentIndex(); }
    void setTab(int page) { setCurrentIndex(page); }

signals:
    void click(int previousTab);

private:
    int previous_ = -1;
};

} // namespace kova
