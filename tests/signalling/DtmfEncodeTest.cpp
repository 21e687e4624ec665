// The encode page: five spin fields and a check box, one byte each at
// 0x110-0x115, shown when the window opens and written when a field is left.
#include "DtmfFixture.h"

#include "model/DefaultImage.h"

namespace kova::test {
namespace {

// Works the encode page with keys and clicks and checks the text of a field, the position of its
// up-down and the byte in the image. The tests with a table call openWith for each row, which
// closes the last window, refills the image with 0xFF, sets the byte under test and opens a new
// window. Closing comes before the refill, so nothing a closing window stores can reach the next
// row. A byte may change only when the focus leaves its control, so it is read before and after
// that moment.
class DtmfEncodeTest : public DtmfFixture {};

struct FieldCase {
    const char *field;
    int address;
    int stored; // the byte when the window opens
    const char *shown;
    const char *typed; // typed over the text before leaving; null: left as shown
    const char *left;  // the text after leaving
    int written;       // the byte after leaving
};

TEST_F(DtmfEncodeTest, EachFieldShowsItsByteAndStoresWhatItShowsWhenLeft)
{
    // A typed number falls to the nearest choice at or below it: speeds 6, 8, 10 and 15 are bytes
    // 0 to 3, so 14 becomes 10 and stores 2. The delay is stored in tens of milliseconds and held
    // to 100 to 1000: 155 becomes 150, byte 15, and 0xC8 shows 2000 but leaves 1000, byte 100. A D
    // code above 16 is not held to 16 but goes back to D Code, byte 0.
    const FieldCase cases[] = {
        {"txtDTMFSpeed", 0x110, 0xFF, "6", nullptr, "6", 0},
        {"txtDTMFSpeed", 0x110, 0x02, "10", nullptr, "10", 2},
        {"txtDTMFSpeed", 0x110, 0x05, "", nullptr, "6", 0},
        {"txtDTMFSpeed", 0x110, 0x00, "6", "", "6", 0},
        {"txtDTMFSpeed", 0x110, 0x00, "6", "7", "6", 0},
        {"txtDTMFSpeed", 0x110, 0x00, "6", "9", "8", 1},
        {"txtDTMFSpeed", 0x110, 0x00, "6", "14", "10", 2},
        {"txtDTMFSpeed", 0x110, 0x00, "6", "99", "15", 3},
        {"txtFstDigitTime", 0x111, 0x03, "1000", "99", "0", 0},
        {"txtFstDigitTime", 0x111, 0x00, "0", "450", "100", 1},
        {"txtFstDigitTime", 0x111, 0x00, "0", "999", "500", 2},
        {"txtFstDigitTime", 0x111, 0x00, "0", "9999", "1000", 3},
        {"txtFstDigitTime", 0x111, 0x04, "", nullptr, "0", 0},
        {"txtTone", 0x113, 0x01, "100", "600", "500", 2},
        {"txtTone", 0x113, 0xFF, "0", nullptr, "0", 0},
        {"txtFstDigitDelay", 0x112, 0xFF, "100", nullptr, "100", 10},
        {"txtFstDigitDelay", 0x112, 0x00, "0", nullptr, "100", 10},
        {"txtFstDigitDelay", 0x112, 0xC8, "2000", nullptr, "1000", 100},
        {"txtFstDigitDelay", 0x112, 0x0A, "100", "0", "100", 10},
        {"txtFstDigitDelay", 0x112, 0x0A, "100", "140", "100", 10},
        {"txtFstDigitDelay", 0x112, 0x0A, "100", "155", "150", 15},
        {"txtFstDigitDelay", 0x112, 0x0A, "100", "999", "990", 99},
        {"txtFstDigitDelay", 0x112, 0x0A, "100", "5000", "1000", 100},
        {"txtDCodeAssign", 0x114, 0xFF, "D Code", nullptr, "D Code", 0},
        {"txtDCodeAssign", 0x114, 0x05, "5s", nullptr, "5s", 5},
        {"txtDCodeAssign", 0x114, 0x10, "16s", "0", "D Code", 0},
        {"txtDCodeAssign", 0x114, 0x00, "D Code", "5", "5s", 5},
        {"txtDCodeAssign", 0x114, 0x00, "D Code", "16", "16s", 16},
        {"txtDCodeAssign", 0x114, 0x03, "3s", "17", "D Code", 0},
        {"txtDCodeAssign", 0x114, 0x03, "3s", "99", "D Code", 0},
        {"txtDCodeAssign", 0x114, 0x03, "3s", "d", "D Code", 0},
        // A D code the field has no text for shows empty and stays until left.
        {"txtDCodeAssign", 0x114, 0x20, "", nullptr, "D Code", 0},
    };
    for (const FieldCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored) + " " + (c.typed ? c.typed : "-"));
        openWith(c.address, c.stored);
        QLineEdit *b = box(c.field);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(imageByte(c.address), c.stored); // opening wrote nothing
        // Null only focuses the field, while an empty text makes enter clear it with Backspace;
        // leaving the emptied speed field brings back 6.
        if (c.typed)
            enter(b, QString::fromUtf8(c.typed));
        else
            focusOn(b);
        EXPECT_EQ(imageByte(c.address), c.stored); // typing wrote nothing
        pressTab();
        // The text and byte below mean something only if Tab really left the field.
        EXPECT_NE(focused(), b);
        EXPECT_EQ(b->text(), QString::fromUtf8(c.left));
        EXPECT_EQ(imageByte(c.address), c.written);
    }
}

