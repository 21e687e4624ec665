/*
 * Keeps the document's values in one function-local static, which the functions here reach through
 * Document(), and compares the current image with the copy stored there.
 */
#include "shell/DocumentState.h"

#include "model/ModelState.h"

#include <QCoreApplication>
#include <QDir>

namespace kova {

DocumentState &Document()
{
    static DocumentState state;
    return state;
}

void ResetDocumentState() { Document() = DocumentState(); }

void TakeFrameSnapshot() { Document().frameSnapshot = Image(); }

bool FrameDataChanged()
{
    // A reference, not a copy: the two values set below stay in the stored snapshot after the
    // call.
    FrameData &snapshot = Document().frameSnapshot;
    snapshot.set(addr::PttIdType, Image().at(addr::PttIdType));
    snapshot.set(addr::ModelCode, Image().at(addr::ModelCode));
    return snapshot != Image();
}

bool HasFolder(const QString &dataFileName) { return dataFileName.contains(QLatin1Char('/')); }

QString ApplicationHelpFile(bool chinese)
{
    return QDir(QCoreApplication::applicationDirPath())
        .filePath(chinese ? QStringLiteral("KOVA-215_c.chm") : QStringLiteral("KOVA-215_e.chm"));
}

} // namespace kova
