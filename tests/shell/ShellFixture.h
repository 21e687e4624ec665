#pragma once
// A fresh process for each test of the main window: default state, no
// settings file, message boxes and file dialogs answered from a script.
#include "channels/ChannelWindows.h"
#include "link/LinkState.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/EditorFlags.h"
#include "platform/Grid.h"
#include "platform/MessageBox.h"
#include "platform/SettingsFile.h"
#include "resources/StringTable.h"
#include "shell/DocumentState.h"
#include "shell/FileDialog.h"
#include "shell/LanguageForm.h"
#include "shell/MainWindow.h"

#include "support/LinkTimeouts.h"
#include "support/ModalInput.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kova::test {

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetModelState();
        ResetWriteChecks();
        ResetDocumentState();
        ResetLinkState();
        ResetHooks();
        ResetEditorOpenFlags();
        Language::reset();
        QFile::remove(SettingsFile::path());
        ASSERT_TRUE(dir.isValid());
        // A test not about time-outs answers the link's time-out question Retry.
        SetMessageResponder(ScriptedAnswersRetryingTimeouts(answers, messages, machine));
        SetFileDialogResponder([this](const FileDialogRequest &r) -> std::optional<QString> {
            fileRequests.push_back(r);
            if (files.empty()) {
                ADD_FAILURE() << "unexpected file dialog";
                return std::nullopt;
            }
            const std::optional<QString> f = files.front();
            files.pop_front();
            return f;
        });
    }

    void TearDown() override
    {
        window.reset();
        ResetChannelWindows();
        SetMessageResponder({});
        SetFileDialogResponder({});
        ResetHooks();
        Language::reset();
        EXPECT_TRUE(answers.empty()) << "messages expected but not asked";
        EXPECT_TRUE(files.empty()) << "file dialogs expected but not shown";
    }

    // Starts the program: the main window's load step, then shows it.
    MainWindow &start()
    {
        window = std::make_unique<MainWindow>();
        if (recording)
            wrapHooks();
        window->show();
        return *window;
    }

    // Starts the program and waits until its main window is active and
    // what it posted has run.
    MainWindow &startShown()
    {
        MainWindow &w = start();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        settle();
        return w;
    }

    // Runs what the program posted, deferred deletes included.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }

    // A click on a cell opens its editor; the text is typed into it.
    static void typeInCell(Grid *grid, int row, int col, const QString &text)
    {
        QTableWidget *table = grid->table();
        const QRect cell = table->visualRect(table->model()->index(row - 1, col - 1));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        settle();
        QTest::keyClicks(QApplication::focusWidget(), text);
        settle();
    }

    // Records the calls of the hooks that the main window and the lower
    // libraries make from now on (from the end of the load step when the
    // program is not started yet); each call still does what it does.
    void recordHooks()
    {
        recording = true;
        if (window)
            wrapHooks();
    }

    QAction *action(const char *name) const { return childOf<QAction>(window.get(), QLatin1String(name)); }

    // Setup > Language, item `item` of the list chosen and OK clicked (1: Chinese).
    void chooseLanguage(int item)
    {
        whenModal<LanguageForm>([item](LanguageForm *d) {
            childOf<QComboBox>(d, QStringLiteral("ComLanguage"))->setCurrentIndex(item);
            QTest::mouseClick(childOf<QPushButton>(d, QStringLiteral("cmdOK")), Qt::LeftButton);
        });
        action("MnuSetupLanguageFileSetup")->trigger();
        settle();
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    static QByteArray readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static void writeAll(const QString &file, const QByteArray &bytes)
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    static std::optional<QString> setting(const char *name)
    {
        return SettingsFile::value(QStringLiteral("BackUp"), QLatin1String(name));
    }

    // Runs `act` on the modal dialog of type D as soon as it is shown.
    template <typename D, typename F>
    static void whenModal(F act)
    {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<D *>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the dialog is not shown";
                return;
            }
            act(dialog);
        });
    }

    QTemporaryDir dir;
    std::unique_ptr<MainWindow> window;
    std::deque<MsgAnswer> answers;
    std::vector<MsgRequest> messages;
    std::deque<std::optional<QString>> files;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::string> calls;
    // Every box of the test, the busy machine's time-out questions among
    // them; each failure of the test says it.
    MachineLog machine;

private:
    SayWhatTheMachineDid saysWhatTheMachineDid_{[this] { return machine.text(); }};
    void wrapHooks()
    {
        AppHooks &h = Hooks();
        const std::pair<std::function<void()> *, const char *> hooks[] = {
            {&h.unloadEditorWindows, "unloadEditorWindows"},
            {&h.resetChannelWindow, "resetChannelWindow"},
            {&h.showAllChData, "showAllChData"},
            {&h.layoutChannelGrid, "layoutChannelGrid"},
            {&h.showChannelWindow, "showChannelWindow"},
            {&h.layoutChannelRows, "layoutChannelRows"},
        };
        for (const auto &[hook, name] : hooks)
            *hook = [this, name = std::string(name), inner = *hook] {
                calls.push_back(name);
                if (inner)
                    inner();
            };
    }

    bool recording = false;
};

} // namespace kova::test
