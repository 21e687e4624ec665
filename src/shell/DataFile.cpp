#include "shell/DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kova {

namespace {

// Only a regular file can be a data file, read or written. Anything else at
// the path, at the end of its links, is left alone before it is opened: the
// opening of a named pipe waits for the other end for good, a device or a
// folder holds no image, and the save must not replace any of them with a
// file.
bool IsOtherThanFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

} // namespace

QByteArray EncodeDataFile(const FrameData &image)
{
    QByteArray bytes = kDataFileTag;
    bytes.append(kDataFileImageOffset - kDataFileTag.size(), char(0xFF));
    bytes.append(image.bytes());
    return bytes;
}

DataFileRead ReadDataFile(const QString &path)
{
    DataFileRead read;
    if (IsOtherThanFile(path)) {
        read.result = DataFileRead::WrongType;
        return read;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    if (file.size() != kDataFileSize) {
        read.result = DataFileRead::WrongType;
        return read;
    }
    const QByteArray bytes = file.read(kDataFileSize + 1);
    if (file.error() != QFileDevice::NoError) {
        read.error = file.errorString();
        return read;
    }
    if (bytes.size() != kDataFileSize || !bytes.startsWith(kDataFileTag)) {
        read.result = DataFileRead::WrongType;
        return read;
    }
    read.image.setBytes(bytes.mid(kDataFileImageOffset));
    read.result = DataFileRead::Ok;
    return read;
}

DataFileWrite WriteDataFile(const QString &path, const FrameData &image)
{
    DataFileWrite write;
    if (IsOtherThanFile(path)) {
        write.result = DataFileWrite::WrongType;
        return write;
    }
    // The save file follows the links to the file they name and writes in its
    // folder, so the links stay. Unbuffered, so that every short write is seen
    // here: the commit of a buffered save file does not notice one and would
    // keep a cut file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        write.error = file.errorString();
        return write;
    }
    const QByteArray bytes = EncodeDataFile(image);
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            write.error = file.errorString();
            file.cancelWriting();
            return write;
        }
        written += n;
    }
    if (!file.commit()) {
        write.error = file.errorString();
        return write;
    }
    write.result = DataFileWrite::Ok;
    return write;
}

} // namespace kova