// Key steps go to the focused text box, button steps are clicks on its up-down. The trace prints
// them as 0 for KeyUp to 3 for ButtonDown.
enum class Step { KeyUp, KeyDown, ButtonUp, ButtonDown };

struct StepCase {
    const char *field;
    const char *updown;
    int address;
    int stored;
    const char *typed; // typed before the step, without leaving; null: none
    Step step;
    const char *shown;
    // The up-down's value after the step, on the same scale as the byte: 3 for speed 15, 102 for a
    // delay of 1020.
    int position;
};

TEST_F(DtmfEncodeTest, StepsWrapAtTheEndTextsStartFromThePositionAndWriteNothing)
{
    // A delay step moves the position by 5 and may pass the limits: 97 up gives 102, shown as
    // 1020, and 12 down gives 7, shown as 70. The text decides whether a step wraps: 16s steps up
    // to D Code, but with 5 typed over it the same position goes on to 17.
    const StepCase cases[] = {
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 3, nullptr, Step::KeyUp, "6", 0},
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 0, nullptr, Step::KeyDown, "15", 3},
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 1, nullptr, Step::KeyUp, "10", 2},
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 3, nullptr, Step::ButtonUp, "6", 0},
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 0, nullptr, Step::ButtonDown, "15", 3},
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 1, nullptr, Step::ButtonUp, "10", 2},
        // A text that is none of the choices is only selected.
        {"txtDTMFSpeed", "updDTMFSpeed", 0x110, 1, "7", Step::KeyUp, "7", 1},
        {"txtFstDigitTime", "updFstDigitTime", 0x111, 3, nullptr, Step::KeyUp, "0", 0},
        {"txtTone", "updTone", 0x113, 0, nullptr, Step::ButtonDown, "1000", 3},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 100, nullptr, Step::KeyUp, "100", 10},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 10, nullptr, Step::KeyDown, "1000", 100},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 97, nullptr, Step::KeyUp, "1020", 102},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 12, nullptr, Step::KeyDown, "70", 7},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 10, "500", Step::KeyUp, "150", 15},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 100, nullptr, Step::ButtonUp, "100", 10},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 10, nullptr, Step::ButtonDown, "1000", 100},
        {"txtFstDigitDelay", "updFstDigitDelay", 0x112, 50, nullptr, Step::ButtonUp, "550", 55},
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 16, nullptr, Step::KeyUp, "D Code", 0},
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 0, nullptr, Step::KeyDown, "16s", 16},
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 1, nullptr, Step::KeyDown, "D Code", 0},
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 16, "5", Step::KeyUp, "17s", 17},
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 0, "5", Step::KeyDown, "D Code", 0}, // never below 0
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 16, nullptr, Step::ButtonUp, "D Code", 0},
        {"txtDCodeAssign", "updDCodeAssign", 0x114, 0, nullptr, Step::ButtonDown, "16s", 16},
    };
    for (const StepCase &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.stored) + " step " +
                     std::to_string(static_cast<int>(c.step)));
        openWith(c.address, c.stored);
        QLineEdit *b = box(c.field);
        // Typing without leaving keeps the position at the stored byte, so 500 typed over position
        // 10 still steps up to 15, shown as 150.
        if (c.typed)
            enter(b, QString::fromUtf8(c.typed));
        else
            focusOn(b);
        switch (c.step) {
        case Step::KeyUp: key(Qt::Key_Up); break;
        case Step::KeyDown: key(Qt::Key_Down); break;
        case Step::ButtonUp: clickUp(upDown(c.updown)); break;
        case Step::ButtonDown: clickDown(upDown(c.updown)); break;
        }
        EXPECT_EQ(b->text(), QString::fromUtf8(c.shown));
        EXPECT_EQ(upDown(c.updown)->value(), c.position);
        // A click on the up-down must not take the focus from the text box, since that would count
        // as leaving it.
        EXPECT_EQ(focused(), b);
        EXPECT_EQ(b->selectedText(), b->text());
        EXPECT_EQ(imageByte(c.address), c.stored);
    }
}

