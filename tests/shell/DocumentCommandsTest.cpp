// The document commands driven through the menus as a user does: New, Open,
// Save, Save As, Model Information and the exit, with the files they write,
// the settings file and the title.
#include "ShellFixture.h"

#include "model/ChannelTable.h"
#include "model/DefaultImage.h"
#include "shell/DataFile.h"
#include "shell/ModelTypeForm.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <functional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace kova::test {
namespace {

const QString kStartTitle = QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: KOVA-215.dat]");

class DocumentTest : public ShellTest {
protected:
    // The program started, and its default document changed without being saved.
    struct EditedStart {
        FrameData edited;
        FrameData snapshot;
    };
    EditedStart startEdited()
    {
        recordHooks();
        start();
        Image().set(0x300, 0x41);
        const EditedStart before{Image(), Document().frameSnapshot};
        calls.clear();
        return before;
    }

    // A refused Open or Save left that document as it was, still unsaved.
    void expectDocumentAsItWas(const EditedStart &before)
    {
        EXPECT_EQ(Image(), before.edited);
        EXPECT_EQ(Document().frameSnapshot, before.snapshot);
        EXPECT_TRUE(FrameDataChanged());
        EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
        EXPECT_TRUE(Document().lastDataDir.isEmpty());
        EXPECT_EQ(window->windowTitle(), kStartTitle);
        EXPECT_TRUE(calls.empty());
    }

    // A data file holding an image of another variant with channel 2 programmed.
    QString otherVariantFile(uint8_t model = 0xF9, uint8_t band = 0x00)
    {
        FrameData image = Image();
        image.set(addr::ModelCode, model);
        image.set(addr::BandCode, band);
        image.setRange(ChannelAddress(2), QByteArray::fromHex("00504614005046140000FFFF00000000"));
        const QString file = path(QStringLiteral("other.dat"));
        writeAll(file, EncodeDataFile(image));
        return file;
    }

    void openFile(const QString &file)
    {
        files.push_back(file);
        action("MnuFileOpen")->trigger();
    }

    // A named pipe, and a socket whose name stays after it is closed.
    static void makePipe(const QString &file) { ASSERT_EQ(mkfifo(QFile::encodeName(file).constData(), 0600), 0); }
    static void makeSocket(const QString &file)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fd, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(file);
        ASSERT_LT(size_t(name.size()), sizeof(address.sun_path));
        std::copy(name.begin(), name.end(), address.sun_path);
        const bool bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
        ::close(fd);
        ASSERT_TRUE(bound);
    }

    // Every entry of the test's folder as it is on disk, links not followed:
    // name, type and mode, inode, device numbers and where a link points.
    QStringList folderEntries() const
    {
        const QDir folder(dir.path());
        QStringList entries;
        for (const QString &name :
             folder.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
            struct stat st {};
            if (::lstat(QFile::encodeName(folder.filePath(name)).constData(), &st) != 0)
                ADD_FAILURE() << "cannot stat " << name.toStdString();
            entries << QStringLiteral("%1 %2 %3 %4 %5")
                           .arg(name)
                           .arg(st.st_mode, 0, 8)
                           .arg(st.st_ino)
                           .arg(st.st_rdev)
                           .arg(QFile::symLinkTarget(folder.filePath(name)));
        }
        return entries;
    }

    // The exit: the main window's close box. True when the program ended.
    bool exitProgram() { return window->close(); }

    // An edit, then Save As onto `file`, or Save over the document's file
    // with its overwrite warning answered OK: each save has new bytes to write.
    void editAndSave(const char *command, const QString &file)
    {
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        if (command == std::string("MnuFileSaveAs"))
            files = {file};
        else
            answers = {MsgAnswer::Ok};
        action(command)->trigger();
    }

    QStringList texts() const
    {
        QStringList t;
        for (const MsgRequest &m : messages)
            t << m.text;
        return t;
    }
};

