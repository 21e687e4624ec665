#pragma once
// A tuning window opened from the test-mode window against the simulated
// radio: the item chosen in the list and the tuning command given, as the
// technician does; helpers wait for the window's exchanges.
#include "TestModeFixture.h"

#include "model/FrameData.h"
#include "model/ModelState.h"
#include "platform/UpDown.h"
#include "service/MeasuredTuningForm.h"
#include "service/PointTuningForm.h"
#include "service/TuningValueBox.h"
#include "support/LinkTimeouts.h"

#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

namespace kova::test {

class TuningFixture : public TestModeFixture {
protected:
    // Test mode entered in the band, the item opened; the transcript is
    // cleared once the window is open.
    TuningWindow *openItem(int item, bool narrow = false)
    {
        if (!form && !enterTestMode())
            return nullptr;
        if (narrow != TestMode().narrowBand) {
            click(narrow ? form->narrowButton() : form->wideButton());
            settle();
        }
        form->tuneList()->setCurrentRow(item - 1);
        click(form->tuneButton());
        if (!QTest::qWaitFor([this] { return form->tuningWindow() != nullptr; }, kLinkWaitMs))
            return nullptr;
        window = qobject_cast<TuningWindow *>(form->tuningWindow());
        idle();
        radio.clearTranscript();
        return window;
    }

    PointTuningForm *points() const { return qobject_cast<PointTuningForm *>(window.data()); }
    MeasuredTuningForm *measured() const { return qobject_cast<MeasuredTuningForm *>(window.data()); }

    // Waits until the window's link has nothing to send or await and the line is quiet.
    void idle()
    {
        QPointer<TuningWindow> w = window;
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w || !w->link().busy(); }, kLinkWaitMs));
        radio.waitQuiet(30, 2000);
        EXPECT_TRUE(QTest::qWaitFor([w] { return !w || !w->link().busy(); }, kLinkWaitMs));
    }

    bool waitTuningClosed()
    {
        QPointer<TuningWindow> w = window;
        const bool closed = QTest::qWaitFor([w] { return !w || !w->isVisible(); }, kLinkWaitMs);
        radio.waitQuiet(30, 2000);
        return closed;
    }

    void selectPoint(int point)
    {
        points()->tabs()->setCurrentIndex(point);
        idle();
    }

    uint8_t radioByte(int address) const { return uint8_t(radio.memory()[address]); }

    QPointer<TuningWindow> window;
};

} // namespace kova::test
