#pragma once
#include <QMainWindow>

class QMdiArea;

namespace kova {

// The main window: an MDI frame holding the editor windows.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);
    QMdiArea *mdiArea() const { return mdi_; }

private:
    QMdiArea *mdi_;
};

} // namespace kova
