#pragma once
// The radio information window: the model type and frequency of the image's
// model bytes, the serial number from the radio's information block and the
// version. A top-level window shown after the radio information exchange,
// with the main window disabled; closing it enables the main window again.
#include <QWidget>
#include <cstdint>

class QLabel;
class QPushButton;

namespace kova {

class DJJInfoForm : public QWidget {
    Q_OBJECT
public:
    DJJInfoForm();

    QLabel *modelLabel() const { return labModel_; }
    QLabel *freqLabel() const { return labFreq_; }
    QLabel *serialLabel() const { return labSN_; }
    QLabel *versionLabel() const { return labVersion_; }
    QPushButton *closeButton() const { return cmdClose_; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *labModel_;
    QLabel *labFreq_;
    QLabel *labSN_;
    QLabel *labVersion_;
    QPushButton *cmdClose_;
};

// The model and frequency texts of a model and band byte; false (texts left
// as they were) for a band byte not listed under the models 0xF8, 0xF9, 0xFC.
bool GetModelBandText(uint8_t modelCode, uint8_t bandCode, QString &model, QString &frequency);

} // namespace kova