TEST_F(DocumentTest, ExitRightAfterStartAsksOnceAndWritesTheSettings)
{
    start();
    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(exitProgram());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Do you wish to exit KOVA-215 program\uFF1F"));
    EXPECT_EQ(messages[0].title, QStringLiteral("Confirmation"));
    EXPECT_EQ(messages[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(messages[0].icon, MsgIcon::Question);
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:33:32:30:37:33:F8:FF"));
    EXPECT_EQ(setting("Language"), QStringLiteral("0"));
    EXPECT_TRUE(Document().appClosing);
}

TEST_F(DocumentTest, ExitNoKeepsRunning)
{
    start();
    answers = {MsgAnswer::No};
    action("MnuFileExit")->trigger();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Document().appClosing);
    EXPECT_FALSE(setting("Language").has_value());
}

// While a window that holds the radio keeps the main window disabled (test
// mode, the radio information, a transfer), the main window's close box does
// nothing: no question, the window in front stays in front, the program goes
// on. Enabled again, the close box asks the exit's question as before.
TEST_F(DocumentTest, ADisabledMainWindowRefusesToCloseWithoutAQuestion)
{
    MainWindow &w = startShown();
    QSignalSpy unloaded(&w, &MainWindow::unloaded);
    QWidget front; // the window that disabled the main window, a top-level of its own
    front.show();
    front.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));

    const std::pair<const char *, std::function<bool()>> closes[] = {
        {"close()", [&w] { return w.close(); }},
        {"close event",
         [&w] {
             QCloseEvent event;
             QApplication::sendEvent(&w, &event);
             return event.isAccepted();
         }},
    };
    for (const auto &[how, close] : closes) {
        SCOPED_TRACE(how);
        CallHook(Hooks().setMainWindowEnabled, false);
        ASSERT_FALSE(w.isEnabled());
        EXPECT_FALSE(close());
        settle();
        EXPECT_TRUE(messages.empty());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(unloaded.count(), 0);
        EXPECT_FALSE(Document().appClosing);
        EXPECT_FALSE(setting("Language").has_value());
        EXPECT_EQ(QApplication::activeWindow(), &front);

        CallHook(Hooks().setMainWindowEnabled, true);
        answers = {MsgAnswer::No};
        EXPECT_FALSE(close());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].text, QStringLiteral("Do you wish to exit KOVA-215 program\uFF1F"));
        EXPECT_TRUE(w.isVisible());
        messages.clear();
    }
}

TEST_F(DocumentTest, ChangesOfPttIdTypeOrModelCodeAloneAreNoChange)
{
    start();
    Image().set(addr::PttIdType, 0x01);
    Image().set(addr::ModelCode, 0xF9);
    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:33:32:30:37:33:F9:FF"));
}

TEST_F(DocumentTest, ExitWithChangesAsksToSaveTheCurrentFile)
{
    start();
    const QString file = path(QStringLiteral("site.dat"));
    files = {file};
    action("MnuFileSaveAs")->trigger();
    Image().set(0x300, 0x41);

    // Save question Cancel: the program keeps running.
    answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(exitProgram());
    EXPECT_FALSE(Document().appClosing);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("Do you wish to save the changes in \"site.dat\" ?"));
    EXPECT_EQ(messages[1].title, QStringLiteral("KOVA-215"));
    EXPECT_EQ(messages[1].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);

    // Yes, then the overwrite warning cancelled: still running.
    answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(exitProgram());
    EXPECT_TRUE(Document().saveCancelled);
    EXPECT_FALSE(Document().appClosing);

    // Yes and OK: the file is written and the program ends.
    answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Ok};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(texts().back(), QStringLiteral("Overwrite Warning!\r\nSave File Name:site.dat"));
    EXPECT_EQ(readAll(file).mid(16), Image().bytes());
    EXPECT_EQ(setting("Language"), QStringLiteral("0"));
}

TEST_F(DocumentTest, ExitQuestionsInChinese)
{
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
    start();
    Image().set(0x300, 0x41);
    answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_TRUE(exitProgram());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, QStringLiteral("是否要退出KOVA-215程序？"));
    EXPECT_EQ(messages[0].title, QStringLiteral("确认"));
    EXPECT_EQ(messages[1].text, QStringLiteral("文件已更改,是否保存?"));
    EXPECT_EQ(messages[1].title, QStringLiteral("警告"));
    EXPECT_EQ(setting("Language"), QStringLiteral("1"));
}

TEST_F(DocumentTest, NewAndOverwriteQuestionsInChinese)
{
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
    start();
    answers = {MsgAnswer::Cancel};
    action("MnuFileNew")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("所有数据将被清除."));
    EXPECT_EQ(messages[0].title, QStringLiteral("警告"));

    const QString file = path(QStringLiteral("站点.dat"));
    files = {file};
    action("MnuFileSaveAs")->trigger();
    Image().set(0x300, 0x41);
    answers = {MsgAnswer::Ok};
    action("MnuFileSave")->trigger();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1].text, QStringLiteral("改写警告!\r\n保存文件名:站点.dat"));
    EXPECT_EQ(messages[1].title, QStringLiteral("警告"));
    EXPECT_EQ(messages[1].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages[1].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[1].defaultButton, 2);
    EXPECT_EQ(readAll(file).mid(16 + 0x300, 1), QByteArray(1, '\x41'));
}

