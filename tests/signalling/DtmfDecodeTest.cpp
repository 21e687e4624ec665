// The decode page: the ID code and the stun code (ten bytes each), the auto
// reset timer, four lists and a check box; each written when it is left.
#include "DtmfFixture.h"

#include "model/DefaultImage.h"
#include "resources/StringTable.h"

#include <QTabBar>

namespace kova::test {
namespace {

// Opens the decode page over prepared image bytes, changes a control, leaves it, and compares what
// it shows and what the image holds. The tests separate three moments: opening shows bytes without
// changing them, editing writes nothing yet, and leaving stores the value or refuses it. A refusal
// shows one message and brings the last accepted code back. Marker bytes stand next to the two
// codes; tests that call InitAllFrameData() set them again after it.
class DtmfDecodeTest : public DtmfFixture {
protected:
    // The bytes around the two codes belong to other settings.
    void SetUp() override
    {
        DtmfFixture::SetUp();
        markNeighbours();
    }
    static void markNeighbours()
    {
        // The ID code takes 0x120 to 0x129 and the stun code 0x1F0 to 0x1F9. The upper marker of
        // the stun code is 0x1FB, since 0x1FA holds the stun type.
        for (int a : {0x11F, 0x12A, 0x1EF, 0x1FB})
            setImageByte(a, 0x5A);
    }
    static void expectNeighboursKept()
    {
        for (int a : {0x11F, 0x12A, 0x1EF, 0x1FB})
            EXPECT_EQ(imageByte(a), 0x5A) << a;
    }
    void expectRefused(QLineEdit *b, const QString &restored)
    {
        // Exactly one message is allowed, and front() below needs one to exist.
        ASSERT_EQ(messages().asked().size(), 1u);
        const MsgRequest &m = messages().asked().front();
        EXPECT_EQ(m.text, "Invalid Data.");
        EXPECT_EQ(m.title, "Error");
        EXPECT_EQ(m.icon, MsgIcon::Critical);
        EXPECT_EQ(m.buttons, MsgButtons::Ok);
        EXPECT_EQ(b->text(), restored);
        // The restored text is selected as a whole, so whatever is typed next replaces it.
        EXPECT_EQ(b->selectedText(), restored);
        EXPECT_EQ(focused(), b);
        // Cleared so that the next refusal is again counted from none.
        messages().clear();
    }
};

TEST_F(DtmfDecodeTest, ANewDocumentAndAnEmptyImageShowTheirDecodeSettings)
{
    InitAllFrameData();
    open();
    EXPECT_EQ(box("txtIDCode")->text(), "000");
    EXPECT_EQ(list("cboGroupCode")->currentText(), "Off");
    EXPECT_EQ(box("txtAutoResetTimer")->text(), "10");
    EXPECT_EQ(list("cboCallAlert")->currentText(), "Normal");
    EXPECT_EQ(list("cboTranspond")->currentText(), "Off");
    EXPECT_FALSE(check("chkClear")->isChecked());
    EXPECT_EQ(box("txtStunCode")->text(), "");
    EXPECT_EQ(list("cboStunType")->currentText(), "TX Inhibit");
    // Without a stun code the stun type has no use: the list and its label are greyed.
    EXPECT_FALSE(list("cboStunType")->isEnabled());
    EXPECT_FALSE(control<QLabel>("lblStunType")->isEnabled());

    close();
    Image().fill(0xFF);
    open();
    // With every byte 0xFF the ID code is empty and three lists show no item, yet the timer shows
    // 10 and the stun type its first text.
    EXPECT_EQ(box("txtIDCode")->text(), "");
    EXPECT_EQ(list("cboGroupCode")->currentIndex(), -1);
    EXPECT_EQ(box("txtAutoResetTimer")->text(), "10");
    EXPECT_EQ(list("cboCallAlert")->currentIndex(), -1);
    EXPECT_EQ(list("cboTranspond")->currentIndex(), -1);
    EXPECT_FALSE(check("chkClear")->isChecked());
    EXPECT_FALSE(list("cboStunType")->isEnabled());
    EXPECT_EQ(list("cboStunType")->currentText(), "TX Inhibit");
    // Those two shown defaults are not stored by opening.
    EXPECT_EQ(Image().bytes(), QByteArray(1024, '\xFF'));

    // The empty ID code cannot be left: every attempt repeats the message.
    focusOn(box("txtIDCode"));
    // The second round shows that a refusal does not wear off.
    for (int attempt = 0; attempt < 2; ++attempt) {
        pressTab();
        expectRefused(box("txtIDCode"), "");
    }
}

TEST_F(DtmfDecodeTest, TheAutoResetTimerShowsStepsAndStoresItsSeconds)
{
    // Leaving stores even an untouched value in its corrected form: 0xFF shows 10 and becomes 10,
    // while 0x20 shows 32 and becomes 15, the highest value. An empty box counts as 0 and turns
    // into Off, but 07 keeps its text and stores 7.
    const struct {
        int stored;
        const char *shown;
        const char *typed;
        const char *left;
        int written;
    } cases[] = {
        {0xFF, "10", nullptr, "10", 10}, {0x00, "Off", nullptr, "Off", 0}, {0x20, "32", nullptr, "15", 15},
        {0x05, "5", "0", "Off", 0},      {0x05, "5", "20", "15", 15},      {0x05, "5", "07", "07", 7},
        {0x05, "5", "", "Off", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " " + (c.typed ? c.typed : "-"));
        openWith(0x117, c.stored);
        QLineEdit *b = box("txtAutoResetTimer");
        EXPECT_EQ(b->text(), c.shown);
        // A null entry means that the box is entered and left without typing.
        if (c.typed)
            enter(b, c.typed);
        else
            focusOn(b);
        // Typing alone has not reached the image yet.
        EXPECT_EQ(imageByte(0x117), c.stored);
        pressTab();
        EXPECT_EQ(b->text(), c.left);
        EXPECT_EQ(imageByte(0x117), c.written);
    }

    // Steps: Off and 15 wrap into each other; a typed 0 steps from the position.
    openWith(0x117, 15);
    QLineEdit *b = box("txtAutoResetTimer");
    focusOn(b);
    key(Qt::Key_Up);
    EXPECT_EQ(b->text(), "Off");
    key(Qt::Key_Down);
    EXPECT_EQ(b->text(), "15");
    clickUp(upDown("updAutoResetTimer"));
    EXPECT_EQ(b->text(), "Off");
    EXPECT_EQ(upDown("updAutoResetTimer")->value(), 0);
    clickDown(upDown("updAutoResetTimer"));
    EXPECT_EQ(b->text(), "15");
    // The step position is still 15, so Down gives 14; counted from the typed 0 it would wrap to
    // 15.
    type("0");
    key(Qt::Key_Down);
    EXPECT_EQ(b->text(), "14");
    // Stepping stores nothing either: the byte holds its first value until the box is left.
    EXPECT_EQ(imageByte(0x117), 15);
    type("123");
    EXPECT_EQ(b->text(), "12"); // two digits at most
}

TEST_F(DtmfDecodeTest, ListsAndTheClearBoxStoreTheirCodesWhenLeft)
{
    // The stored code is not the item's index: group code item 6 stores 0x2A, and call alert items
    // 0, 1 and 2 stand for 0x02, 0x00 and 0x01. A byte with no item, such as 0x99, shows index -1
    // and survives the visit.
    const struct {
        const char *control;
        int address;
        int stored;
        int shownIndex;
        int picked; // -1: left as shown
        int written;
    } cases[] = {
        {"cboGroupCode", 0x116, 0x00, 0, -1, 0x00},
        {"cboGroupCode", 0x116, 0x41, 1, -1, 0x41},
        {"cboGroupCode", 0x116, 0x23, 5, -1, 0x23},
        {"cboGroupCode", 0x116, 0x00, 0, 6, 0x2A},
        {"cboGroupCode", 0x116, 0x99, -1, -1, 0x99},
        {"cboCallAlert", 0x118, 0x01, 2, -1, 0x01},
        {"cboCallAlert", 0x118, 0x00, 1, 0, 0x02},
        {"cboCallAlert", 0x118, 0x03, -1, -1, 0x03},
        {"cboTranspond", 0x119, 0xFF, -1, -1, 0xFF},
        {"cboTranspond", 0x119, 0x02, 2, 1, 0x01},
        // A transpond byte beyond the list shows no item and stays.
        {"cboTranspond", 0x119, 0x07, -1, -1, 0x07},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.stored));
        openWith(c.address, c.stored);
        QComboBox *l = list(c.control);
        EXPECT_EQ(l->currentIndex(), c.shownIndex);
        focusOn(l);
        if (c.picked >= 0) {
            l->setCurrentIndex(c.picked);
            settle();
            EXPECT_EQ(imageByte(c.address), c.stored); // picking writes nothing yet
        }
        // Enter leaves the list, and that is when the code is written.
        pressEnter();
        EXPECT_NE(focused(), l);
        EXPECT_EQ(imageByte(c.address), c.written);
    }

