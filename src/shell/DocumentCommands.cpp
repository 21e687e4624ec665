// The document commands of the main window: New, Open, Save, Save As, the
// model and language choices, and the exit.
#include "shell/MainWindow.h"

#include "link/ProgramCommands.h"
#include "model/DefaultImage.h"
#include "model/ModelState.h"
#include "platform/AppHooks.h"
#include "platform/MessageBox.h"
#include "resources/StringTable.h"
#include "shell/AboutForm.h"
#include "shell/DataFile.h"
#include "shell/DocumentState.h"
#include "shell/FileDialog.h"
#include "shell/LanguageForm.h"
#include "shell/ModelTypeForm.h"
#include "shell/SettingsKey.h"
#include "shell/Titles.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace kova {

namespace {

MsgAnswer askClearAll()
{
    return ShowMessage(LangText("所有数据将被清除.", "All data will be cleared."), LangText("警告", "Warning"),
                       MsgButtons::OkCancel, MsgIcon::Exclamation, 2);
}

// The steps before a new image replaces the old one: every editor but the
// channel window unloads, and the channel window comes back on screen at the
// top left in its normal size.
void unloadEditorsAndShowChannelWindow()
{
    CallHook(Hooks().unloadEditorWindows);
    CallHook(Hooks().showChannelWindow);
    CallHook(Hooks().resetChannelWindow);
}

// Why a save failed, under the name of the file: which refused, the folder
// or the file, and whether the file itself may now be damaged.
QString saveFailure(const DataFileWrite &write)
{
    switch (write.result) {
    case DataFileWrite::WrongType: return LangText("它不是普通文件。", "It is not a regular file.");
    case DataFileWrite::FolderRefused:
        return LangText("无法在此文件夹中创建新文件: ", "No new file can be made in the folder: ") + write.folder +
               QStringLiteral("\n") + write.error;
    case DataFileWrite::FileRefused:
        return LangText("文件本身不允许写入。", "The file itself may not be written.") + QStringLiteral("\n") +
               write.error;
    case DataFileWrite::Damaged:
        return LangText("文件可能已损坏: 只写入了一部分。", "The file may be damaged: only part of it was written.") +
               QStringLiteral("\n") + write.error;
    case DataFileWrite::NotKept:
        return LangText("磁盘未确认文件已保存, 请再保存一次。",
                        "The disk did not confirm that the file was kept: save it again.") +
               QStringLiteral("\n") + write.error;
    default: return write.error;
    }
}

} // namespace

QString MainWindow::dataFileFilter() const { return LangText("QRD 数据文件 (*.dat)", "QRD Data Files(*.dat)"); }

QString MainWindow::dialogStartDir() const
{
    const QString &last = Document().lastDataDir;
    return last.isEmpty() ? QCoreApplication::applicationDirPath() : last;
}

void MainWindow::showWindowMenuAndEntryZero()
{
    registry_->showWindowMenu();
    registry_->showEntry(0, FixedChannelEntryCaption());
    // The new document starts at channel 1: a key typed into the grid and
    // the Channel Edit button both go to the first channel.
    if (channelGridHome_)
        channelGridHome_();
}

void MainWindow::newDataFile()
{
    if (askClearAll() != MsgAnswer::Ok)
        return;
    unloadEditorsAndShowChannelWindow();
    InitAllFrameData();
    CallHook(Hooks().showAllChData);
    // The snapshot follows the redraw, which tidies empty channel records.
    TakeFrameSnapshot();
    Document().dataFileName = kDefaultDataFileName;
    refreshTitle();
    showWindowMenuAndEntryZero();
}

void MainWindow::openDataFile()
{
    if (!saveChangesFirst())
        return;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Open;
    request.initialDir = dialogStartDir();
    request.filter = dataFileFilter();
    const std::optional<QString> path = RunFileDialog(request, this);
    if (!path)
        return;

    // The whole file is read and checked before anything changes.
    const DataFileRead read = ReadDataFile(*path);
    if (read.result == DataFileRead::WrongType) {
        ShowMessage(LangText("文件类型不正确。", "Incorrect File Type."), LangText("错误", "Error"), MsgButtons::Ok,
                    MsgIcon::Critical);
        return;
    }
    if (read.result == DataFileRead::CannotRead) {
        ShowMessage(LangText("无法读取文件: ", "The file cannot be read: ") + GetFileTitle(*path) +
                        QStringLiteral("\n") + read.error,
                    LangText("错误", "Error"), MsgButtons::Ok, MsgIcon::Critical);
        return;
    }

    unloadEditorsAndShowChannelWindow();
    ReplaceImage(read.image);
    Document().lastDataDir = QFileInfo(*path).absolutePath();
    UpdateEightChannelModel();
    CallHook(Hooks().layoutChannelRows);
    CallHook(Hooks().showAllChData);
    TakeFrameSnapshot();
    Document().dataFileName = *path;
    refreshTitle();
    showWindowMenuAndEntryZero();
}

bool MainWindow::saveDataFile(const QString &path)
{
    // Nothing changes unless the whole file is written: a path that is not a
    // regular file is refused as it is, and a failed write keeps the old file
    // (or says that it may be damaged, when the bytes went into the file itself).
    const DataFileWrite write = WriteDataFile(path, Image());
    if (write.result != DataFileWrite::Ok) {
        ShowMessage(LangText("无法保存文件: ", "The file cannot be saved: ") + GetFileTitle(path) +
                        QStringLiteral("\n") + saveFailure(write),
                    QStringLiteral("KOVA-215"), MsgButtons::Ok, MsgIcon::Exclamation);
        return false;
    }
    Document().dataFileName = path;
    TakeFrameSnapshot();
    refreshTitle();
    return true;
}

