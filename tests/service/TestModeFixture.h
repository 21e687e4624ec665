#pragma once
// The test-mode window against the simulated radio on a pseudo-terminal: the
// main window's link puts the radio into test mode and shows the window, as
// Program > Test Mode does; helpers wait for the window's exchanges and read
// what went over the line.
#include "link/LinkFixture.h"

#include "link/MainLink.h"
#include "link/TestModeState.h"
#include "service/TestForm.h"
#include "service/TuningItems.h"
#include "service/TuningWindow.h"
#include "support/LinkTimeouts.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>

#include <utility>

namespace kova::test {

using radiosim::RadioMode;

// Once the test has failed, the test-mode and tuning windows are not deleted
// until the tear-down. A question the test did not expect may be answered
// Cancel (the script's answer for a later question, or the fixture's own
// once the link keeps failing), and Cancel closes the window, which deletes
// itself: the test's pointer to it would then be null. Kept, the window stays
// closed, and what the test goes on to check of it fails instead of crashing.
class FailedTestKeepsWindows : public QObject {
public:
    FailedTestKeepsWindows() { qApp->installEventFilter(this); }
    ~FailedTestKeepsWindows() override { release(); }

    // The kept windows are deleted, and none is kept from now on.
    void release()
    {
        qApp->removeEventFilter(this);
        for (const QPointer<QObject> &w : std::exchange(kept_, {}))
            delete w.data();
    }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() != QEvent::DeferredDelete || !::testing::Test::HasFailure() ||
            !(qobject_cast<TestForm *>(object) || qobject_cast<TuningWindow *>(object)))
            return false;
        kept_.append(object);
        return true;
    }

private:
    QList<QPointer<QObject>> kept_;
};

class TestModeFixture : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        everyQuestionScripted = true;
        ResetTestModeState();
        // The radio's alignment values differ from the image's.
        radioMemory = DefaultImageOf(0x33, 0xF8);
        for (int a = addr::TuningStart; a <= addr::TuningEnd; ++a)
            radioMemory[a] = char(a - 0x100);
        radio.setMemory(radioMemory);
    }

    void TearDown() override
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TuningWindow *>(w)) {
                TestMode().testLinkAborted = true; // no closing exchange after the test
                w->close();
            }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TestForm *>(w)) {
                TestMode().testLinkAborted = true; // no exit exchange after the test
                w->close();
            }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        keeper_.release();
        LinkFixture::TearDown();
    }

    // Program > Test Mode up to the test-mode window, whose first exchange
    // (the first test channel) has ended; the transcript is cleared then.
    TestForm *enterTestMode()
    {
        MainLink *link = MainLink::of(&mainWindow);
        ProgramTestMode(&mainWindow, ShowTestForm);
        EXPECT_TRUE(QTest::qWaitFor([link] { return link->outcome() != MainLink::Outcome::Running; }, kLinkWaitMs));
        form = shownWindow<TestForm>();
        if (!form)
            return nullptr;
        entryBytes = radio.bytesFromPc();
        EXPECT_TRUE(QTest::qWaitFor([this] { return radio.testChannel() != 0; }, kLinkWaitMs));
        settle();
        loadBytes = radio.bytesFromPc().mid(entryBytes.size());
        radio.clearTranscript();
        messages.clear();
        busyRetries = 0;
        return form;
    }

    // Waits until the window's link has nothing to send or await and the line is quiet.
    void settle()
    {
        QPointer<TestForm> f = form;
        EXPECT_TRUE(QTest::qWaitFor([f] { return !f || !f->link().busy(); }, kLinkWaitMs));
        radio.waitQuiet(30, 2000);
        QTest::qWait(5);
        EXPECT_TRUE(QTest::qWaitFor([f] { return !f || !f->link().busy(); }, kLinkWaitMs));
    }

    bool waitClosed()
    {
        const bool closed = QTest::qWaitFor([] { return shownWindow<TestForm>() == nullptr; }, kLinkWaitMs);
        radio.waitQuiet(30, 2000);
        return closed;
    }

    // Closes the open tuning window as its close box does and waits until
    // its closing exchange has ended and it has gone.
    bool closeTuning()
    {
        QPointer<QWidget> w = form ? form->tuningWindow() : nullptr;
        if (w)
            w->close();
        const bool closed = QTest::qWaitFor([w] { return !w || !w->isVisible(); }, kLinkWaitMs);
        radio.waitQuiet(30, 2000);
        return closed;
    }

    // What the program sent since the transcript was cleared, a command it
    // sent again after a busy machine's time-out question standing once.
    QByteArray sent() const { return sentOnce(); }

    // The line as exchanges: each run of the program's bytes, and what the
    // radio sent after it until the program's next byte. Two frames sent
    // with no reply between them stand as one run.
    struct Exchange {
        QByteArray frame;
        QByteArray reply;
        bool operator==(const Exchange &o) const { return frame == o.frame && reply == o.reply; }
    };
    QList<Exchange> exchanges() const
    {
        QList<Exchange> out;
        bool inFrame = false;
        for (const radiosim::WireByte &b : radio.transcript()) {
            if (b.fromPc && !inFrame)
                out.append(Exchange());
            if (!out.isEmpty())
                (b.fromPc ? out.last().frame : out.last().reply).append(char(b.value));
            inFrame = b.fromPc;
        }
        return out;
    }
    static std::string text(const QList<Exchange> &list)
    {
        std::string s;
        for (const Exchange &e : list)
            s += e.frame.toHex(' ').toStdString() + " -> " + e.reply.toHex(' ').toStdString() + "; ";
        return s;
    }

    static void click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }
    static QByteArray hex(const char *text) { return QByteArray::fromHex(text); }

    bool transmitIndicators() const
    {
        return form->indicator("PicChannelTx")->isVisibleTo(form) &&
               form->indicator("PicSignalTx")->isVisibleTo(form) &&
               !form->indicator("PicChannelRx")->isVisibleTo(form) &&
               !form->indicator("PicSignalRx")->isVisibleTo(form);
    }

    FailedTestKeepsWindows keeper_;
    QByteArray radioMemory;
    QPointer<TestForm> form;
    QByteArray entryBytes;
    QByteArray loadBytes;
};

} // namespace kova::test