    // Leaving the box reduces the byte to 0 or 1: 0x05 shows a tick and becomes 1, 0xFF shows none
    // and becomes 0.
    const struct {
        int stored;
        bool ticked;
        int written;
    } clears[] = {{0xFF, false, 0}, {0x05, true, 1}, {0x00, false, 0}};
    for (const auto &c : clears) {
        SCOPED_TRACE(c.stored);
        openWith(0x11A, c.stored);
        EXPECT_EQ(check("chkClear")->isChecked(), c.ticked);
        focusOn(check("chkClear"));
        pressTab();
        EXPECT_EQ(imageByte(0x11A), c.written);
    }
}

TEST_F(DtmfDecodeTest, TheIdCodeRefusesFewerThanThreeDigitsAndKeepsTheFocus)
{
    InitAllFrameData();
    markNeighbours();
    open();
    QLineEdit *id = box("txtIDCode");
    const QByteArray before = imageBytes(0x120, 10);
    enter(id, "12");
    pressTab();
    expectRefused(id, "000");
    EXPECT_EQ(imageBytes(0x120, 10), before);

    // No clearing is needed first, because the refusal left 000 selected.
    type("12345");
    pressTab();
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_NE(focused(), id);
    // Digits are followed by 0xFF up to the tenth byte, not by spaces as in the autodial memories.
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("12345") + ffs(5));

    // An eleventh digit is dropped unless text is selected; letters never come in.
    enter(id, "12345678901");
    EXPECT_EQ(id->text(), "1234567890");
    // The last digit, 0, is selected. The refused a must leave the selection alone, so that the 7
    // can still replace it although the box is full.
    id->setSelection(9, 1);
    type("a7");
    EXPECT_EQ(id->text(), "1234567897");
    pressEnter();
    EXPECT_NE(focused(), id);
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("1234567897"));
    expectNeighboursKept();
}

