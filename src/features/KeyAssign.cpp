#include "features/KeyAssign.h"

#include "model/ModelState.h"
#include "platform/Controls.h"
#include "platform/FieldTable.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <iterator>

namespace kova {

namespace {

constexpr int kKeyAddress = 0x11D; // PF1; PF2 at 0x11E
constexpr int kHelpBase = 4300;    // the buttons; the lists 4301 and 4302
constexpr uint8_t kNone = 0xFF;

// The list of key functions: the caption of each item and the code stored.
struct KeyFunction {
    int caption;
    uint8_t code;
};
constexpr KeyFunction kFunctions[] = {
    // item                          caption code
    /* None */ {77, 0xFF},
    /* Power Switch */ {256, 0x01},
    /* Key Lock */ {131, 0x02},
    /* Key Lock with Backup */ {132, 0x03},
    /* Monitor */ {133, 0x04},
    /* Monitor Momentary */ {134, 0x05},
    /* Scan */ {135, 0x06},
    /* Scan+Temporary Delete */ {136, 0x07},
    /* Squelch Off */ {138, 0x09},
    /* Squelch Off Momentary */ {139, 0x0A},
    /* Battery Prompt */ {262, 0x0C},
};

// The list item of a code; -1 when the list has none.
int itemOf(uint8_t code)
{
    const auto *it = std::find_if(std::begin(kFunctions), std::end(kFunctions),
                                  [code](const KeyFunction &f) { return f.code == code; });
    return it == std::end(kFunctions) ? -1 : static_cast<int>(it - std::begin(kFunctions));
}

} // namespace

KeyAssign::KeyAssign() : EditorWindow(EditorId::KeyAssign)
{
    setObjectName(QStringLiteral("KeyAssign"));
    picKeyAssign = new QFrame(this);
    picKeyAssign->setObjectName(QStringLiteral("picKeyAssign"));
    picKey = new QLabel(picKeyAssign);
    picKey->setObjectName(QStringLiteral("picKey"));
    SetGeometryTwips(picKey, 240, 240, 1665, 2400);
    picKey->setScaledContents(false);
    picKey->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    FieldTable &f = fields();
    for (int i = 0; i < 2; ++i) {
        cboKey[i] = new QComboBox(picKeyAssign);
        cboKey[i]->setObjectName(QStringLiteral("cboKey%1").arg(i));
        lblKey[i] = new QLabel(QStringLiteral("PF%1").arg(i + 1), picKeyAssign);
        lblKey[i]->setObjectName(QStringLiteral("lblKey%1").arg(i));
        lblKey[i]->setBuddy(cboKey[i]);
        SetGeometryTwips(lblKey[i], 2100, 600 + 600 * i, 500, 255);
        SetGeometryTwips(cboKey[i], 2640, 570 + 600 * i, 1935, 315);
        f.add(cboKey[i])
            .enterMovesFocus()
            .help(kHelpBase + 1 + i)
            .onGotFocus([this, i] { cboKey_GotFocus(i); })
            .writeBack([this, i] { cboKey_WriteBack(i); });
    }
    cmdClose = new QPushButton(picKeyAssign);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    CmdHelp = new QPushButton(picKeyAssign);
    CmdHelp->setObjectName(QStringLiteral("CmdHelp"));
    SetGeometryTwips(cmdClose, 2640, 2160, 975, 372);
    SetGeometryTwips(CmdHelp, 3720, 2160, 975, 372);
    f.add(cmdClose).help(kHelpBase).onClick([this] { closeEditorWindow(); });
    f.add(CmdHelp).help(kHelpBase);
    // The PF2 row and the Help button are part of the design, never shown.
    for (QWidget *hidden : std::initializer_list<QWidget *>{lblKey[1], cboKey[1], CmdHelp})
        hidden->setVisible(false);
    QWidget::setTabOrder(cboKey[0], cboKey[1]);
    QWidget::setTabOrder(cboKey[1], cmdClose);
}

void KeyAssign::Form_Load()
{
    setOuterSize(3200, 4875);
    setStandardIcon();
    setContainer(picKeyAssign);
    setWindowTitle(caption(141));
    cmdClose->setText(caption(75));
    CmdHelp->setText(caption(76));
    QStringList items;
    for (const KeyFunction &fn : kFunctions)
        items << caption(fn.caption);
    for (QComboBox *list : cboKey)
        FillList(list, items);

    // PF1: a code without an item but 0x00 becomes None at once; 0x00 shows
    // None and waits for the list to be left.
    const uint8_t pf1 = Image().at(kKeyAddress);
    if (pf1 != 0x00 && itemOf(pf1) < 0)
        Image().set(kKeyAddress, kNone);
    cboKey[0]->setCurrentIndex(std::max(0, itemOf(Image().at(kKeyAddress))));
    // PF2's hidden list shows None whatever its byte holds.
    cboKey[1]->setCurrentIndex(0);
}

void KeyAssign::cboKey_GotFocus(int index)
{
    shownKey_ = index;
    picKey->setPixmap(KeyPicture(index, picKey->contentsRect().size()));
}

void KeyAssign::cboKey_WriteBack(int index)
{
    const int i = cboKey[index]->currentIndex();
    if (i >= 0 && mayWriteBack())
        Image().set(kKeyAddress + index, kFunctions[i].code);
}

// A side view of the radio, drawn on 111 x 256 units and shown whole at the
// largest scale that fits `room`: antenna, body, belt of keys on the side;
// the key of `index` (the upper key PF1, the lower key PF2) in red.
QPixmap KeyAssign::KeyPicture(int index, QSize room)
{
    const QSizeF design(111, 256);
    const double scale = std::min(room.width() / design.width(), room.height() / design.height());
    QPixmap picture((design * scale).toSize());
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(60, 60, 60));
    p.drawRoundedRect(QRectF(62, 6, 10, 70), 4, 4); // antenna
    p.setBrush(QColor(90, 90, 90));
    p.drawRoundedRect(QRectF(30, 70, 62, 180), 10, 10); // body
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(20, 100, 12, 44), 4, 4); // PTT
    const QRectF keys[2] = {QRectF(20, 152, 12, 22), QRectF(20, 180, 12, 22)};
    for (int k = 0; k < 2; ++k) {
        p.setBrush(k == index ? QColor(Qt::red) : QColor(200, 200, 200));
        p.drawRoundedRect(keys[k], 3, 3);
    }
    return picture;
}

} // namespace kova