TEST_F(DocumentTest, ExitWithoutSavingStillWritesTheSettings)
{
    start();
    Image().set(0x300, 0x41);
    answers = {MsgAnswer::Yes, MsgAnswer::No};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(setting("LastModel"), QStringLiteral("50:33:32:30:37:33:F8:FF"));
    EXPECT_EQ(setting("Language"), QStringLiteral("0"));
    EXPECT_TRUE(fileRequests.empty());
}

TEST_F(DocumentTest, ExitSaveDialogCancelledKeepsRunning)
{
    start();
    Image().set(0x300, 0x41);
    answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    files = {std::nullopt};
    EXPECT_FALSE(exitProgram());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Document().saveCancelled);
    EXPECT_FALSE(setting("Language").has_value());

    // A name chosen the next time: the file is written and the program ends.
    const QString file = path(QStringLiteral("kept.dat"));
    answers = {MsgAnswer::Yes, MsgAnswer::Yes};
    files = {file};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(readAll(file).mid(16), Image().bytes());
    EXPECT_EQ(setting("Language"), QStringLiteral("0"));
}

TEST_F(DocumentTest, FailedSaveAtExitKeepsTheProgramAndTheImage)
{
    start();
    Image().set(0x300, 0x41);
    const FrameData edited = Image();
    answers = {MsgAnswer::Yes, MsgAnswer::Yes, MsgAnswer::Ok};
    files = {path(QStringLiteral("no/such/folder/a.dat"))};
    EXPECT_FALSE(exitProgram());
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[2].title, QStringLiteral("KOVA-215"));
    EXPECT_EQ(messages[2].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(messages[2].text.startsWith(QStringLiteral("The file cannot be saved: a.dat\n")));
    EXPECT_GT(messages[2].text.size(), QStringLiteral("The file cannot be saved: a.dat\n").size()); // and why
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Image(), edited);
    EXPECT_FALSE(Document().appClosing);
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(window->windowTitle(), kStartTitle);
    EXPECT_FALSE(setting("Language").has_value());
}

