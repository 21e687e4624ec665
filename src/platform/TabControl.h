#pragma once
// The tab control of the DTMF, FleetSig and tuning windows: its click is
// reported with the page shown before whenever the page changes, by the user
// or by the program. Enter on the tab strip moves the focus on (declare it
// with enterMovesFocus in the window's field table); it does not change the page.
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