TEST_F(DtmfEncodeTest, ANewDocumentShowsItsDefaultsAndOpeningWritesNothing)
{
    InitAllFrameData();
    // Taken after the defaults are set and before the window opens, so the last check covers the
    // whole image and only what opening did.
    const QByteArray before = Image().bytes();
    open();
    EXPECT_EQ(box("txtDTMFSpeed")->text(), "6");
    EXPECT_EQ(box("txtFstDigitTime")->text(), "0");
    EXPECT_EQ(box("txtFstDigitDelay")->text(), "100");
    EXPECT_EQ(box("txtTone")->text(), "0");
    EXPECT_EQ(box("txtDCodeAssign")->text(), "D Code");
    EXPECT_TRUE(check("chkDTMFSideTone")->isChecked());
    EXPECT_EQ(Image().bytes(), before);
}

TEST_F(DtmfEncodeTest, TheSideToneIsWrittenOnlyWhenLeft)
{
    // Both nonzero bytes show a tick and are stored as 1, so leaving changes 0xFF and 0x02
    // although the tick looks the same.
    const struct {
        int stored;
        bool ticked;
        int written;
    } cases[] = {{0xFF, true, 1}, {0x02, true, 1}, {0x00, false, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        openWith(0x115, c.stored);
        QCheckBox *box = check("chkDTMFSideTone");
        EXPECT_EQ(box->isChecked(), c.ticked);
        focusOn(box);
        key(Qt::Key_Space); // ticking writes nothing yet
        EXPECT_EQ(imageByte(0x115), c.stored);
        // The second Space restores the first state, so the byte written below comes from the
        // state shown on opening.
        key(Qt::Key_Space);
        pressEnter(); // Enter moves on, and leaving writes
        EXPECT_NE(focused(), box);
        EXPECT_EQ(imageByte(0x115), c.written);
    }
}

TEST_F(DtmfEncodeTest, TheDCodeTakesTwoDigitsAndD)
{
    open();
    QLineEdit *b = box("txtDCodeAssign");
    enter(b, "123");
    EXPECT_EQ(b->text(), "12");
    type("x-.");
    EXPECT_EQ(b->text(), "12");
    // A d replaces the whole text, here 12, and appears as a capital with the cursor in front of
    // it.
    type("d");
    EXPECT_EQ(b->text(), "D");
    EXPECT_EQ(b->cursorPosition(), 0);
    type("D");
    EXPECT_EQ(b->text(), "D");
    // In front of the D, Backspace has nothing to delete; End moves the cursor behind it so that
    // the second Backspace clears the box.
    key(Qt::Key_Backspace);
    key(Qt::Key_End);
    key(Qt::Key_Backspace);
    EXPECT_EQ(b->text(), "");
    // The focus is still in the field, so the byte keeps the 0xFF it had before open, which sets
    // no byte itself.
    EXPECT_EQ(imageByte(0x114), 0xFF);
}

} // namespace
} // namespace kova::test
