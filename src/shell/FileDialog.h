#pragma once
// Every file dialog of the program goes through RunFileDialog. Tests install a
// responder that answers from a script and records what was asked.
#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kova {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString fileName;   // the name proposed in the dialog
    QString initialDir; // the folder it starts in; empty: the dialog's own default
    QString filter;     // e.g. "QRD Data Files(*.dat)"
};

// The chosen path, or nothing when the user cancelled. An Open dialog accepts
// only a file that exists; a Save dialog asks before it replaces one.
std::optional<QString> RunFileDialog(const FileDialogRequest &request, QWidget *parent = nullptr);

using FileDialogResponder = std::function<std::optional<QString>(const FileDialogRequest &)>;
void SetFileDialogResponder(FileDialogResponder responder);

} // namespace kova
