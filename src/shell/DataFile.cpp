#include "shell/DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kova {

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
    // Only a regular file can be a data file. Anything else is refused before
    // it is opened: the opening of a named pipe waits for a writer for good,
    // and a device or a folder holds no image either.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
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

QString WriteDataFile(const QString &path, const FrameData &image)
{
    // Unbuffered, so that every short write is seen here: the commit of a
    // buffered save file does not notice one and would keep a cut file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    const QByteArray bytes = EncodeDataFile(image);
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0) {
            const QString error = file.errorString();
            file.cancelWriting();
            return error;
        }
        written += n;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

} // namespace kova
