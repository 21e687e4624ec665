/*
 * Turns a request into a modal Qt file dialog and returns the first selected path, unless an
 * installed responder answers in its place.
 */
#include "shell/FileDialog.h"

#include <QFileDialog>

namespace kova {

namespace {
FileDialogResponder g_responder;
}

std::optional<QString> RunFileDialog(const FileDialogRequest &request, QWidget *parent)
{
    // With a responder set no dialog is built, and parent goes unused.
    if (g_responder)
        return g_responder(request);

    QFileDialog dialog(parent);
    dialog.setNameFilter(request.filter);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);
    if (request.kind == FileDialogRequest::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

// Passing an empty function removes the responder, and later requests open the real dialog again.
void SetFileDialogResponder(FileDialogResponder responder) { g_responder = std::move(responder); }

} // namespace kova