TEST_F(DocumentTest, SaveThenOpenGivesTheSameImage)
{
    recordHooks();
    start();
    const FrameData startImage = Image();
    const QString file = path(QStringLiteral("first.dat"));
    files = {file};
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(fileRequests.size(), 1u);
    EXPECT_EQ(fileRequests[0].kind, FileDialogRequest::Save);
    EXPECT_EQ(fileRequests[0].fileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_TRUE(fileRequests[0].initialDir.isEmpty()); // the dialog's own default folder
    EXPECT_EQ(fileRequests[0].filter, QStringLiteral("QRD Data Files(*.dat)"));
    const QByteArray bytes = readAll(file);
    ASSERT_EQ(bytes.size(), 1040);
    EXPECT_EQ(bytes.left(6), QByteArray("WQ6251"));
    EXPECT_EQ(bytes.mid(6, 10), QByteArray(10, '\xFF'));
    EXPECT_EQ(bytes.mid(16), startImage.bytes());
    EXPECT_EQ(Document().dataFileName, file);
    EXPECT_FALSE(Document().saveCancelled);
    EXPECT_TRUE(Document().lastDataDir.isEmpty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: first.dat]"));

    answers = {MsgAnswer::Ok};
    action("MnuFileNew")->trigger();
    Image().set(0x300, 0x41);
    calls.clear();
    answers = {MsgAnswer::No}; // the change is not saved
    openFile(file);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(Image(), startImage);
    EXPECT_EQ(Document().frameSnapshot, startImage);
    EXPECT_EQ(Document().dataFileName, file);
    EXPECT_EQ(Document().lastDataDir, dir.path());
    EXPECT_EQ(fileRequests.back().kind, FileDialogRequest::Open);
    EXPECT_EQ(fileRequests.back().initialDir, QCoreApplication::applicationDirPath());
    EXPECT_EQ(calls, (std::vector<std::string>{"unloadEditorWindows", "showChannelWindow", "resetChannelWindow",
                                               "layoutChannelRows", "showAllChData"}));
}

TEST_F(DocumentTest, SaveOverTheSameFileAsksFirst)
{
    start();
    const QString file = path(QStringLiteral("long.dat"));
    writeAll(file, QByteArray(3000, 'z'));
    files = {file};
    action("MnuFileSaveAs")->trigger();
    EXPECT_EQ(readAll(file).size(), 1040);
    EXPECT_EQ(Document().lastDataDir, dir.path());

    Image().set(0x300, 0x42);
    answers = {MsgAnswer::Cancel};
    action("MnuFileSave")->trigger();
    EXPECT_TRUE(Document().saveCancelled);
    EXPECT_EQ(readAll(file).mid(16 + 0x300, 1), QByteArray(1, '\xFF'));
    EXPECT_EQ(messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(messages[0].defaultButton, 2);

    answers = {MsgAnswer::Ok};
    action("MnuFileSave")->trigger();
    EXPECT_FALSE(Document().saveCancelled);
    EXPECT_EQ(readAll(file).mid(16 + 0x300, 1), QByteArray(1, '\x42'));
    EXPECT_EQ(Document().frameSnapshot, Image());
}

TEST_F(DocumentTest, FailedSaveKeepsTheNameAndTheFolder)
{
    start();
    // Save on a never-saved document: the chosen name is taken only when written.
    files = {path(QStringLiteral("missing/a.dat"))};
    answers = {MsgAnswer::Ok};
    action("MnuFileSave")->trigger();
    EXPECT_TRUE(Document().saveCancelled);
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(window->windowTitle(), kStartTitle);

    // The next Save asks for a name again.
    files = {std::nullopt};
    action("MnuFileSave")->trigger();
    EXPECT_EQ(fileRequests.size(), 2u);
    EXPECT_EQ(fileRequests.back().kind, FileDialogRequest::Save);

    // Save As to a folder that is not there changes neither name nor folder.
    files = {path(QStringLiteral("missing/b.dat"))};
    answers = {MsgAnswer::Ok};
    action("MnuFileSaveAs")->trigger();
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_TRUE(Document().lastDataDir.isEmpty());
    EXPECT_EQ(fileRequests.back().fileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(fileRequests.back().initialDir, QCoreApplication::applicationDirPath());

    // Save As cancelled changes nothing either.
    files = {std::nullopt};
    action("MnuFileSaveAs")->trigger();
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
}

TEST_F(DocumentTest, FailedSaveInChineseSaysSo)
{
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
    start();
    files = {path(QStringLiteral("missing/b.dat"))};
    answers = {MsgAnswer::Ok};
    action("MnuFileSave")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].text.startsWith(QStringLiteral("无法保存文件: b.dat\n")));
    EXPECT_TRUE(Document().saveCancelled);

    ASSERT_NO_FATAL_FAILURE(makePipe(path(QStringLiteral("pipe.dat"))));
    files = {path(QStringLiteral("pipe.dat"))};
    answers = {MsgAnswer::Ok};
    action("MnuFileSaveAs")->trigger();
    EXPECT_EQ(messages.back().text, QStringLiteral("无法保存文件: pipe.dat\n它不是普通文件。"));
}

TEST_F(DocumentTest, RejectedFilesChangeNothing)
{
    const EditedStart before = startEdited();

    const QByteArray good = EncodeDataFile(Image());
    QByteArray lowerTag = good;
    lowerTag.replace(0, 6, "wq6251");
    const std::pair<const char *, QByteArray> wrongType[] = {
        {"short.dat", good.left(1039)}, {"long.dat", good + 'x'}, {"tag.dat", lowerTag}};
    for (const auto &[name, bytes] : wrongType) {
        writeAll(path(QLatin1String(name)), bytes);
        answers = {MsgAnswer::No, MsgAnswer::Ok}; // the change not saved; the refusal
        openFile(path(QLatin1String(name)));
        EXPECT_EQ(messages.back().text, QStringLiteral("Incorrect File Type.")) << name;
        EXPECT_EQ(messages.back().title, QStringLiteral("Error"));
        EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
    }
    // A file that is gone cannot be read.
    answers = {MsgAnswer::No, MsgAnswer::Ok};
    openFile(path(QStringLiteral("gone.dat")));
    EXPECT_TRUE(messages.back().text.startsWith(QStringLiteral("The file cannot be read")));
    EXPECT_EQ(messages.back().title, QStringLiteral("Error"));

    expectDocumentAsItWas(before);
}

// A path typed into the Open dialog that is not a regular file is refused
// at once, as a file of the wrong type: nothing waits on a named pipe for a
// writer that never comes, and the document stays as it was.
TEST_F(DocumentTest, PathsThatAreNotFilesAreRefusedAtOnce)
{
    const EditedStart before = startEdited();

    const QString pipe = path(QStringLiteral("pipe.dat"));
    ASSERT_NO_FATAL_FAILURE(makePipe(pipe));
    const QString folder = path(QStringLiteral("folder.dat"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString socketPath = path(QStringLiteral("socket.dat"));
    ASSERT_NO_FATAL_FAILURE(makeSocket(socketPath));

    const std::pair<const char *, QString> notFiles[] = {
        {"named pipe", pipe},
        {"folder", folder},
        {"character device", QStringLiteral("/dev/null")},
        {"socket", socketPath},
    };
    for (const auto &[what, file] : notFiles) {
        SCOPED_TRACE(what);
        answers = {MsgAnswer::No, MsgAnswer::Ok}; // the change not saved; the refusal
        openFile(file);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(messages.back().text, QStringLiteral("Incorrect File Type."));
        EXPECT_EQ(messages.back().title, QStringLiteral("Error"));
        EXPECT_EQ(messages.back().icon, MsgIcon::Critical);
    }

    expectDocumentAsItWas(before);
}

// Save and Save As never replace what is not a regular file, however many
// links lead to it: the refusal says why, nothing on disk changes, and the
// document keeps its name, its title and its unsaved changes.
TEST_F(DocumentTest, SavingOntoWhatIsNotAFileIsRefused)
{
    const EditedStart before = startEdited();

    ASSERT_NO_FATAL_FAILURE(makePipe(path(QStringLiteral("pipe.dat"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("pipe.dat"), path(QStringLiteral("pipe-link.dat"))));
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("folder.dat"))));
    ASSERT_NO_FATAL_FAILURE(makeSocket(path(QStringLiteral("socket.dat"))));
    std::vector<QString> targets = {QStringLiteral("pipe.dat"), QStringLiteral("pipe-link.dat"),
                                    QStringLiteral("folder.dat"), QStringLiteral("socket.dat")};
    // A device node of the test's own, with the numbers of the null device,
    // behind two links.
    const bool device =
        ::mknod(QFile::encodeName(path(QStringLiteral("null"))).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    if (device) {
        ASSERT_TRUE(QFile::link(QStringLiteral("null"), path(QStringLiteral("device-link.dat"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("device-link.dat"), path(QStringLiteral("device.dat"))));
        targets.push_back(QStringLiteral("device.dat"));
    }
    const QStringList onDisk = folderEntries();

    for (const QString &name : targets) {
        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(name.toStdString() + " " + command);
            Document().saveCancelled = false;
            messages.clear();
            files = {path(name)};
            answers = {MsgAnswer::Ok};
            action(command)->trigger();
            EXPECT_EQ(texts(),
                      QStringList{QStringLiteral("The file cannot be saved: %1\nIt is not a regular file.").arg(name)});
            if (command == std::string("MnuFileSave")) {
                EXPECT_TRUE(Document().saveCancelled);
            }
            EXPECT_EQ(folderEntries(), onDisk);
        }
    }
    expectDocumentAsItWas(before);
    if (!device)
        GTEST_SKIP() << "no device node could be made here (mknod needs root): its case was not run";
}

// A link to a data file is saved through: the file it leads to gets the new
// bytes and the links stay links.
TEST_F(DocumentTest, SaveAsOntoALinkWritesTheFileItLeadsTo)
{
    start();
    Image().set(0x300, 0x41);
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("files"))));
    const QString target = path(QStringLiteral("files/target.dat"));
    writeAll(target, QByteArray(3000, 'z'));
    ASSERT_TRUE(QFile::link(QStringLiteral("files/target.dat"), path(QStringLiteral("first-link"))));
    const QString link = path(QStringLiteral("link.dat"));
    ASSERT_TRUE(QFile::link(QStringLiteral("first-link"), link));
    const QStringList onDisk = folderEntries();

    files = {link};
    action("MnuFileSaveAs")->trigger();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(readAll(target), EncodeDataFile(Image()));
    EXPECT_EQ(QDir(path(QStringLiteral("files"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("target.dat")});
    EXPECT_EQ(folderEntries(), onDisk); // the links themselves untouched
    EXPECT_EQ(Document().dataFileName, link);
    EXPECT_EQ(Document().frameSnapshot, Image());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: link.dat]"));
}

// Saving over a file keeps what the file was: its permission bits and, as far
// as the program may set them, its owner and group. Its owner can still read
// and write it, a read-only file stays read-only, a private one private; a
// link leads to the file that keeps them. A read-only file is saved over by
// root alone, as the system lets root write it: for another user the save is
// refused and the file keeps its bytes.
TEST_F(DocumentTest, SavingOverAFileKeepsItsModeAndOwner)
{
    start();
    struct Case {
        const char *file;
        mode_t mode;
        bool otherOwner; // owned by user and group 1234
        bool viaLink;    // saved through a link "link-FILE" to it
    };
    const Case cases[] = {
        {"read-only.dat", 0444, false, false},
        {"private.dat", 0600, false, false},
        {"other.dat", 0640, true, false},
        {"linked.dat", 0640, true, true},
    };
    bool ownersSkipped = false;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = path(QLatin1String(c.file));
        const QByteArray name = QFile::encodeName(file);
        writeAll(file, QByteArray(3000, 'z'));
        ASSERT_EQ(::chmod(name.constData(), c.mode), 0);
        if (c.otherOwner && ::chown(name.constData(), 1234, 1234) != 0) {
            ownersSkipped = true;
            continue;
        }
        const QString saved = c.viaLink ? path(QStringLiteral("link-") + QLatin1String(c.file)) : file;
        if (c.viaLink) {
            ASSERT_TRUE(QFile::link(QLatin1String(c.file), saved));
        }
        struct stat before {};
        ASSERT_EQ(::stat(name.constData(), &before), 0);
        if (::geteuid() != 0 && (c.mode & S_IWUSR) == 0) {
            messages.clear();
            answers = {MsgAnswer::Ok};
            editAndSave("MnuFileSaveAs", saved);
            EXPECT_EQ(texts(),
                      QStringList{QStringLiteral("The file cannot be saved: ") + QLatin1String(c.file) +
                                  QStringLiteral("\nThe file itself may not be written.\n") + qt_error_string(EACCES)});
            EXPECT_EQ(readAll(file), QByteArray(3000, 'z'));
            struct stat after {};
            ASSERT_EQ(::stat(name.constData(), &after), 0);
            EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
            EXPECT_EQ(after.st_ino, before.st_ino);
            continue;
        }

        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(command);
            messages.clear();
            editAndSave(command, saved);
            EXPECT_FALSE(Document().saveCancelled);
            EXPECT_EQ(Document().dataFileName, saved);
            EXPECT_EQ(readAll(file), EncodeDataFile(Image()));
            struct stat after {};
            ASSERT_EQ(::stat(name.constData(), &after), 0);
            EXPECT_EQ(after.st_mode & 07777, c.mode) << std::oct << (after.st_mode & 07777);
            EXPECT_EQ(after.st_uid, before.st_uid);
            EXPECT_EQ(after.st_gid, before.st_gid);
            EXPECT_EQ(QFileInfo(saved).isSymLink(), c.viaLink);
        }
    }
    if (ownersSkipped)
        GTEST_SKIP() << "the owner of a file could not be changed here (chown needs root): those cases were not run";
}

