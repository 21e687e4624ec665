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
        auto *spin = new SpinField(f, row.text, row.upDown, row.rule);
        entries_.push_back({row, spin});
        QLineEdit *text = row.text;
        f.add(text).digits(row.digits).selectAllOnFocus().noContextMenu().help(row.help)
            .writeBack([this, text] { commit(text); });
        SetHelpId(row.upDown, row.help);
    }
}

void SpinTable::load()
{
    for (const Entry &e : entries_)
        e.row.load(*e.field, Image().at(e.row.address));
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
    const uint8_t value = e.row.commit(*e.field);
    if (window_.mayWriteBack())
        Image().set(e.row.address, value);
}

} // namespace kova
