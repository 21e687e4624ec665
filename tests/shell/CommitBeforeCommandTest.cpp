// The commands that read the image take what the windows show: a value typed
// into a field or a grid cell and not yet left is committed first, as leaving
// it would commit it, before Open, Save, Save As, Read from Radio, Write to
// Radio, Print, the memory map and Close All; a value its rule refuses keeps
// the command from running, with the focus left on the field.
#include "ShellFixture.h"
#include "SimulatedRadio.h"
#include "support/ModalInput.h"

#include "channels/ChannelForm.h"
#include "features/EmbedInfoForm.h"
#include "features/KeyAssign.h"
#include "features/ScanForm.h"
#include "link/CPUForm.h"
#include "link/ConnectForm.h"
#include "platform/FieldTable.h"
#include "platform/Grid.h"
#include "platform/Printer.h"
#include "platform/TabControl.h"
#include "report/PrintListForm.h"
#include "service/TestChannelForm.h"
#include "signalling/DTMFForm.h"
#include "signalling/FleetsigForm.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>

namespace kova::test {
namespace {

using E = EditorId;

QByteArray padded(const char *text, int length, char pad) { return QByteArray(text).leftJustified(length, pad); }

// A field of a window, and what leaving it with its typed value stores.
struct Edit {
    const char *name;
    const char *command; // the Edit command that opens the window; none for the channel window
    EditorId id;
    std::function<void(EditorWindow *)> type; // types the value and stays in the field
    int address;
    QByteArray stored;
    std::function<Grid *(EditorWindow *)> grid = nullptr; // an in-place editor's grid
    const char *cell = nullptr;                           // the cell's text once committed
};

class CommitBeforeCommandTest : public ShellTest {
protected:
    void TearDown() override
    {
        ResetPrinterSource();
        radio.stop();
        ShellTest::TearDown();
    }

    void startRadio()
    {
        QString error;
        ASSERT_TRUE(radio.start(dir.filePath(QStringLiteral("radio")), &error)) << error.toStdString();
        SettingsFile::setValue(QStringLiteral("Ports"), QStringLiteral("COM1"), radio.portPath());
    }

    // The document `name` holding `fileBytes`, opened: every editor unloaded.
    // What the last command left unsaved is not saved.
    void openDocument(const QString &name, const QByteArray &fileBytes)
    {
        writeAll(path(name), fileBytes);
        files = {path(name)};
        if (FrameDataChanged())
            answers = {MsgAnswer::No};
        action("MnuFileOpen")->trigger();
        settle();
    }

