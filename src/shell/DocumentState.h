#pragma once
// The process-wide values of the document and of the main window: the file
// name, the folders of the file dialogs, the snapshot that tells whether the
// image has changed since it was last loaded or saved, and the flags of the
// exit and language steps. Tests call ResetDocumentState() for a fresh process.
#include "model/FrameData.h"

#include <QString>

namespace kova {

// The name of a document that has never been saved (start-up, New, model change).
inline const QString kDefaultDataFileName = QStringLiteral("KOVA-215.dat");

struct DocumentState {
    QString dataFileName;         // DataFileName: full path once saved or opened
    QString lastDataDir;          // LastDataDir: folder of the last file opened or saved as
    FrameData frameSnapshot;      // FrameSnapshot
    bool saveCancelled = false;   // SaveCancelled: the last File > Save wrote nothing
    bool appClosing = false;      // AppClosing: the user confirmed the exit; the channel
                                  // window lets itself be closed only while it is set
    bool languageChanged = false; // LanguageChanged: the language dialog changed the language
    QString helpFile;             // the application help file of the current language
};

DocumentState &Document();
void ResetDocumentState();

// Copies the whole image into the snapshot.
void TakeFrameSnapshot();

// The unsaved-changes test. The PTT ID type (0x133) and the ModelCode (0x1BE)
// are first copied into the snapshot, so a change of those two bytes alone
// never counts.
bool FrameDataChanged();

// True when the document's name holds a folder (a slash), i.e. it was opened
// or saved. The fixed names "KOVA-215.dat" and "PELK-470.dat" have none: a
// document of either name has never been saved.
bool HasFolder(const QString &dataFileName);

// The help file of a language: the application folder and "KOVA-215_c.chm"
// (Chinese) or "KOVA-215_e.chm" (English).
QString ApplicationHelpFile(bool chinese);

} // namespace kova
