#include "shell/DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The most links followed from the name given to the file it leads to, as
// the system itself follows them.
constexpr int kMaxLinks = 40;

// The file that the links of a path finally name, a link to a file not yet
// there included: that file is written, and the links stay links. Empty when
// the links go round in a loop.
QString FinalFile(const QString &path)
{
    QFileInfo info(path);
    for (int links = 0; info.isSymLink(); ++links) {
        if (links == kMaxLinks)
            return QString();
        info.setFile(info.symLinkTarget());
    }
    return info.filePath();
}

// A new file for this save alone, in the folder `folder`, under a short name
// of its own: the name of the file it replaces may be as long as the folder
// takes, so no name is made from it. Created as any new file is (0666 less
// the umask). -1, with errno set, when none can be made.
int CreateFileBeside(const QString &folder, QByteArray &name)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = QFile::encodeName(folder) + "/KOVA-215." +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// All of `bytes` into the file; false, with errno set, when they do not fit.
bool WriteAll(int fd, const QByteArray &bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        written += n;
    }
    return true;
}

// The new file takes the permission bits of the file it replaces and, where
// the program may give them, its owner and group (else its group alone, else
// neither). The owner goes first, as a change of owner clears the set-ID
// bits. False, with errno set, when the bits cannot be set: the save stops
// rather than leave a file open to other users than the old one was.
bool KeepModeAndOwner(int fd, const struct stat &old)
{
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, uid_t(-1), old.st_gid) != 0) {
        // The file stays the program's user's and group's.
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0;
}

DataFileWrite WriteFailed(int error)
{
    DataFileWrite write;
    write.error = qt_error_string(error);
    return write;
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
    const QString finalFile = FinalFile(path);
    if (finalFile.isEmpty())
        return WriteFailed(ELOOP);
    const QByteArray finalName = QFile::encodeName(finalFile);
    struct stat old {};
    const bool replacing = ::stat(finalName.constData(), &old) == 0;
    if (!replacing && errno != ENOENT)
        return WriteFailed(errno);

    // The new bytes go into a file of their own beside the old file, which
    // they replace only once all of them are on the disk.
    QByteArray temporary;
    const int fd = CreateFileBeside(QFileInfo(finalFile).path(), temporary);
    if (fd < 0)
        return WriteFailed(errno);
    int error = 0;
    if (!WriteAll(fd, EncodeDataFile(image)) || (replacing && !KeepModeAndOwner(fd, old)) || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), finalName.constData()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.constData());
        return WriteFailed(error);
    }
    write.result = DataFileWrite::Ok;
    return write;
}

} // namespace kova
