#pragma once
// Reads a PDF file with poppler's tools: its information (page count,
// title), one page's text and the boxes of its words, and the fonts it uses.
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QVector>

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

// One field of the file's information ("Pages", "Title"); empty where the
// file has none or cannot be read.
inline QString PdfInfo(const QString &file, const QString &field)
{
    const QString info = RunTool("pdfinfo", {file});
    for (const QString &line : info.split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

inline int PdfPageCount(const QString &file)
{
    bool ok = false;
    const int pages = PdfInfo(file, "Pages").toInt(&ok);
    return ok ? pages : -1;
}

// Page n (from 1) as text, every run of blanks made one blank.
inline QString PdfPageText(const QString &file, int n)
{
    const QString text =
        RunTool("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-layout", file, "-"});
    return text.simplified();
}

// The words of page n with their boxes (points from the page's top left),
// as the text tool finds them in the file.
struct PdfWord {
    QString text;
    QRectF box;
};

inline QVector<PdfWord> PdfPageWords(const QString &file, int n)
{
    const QString xhtml =
        RunTool("pdftotext", {"-f", QString::number(n), "-l", QString::number(n), "-bbox", file, "-"});
    static const QRegularExpression word(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    QVector<PdfWord> words;
    for (auto m = word.globalMatch(xhtml); m.hasNext();) {
        const auto w = m.next();
        words.append({w.captured(5), QRectF(QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()),
                                            QPointF(w.captured(3).toDouble(), w.captured(4).toDouble()))});
    }
    return words;
}

inline bool PdfFontToolPresent() { return !QStandardPaths::findExecutable("pdffonts").isEmpty(); }

// The names of the fonts the file uses, each once, sorted, without the
// prefix that marks a subset ("ABCDEF+NimbusSansNarrow-Regular" gives
// "NimbusSansNarrow-Regular").
inline QStringList PdfFontNames(const QString &file)
{
    const QStringList lines = RunTool("pdffonts", {file}).split('\n', Qt::SkipEmptyParts);
    QStringList names;
    for (qsizetype i = 2; i < lines.size(); ++i) { // after the heading and its rule
        QString name = lines[i].section(' ', 0, 0, QString::SectionSkipEmpty);
        const qsizetype plus = name.indexOf('+');
        if (plus == 6)
            name = name.mid(plus + 1);
        if (!names.contains(name))
            names << name;
    }
    names.sort();
    return names;
}

} // namespace kova::test