// A backslash is a character of a name like any other: the title, the
// overwrite warning, the save question and the refusal name the file whole.
TEST_F(DocumentTest, NamesWithABackslashAreShownWhole)
{
    start();
    const QString file = path(QStringLiteral("radio\\copy.dat"));
    files = {file};
    action("MnuFileSave")->trigger(); // never saved: the dialog asks for a name
    EXPECT_EQ(readAll(file), EncodeDataFile(Image()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: radio\\copy.dat]"));

    editAndSave("MnuFileSave", file);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Overwrite Warning!\r\nSave File Name:radio\\copy.dat")});
    EXPECT_EQ(readAll(file), EncodeDataFile(Image()));

    Image().set(0x300, 0x41);
    answers = {MsgAnswer::Yes, MsgAnswer::Cancel};
    EXPECT_FALSE(exitProgram());
    EXPECT_EQ(texts().back(), QStringLiteral("Do you wish to save the changes in \"radio\\copy.dat\" ?"));

    editAndSave("MnuFileSaveAs", path(QStringLiteral("site\\b.dat")));
    EXPECT_EQ(readAll(path(QStringLiteral("site\\b.dat"))), EncodeDataFile(Image()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: site\\b.dat]"));

    files = {path(QStringLiteral("missing/site\\c.dat"))};
    answers = {MsgAnswer::Ok};
    action("MnuFileSaveAs")->trigger();
    EXPECT_TRUE(texts().back().startsWith(QStringLiteral("The file cannot be saved: site\\c.dat\n")));
}

// Names as long as the folder takes (255 bytes) are saved over like any
// other: the file gets the new bytes, and nothing else is left beside it.
TEST_F(DocumentTest, TheLongestNamesAreSavedOver)
{
    start();
    for (const int length : {249, 255}) {
        SCOPED_TRACE(length);
        const QString name = QString(length - 4, QLatin1Char('r')) + QStringLiteral(".dat");
        const QString file = path(name);
        writeAll(file, QByteArray(3000, 'z'));
        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(command);
            messages.clear();
            editAndSave(command, file);
            ASSERT_EQ(texts().filter(QStringLiteral("cannot")), QStringList());
            EXPECT_FALSE(Document().saveCancelled);
            EXPECT_EQ(readAll(file), EncodeDataFile(Image()));
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList{name});
        }
        ASSERT_TRUE(QFile::remove(file));
    }
}