bool MainWindow::fileSave()
{
    if (closeOptionalFeatures_)
        closeOptionalFeatures_();
    DocumentState &doc = Document();
    QString path = doc.dataFileName;
    if (!HasFolder(path)) {
        FileDialogRequest request;
        request.kind = FileDialogRequest::Save;
        request.fileName = kDefaultDataFileName;
        request.initialDir = doc.lastDataDir;
        request.filter = dataFileFilter();
        const std::optional<QString> chosen = RunFileDialog(request, this);
        if (!chosen) {
            doc.saveCancelled = true;
            return false;
        }
        path = *chosen;
    } else {
        const QString text = LangText("改写警告!", "Overwrite Warning!") + QStringLiteral("\r\n") +
                             LangText("保存文件名:", "Save File Name:") + GetFileTitle(path);
        if (ShowMessage(text, LangText("警告", "Warning"), MsgButtons::OkCancel, MsgIcon::Exclamation, 2) !=
            MsgAnswer::Ok) {
            doc.saveCancelled = true;
            return false;
        }
    }
    doc.saveCancelled = !saveDataFile(path);
    return !doc.saveCancelled;
}

void MainWindow::fileSaveAs()
{
    if (closeOptionalFeatures_)
        closeOptionalFeatures_();
    FileDialogRequest request;
    request.kind = FileDialogRequest::Save;
    request.fileName = Document().dataFileName;
    request.initialDir = dialogStartDir();
    request.filter = dataFileFilter();
    const std::optional<QString> path = RunFileDialog(request, this);
    if (path && saveDataFile(*path))
        Document().lastDataDir = QFileInfo(*path).absolutePath();
}

void MainWindow::modelInformation()
{
    const uint8_t band = Image().at(addr::BandCode);
    const uint8_t model = Image().at(addr::ModelCode);
    ModelTypeForm dialog(this);
    const bool confirmed = dialog.exec() == QDialog::Accepted;
    const bool changes = band != ModelTypeForm::kBandCode || model != ModelTypeForm::kModelCode;
    // A reset of an edited image first asks, as New does.
    if (confirmed && changes && (!FrameDataChanged() || askClearAll() == MsgAnswer::Ok)) {
        CallHook(Hooks().unloadEditorWindows);
        Image().set(addr::BandCode, ModelTypeForm::kBandCode);
        Image().set(addr::ModelCode, ModelTypeForm::kModelCode);
        InitAllFrameData();
        CallHook(Hooks().showChannelWindow);
        CallHook(Hooks().resetChannelWindow);
        UpdateEightChannelModel();
        CallHook(Hooks().layoutChannelRows);
        CallHook(Hooks().showAllChData);
        TakeFrameSnapshot();
        Document().dataFileName = kDefaultDataFileName;
    }
    refreshTitle();
    registry_->showWindowMenu();
    registry_->showChannelEntry();
}

void MainWindow::languageFileSetup()
{
    LanguageForm dialog(this);
    dialog.exec();
    if (!Document().languageChanged)
        return;
    // The image stays: the windows may keep what was typed into them.
    registry_->unloadEditorWindows(UnloadReason::LanguageChange);
    CallHook(Hooks().resetChannelWindow);
    refreshTitle();
    applyLanguage();
    CallHook(Hooks().showAllChData);
}

bool MainWindow::queryUnload()
{
    DocumentState &doc = Document();
    if (ShowMessage(LangText("是否要退出KOVA-215程序？", "Do you wish to exit KOVA-215 program？"),
                    LangText("确认", "Confirmation"), MsgButtons::YesNo, MsgIcon::Question, 1) != MsgAnswer::Yes)
        return false;
    // The change test and the save see what the windows show.
    if (!registry_->commitEditing())
        return false;
    doc.appClosing = true;
    if (saveChangesFirst())
        return true;
    doc.appClosing = false;
    return false;
}

bool MainWindow::saveChangesFirst()
{
    if (!FrameDataChanged())
        return true;
    const QString question =
        Language::flag()
            ? QStringLiteral("文件已更改,是否保存?")
            : QStringLiteral("Do you wish to save the changes in \"%1\" ?").arg(GetFileTitle(Document().dataFileName));
    switch (ShowMessage(question, LangText("警告", "KOVA-215"), MsgButtons::YesNoCancel, MsgIcon::Exclamation, 1)) {
    case MsgAnswer::Yes: return fileSave(); // a save cancelled or failed stops the command
    case MsgAnswer::No: return true;
    default: return false;
    }
}

bool MainWindow::closeChildWindows()
{
    for (QMdiSubWindow *window : mdi_->subWindowList(QMdiArea::CreationOrder)) {
        if (!window->close()) {
            Document().appClosing = false;
            return false;
        }
    }
    return true;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // While a window that holds the radio keeps the main window disabled
    // (test mode, the radio information, a transfer), the exit is refused
    // without a question, and that window stays in front: closing it is the
    // way back (the test-mode window first takes the radio out of test mode).
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    // While the main window's own link is in an exchange (the radio
    // information, the test-mode entry) the exit is refused, saying why: the
    // program never ends with the radio left in the mode the exchange put it in.
    if (RefusedWhileExchangeRuns(this)) {
        event->ignore();
        return;
    }
    if (!queryUnload() || !closeChildWindows()) {
        event->ignore();
        return;
    }
    WriteSettingsKey();
    if (about_)
        about_->close();
    event->accept();
    emit unloaded();
}

} // namespace kova
