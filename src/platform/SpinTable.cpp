/*
 * Runs a window's table of spin fields in three passes: declare wires each row's controls and
 * keeps the row, load carries image bytes to the fields, and leaving a text box carries its field
 * back to the image through commit. Rows are found again by the address of their text box, and
 * load walks only what declare has stored, so declare comes first.
 */
#include "platform/SpinTable.h"

#include "model/ModelState.h"
#include "platform/EditorWindow.h"
#include "platform/FieldTable.h"
#include "platform/HelpService.h"
#include "platform/UpDown.h"

#include <QLineEdit>

namespace kova {

void SpinTable::declare(std::vector<SpinRow> rows)
{
    FieldTable &f = window_.fields();
    for (SpinRow &row : rows) {
        row.upDown->setRange(row.minimum, row.maximum);
        row.upDown->setIncrement(row.increment);
        row.upDown->setValue(row.minimum);
        auto *spin = new SpinField(f, row.text, row.upDown, row.rule);
        QLineEdit *text = row.text;
        // The handler captures the text box and not an entry, because entries_ can reallocate as
        // later rows are added.
        Field &field =
            f.add(text).selectAllOnFocus().noContextMenu().help(row.help).writeBack([this, text] { commit(text); });
        if (row.digits > 0)
            field.digits(row.digits);
        else if (row.keyPress)
            field.enterMovesFocus().onKeyPress([text, filter = row.keyPress](int &ascii) { filter(text, ascii); });
        SetHelpId(row.upDown, row.help);
        // The row is moved away here, so everything that reads it comes before.
        entries_.push_back({std::move(row), spin});
    }
}

void SpinTable::load()
{
    for (const Entry &e : entries_) {
        int stored = Image().at(e.row.address);
        // Bytes 44 and 1 give 44 + 256 × 1 = 300.
        if (e.row.bytes == 2)
            stored += 256 * Image().at(e.row.address + 1);
        e.row.load(*e.field, stored);
    }
}

const SpinTable::Entry *SpinTable::entry(const QLineEdit *text) const
{
    for (const Entry &e : entries_)
        if (e.row.text == text)
            return &e;
    return nullptr;
}

SpinField *SpinTable::field(const QLineEdit *text) const
{
    const Entry *e = entry(text);
    return e ? e->field : nullptr;
}

void SpinTable::commit(const QLineEdit *text)
{
    if (const Entry *e = entry(text))
        commit(*e);
}

void SpinTable::commit(const Entry &e)
{
    // The row's commit runs before the window is asked, so text and position are settled even when
    // nothing may be stored.
    const std::optional<int> value = e.row.commit(*e.field);
    if (!value || !window_.mayWriteBack())
        return;
    Image().set(e.row.address, static_cast<uint8_t>(*value % 256));
    if (e.row.bytes == 2)
        Image().set(e.row.address + 1, static_cast<uint8_t>(*value / 256 % 256));
}

} // namespace kova
