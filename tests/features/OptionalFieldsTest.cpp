// The fields of the optional features window driven as the user drives them:
// typing and leaving, the arrow keys, the up-down buttons, clicks and picks,
// and the bytes each writes.
#include "OptionalFixture.h"

#include "platform/Twips.h"
#include "platform/UpDown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kova::test {
namespace {

class OptionalFieldsTest : public OptionalFixture {
protected:
    // A click on the box itself (its indicator), as the user clicks it.
    static void tick(QCheckBox *box) { click(box, QPoint(6, box->height() / 2)); }
};

enum class Act { Type, Up, Down, UpButton, DownButton };

struct SpinCase {
    const char *field; // text box
    int address;
    int stored;
    Act act;
    const char *typed; // Type: the text typed, then Tab
    const char *shown; // the text after the action ("Off" stands for the zero caption)
    int position;      // the up-down's position after the action
    int written;       // the byte once the field is left
};

// The examples of the time-out timer, pre-alert, squelch and VOX gain.
const SpinCase kSpinCases[] = {
    // field              address stored act              typed  shown   pos  written
    {"txtTOT", 0x130, 4, Act::Type, "16", "30", 2, 2},
    {"txtTOT", 0x130, 4, Act::Type, "30", "30", 2, 2},
    {"txtTOT", 0x130, 4, Act::Type, "31", "45", 3, 3},
    {"txtTOT", 0x130, 4, Act::Type, "0", "15", 1, 1},
    {"txtTOT", 0x130, 4, Act::Type, "", "15", 1, 1},
    {"txtTOT", 0x130, 4, Act::Type, "599", "600", 40, 40},
    {"txtTOT", 0x130, 4, Act::Type, "999", "600", 40, 40},
    {"txtTOT", 0x130, 40, Act::Up, "", "15", 1, 1},
    {"txtTOT", 0x130, 1, Act::Down, "", "600", 40, 40},
    {"txtTOT", 0x130, 40, Act::UpButton, "", "15", 1, 1},
    {"txtTOT", 0x130, 4, Act::DownButton, "", "45", 3, 3},
    {"txtTOTPreAlert", 0x131, 5, Act::Type, "05", "05", 5, 5},
    {"txtTOTPreAlert", 0x131, 5, Act::Type, "12", "10", 10, 10},
    {"txtTOTPreAlert", 0x131, 5, Act::Type, "0", "Off", 0, 0},
    {"txtTOTPreAlert", 0x131, 1, Act::Down, "", "Off", 0, 0},
    {"txtTOTPreAlert", 0x131, 0, Act::Down, "", "10", 10, 10},
    {"txtTOTPreAlert", 0x131, 10, Act::Up, "", "Off", 0, 0},
    {"txtTOTPreAlert", 0x131, 0, Act::DownButton, "", "10", 10, 10},
    {"txtSQLevel", 0x134, 9, Act::Up, "", "0", 0, 0},
    {"txtSQLevel", 0x134, 9, Act::UpButton, "", "0", 0, 0},
    {"txtSQLevel", 0x134, 0, Act::Down, "", "9", 9, 9},
    {"txtSQLevel", 0x134, 0, Act::DownButton, "", "9", 9, 9},
    {"txtSQLevel", 0x134, 4, Act::Type, "7", "7", 7, 7},
    {"txtSQLevel", 0x134, 4, Act::Type, "", "0", 0, 0},
    {"txtVOXGainLevel", 0x13A, 5, Act::Type, "0", "Off", 0, 0},
    {"txtVOXGainLevel", 0x13A, 5, Act::Type, "10", "10", 10, 10},
    {"txtVOXGainLevel", 0x13A, 10, Act::Up, "", "Off", 0, 0},
    {"txtVOXGainLevel", 0x13A, 1, Act::Down, "", "Off", 0, 0},
    {"txtVOXGainLevel", 0x13A, 3, Act::UpButton, "", "4", 4, 4},
};

TEST_F(OptionalFieldsTest, SpinFieldsWriteTheirBytesInBothLanguages)
{
    for (const bool chinese : {false, true}) {
        Language::setFlag(chinese);
        const QString off = LoadLangString(85);
        for (const SpinCase &c : kSpinCases) {
            SCOPED_TRACE(std::string(c.field) + " typed " + c.typed + (chinese ? " (zh)" : " (en)"));
            Image().set(c.address, static_cast<uint8_t>(c.stored));
            Image().set(0x139, 1); // the VOX group enabled
            open();
            auto *box = form->findChild<QLineEdit *>(QLatin1String(c.field));
            auto *upDown = form->findChild<UpDown *>(QStringLiteral("upd") + QLatin1String(c.field + 3));
            ASSERT_TRUE(box && upDown);
            focus(box);
            switch (c.act) {
            case Act::Type: c.typed[0] ? type(QLatin1String(c.typed)) : key(Qt::Key_Backspace); break;
            case Act::Up: key(Qt::Key_Up); break;
            case Act::Down: key(Qt::Key_Down); break;
            case Act::UpButton: clickUp(upDown); break;
            case Act::DownButton: clickDown(upDown); break;
            }
            const QString shown = QLatin1String(c.shown) == QLatin1String("Off") ? off : QLatin1String(c.shown);
            if (c.act != Act::Type) {
                // A step shows the value, selects it and writes nothing yet.
                EXPECT_EQ(box->text(), shown);
                EXPECT_EQ(box->selectedText(), shown);
                EXPECT_EQ(focused(), box);
                EXPECT_EQ(imageByte(c.address), c.stored);
            }
            pressTab();
            EXPECT_EQ(box->text(), shown);
            EXPECT_EQ(upDown->value(), c.position);
            EXPECT_EQ(imageByte(c.address), c.written);
            close();
        }
    }
}

TEST_F(OptionalFieldsTest, AStepStartsFromThePositionNotFromTheTypedText)
{
    open();
    focus(form->txtSQLevel);
    type(QStringLiteral("7"));
    key(Qt::Key_Up); // from position 4
    EXPECT_EQ(form->txtSQLevel->text(), QStringLiteral("5"));
    // Typed and left, the position follows: Up then gives 8.
    focus(form->txtSQLevel);
    type(QStringLiteral("7"));
    pressTab();
    EXPECT_EQ(imageByte(0x134), 7);
    focus(form->txtSQLevel);
    key(Qt::Key_Up);
    EXPECT_EQ(form->txtSQLevel->text(), QStringLiteral("8"));

    // The value-0 test: an emptied or typed "0" VOX gain wraps down to 10;
    // the time-out timer, without it, steps a typed "0" down from its position.
    Image().set(0x139, 1);
    close();
    open();
    for (const char *typed : {"0", ""}) {
        focus(form->txtVOXGainLevel);
        typed[0] ? type(QLatin1String(typed)) : key(Qt::Key_Backspace);
        key(Qt::Key_Down);
        EXPECT_EQ(form->txtVOXGainLevel->text(), QStringLiteral("10")) << typed;
    }
    focus(form->txtTOT);
    type(QStringLiteral("0"));
    key(Qt::Key_Down);
    EXPECT_EQ(form->txtTOT->text(), QStringLiteral("45"));
}

TEST_F(OptionalFieldsTest, DigitFiltersAndTheirLimits)
{
    Image().set(0x139, 1);
    open();
    const struct {
        QLineEdit *box;
        const char *typed;
        const char *shown;
    } cases[] = {
        {form->txtTOT, "1a2-3.4", "123"},
        {form->txtTOTPreAlert, "987", "98"},
        {form->txtSQLevel, "57", "5"},
        {form->txtVOXGainLevel, "x12", "12"},
    };
    for (const auto &c : cases) {
        focus(c.box);
        type(QLatin1String(c.typed));
        EXPECT_EQ(c.box->text(), QLatin1String(c.shown)) << c.typed;
        EXPECT_FALSE(contextMenuAppears(c.box, Qt::RightButton));
    }
}

TEST_F(OptionalFieldsTest, LowPowerWritesOnEveryChangeOfItsPosition)
{
    open();
    QLineEdit *box = form->TxtPower[1];
    EXPECT_EQ(box->text(), QStringLiteral("160"));
    enter(box, QStringLiteral("300"));
    EXPECT_EQ(box->text(), QStringLiteral("255"));
    EXPECT_EQ(imageByte(0x12B), 255);
    // The up button stops at 255; the Up key wraps to 0 and writes at once.
    clickUp(form->UpdPower[1]);
    EXPECT_EQ(box->text(), QStringLiteral("255"));
    focus(box);
    key(Qt::Key_Up);
    EXPECT_EQ(box->text(), QStringLiteral("0"));
    EXPECT_EQ(imageByte(0x12B), 0);
    key(Qt::Key_Down);
    EXPECT_EQ(imageByte(0x12B), 255);
    clickDown(form->UpdPower[1]);
    EXPECT_EQ(imageByte(0x12B), 254);
    // Enter commits the box and moves on.
    focus(form->cmdClose);
    focus(box);
    type(QStringLiteral("42"));
    pressEnter();
    EXPECT_EQ(imageByte(0x12B), 42);
    EXPECT_EQ(focused(), form->cmdClose);
    // The high-power row: empty, disabled, its byte never written.
    EXPECT_TRUE(form->TxtPower[0]->text().isEmpty());
    EXPECT_FALSE(form->TxtPower[0]->isEnabled());
    close();
    EXPECT_EQ(imageByte(0x12A), 0xFF);
    EXPECT_EQ(imageByte(0x12B), 42);
}

TEST_F(OptionalFieldsTest, ChecksAndListsWriteTheirBytes)
{
    Image().set(0x13F, 0x88);
    open();
    // Check boxes write when clicked.
    const struct {
        QCheckBox *box;
        int address;
    } checks[] = {{form->chkBattSave, 0x135}, {form->chkBeep, 0x136}};
    for (const auto &c : checks) {
        tick(c.box);
        EXPECT_EQ(imageByte(c.address), 0);
        tick(c.box);
        EXPECT_EQ(imageByte(c.address), 1);
    }
    // VOX function: ticking enables its group and writes 1; the group's
    // boxes write their bytes; unticking disables the group, the values stay.
    EXPECT_FALSE(form->txtVOXGainLevel->isEnabled());
    tick(form->chkVOXFunc);
    EXPECT_EQ(imageByte(0x139), 1);
    for (QWidget *w : std::initializer_list<QWidget *>{form->txtVOXGainLevel, form->cboVOXDelayTime, form->chkCancel,
                                                       form->chkVOXProceedTone})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    tick(form->chkCancel);
    EXPECT_EQ(imageByte(0x137), 1);
    tick(form->chkVOXProceedTone);
    EXPECT_EQ(imageByte(0x13C), 1);
    focus(form->cboVOXDelayTime);
    key(Qt::Key_Down); // "0.5" -> "1"
    EXPECT_EQ(imageByte(0x13B), 1);
    pressTab();
    EXPECT_EQ(imageByte(0x13B), 2);
    tick(form->chkVOXFunc);
    EXPECT_EQ(imageByte(0x139), 0);
    EXPECT_FALSE(form->cboVOXDelayTime->isEnabled());
    EXPECT_EQ(imageByte(0x13B), 2);

    // Voice annunciation: Off, English, Chinese store 0, 2, 1 at once.
    focus(form->cboVoiceAnnu);
    const int voice[] = {0, 2, 1};
    for (int i : {0, 1, 2}) {
        form->cboVoiceAnnu->setCurrentIndex(i);
        EXPECT_EQ(imageByte(0x12F), voice[i]) << i;
    }
    // The alarm lists, each its own bits; bits 3 and 7 stay.
    const struct {
        int list;
        int index;
        int byte;
    } alarms[] = {{0, 2, 0x8A}, {1, 1, 0x8E}, {2, 1, 0x9E}, {3, 1, 0xDE}, {0, 0, 0xDC}, {2, 2, 0xEC}};
    for (const auto &a : alarms) {
        focus(form->CboAlarmSet[a.list]);
        form->CboAlarmSet[a.list]->setCurrentIndex(a.index);
        EXPECT_EQ(imageByte(0x13F), a.byte) << a.list << " " << a.index;
    }
}

TEST_F(OptionalFieldsTest, TabAndEnterWalkTheVisibleFieldsInOrder)
{
    Image().set(0x139, 1);
    open();
    const std::vector<QWidget *> order = {
        form->txtTOT,      form->txtTOTPreAlert,  form->txtSQLevel,      form->cboVoiceAnnu,   form->chkBattSave,
        form->chkBeep,     form->CboAlarmSet[0],  form->CboAlarmSet[1],  form->CboAlarmSet[2], form->CboAlarmSet[3],
        form->chkVOXFunc,  form->txtVOXGainLevel, form->cboVOXDelayTime, form->chkCancel,      form->chkVOXProceedTone,
        form->TxtPower[1], form->cmdClose};
    EXPECT_EQ(focused(), order[0]);
    for (size_t i = 1; i < order.size(); ++i) {
        i % 2 ? pressTab() : pressEnter();
        EXPECT_EQ(focused(), order[i]) << i;
    }
    EXPECT_EQ(unnamedControls(form), QStringList());
}

TEST_F(OptionalFieldsTest, CaptionsAndHelpNumbersInBothLanguages)
{
    struct Case {
        bool chinese;
        const char *title;
        const char *tot;
        const char *alarm0;
        const char *file;
    };
    for (const Case c :
         {Case{false, "Optional Features", "Time Out Timer(TOT)[s]", "Transmit(Alarm)", "KOVA-215_e.chm"},
          Case{true, "可选功能", "超时定时器(TOT)[秒]", "发射(报警)", "KOVA-215_c.chm"}}) {
        SCOPED_TRACE(c.file);
        Language::setFlag(c.chinese);
        Image().set(0x139, 1);
        open();
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(form->lblTOT->text(), QString::fromUtf8(c.tot));
        EXPECT_EQ(form->LblAlarmSet[0]->text(), QString::fromUtf8(c.alarm0));
        EXPECT_EQ(form->fraPTTID->title(), QStringLiteral("PTT ID"));
        EXPECT_EQ(form->cmdClose->text(), LoadLangString(75));
        EXPECT_FALSE(form->CmdHelp->isVisible());
        // 8500 x 4600 twips; the container fills the client area, no margin.
        EXPECT_EQ(sub->size(), QSize(TwipsToPixelsX(8500), TwipsToPixelsY(4600)));
        EXPECT_EQ(form->picOpt->size(), form->size());
        const std::pair<QWidget *, int> helps[] = {
            {form->txtTOT, 4201},          {form->txtTOTPreAlert, 4202}, {form->txtSQLevel, 4203},
            {form->cboVoiceAnnu, 4204},    {form->chkBattSave, 4205},    {form->chkBeep, 4206},
            {form->CboAlarmSet[3], 4207},  {form->chkVOXFunc, 4208},     {form->txtVOXGainLevel, 4209},
            {form->cboVOXDelayTime, 4210}, {form->chkCancel, 4211},      {form->chkVOXProceedTone, 4212},
            {form->TxtPower[1], 4213},     {form->cmdClose, 4200}};
        helpRequests.clear();
        for (const auto &[w, id] : helps) {
            focus(w);
            key(Qt::Key_F1);
            ASSERT_FALSE(helpRequests.empty());
            EXPECT_EQ(helpRequests.back().contextId, id) << w->objectName().toStdString();
            EXPECT_EQ(helpRequests.back().file,
                      QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(c.file)));
        }
        close();
    }
}

} // namespace
} // namespace kova::test