    // After a modal dialog, or a transfer that disabled it, the main window
    // is made the active window again, as the user's next click would.
    void activateMainWindow()
    {
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    EditorWindow *openWindow(const Edit &e)
    {
        activateMainWindow();
        if (e.command)
            action(e.command)->trigger();
        settle();
        return window->registry().window(e.id);
    }

    static void focusOn(QWidget *control)
    {
        FieldTable::of(control)->setFocus(control);
        settle();
    }
    static void typeOver(QLineEdit *box, const QString &text)
    {
        focusOn(box);
        box->selectAll();
        QTest::keyClicks(box, text);
        settle();
    }
    static void showPage(TabControl *tabs, int page)
    {
        tabs->setTab(page);
        settle();
    }

    static std::vector<Edit> edits()
    {
        return {
            {"text field: embedded message 1", "MnuEditEmbeddedMessage", E::EmbedInfoForm,
             [](EditorWindow *w) { typeOver(static_cast<EmbedInfoForm *>(w)->messageBox(0), "HELLO"); }, 0x300,
             padded("HELLO", 32, '\xFF')},
            {"spin field: dropout delay time", "MnuEditScanInformation", E::ScanForm,
             [](EditorWindow *w) { typeOver(static_cast<ScanForm *>(w)->dropoutBox(), "20"); }, 0x165,
             QByteArray("\x14")},
            {"list: PF1 key", "MnuEditKeyAssignment", E::KeyAssign,
             [](EditorWindow *w) {
                 QComboBox *list = static_cast<KeyAssign *>(w)->cboKey[0];
                 focusOn(list);
                 QTest::keyClicks(list, "M"); // Monitor
                 settle();
             },
             0x11D, QByteArray("\x04")},
            {"channel grid", nullptr, E::ChannelForm,
             [](EditorWindow *w) { typeInCell(static_cast<ChannelForm *>(w)->channelGrid(), 1, 1, "446.1"); },
             ChannelAddress(1), QByteArray::fromHex("00006144"),
             [](EditorWindow *w) { return static_cast<ChannelForm *>(w)->channelGrid(); }, "446.10000"},
            {"test frequency grid", "MnuEditTestFrequency", E::TestChannelForm,
             [](EditorWindow *w) { typeInCell(static_cast<TestChannelForm *>(w)->grid(), 1, 1, "446.1"); }, 0x280,
             QByteArray::fromHex("00006144"), [](EditorWindow *w) { return static_cast<TestChannelForm *>(w)->grid(); },
             "446.10000"},
            {"autodial memory grid", "MnuEditDTMF", E::DTMFForm,
             [](EditorWindow *w) {
                 auto *dtmf = static_cast<DTMFForm *>(w);
                 showPage(dtmf->tabs(), 2);
                 typeInCell(dtmf->autodialGrid(), 3, 1, "5");
             },
             0x220, padded("5", 16, ' '), [](EditorWindow *w) { return static_cast<DTMFForm *>(w)->autodialGrid(); },
             "5"},
            {"fleet list grid", "MnuEditFleetSig", E::FleetsigForm,
             [](EditorWindow *w) {
                 auto *fleetsig = static_cast<FleetsigForm *>(w);
                 showPage(fleetsig->tabs(), 1);
                 typeInCell(fleetsig->fleetList(), 1, 1, "150");
             },
             0x1C0, QByteArray::fromHex("330000"),
             [](EditorWindow *w) { return static_cast<FleetsigForm *>(w)->fleetList(); }, "150"},
        };
    }

    // Runs a command that reads the image and returns the `length` bytes at
    // `address` of what it took: the file written, the radio's memory, the
    // image while the print list or the memory map is shown.
    struct Reader {
        const char *name;
        std::function<QByteArray(CommitBeforeCommandTest &, int address, int length)> run;
        bool editorsStay = true; // a transfer and the memory map close them
    };
    // The program started, its document named doc.dat.
    void startNamed()
    {
        startShown();
        files = {path("doc.dat")};
        action("MnuFileSaveAs")->trigger();
    }
    // ... and 20 typed into the scan window's dropout delay time, not left.
    EditorWindow *startWithDropoutTyped()
    {
        startNamed();
        const Edit dropout = edits()[1];
        EditorWindow *scan = openWindow(dropout);
        if (scan)
            dropout.type(scan);
        return scan;
    }

    // The image's bytes while the command's modal dialog D is shown; the
    // dialog is then cancelled.
    template <typename D>
    QByteArray imageWhileShown(const char *command, int address, int length)
    {
        QByteArray seen;
        WhenModalShows<D>([&seen, address, length](D *d) {
            seen = Image().range(address, length);
            d->cancelButton()->click();
        });
        action(command)->trigger();
        settle();
        return seen;
    }

    static std::vector<Reader> readers()
    {
        return {
            {"Save",
             [](CommitBeforeCommandTest &t, int address, int length) {
                 t.answers = {MsgAnswer::Ok}; // the overwrite warning
                 QTest::keyClick(t.window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
                 settle();
                 return readAll(t.path("doc.dat")).mid(16 + address, length);
             }},
            {"Save As",
             [](CommitBeforeCommandTest &t, int address, int length) {
                 t.files = {t.path("copy.dat")};
                 t.action("MnuFileSaveAs")->trigger();
                 settle();
                 return readAll(t.path("copy.dat")).mid(16 + address, length);
             }},
            {"Write",
             [](CommitBeforeCommandTest &t, int address, int length) {
                 t.radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
                 WhenModalShows<ConnectForm>([](ConnectForm *d) { d->okButton()->click(); });
                 t.answers = {MsgAnswer::Ok}; // "Writing Completed"
                 t.action("MnuProgramWrite")->trigger();
                 settle();
                 return t.radio.memory().mid(address, length);
             },
             false},
            {"Print", [](CommitBeforeCommandTest &t, int address,
                         int length) { return t.imageWhileShown<PrintListForm>("Toolbar1_Print", address, length); }},
            {"Memory Map",
             [](CommitBeforeCommandTest &t, int address, int length) {
                 return t.imageWhileShown<CPUForm>("MnuProgramMemoryMap", address, length);
             },
             false},
        };
    }

    radiosim::SimulatedRadio radio;
};

TEST_F(CommitBeforeCommandTest, EveryCommandThatReadsTheImageTakesTheValueBeingTyped)
{
    radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
    startRadio();
    SetPrinterSource([] { return std::make_unique<RecordingPrintDevice>(std::make_shared<PrintRecord>()); });
    startShown();
    files = {path("base.dat")};
    action("MnuFileSaveAs")->trigger(); // the default image, named
    const QByteArray base = readAll(path("base.dat"));
    ASSERT_EQ(base.size(), 1040);

    for (const Reader &reader : readers()) {
        for (const Edit &e : edits()) {
            SCOPED_TRACE(std::string(reader.name) + ", " + e.name);
            openDocument("doc.dat", base);
            QPointer<EditorWindow> w = openWindow(e);
            ASSERT_TRUE(w);
            e.type(w);
            const int length = static_cast<int>(e.stored.size());
            ASSERT_NE(base.mid(16 + e.address, length), e.stored);
            EXPECT_EQ(reader.run(*this, e.address, length), e.stored);
            EXPECT_TRUE(answers.empty());
            if (!e.grid || !reader.editorsStay)
                continue;
            // The editor stays open on the committed text: Esc keeps it.
            activateMainWindow();
            Grid *grid = w ? e.grid(w) : nullptr;
            QWidget *editor = QApplication::focusWidget();
            ASSERT_TRUE(w && editor && editor->isVisible() && Grid::ofCellEditor(editor) == grid);
            QTest::keyClick(editor, Qt::Key_Escape);
            settle();
            EXPECT_EQ(grid->text(grid->row(), grid->col()), QLatin1String(e.cell));
            EXPECT_EQ(Image().range(e.address, length), e.stored);
        }
    }
}

// A value that its rule puts back inside the band is committed by the save
// as it is by leaving the cell: the caution shows once, the file and the
// cell's editor hold the band's edge, and Enter afterwards commits nothing new.
TEST_F(CommitBeforeCommandTest, AValueTheRuleAltersShowsItsMessageOnceAndTheEditorShowsWhatWasSaved)
{
    startNamed();
    const struct {
        const char *name;
        const char *command; // the Edit command that opens the window; none for the channel window
        EditorId id;
        std::function<Grid *(EditorWindow *)> grid;
        int row;
        int address;
        const char *caution; // the title of the out-of-range message
    } cases[] = {
        {"channel grid", nullptr, E::ChannelForm,
         [](EditorWindow *w) { return static_cast<ChannelForm *>(w)->channelGrid(); }, 2, ChannelAddress(2), "Caution"},
        {"test frequency grid", "MnuEditTestFrequency", E::TestChannelForm,
         [](EditorWindow *w) { return static_cast<TestChannelForm *>(w)->grid(); }, 1, 0x280, "Warning"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<EditorWindow> w = openWindow({"", c.command, c.id, nullptr, 0, {}});
        ASSERT_TRUE(w);
        Grid *grid = c.grid(w);
        typeInCell(grid, c.row, 1, "300"); // below the band of 400-470 MHz
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && Grid::ofCellEditor(editor) == grid);
        auto *box = qobject_cast<QLineEdit *>(editor);
        ASSERT_TRUE(box);
        ASSERT_EQ(box->text(), QStringLiteral("300"));

        messages.clear();
        answers = {MsgAnswer::Ok, MsgAnswer::Ok}; // the caution, the overwrite warning
        QTest::keyClick(window->windowHandle(), Qt::Key_S, Qt::ControlModifier);
        settle();
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Frequency is out of range."));
        EXPECT_EQ(messages[0].title, QLatin1String(c.caution));
        const QByteArray edge = QByteArray::fromHex("00000040"); // 400.00000 MHz
        EXPECT_EQ(readAll(path("doc.dat")).mid(16 + c.address, 4), edge);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), QStringLiteral("400.00000"));
        EXPECT_EQ(grid->text(c.row, 1), QStringLiteral("400.00000"));

        // Enter leaves the cell on what was saved, with nothing more to say.
        messages.clear();
        QTest::keyClick(box, Qt::Key_Return);
        settle();
        EXPECT_TRUE(messages.empty());
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(grid->text(c.row, 1), QStringLiteral("400.00000"));
        EXPECT_EQ(Image().range(c.address, 4), edge);
    }
}

// A value typed into a window that is no longer the active one is what the
// screen shows too: it is committed as well.
TEST_F(CommitBeforeCommandTest, AValueLeftInAnInactiveWindowIsCommittedToo)
{
    QPointer<EditorWindow> scan = startWithDropoutTyped();
    ASSERT_TRUE(scan);
    action("MnuEditKeyAssignment")->trigger(); // another window comes to the front
    settle();
    ASSERT_NE(window->mdiArea()->activeSubWindow(), scan->subWindow());
    answers = {MsgAnswer::Ok}; // the overwrite warning
    action("MnuFileSave")->trigger();
    EXPECT_EQ(readAll(path("doc.dat")).at(16 + 0x165), '\x14');
}

// A DTMF ID code of two digits is refused when the box is left: the
// commands that read the image do not run either, the refusal shows, and
// the box keeps the focus, its window brought to the front.
TEST_F(CommitBeforeCommandTest, ARefusedValueStopsTheCommandWithTheFocusOnTheField)
{
    radio.setMemory(radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
    startRadio();
    SetPrinterSource([] { return std::make_unique<RecordingPrintDevice>(std::make_shared<PrintRecord>()); });
    startNamed();
    const QByteArray saved = readAll(path("doc.dat"));
    enum Place { InFront, Behind }; // the DTMF window's
    const struct {
        const char *name;
        const char *command; // none: the main window is closed
        Place place;
        std::vector<MsgAnswer> answers; // before the refusal's own OK
    } cases[] = {
        {"Save", "MnuFileSave", InFront, {}},
        {"Save As", "MnuFileSaveAs", Behind, {}},
        {"Open", "MnuFileOpen", InFront, {}},
        {"Write", "MnuProgramWrite", InFront, {}},
        {"Read", "MnuProgramRead", Behind, {}},
        {"Print", "Toolbar1_Print", Behind, {}},
        {"Memory Map", "MnuProgramMemoryMap", InFront, {}},
        {"Exit", nullptr, Behind, {MsgAnswer::Yes}},
        {"Close All", "MnuWindowCloseAll", InFront, {}},
        {"Close All, from behind", "MnuWindowCloseAll", Behind, {}},
    };
    const Edit dtmfWindow{"", "MnuEditDTMF", E::DTMFForm, nullptr, 0, {}};
    QPointer<EditorWindow> dtmf = openWindow(dtmfWindow);
    ASSERT_TRUE(dtmf);
    auto *box = dtmf->findChild<QLineEdit *>(QStringLiteral("txtIDCode"));
    ASSERT_TRUE(box);
    showPage(static_cast<DTMFForm *>(dtmf.data())->tabs(), 1);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        activateMainWindow();
        typeOver(box, "12");
        if (c.place == Behind) {
            action("MnuEditScanInformation")->trigger();
            settle();
            ASSERT_NE(window->mdiArea()->activeSubWindow(), dtmf->subWindow());
        }
        // Any dialog the command shows is closed at once and named.
        auto dialog = std::make_shared<QString>();
        QTimer::singleShot(0, [dialog] {
            if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                *dialog = QString::fromLatin1(d->metaObject()->className());
                d->reject();
            }
        });
        messages.clear();
        answers.assign(c.answers.begin(), c.answers.end());
        answers.push_back(MsgAnswer::Ok); // "Invalid Data."
        if (c.command)
            action(c.command)->trigger();
        else
            window->close();
        settle();
        EXPECT_TRUE(dialog->isEmpty()) << dialog->toStdString();
        ASSERT_EQ(messages.size(), c.answers.size() + 1);
        EXPECT_EQ(messages.back().text, QStringLiteral("Invalid Data."));
        EXPECT_TRUE(window->isVisible());
        ASSERT_TRUE(dtmf);
        EXPECT_TRUE(dtmf->subWindow()->isVisible());
        EXPECT_EQ(window->mdiArea()->activeSubWindow(), dtmf->subWindow());
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(readAll(path("doc.dat")), saved);
        EXPECT_EQ(Document().dataFileName, path("doc.dat"));
    }
    EXPECT_EQ(radio.memory(), radiosim::SimulatedRadio::DefaultMemory(0x33, 0xF8));
}

// Close All hides the windows where a value being typed could be mended:
// it is committed first, into the image, before they go.
TEST_F(CommitBeforeCommandTest, CloseAllCommitsTheValueBeingTypedBeforeTheWindowsHide)
{
    startShown();
    std::vector<Edit> cases = edits();
    cases.push_back({"DTMF ID code", "MnuEditDTMF", E::DTMFForm,
                     [](EditorWindow *w) {
                         auto *dtmf = static_cast<DTMFForm *>(w);
                         showPage(dtmf->tabs(), 1);
                         typeOver(dtmf->findChild<QLineEdit *>(QStringLiteral("txtIDCode")), "12345");
                     },
                     0x120, padded("12345", 10, '\xFF')});
    for (const Edit &e : cases) {
        SCOPED_TRACE(e.name);
        QPointer<EditorWindow> w = openWindow(e);
        ASSERT_TRUE(w);
        const int length = static_cast<int>(e.stored.size());
        ASSERT_NE(Image().range(e.address, length), e.stored);
        e.type(w);
        action("MnuWindowCloseAll")->trigger();
        settle();
        EXPECT_EQ(Image().range(e.address, length), e.stored);
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->subWindow()->isVisible());
        EXPECT_TRUE(messages.empty());
    }
}

// The exit's question whether to save sees a value still being typed.
TEST_F(CommitBeforeCommandTest, TheExitAsksToSaveAValueStillBeingTyped)
{
    QPointer<EditorWindow> scan = startWithDropoutTyped();
    ASSERT_TRUE(scan);
    answers = {MsgAnswer::Yes, MsgAnswer::No}; // exit, and do not save
    window->close();
    settle();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("Do you wish to save the changes in \"doc.dat\" ?"));
    EXPECT_EQ(Image().at(0x165), 0x14);
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace kova::test
