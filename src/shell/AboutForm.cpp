/*
 * Builds the About box in its constructor: icon and text above, two sunken lines, then the closing
 * button. The text comes from aboutText(), put together when the box is made, and the size is
 * fixed before the box is centred on its screen.
 */
#include "shell/AboutForm.h"

#include "resources/StringTable.h"
#include "shell/Images.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>

namespace kova {

namespace {

// Twips of the designed client area, 4890 x 3015, at the screen's resolution.
QSize designedSize(const QWidget *w) { return QSize(4890 * w->logicalDpiX() / 1440, 3015 * w->logicalDpiY() / 1440); }

QFrame *line(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

QString AboutForm::aboutText()
{
    // The date follows the system's locale, while the words around it follow the program's
    // language.
    const QString release = QLocale::system().toString(releaseDate(), QLocale::ShortFormat);
    return QStringList{
        LangText("KOVA-215对讲机编程软件", "KOVA-215 RADIO PROGRAMMING SOFTWARE"),
        LangText("用于KOVA-215", "FOR KOVA-215"),
        QString(),
        LangText("版本 ", "VERSION ") + kVersion,
        LangText("发布 ", "RELEASE ") + release,
    }
        .join(QLatin1Char('\n'));
}

AboutForm::AboutForm(QWidget *parent) : QDialog(parent)
{
    // The box deletes itself once closed, so it must be created with new, and a pointer kept to it
    // must not outlive that.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(AppIcon());
    setWindowTitle(LangText("关于 KOVA-215", "About KOVA-215"));

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(AppIcon().pixmap(32, 32));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    auto *lblAbout = new QLabel(aboutText(), this);
    lblAbout->setObjectName(QStringLiteral("LblAbout"));
    lblAbout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *cmdClose = new QPushButton(QStringLiteral("确定(&O)"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);

    auto *layout = new QGridLayout(this);
    layout->addWidget(picture, 0, 0, Qt::AlignTop);
    layout->addWidget(lblAbout, 0, 1);
    layout->addWidget(line(this, "Line1"), 1, 0, 1, 2);
    layout->addWidget(line(this, "Line2"), 2, 0, 1, 2);
    layout->addWidget(cmdClose, 3, 0, 1, 2, Qt::AlignHCenter);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(1, 1);

    // At 96 dpi the design gives 4890 * 96 / 1440 = 326 by 201 pixels; the layout's minimum takes
    // over in either direction where the contents need more.
    setFixedSize(designedSize(this).expandedTo(layout->minimumSize()));
    // rect() already has the fixed size here, so subtracting its centre puts the middle of the box
    // at the middle of the available area.
    if (const QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace kova
