#pragma once
// Reads a PDF file with poppler's tools: its page count and one page's text.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace kova::test {

inline bool PdfToolsPresent()
{
    return !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
           !QStandardPaths::findExecutable("pdftotext").isEmpty();
}

inline QString RunTool(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline int PdfPageCount(const QString &file)
{
    const QString info = RunTool("pdfinfo", {file});
    for (const QString &line : info.split('\n')) {
        if (line.startsWith("Pages:"))
            return line.mid(6).trimmed().toInt();
    }
    return -1;
}

// Page n (from 1) as text, every run of blanks made one blank.
inline QString PdfPageText(const QString &file, int n)
{
    const QString text =
        RunTool("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-layout", file, "-"});
    return text.simplified();
}

} // namespace kova::test
