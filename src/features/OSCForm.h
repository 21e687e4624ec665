#pragma once
// OSCForm: the modal dialog that chooses the frequency of the radio's
// reference oscillator, the byte at 0x11C. It shows the byte's item when it
// opens and writes the chosen item's code whenever it closes (its Close
// button, its close box or Esc); there is no cancel. A typed text that is
// none of the items leaves the byte as it was.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kova {

class FieldTable;

class OSCForm : public QDialog {
    Q_OBJECT
public:
    explicit OSCForm(QWidget *parent = nullptr);
    // Captions, items and the item of the image's byte.
    void load();

    QLabel *label() const { return LblOSC; }
    QComboBox *list() const { return CboOSC; }
    QPushButton *closeButton() const { return cmdClose; }

    void done(int result) override;

private:
    void Form_Unload();

    QLabel *LblOSC;
    QComboBox *CboOSC;
    QPushButton *cmdClose;
    FieldTable *fields_;
    int imageGeneration_ = 0;
};

// Setup > OSC Setup: a new dialog, shown modally; returns when it is closed.
void ShowOSCForm();

} // namespace kova
