// What opening and closing the optional features window does to the image:
// the load's normal forms byte for byte, the closing's commit, and nothing
// old written over an image that replaced the one the window loaded.
#include "OptionalFixture.h"

#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace kova::test {
namespace {

class OptionalLoadTest : public OptionalFixture {
protected:
    QString off() const { return LoadLangString(85); }
};

struct ByteCase {
    int address;
    int stored;
    int afterLoad;
    int afterClose;
};

// Bytes from a file or a radio that no control can show as they are.
const ByteCase kOddBytes[] = {
    // address stored loaded closed
    {0x129, 0x5A, 0x5A, 0x5A}, // before the window's area
    {0x12A, 0x77, 0x77, 0x77}, // high power: never written
    {0x12B, 0xFF, 0xFF, 0xFF}, // low power 255
    {0x12C, 0x80, 0x01, 0x01}, // scrambler: ticked, rewritten
    {0x12D, 0x80, 0x80, 0x80}, // scrambler backup: no click, kept
    {0x12E, 0x42, 0x42, 0x42}, // no control
    {0x12F, 0x03, 0x03, 0x03}, // voice annunciation without an item
    {0x130, 0x00, 0x00, 0x01}, // time-out position 0: shows "0", closing stores 1
    {0x131, 0xFF, 0xFF, 0x00}, // pre-alert unset: empty, closing stores 0
    {0x132, 0x07, 0xFF, 0xFF}, // PTT mode without an item
    {0x133, 0x05, 0x05, 0x05}, // PTT type without an item: kept
    {0x134, 0x0C, 0x0C, 0x0C}, // squelch beyond its range: kept
    {0x135, 0xFF, 0x01, 0x01}, {0x136, 0x00, 0x00, 0x00}, {0x137, 0x05, 0x01, 0x01}, {0x138, 0x09, 0x01, 0x01},
    {0x139, 0x80, 0x01, 0x01}, {0x13A, 0xC8, 0xC8, 0x0A}, // VOX gain 200: shown, closing stores 10
    {0x13B, 0x07, 0x07, 0x00},                            // VOX delay beyond its items: "0.3", closing stores 0
    {0x13C, 0x00, 0x00, 0x00}, {0x13D, 0x02, 0x02, 0x02}, // mic sensitivity without an item
    {0x13E, 0x05, 0x01, 0x01}, {0x13F, 0x0F, 0x0C, 0x0C}, // alarm field value 3 becomes 0
    {0x160, 0x5A, 0x5A, 0x5A},                            // after the window's area
};

const ByteCase kUnsetBytes[] = {
    {0x130, 0xFF, 0xFF, 0x28}, // "3825", closing stores 40
    {0x134, 0xFF, 0xFF, 0x00}, // "0"
    {0x13B, 0xFF, 0xFF, 0xFF}, // no item, kept
    {0x13F, 0xFF, 0xCC, 0xCC}, // Off, On, Off, On
    {0x12F, 0x00, 0x00, 0x00}, // Off
    {0x13A, 0x00, 0x00, 0x00}, // the zero caption
};

TEST_F(OptionalLoadTest, ANewImageLoadsAndClosesUnchanged)
{
    const FrameData before = Image();
    open();
    EXPECT_EQ(form->txtTOT->text(), QStringLiteral("60"));
    EXPECT_EQ(form->txtTOTPreAlert->text(), QStringLiteral("5"));
    EXPECT_EQ(form->txtSQLevel->text(), QStringLiteral("4"));
    EXPECT_EQ(form->cboVoiceAnnu->currentText(), QStringLiteral("Chinese"));
    EXPECT_TRUE(form->chkBattSave->isChecked());
    EXPECT_TRUE(form->chkBeep->isChecked());
    const char *alarms[] = {"Alarm Ambulance", "On", "Alarm Ambulance", "On"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->CboAlarmSet[i]->currentText(), QLatin1String(alarms[i])) << i;
    EXPECT_FALSE(form->chkVOXFunc->isChecked());
    EXPECT_FALSE(form->txtVOXGainLevel->isEnabled());
    EXPECT_EQ(form->txtVOXGainLevel->text(), QStringLiteral("5"));
    EXPECT_EQ(form->cboVOXDelayTime->currentText(), QStringLiteral("0.5"));
    EXPECT_EQ(form->TxtPower[1]->text(), QStringLiteral("160"));
    EXPECT_EQ(form->txtPTTCode[0]->text(), QStringLiteral("12345"));
    EXPECT_EQ(Image(), before);
    close();
    EXPECT_EQ(Image(), before);
    EXPECT_TRUE(Checks().pttCodeCheck);
    EXPECT_EQ(Checks().pttCodeMissing, 0);
}

TEST_F(OptionalLoadTest, OddBytesLoadInTheirNormalFormAndNothingElseChanges)
{
    for (const auto &table : {std::vector<ByteCase>(std::begin(kOddBytes), std::end(kOddBytes)),
                              std::vector<ByteCase>(std::begin(kUnsetBytes), std::end(kUnsetBytes))}) {
        InitAllFrameData();
        for (const ByteCase &c : table)
            Image().set(c.address, static_cast<uint8_t>(c.stored));
        FrameData expected = Image();
        for (const ByteCase &c : table)
            expected.set(c.address, static_cast<uint8_t>(c.afterLoad));
        open();
        for (const ByteCase &c : table)
            EXPECT_EQ(imageByte(c.address), c.afterLoad) << std::hex << c.address;
        EXPECT_TRUE(Image() == expected);
        close();
        for (const ByteCase &c : table) {
            EXPECT_EQ(imageByte(c.address), c.afterClose) << std::hex << c.address;
            expected.set(c.address, static_cast<uint8_t>(c.afterClose));
        }
        EXPECT_TRUE(Image() == expected);
    }
}

TEST_F(OptionalLoadTest, OddBytesAreShownAsTheirRulesSay)
{
    for (const ByteCase &c : kOddBytes)
        Image().set(c.address, static_cast<uint8_t>(c.stored));
    open();
    EXPECT_EQ(form->txtTOT->text(), QStringLiteral("0"));
    EXPECT_TRUE(form->txtTOTPreAlert->text().isEmpty());
    EXPECT_EQ(form->txtSQLevel->text(), QStringLiteral("12"));
    EXPECT_EQ(form->txtVOXGainLevel->text(), QStringLiteral("200"));
    EXPECT_EQ(form->cboVOXDelayTime->currentText(), QStringLiteral("0.3"));
    EXPECT_EQ(form->cboVoiceAnnu->currentIndex(), -1);
    EXPECT_EQ(form->cboMICSens->currentIndex(), -1);
    EXPECT_EQ(form->cboPTTIDType->currentIndex(), -1);
    EXPECT_EQ(form->cboPTTID->currentIndex(), -1);
    EXPECT_TRUE(form->chkScramblerBackup->isChecked());
    EXPECT_FALSE(form->chkScramblerBackup->isEnabled()); // the scrambler is active
    EXPECT_TRUE(form->chkVOXFunc->isChecked());
    EXPECT_TRUE(form->txtVOXGainLevel->isEnabled());
    EXPECT_EQ(form->TxtPower[1]->text(), QStringLiteral("255"));
    EXPECT_TRUE(form->TxtPower[0]->text().isEmpty());
    const char *alarms[] = {"Off", "On", "Off", "Off"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(form->CboAlarmSet[i]->currentText(), QLatin1String(alarms[i])) << i;
    // Positions outside the range are held; a later leave stores a valid value.
    EXPECT_EQ(form->updSQLevel->value(), 12);
    focus(form->txtVOXGainLevel);
    pressTab();
    EXPECT_EQ(imageByte(0x13A), 10);
    focus(form->txtTOT);
    pressTab();
    EXPECT_EQ(form->txtTOT->text(), QStringLiteral("15"));
    EXPECT_EQ(imageByte(0x130), 1);
}

TEST_F(OptionalLoadTest, ClosingCommitsWhatIsStillBeingTyped)
{
    Image().set(0x139, 1);
    for (const UnloadReason reason : {UnloadReason::UserClose, UnloadReason::Save, UnloadReason::AppExit}) {
        InitAllFrameData();
        Image().set(0x139, 1);
        open();
        const struct {
            QLineEdit *box;
            const char *typed;
            int address;
            int byte;
        } pending[] = {{form->txtVOXGainLevel, "7", 0x13A, 7},
                       {form->TxtPower[1], "99", 0x12B, 99},
                       {form->txtTOT, "31", 0x130, 3},
                       {form->txtTOTPreAlert, "0", 0x131, 0},
                       {form->txtSQLevel, "8", 0x134, 8}};
        for (const auto &p : pending) {
            p.box->setFocus();
            p.box->selectAll();
            type(QLatin1String(p.typed));
        }
        form->cboVOXDelayTime->setCurrentIndex(5); // chosen, not left
        form->unloadWindow(reason);
        settle();
        for (const auto &p : pending)
            EXPECT_EQ(imageByte(p.address), p.byte) << p.typed;
        EXPECT_EQ(imageByte(0x13B), 5);
    }
}

TEST_F(OptionalLoadTest, AWindowWhoseImageWasReplacedWritesNothingOld)
{
    Image().set(0x139, 1);
    FrameData replacement = Image();
    replacement.set(0x130, 0x07);
    replacement.set(0x13A, 0x02);
    replacement.set(0x12B, 0x10);
    for (const bool unloadedByTheMainWindow : {true, false}) {
        open();
        focus(form->txtTOT);
        type(QStringLiteral("600"));
        focus(form->txtVOXGainLevel);
        type(QStringLiteral("9"));
        // A read, the memory map or a model change replaces the image while
        // the window is open; the main window then unloads its editors.
        ReplaceImage(replacement);
        EditorWindow::NoteImageReplaced();
        if (unloadedByTheMainWindow)
            form->unloadWindow(UnloadReason::ImageReplaced);
        else
            click(form->cmdClose); // closed by the user afterwards
        settle();
        EXPECT_FALSE(form);
        EXPECT_TRUE(Image() == replacement) << unloadedByTheMainWindow;
    }
}

} // namespace
} // namespace kova::test