TEST_F(DtmfDecodeTest, ACodeLeftWithoutTheCheckBeforeHandIsStillRefusedButLetGo)
{
    // Chinese is switched on, so the message and its title are expected in that language.
    Language::setFlag(true);
    Image().setRange(0x120, QByteArray("4567"));
    open();
    QLineEdit *id = box("txtIDCode");
    enter(id, "9");
    // The page turned under the box: it is hidden and loses the focus unasked.
    form->tabs()->setTab(2);
    settle();
    EXPECT_EQ(form->tabs()->tab(), 2);
    EXPECT_NE(focused(), id);
    ASSERT_EQ(messages().asked().size(), 1u);
    EXPECT_EQ(messages().asked().front().text, QString::fromUtf8("无效数据。"));
    EXPECT_EQ(messages().asked().front().title, QString::fromUtf8("错误"));
    EXPECT_EQ(id->text(), "4567");
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("4567") + ffs(6));

    // A click on another page's tab is a leave that can be refused.
    showPage(1);
    enter(id, "9");
    QTabBar *bar = form->tabs()->tabBar();
    // Here the refusal wins: the page does not turn and the box keeps the focus. The count is 2
    // because the message from before was not cleared.
    click(bar, bar->tabRect(0).center());
    EXPECT_EQ(form->tabs()->tab(), 1);
    EXPECT_EQ(focused(), id);
    EXPECT_EQ(messages().asked().size(), 2u);
}

TEST_F(DtmfDecodeTest, ThePastedIdCodeKeepsItsDigitsAndItsTenBytes)
{
    open();
    QLineEdit *id = box("txtIDCode");
    focusOn(id);
    // Letters, the dash and the space are skipped, and the tenth digit is the first 0; the rest is
    // cut.
    paste(QStringLiteral("98a7-6 5432109876543"));
    EXPECT_EQ(id->text(), "9876543210");
    pressTab();
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("9876543210"));
    expectNeighboursKept();

    // Text that reaches the box by another way is reduced when the box is left.
    focus(id);
    // Setting the text directly passes by the filters for keys and pasting, so the reduction on
    // leaving has to catch the x and the three surplus digits.
    id->setText(QStringLiteral("12x34567890123"));
    pressTab();
    EXPECT_EQ(id->text(), "1234567890");
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("1234567890"));
    expectNeighboursKept();
}

