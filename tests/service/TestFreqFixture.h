/*
 * Sets up the image and the window registry once per test, but leaves the window itself closed
 * until a test calls open(). Image bytes set before open() are what the window starts from; later
 * edits go through the grid helpers and are read back as grid text or as raw records. The cell
 * helpers all work on the grid that open() stored, so they need a successful open() first.
 */
#pragma once
// The test frequency window on the fixture's main window: the window registry
// as the main window has it (Window entries 0-8, Edit > Test Frequency), a
// default image of the 136-174 MHz radio, and helpers that drive the grid as
// a user does.
#include "WidgetFixture.h"
#include "support/TestBytes.h"

#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorFlags.h"
#include "platform/Grid.h"
#include "resources/StringTable.h"
#include "service/TestChannelForm.h"
#include "shell/EditorRegistry.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>
#include <ostream>

namespace kova::test {

class TestFreqFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ResetEditorOpenFlags();
        useModel(0xF8, 0x01); // 136-174 MHz
        windowMenu = new QMenu(mainWindow());
        for (int k = 0; k < 9; ++k) {
            QAction *entry = windowMenu->addAction(QString());
            entry->setCheckable(true);
            entry->setVisible(false);
            entries.push_back(entry);
        }
        // The registry is handed the nine entries, so they must exist by now; its hooks must be
        // installed before open() can reach it.
        registry = new EditorRegistry(mdiArea(), windowMenu->menuAction(), entries, mainWindow());
        registry->installHooks();
        registry->setFactory(EditorId::TestChannelForm, [] { return new TestChannelForm; });
    }

    // The image's model bytes and their default image.
    static void useModel(int modelCode, int bandCode)
    {
        // Both model bytes go in before InitAllFrameData, which builds the defaults for the model
        // they name.
        setImageByte(addr::ModelCode, modelCode);
        setImageByte(addr::BandCode, bandCode);
        InitAllFrameData();
    }
    // 128 bytes are sixteen records of 8 bytes.
    static void emptyAllTestChannels() { Image().setRange(TestChannelAddress(1), QByteArray(128, '\xFF')); }

    // Edit > Test Frequency.
    TestChannelForm *open()
    {
        CallHook(Hooks().openEditorWindow, EditorId::TestChannelForm);
        form = qobject_cast<TestChannelForm *>(registry->window(EditorId::TestChannelForm));
        settle();
        // Stays null when no window was registered, so tests assert on the returned form before
        // touching cells.
        grid = form ? form->grid() : nullptr;
        return form;
    }

    QPoint cellCentre(int row, int col) const { return WidgetFixture::cellCentre(grid, row, col); }
    void clickCell(int row, int col) { WidgetFixture::clickCell(grid, row, col); }
    void enterCell(int row, int col, const QString &text) { WidgetFixture::enterCell(grid, row, col, text); }
    QStringList cells(int row) const { return {grid->text(row, 1), grid->text(row, 2)}; }

    // Four receive bytes, then four transmit bytes, decimal digits with the lowest pair first:
    // 146.51250 MHz in both reads 50 12 65 14 50 12 65 14.
    static QString record(int n) { return spaced(imageBytes(TestChannelAddress(n), 8)); }
    static void setRecord(int n, const char *bytes) { Image().setRange(TestChannelAddress(n), hex(bytes)); }
    static QString emptyRecord() { return QStringLiteral("FF FF FF FF FF FF FF FF"); }

    QStringList messageTexts()
    {
        QStringList texts;
        for (const MsgRequest &m : messages().asked())
            texts << m.text;
        return texts;
    }

    QMenu *windowMenu = nullptr;
    EditorRegistry *registry = nullptr;
    std::vector<QAction *> entries;
    // Plain pointers that only open() sets; nothing here clears them when the window goes.
    TestChannelForm *form = nullptr;
    Grid *grid = nullptr;
};

} // namespace kova::test
