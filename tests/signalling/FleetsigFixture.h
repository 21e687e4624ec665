#pragma once
// The FleetSig window on the fixture's main window, over a default image of
// the 136-174 MHz radio, with helpers that drive it as a user does.
#include "WidgetFixture.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/Grid.h"
#include "platform/TabControl.h"
#include "platform/UpDown.h"
#include "resources/StringTable.h"
#include "signalling/FleetsigForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <ostream>

// Readable values in test failures.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList &l, std::ostream *os)
{
    *os << '[' << l.join(QLatin1Char('|')).toStdString() << ']';
}

namespace kova::test {

inline QByteArray hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }
inline QString spaced(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex(' ').toUpper()); }

class FleetsigFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        setImageByte(addr::ModelCode, 0xF8);
        setImageByte(addr::BandCode, 0x01);
        InitAllFrameData();
    }

    void open()
    {
        form = new FleetsigForm;
        sub = showEditor(form);
        grid = form->fleetList();
        editor = form->fleetListEditor();
    }

    static QString bytes(int address, int length) { return spaced(imageBytes(address, length)); }
    static void setBytes(int address, const char *spacedHex) { Image().setRange(address, hex(spacedHex)); }

    // Types over a box's text (selected on focus), then leaves it with Tab.
    static void enter(QLineEdit *box, const QString &text)
    {
        focus(box);
        if (text.isEmpty())
            key(Qt::Key_Backspace);
        else
            type(text);
        pressTab();
    }

    // The fleet list page and its cells.
    void showListPage() { click(form->tabs()->tabBar(), form->tabs()->tabBar()->tabRect(1).center()); }
    QPoint cellCentre(int row, int col) const
    {
        return grid->table()->visualRect(grid->table()->model()->index(row - 1, col - 1)).center();
    }
    void clickCell(int row, int col) { click(grid->table()->viewport(), cellCentre(row, col)); }
    QStringList cells(int row) const { return {grid->text(row, 1), grid->text(row, 2)}; }

    QPointer<FleetsigForm> form;
    QPointer<QMdiSubWindow> sub;
    Grid *grid = nullptr;
    QLineEdit *editor = nullptr;
};

} // namespace kova::test
