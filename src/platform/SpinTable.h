#pragma once
// A window's spin fields as one table, a row per field, walked by one piece
// of code that declares, loads and writes them all.
//
//     // text box      up-down          address rule                 min max digits help  load        commit
//     {txtSQLevel,     updSQLevel,      0x134,  SpinRule::plain(),   0,  9,  1,     4203, loadPlain,  commitPlain},
//
// declare() gives each row a SpinField with the row's rule, the up-down its
// range and increment (starting at the minimum), the text box its digit
// filter (at most `digits` typed, Enter moves on) or, with digits 0, the
// row's own key-press filter (Enter moves on), select-all on focus, no
// context menu for a mouse click, and the help number on both controls;
// leaving the box (validate, then lost focus) runs the row's commit. load()
// shows every row's value by its load rule, in table order, writing nothing.
// A value is one byte, or with `bytes` 2 two bytes at the address, low byte
// first (the load rule gets low + 256 × high). A commit sets the text and the
// position as its rule says and returns the value to store, or nothing to
// store nothing; the table stores it at the row's address only while the
// window may write into the image (EditorWindow::mayWriteBack), so a window
// that outlives its image never writes over the new one.
#include "platform/SpinField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLineEdit;

namespace kova {

class EditorWindow;
class UpDown;

struct SpinRow {
    QLineEdit *text;
    UpDown *upDown;
    int address;
    SpinRule rule;
    int minimum;
    int maximum;
    int digits;
    int help;
    std::function<void(SpinField &field, int stored)> load;
    std::function<std::optional<int>(SpinField &field)> commit;
    int bytes = 1;
    int increment = 1;
    std::function<void(QLineEdit *text, int &keyAscii)> keyPress = nullptr; // with digits 0
};

class SpinTable {
public:
    explicit SpinTable(EditorWindow &window) : window_(window) {}

    // Declares the rows on the window's FieldTable (once).
    void declare(std::vector<SpinRow> rows);
    // Every row from its byte of the image.
    void load();
    // The commit of the row whose text box is `text`, as its leaving runs it.
    void commit(const QLineEdit *text);

    SpinField *field(const QLineEdit *text) const;

private:
    struct Entry {
        SpinRow row;
        SpinField *field;
    };
    const Entry *entry(const QLineEdit *text) const;
    void commit(const Entry &e);

    EditorWindow &window_;
    std::vector<Entry> entries_;
};

} // namespace kova
