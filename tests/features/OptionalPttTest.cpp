// The PTT ID settings of the optional features window and the write-check
// flags that go with them: the flags after loading the window and after the
// image is replaced, after each change of the type, mode and codes, and what
// Program > Write then does.
#include "OptionalFixture.h"

#include "model/PttCode.h"

#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

namespace kova::test {
namespace {

class OptionalPttTest : public OptionalFixture {
protected:
    // The PTT ID frame is never shown; these tests show it to type into it.
    void showPttFrame()
    {
        form->fraPTTID->move(0, 0);
        form->fraPTTID->raise();
        form->fraPTTID->show();
        settle();
    }
    static QByteArray beginCode() { return Image().range(0x140, 16); }
    static QByteArray endCode() { return Image().range(0x150, 16); }
};

const QString kBegin = QStringLiteral("\"Begin of TX code\"");
const QString kEnd = QStringLiteral("\"End of TX code\"");

struct PttCase {
    const char *name;
    int type;
    int mode;
    QByteArray begin;
    QByteArray end;
    bool checkBefore;
    bool check;   // PttCodeCheck afterwards
    int missing;  // PttCodeMissing afterwards
    bool refused; // a write with channel 1's PTT ID on
    bool beginRefused;
    bool endRefused;
};

QByteArray codeOf(const char *hex) { return QByteArray::fromHex(hex).leftJustified(16, '\xFF'); }

const PttCase kPttCases[] = {
    // name                      type mode begin                 end               before check miss refused B      E
    {"NewImage", 0, 0, codeOf("3132333435"), codeOf(""), false, true, 0, false, false, false},
    {"EotWithoutEndCode", 0, 1, codeOf("31"), codeOf(""), false, true, 2, true, false, true},
    {"BothWithoutCodes", 0, 2, codeOf(""), codeOf(""), false, true, 3, true, true, true},
    {"ModeWithoutItem", 0, 7, codeOf(""), codeOf(""), false, true, 0, false, false, false},
    {"BeginCodeAfterAGap", 0, 0, codeOf("ff31"), codeOf(""), false, true, 0, false, false, false},
    {"FleetSigWithoutBeginCode", 1, 0, codeOf(""), codeOf("32"), false, true, 1, true, true, false},
    {"FleetSigWithBothCodes", 1, 2, codeOf("31"), codeOf("32"), true, false, 0, false, false, false},
    {"TypeWithoutItemKeeps", 5, 2, codeOf("31"), codeOf("32"), true, true, 0, false, false, false},
    {"TypeWithoutItemKeepsOff", 5, 2, codeOf("31"), codeOf("32"), false, false, 0, false, false, false},
    {"TypeWithoutItemEmptyCode", 5, 1, codeOf("31"), codeOf(""), false, true, 2, true, false, true},
};

FrameData imageWith(const PttCase &c)
{
    FrameData image = Image();
    image.set(0x133, static_cast<uint8_t>(c.type));
    image.set(0x132, static_cast<uint8_t>(c.mode));
    image.setRange(0x140, c.begin);
    image.setRange(0x150, c.end);
    return image;
}

// Loading the window and replacing the image give the flags the image's
// settings call for, and the write is refused exactly when a required code
// is empty and a channel uses PTT ID.
TEST_F(OptionalPttTest, FlagsFollowTheImageOnLoadAndOnReplacement)
{
    for (const bool byWindow : {true, false}) {
        for (const PttCase &c : kPttCases) {
            SCOPED_TRACE(std::string(c.name) + (byWindow ? " (window)" : " (replaced)"));
            InitAllFrameData();
            const FrameData image = imageWith(c);
            Checks().pttCodeCheck = c.checkBefore;
            Checks().pttCodeMissing = 3 - c.missing; // whatever was left before
            if (byWindow) {
                Image() = image;
                open();
                close();
            } else {
                ReplaceImage(image);
            }
            EXPECT_EQ(Checks().pttCodeCheck, c.check);
            EXPECT_EQ(Checks().pttCodeMissing, c.missing);

            const bool check = Checks().pttCodeCheck;
            EXPECT_TRUE(writeAllowed()); // no channel uses PTT ID
            Checks().pttCodeCheck = check;
            setPttOn(1);
            QString refusal;
            EXPECT_EQ(writeAllowed(&refusal), !c.refused);
            EXPECT_EQ(refusal.contains(kBegin), c.beginRefused);
            EXPECT_EQ(refusal.contains(kEnd), c.endRefused);
        }
    }
}

TEST_F(OptionalPttTest, LoadWritesTheCodesCompactAndTheModeAsAListValue)
{
    Image().set(0x132, 0x07);
    Image().set(0x133, 0x05);
    Image().setRange(0x140, codeOf("31ff32"));
    // Control codes load as their characters; bytes 0x80-0xFE are not shown;
    // loading changes none of them.
    Image().setRange(0x150, codeOf("00014180fe0a45"));
    open();
    EXPECT_EQ(form->txtPTTCode[0]->text(), QStringLiteral("12"));
    EXPECT_EQ(form->txtPTTCode[1]->text().right(3), QStringLiteral("A\nE"));
    EXPECT_EQ(beginCode(), codeOf("3132"));
    EXPECT_EQ(endCode(), codeOf("00014180fe0a45"));
    EXPECT_EQ(imageByte(0x132), 0xFF);
    EXPECT_EQ(imageByte(0x133), 0x05);
    // No type: the boxes keep their first state, enabled.
    EXPECT_TRUE(form->txtPTTCode[0]->isEnabled());
    EXPECT_TRUE(form->txtPTTCode[1]->isEnabled());
    close();
    EXPECT_EQ(endCode(), codeOf("00014180fe0a45"));
}

TEST_F(OptionalPttTest, ANewImageDerivesTheFlagsToo)
{
    Checks().pttCodeCheck = false;
    Checks().pttCodeMissing = 3;
    Image().set(0x132, 2);
    InitAllFrameData(); // New, a model change, the memory map's change of model
    EXPECT_TRUE(Checks().pttCodeCheck);
    EXPECT_EQ(Checks().pttCodeMissing, 0);
}

// Each action that sets or clears the flags, in turn, and what Program >
// Write answers after it (channel 1 uses PTT ID).
TEST_F(OptionalPttTest, FlagsAfterEachChangeOfTypeModeAndCodes)
{
    setPttOn(1);
    open();
    struct Step {
        const char *action;
        std::function<void()> run;
        bool check;
        int missing;
        const QString *refusedFor;
    };
    const Step steps[] = {
        {"type FleetSig", [&] { form->cboPTTIDType->setCurrentIndex(1); }, false, 0, nullptr},
        {"type DTMF", [&] { form->cboPTTIDType->setCurrentIndex(0); }, true, 0, nullptr},
        {"mode EOT", [&] { form->cboPTTID->setCurrentIndex(1); }, true, 2, &kEnd},
        {"end code 9", [&] { form->txtPTTCode[1]->setText(QStringLiteral("9")); }, true, 0, nullptr},
        {"begin code emptied", [&] { form->txtPTTCode[0]->clear(); }, true, 0, nullptr},
        {"mode both", [&] { form->cboPTTID->setCurrentIndex(2); }, true, 1, &kBegin},
        {"end code emptied", [&] { form->txtPTTCode[1]->clear(); }, true, 3, &kBegin},
        {"mode BOT", [&] { form->cboPTTID->setCurrentIndex(0); }, true, 1, &kBegin},
        {"begin code 12", [&] { form->txtPTTCode[0]->setText(QStringLiteral("12")); }, true, 0, nullptr},
        {"type FleetSig", [&] { form->cboPTTIDType->setCurrentIndex(1); }, false, 0, nullptr},
    };
    EXPECT_TRUE(Checks().pttCodeCheck);
    for (const Step &s : steps) {
        SCOPED_TRACE(s.action);
        s.run();
        EXPECT_EQ(Checks().pttCodeCheck, s.check);
        EXPECT_EQ(Checks().pttCodeMissing, s.missing);
        QString refusal;
        const bool check = Checks().pttCodeCheck;
        EXPECT_EQ(writeAllowed(&refusal), s.refusedFor == nullptr);
        if (s.refusedFor) {
            EXPECT_TRUE(refusal.contains(*s.refusedFor)) << refusal.toStdString();
        }
        Checks().pttCodeCheck = check;
    }
    EXPECT_EQ(imageByte(0x133), 1);
    EXPECT_EQ(imageByte(0x132), 0);
    EXPECT_EQ(beginCode(), codeOf("3132"));
    EXPECT_EQ(endCode(), codeOf(""));
    // FleetSig: both boxes disabled at the next mode choice.
    form->cboPTTID->setCurrentIndex(2);
    EXPECT_FALSE(form->txtPTTCode[0]->isEnabled());
    EXPECT_FALSE(form->lblPTTCode[1]->isEnabled());

    // A write with no channel using PTT ID clears the check itself.
    Image().set(ChannelAddress(1) + 14, 0xFF);
    Checks().pttCodeCheck = true;
    Checks().pttCodeMissing = 3;
    EXPECT_TRUE(writeAllowed());
    EXPECT_FALSE(Checks().pttCodeCheck);
}

TEST_F(OptionalPttTest, TypedCodesKeepToTheirCharactersAndTheirSixteenBytes)
{
    Image().set(0x160, 0x5A); // the byte after the end code
    Image().set(0x132, 2);
    Image().setRange(0x150, codeOf("37"));
    open();
    showPttFrame();
    QLineEdit *begin = form->txtPTTCode[0];
    QLineEdit *end = form->txtPTTCode[1];

    // Focusing a code box: the check follows whether it is empty.
    Checks().pttCodeCheck = true;
    focus(begin);
    EXPECT_FALSE(Checks().pttCodeCheck);
    type(QStringLiteral("1a2bE 3c*#d"));
    EXPECT_EQ(begin->text(), QStringLiteral("1A2B3C*#D"));
    EXPECT_EQ(beginCode(), QByteArray("1A2B3C*#D").leftJustified(16, '\xFF'));
    type(QStringLiteral("99999999999"));
    EXPECT_EQ(begin->text().size(), 16);
    EXPECT_EQ(endCode(), codeOf("37"));
    EXPECT_FALSE(contextMenuAppears(begin, Qt::RightButton));

    // Shortened, then emptied.
    focus(end);
    focus(begin);
    type(QStringLiteral("12"));
    EXPECT_EQ(beginCode(), codeOf("3132"));
    key(Qt::Key_Backspace);
    key(Qt::Key_Backspace);
    EXPECT_EQ(beginCode(), codeOf(""));

    // A paste goes through the same filter and stops at 16 characters.
    QGuiApplication::clipboard()->setText(QStringLiteral("12345678 90abcd*#EFG7777"));
    focus(end);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(end->text(), QStringLiteral("1234567890ABCD*#"));
    EXPECT_EQ(endCode(), QByteArray("1234567890ABCD*#"));
    EXPECT_EQ(imageByte(0x160), 0x5A);

    // Text set by the program beyond 16 characters or outside single bytes
    // still writes only the code's own 16 bytes.
    end->setText(QStringLiteral("中1234567890ABCDEFGHIJ"));
    EXPECT_EQ(endCode(), QByteArray("1234567890ABCDEF"));
    EXPECT_EQ(imageByte(0x160), 0x5A);
    begin->setText(QString(40, QLatin1Char('9')));
    EXPECT_EQ(beginCode(), QByteArray(16, '9'));
    EXPECT_EQ(endCode(), QByteArray("1234567890ABCDEF"));
}

} // namespace
} // namespace kova::test
