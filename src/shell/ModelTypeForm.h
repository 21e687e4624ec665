#pragma once
// Model > Model Information: the dialog that sets the radio model of the
// document. It offers one model and one band; OK chooses ModelCode 0xF8 with
// BandCode 0x33, whatever the lists show.
#include <QDialog>
#include <cstdint>

class QComboBox;
class QPushButton;

namespace kova {

class ModelTypeForm : public QDialog {
    Q_OBJECT
public:
    static constexpr uint8_t kModelCode = 0xF8;
    static constexpr uint8_t kBandCode = 0x33;

    explicit ModelTypeForm(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QComboBox *cboModelType_;
    QComboBox *cboFreq_;
};

} // namespace kova