TEST_F(DtmfDecodeTest, StoredIdBytesShowTheirLeadingDigitsUntilTheBoxIsLeft)
{
    // Reading stops at the first byte that is no digit, unlike pasting, which skips it: the box
    // shows 123, not 123999999.
    Image().setRange(0x120, QByteArray("123A") + QByteArray("999999"));
    open();
    QLineEdit *id = box("txtIDCode");
    EXPECT_EQ(id->text(), "123");
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("123A999999"));
    focusOn(id);
    pressTab();
    // Leaving without an edit still rewrites all ten bytes, so the digits behind the A are gone.
    EXPECT_EQ(imageBytes(0x120, 10), QByteArray("123") + ffs(7));
}

TEST_F(DtmfDecodeTest, TheStunCodeTakesDtmfCharactersAndGreysTheStunTypeWhenEmpty)
{
    InitAllFrameData();
    markNeighbours();
    // A value other than the filler, to show that the stun type's byte outlives an emptied code.
    setImageByte(0x1FA, 0x01);
    open();
    QLineEdit *stun = box("txtStunCode");
    QComboBox *type_ = list("cboStunType");
    EXPECT_FALSE(type_->isEnabled());

    enter(stun, "ab*");
    EXPECT_EQ(stun->text(), "AB*");
    type("e-x#");
    EXPECT_EQ(stun->text(), "AB*#");
    pressTab();
    EXPECT_EQ(imageBytes(0x1F0, 10), QByteArray("AB*#") + ffs(6));
    EXPECT_TRUE(type_->isEnabled());
    EXPECT_TRUE(control<QLabel>("lblStunType")->isEnabled());
    // The stun type was greyed until now; Tab lands on it, so it has to be enabled before the
    // focus moves on.
    EXPECT_EQ(focused(), type_);

    // One or two characters are refused; the last accepted code comes back.
    enter(stun, "12");
    pressTab();
    expectRefused(stun, "AB*#");
    EXPECT_EQ(imageBytes(0x1F0, 10), QByteArray("AB*#") + ffs(6));

    // Emptied: ten 0xFF, the stun type greyed and its byte kept.
    key(Qt::Key_Backspace);
    pressTab();
    EXPECT_TRUE(messages().asked().empty());
    EXPECT_EQ(imageBytes(0x1F0, 10), ffs(10));
    EXPECT_FALSE(type_->isEnabled());
    EXPECT_EQ(imageByte(0x1FA), 0x01);

    // Pasted: only DTMF characters, at most ten, in the code's ten bytes.
    focusOn(stun);
    // The x is skipped and the tenth character is the *, so 9876 is cut.
    paste(QStringLiteral("a1b2xc3d4#*9876"));
    EXPECT_EQ(stun->text(), "A1B2C3D4#*");
    // The box is full and nothing is selected, so the 5 is dropped.
    type("5");
    EXPECT_EQ(stun->text(), "A1B2C3D4#*");
    pressTab();
    EXPECT_EQ(imageBytes(0x1F0, 10), QByteArray("A1B2C3D4#*"));
    expectNeighboursKept();
    EXPECT_EQ(imageByte(0x1FA), 0x01);
}

TEST_F(DtmfDecodeTest, AStoredStunCodeAndStunTypeOutsideTheirSetsStayUntilLeft)
{
    Image().setRange(0x1F0, QByteArray("12\x01x5") + ffs(5));
    setImageByte(0x1FA, 0x05);
    open();
    QLineEdit *stun = box("txtStunCode");
    QComboBox *type_ = list("cboStunType");
    // All five stored characters count in the box, even the 0x01 and the x, which typing would
    // refuse.
    EXPECT_EQ(stun->text().size(), 5);
    EXPECT_TRUE(type_->isEnabled());
    EXPECT_EQ(type_->currentIndex(), -1);
    EXPECT_EQ(imageBytes(0x1F0, 10), QByteArray("12\x01x5") + ffs(5));

    // Leaving the type without a choice keeps its byte.
    focusOn(type_);
    pressTab();
    EXPECT_EQ(imageByte(0x1FA), 0x05);

    // Leaving the code stores its own characters only.
    focusOn(stun);
    // Without this the 9 would replace a selected code instead of being added at its end.
    stun->deselect();
    key(Qt::Key_End);
    type("9");
    pressTab();
    // The 0x01 and the x fall out on leaving; the four characters left are enough to be accepted.
    EXPECT_EQ(stun->text(), "1259");
    EXPECT_EQ(imageBytes(0x1F0, 10), QByteArray("1259") + ffs(6));
}

} // namespace
} // namespace kova::test
