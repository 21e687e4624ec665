#include "shell/DataFile.h"

#include <QFile>
#include <QFileInfo>

namespace kova {

namespace {

// Only a regular file can be a data file. Anything else at the path, at the
// end of its links, is left alone before it is opened: the opening of a named
// pipe waits for the other end for good, and a device or a folder holds no
// image.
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
    return SaveFileBytes(path, EncodeDataFile(image));
}

} // namespace kova