TEST_F(DocumentTest, RejectedFileInChineseSaysSo)
{
    SettingsFile::setValue(QStringLiteral("BackUp"), QStringLiteral("Language"), QStringLiteral("1"));
    start();
    writeAll(path(QStringLiteral("x.dat")), "WQ6251");
    answers = {MsgAnswer::Ok};
    openFile(path(QStringLiteral("x.dat")));
    EXPECT_EQ(messages.back().text, QStringLiteral("文件类型不正确。"));
    EXPECT_EQ(messages.back().title, QStringLiteral("错误"));
    EXPECT_EQ(fileRequests.back().filter, QStringLiteral("QRD 数据文件 (*.dat)"));
}

TEST_F(DocumentTest, OpenAndExitWithoutAnEditAsksNoSave)
{
    // The redraw of the grid tidies empty channel records in the image; the
    // snapshot is taken after it.
    start();
    Hooks().showAllChData = [] { DecodeAllChannels(); };
    FrameData image = Image();
    image.setRange(ChannelAddress(5), QByteArray::fromHex("00000000123456780000FFFF00000000"));
    writeAll(path(QStringLiteral("untidy.dat")), EncodeDataFile(image));
    openFile(path(QStringLiteral("untidy.dat")));
    EXPECT_EQ(Image().range(ChannelAddress(5), 16), QByteArray(16, '\xFF'));
    answers = {MsgAnswer::Yes};
    EXPECT_TRUE(exitProgram());
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(DocumentTest, OpenOtherVariantThenModelDialogResetsTheImage)
{
    recordHooks();
    start();
    openFile(otherVariantFile());
    EXPECT_TRUE(Model().eightChannelModel);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(VHF2): 136-174 MHz(K) [File Name: other.dat]"));
    calls.clear();

    whenModal<ModelTypeForm>([](ModelTypeForm *d) {
        EXPECT_EQ(childOf<QComboBox>(d, QStringLiteral("cboModelType"))->currentText(), QStringLiteral("KOVA-215"));
        EXPECT_EQ(childOf<QComboBox>(d, QStringLiteral("cboFreq"))->currentText(), QStringLiteral("400-470MHz"));
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuModelInformation")->trigger();

    FrameData defaults;
    defaults.fill(0);
    std::swap(defaults, Image());
    Image().set(addr::BandCode, 0x33);
    Image().set(addr::ModelCode, 0xF8);
    InitAllFrameData();
    std::swap(defaults, Image());
    EXPECT_EQ(Image(), defaults);
    EXPECT_EQ(Document().frameSnapshot, defaults);
    EXPECT_FALSE(Model().eightChannelModel);
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(window->windowTitle(), kStartTitle);
    EXPECT_EQ(calls, (std::vector<std::string>{"unloadEditorWindows", "showChannelWindow", "resetChannelWindow",
                                               "layoutChannelRows", "showAllChData"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(DocumentTest, ModelDialogAsksBeforeResettingAnEditedImage)
{
    recordHooks();
    start();
    openFile(otherVariantFile(0xFC, 0x21));
    Image().set(0x300, 0x41);
    const FrameData edited = Image();
    calls.clear();

    // New's question, Cancel: model bytes and image stay.
    answers = {MsgAnswer::Cancel};
    whenModal<ModelTypeForm>([](ModelTypeForm *d) { d->accept(); });
    action("MnuModelInformation")->trigger();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, QStringLiteral("All data will be cleared."));
    EXPECT_EQ(Image(), edited);
    EXPECT_TRUE(calls.empty());

    // The dialog's Cancel and its close box never ask and never reset.
    whenModal<ModelTypeForm>([](ModelTypeForm *d) {
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdCancel")), Qt::LeftButton);
    });
    action("MnuModelInformation")->trigger();
    whenModal<ModelTypeForm>([](ModelTypeForm *d) { d->close(); });
    action("MnuModelInformation")->trigger();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Image(), edited);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF1): 450-490 MHz(M) [File Name: other.dat]"));

    // OK to the question: the image becomes the defaults of 0xF8 / 0x33.
    answers = {MsgAnswer::Ok};
    whenModal<ModelTypeForm>([](ModelTypeForm *d) { d->accept(); });
    action("MnuModelInformation")->trigger();
    EXPECT_EQ(Image().at(addr::ModelCode), 0xF8);
    EXPECT_EQ(Image().at(0x300), 0xFF);
    EXPECT_EQ(window->windowTitle(), kStartTitle);
}

TEST_F(DocumentTest, ModelDialogOnAFreshDocumentRebuildsOnlyTheTitle)
{
    recordHooks();
    start();
    calls.clear();
    const FrameData image = Image();
    whenModal<ModelTypeForm>([](ModelTypeForm *d) {
        // Enter moves between the two lists and does not close the dialog.
        auto *model = d->findChild<QComboBox *>(QStringLiteral("cboModelType"));
        auto *freq = d->findChild<QComboBox *>(QStringLiteral("cboFreq"));
        EXPECT_TRUE(QTest::qWaitForWindowActive(d));
        model->setFocus();
        QTest::keyClick(model, Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(freq->hasFocus());
        QTest::keyClick(freq, Qt::Key_Return);
        EXPECT_TRUE(model->hasFocus());
        QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    action("MnuModelInformation")->trigger();
    EXPECT_EQ(Image(), image);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(window->windowTitle(), kStartTitle);
}

TEST_F(DocumentTest, NewAsksThenResetsTheImage)
{
    recordHooks();
    start();
    openFile(otherVariantFile(0xF8, 0x21));
    const FrameData opened = Image();
    calls.clear();

    answers = {MsgAnswer::Cancel};
    action("MnuFileNew")->trigger();
    EXPECT_EQ(messages[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(messages[0].buttons, MsgButtons::OkCancel);
    EXPECT_EQ(messages[0].defaultButton, 2);
    EXPECT_EQ(Image(), opened);
    EXPECT_TRUE(calls.empty());

    answers = {MsgAnswer::Ok};
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_N, Qt::ControlModifier);
    // The model bytes stay; the rest is that model's default image.
    EXPECT_EQ(Image().at(addr::BandCode), 0x21);
    EXPECT_EQ(Image().range(ChannelAddress(2), 16), QByteArray(16, '\xFF'));
    EXPECT_EQ(Document().frameSnapshot, Image());
    EXPECT_EQ(Document().dataFileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(Document().lastDataDir, dir.path());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF3): 450-490 MHz(M) [File Name: KOVA-215.dat]"));
    EXPECT_EQ(calls, (std::vector<std::string>{"unloadEditorWindows", "showChannelWindow", "resetChannelWindow",
                                               "showAllChData"}));
    EXPECT_TRUE(window->windowMenu()->menuAction()->isVisible());
    EXPECT_TRUE(window->windowEntry(0)->isVisible());

    // Save on the new document asks for a name in the folder of the last Open.
    const QString file = path(QStringLiteral("fresh.dat"));
    files = {file};
    action("MnuFileSave")->trigger();
    EXPECT_EQ(fileRequests.back().kind, FileDialogRequest::Save);
    EXPECT_EQ(fileRequests.back().fileName, QStringLiteral("KOVA-215.dat"));
    EXPECT_EQ(fileRequests.back().initialDir, dir.path());
    EXPECT_EQ(readAll(file).mid(16), Image().bytes());
}

} // namespace
} // namespace kova::test
