#pragma once
// The channel window on the fixture's main window: a fresh default image of
// the 136-174 MHz radio, the channel window loaded, captioned, shown and
// drawn as at start-up, and helpers that drive the grid as a user does.
#include "WidgetFixture.h"
#include "support/TestBytes.h"

#include "channels/ChannelEditForm.h"
#include "channels/ChannelForm.h"
#include "channels/ChannelWindows.h"
#include "link/LinkState.h"
#include "model/ChannelCodec.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorFlags.h"
#include "platform/Grid.h"
#include "resources/StringTable.h"
#include "shell/EditorRegistry.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTableWidget>

namespace kova::test {

class ChannelFixture : public WidgetFixture {
protected:
    void SetUp() override
    {
        WidgetFixture::SetUp();
        ResetWriteChecks();
        ResetLinkState();
        ResetEditorOpenFlags();
        useModel(0xF8, 0x01); // 136-174 MHz, 16 channels
        windowMenu = new QMenu(mainWindow());
        for (int k = 0; k < 9; ++k) {
            QAction *entry = windowMenu->addAction(QString());
            entry->setCheckable(true);
            entry->setVisible(k == 0);
            entries.push_back(entry);
        }
        // The window registry as the main window has it, with the two channel windows.
        registry = new EditorRegistry(mdiArea(), windowMenu->menuAction(), entries, mainWindow());
        registry->installHooks();
        registry->setFactory(EditorId::ChannelForm, [] { return ChannelWindow(); });
        registry->setFactory(EditorId::ChannelEditForm, [] { return CreateChannelEditWindow(); });
        registry->setCurrentChannelAccess([] { return ChannelEdit().curChannel; },
                                          [](int n) { ChannelEdit().curChannel = n; });
        InstallChannelWindows({mdiArea(), [this](int k) { return entries.at(k); }, [this] { return appClosing; }});
        CaptionChannelWindow();
        CallHook(Hooks().showChannelWindow);
        CallHook(Hooks().showAllChData);
        form = ChannelWindow();
        grid = form->channelGrid();
        settle();
    }

    void TearDown() override
    {
        ResetChannelWindows();
        WidgetFixture::TearDown();
    }

    // A default image of another model; the grid keeps its layout.
    static void useModel(int modelCode, int bandCode)
    {
        setImageByte(addr::ModelCode, modelCode);
        setImageByte(addr::BandCode, bandCode);
        InitAllFrameData();
        UpdateEightChannelModel();
    }

    // Cell input as the user gives it.
    QPoint cellCentre(int row, int col) const { return WidgetFixture::cellCentre(grid, row, col); }
    void clickCell(int row, int col) { WidgetFixture::clickCell(grid, row, col); }
    void enterCell(int row, int col, const QString &text) { WidgetFixture::enterCell(grid, row, col, text); }
    // Opens the list editor of a cell and steps to entry `index` with the arrow keys.
    void chooseEntry(int row, int col, int index)
    {
        clickCell(row, col);
        QComboBox *list = form->inputList();
        for (int i = 0; i < 300 && list->currentIndex() > index; ++i)
            key(Qt::Key_Up);
        for (int i = 0; i < 300 && list->currentIndex() < index; ++i)
            key(Qt::Key_Down);
        EXPECT_EQ(list->currentIndex(), index);
        pressEnter();
    }

    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 1; c <= 8; ++c)
            cells << grid->text(r, c);
        return cells;
    }
    static QString record(int n) { return spaced(imageBytes(ChannelAddress(n), 16)); }
    static void setRecord(int n, const char *bytes) { Image().setRange(ChannelAddress(n), hex(bytes)); }
    void redraw() { CallHook(Hooks().showAllChData); }
    // A channel programmed on 146.52 MHz by the grid.
    void programChannel(int n, const char *rx = "146.52") { enterCell(n, 1, QString::fromLatin1(rx)); }

    // Edit > Channel Information.
    static void openChannelWindow() { CallHook(Hooks().openEditorWindow, EditorId::ChannelForm); }

    QMenu *windowMenu = nullptr;
    EditorRegistry *registry = nullptr;
    std::vector<QAction *> entries;
    bool appClosing = false;
    ChannelForm *form = nullptr;
    Grid *grid = nullptr;
};

} // namespace kova::test
