#include "shell/DataFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The most links followed from the name given to the file it leads to, as
// the system itself follows them.
constexpr int kMaxLinks = 40;

// The file that the links of a path finally name, a link to a file not yet
// there included: that file is written, and the links stay links.
struct FinalFile {
    QByteArray folder; // the folder that really holds it, with no link in its path
    QByteArray name;   // the file in that folder
    int error = 0;     // errno when it cannot be found
};

QByteArray Joined(const QByteArray &folder, const QByteArray &name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// Each link is read from the folder it really is in: its folder is taken
// with every link in it resolved, and a target of its own that goes up
// (`..`) goes up from there, as the system goes, not from the path as
// written.
FinalFile FindFinalFile(const QString &path)
{
    QByteArray current = QFile::encodeName(path);
    FinalFile file;
    for (int links = 0;; ++links) {
        const int slash = int(current.lastIndexOf('/'));
        const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : current.left(slash);
        char *real = ::realpath(folder.constData(), nullptr);
        if (!real) {
            file.error = errno;
            return file;
        }
        file.folder = real;
        ::free(real);
        file.name = Joined(file.folder, current.mid(slash + 1));
        struct stat st {};
        if (::lstat(file.name.constData(), &st) != 0) {
            if (errno != ENOENT)
                file.error = errno;
            return file; // a file not yet there
        }
        if (!S_ISLNK(st.st_mode))
            return file;
        if (links == kMaxLinks) {
            file.error = ELOOP;
            return file;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(file.name.constData(), target.data(), size_t(target.size()));
        if (n < 0 || n == target.size()) {
            file.error = n < 0 ? errno : ENAMETOOLONG;
            return file;
        }
        target.truncate(int(n));
        current = target.startsWith('/') ? target : Joined(file.folder, target);
    }
}

// A new file for this save alone, in the folder `folder`, under a short name
// of its own: the name of the file it replaces may be as long as the folder
// takes, so no name is made from it. Created with `mode` less the umask. -1,
// with errno set, when none can be made.
int CreateFileBeside(const QByteArray &folder, mode_t mode, QByteArray &name)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = Joined(folder, "KOVA-215." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// All of `bytes` into the file from its start; false, with errno set, when
// they do not fit. `written` counts the bytes that went in.
bool WriteAll(int fd, const QByteArray &bytes, qint64 &written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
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

// The system's answers that mean "not allowed here", as against a full disk,
// a missing folder or a failing device.
bool IsRefusal(int error) { return error == EACCES || error == EPERM; }

// How a save ended; `error`, the system's errno, says why it failed.
DataFileWrite Ended(DataFileWrite::Result result, int error = 0)
{
    DataFileWrite write;
    write.result = result;
    if (error != 0)
        write.error = qt_error_string(error);
    return write;
}

// The bytes written into the old file itself, from its start, then the file
// cut to their length: its mode, owner and links stay as they are. Until the
// first byte goes in, a failure leaves it whole.
DataFileWrite WriteInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Ended(IsRefusal(error) ? DataFileWrite::FileRefused : DataFileWrite::CannotWrite, error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Ended(DataFileWrite::WrongType);
    }
    qint64 written = 0;
    int error = 0;
    if (!WriteAll(fd, bytes, written) || ::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Ended(written > 0 ? DataFileWrite::Damaged : DataFileWrite::CannotWrite, error);
    return Ended(DataFileWrite::Ok);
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
    const FinalFile file = FindFinalFile(path);
    if (file.error != 0)
        return Ended(DataFileWrite::CannotWrite, file.error);
    struct stat old {};
    const bool replacing = ::lstat(file.name.constData(), &old) == 0;
    if (!replacing && errno != ENOENT)
        return Ended(DataFileWrite::CannotWrite, errno);
    if (replacing && !S_ISREG(old.st_mode)) {
        return Ended(DataFileWrite::WrongType);
    }
    const QByteArray bytes = EncodeDataFile(image);

    // The new bytes go into a file of their own beside the old file, which
    // they replace only once all of them are on the disk. A file that
    // replaces another is its maker's alone until it takes the old file's
    // mode; a new name is made as any new file is.
    QByteArray temporary;
    const int fd = CreateFileBeside(file.folder, replacing ? 0600 : 0666, temporary);
    if (fd < 0) {
        const int error = errno;
        if (!IsRefusal(error))
            return Ended(DataFileWrite::CannotWrite, error);
        if (replacing)
            return WriteInPlace(file.name, bytes);
        DataFileWrite write = Ended(DataFileWrite::FolderRefused, error);
        write.folder = QFile::decodeName(file.folder);
        return write;
    }
    qint64 written = 0;
    int error = 0;
    if (!WriteAll(fd, bytes, written)) {
        error = errno;
    } else {
        if (DataFileSaveHooks().newFileFilled)
            DataFileSaveHooks().newFileFilled(fd);
        if ((replacing && !KeepModeAndOwner(fd, old)) || ::fsync(fd) != 0)
            error = errno;
    }
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.constData(), file.name.constData()) != 0) {
        error = errno;
        ::unlink(temporary.constData());
        // The folder takes new files but this one may not replace the old.
        if (replacing && IsRefusal(error))
            return WriteInPlace(file.name, bytes);
        return Ended(DataFileWrite::CannotWrite, error);
    }
    if (error != 0) {
        ::unlink(temporary.constData());
        return Ended(DataFileWrite::CannotWrite, error);
    }
    return Ended(DataFileWrite::Ok);
}

SaveHooks &DataFileSaveHooks()
{
    static SaveHooks hooks;
    return hooks;
}

void ResetSaveHooks() { DataFileSaveHooks() = SaveHooks(); }

} // namespace kova
