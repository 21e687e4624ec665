#include "platform/FileSave.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <deque>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace kova {

namespace {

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

// Whether the system guards links in shared folders (fs.protected_symlinks):
// a setting that cannot be read counts as on, the safer of the two.
bool LinksInSharedFoldersGuarded()
{
    QFile setting(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    if (!setting.open(QIODevice::ReadOnly))
        return true;
    return setting.readAll().trimmed() != "0";
}

// Whether the system would follow the link `link` (as lstat gives it) lying
// in the folder `folder` for this program: where the guard is on, a link in a
// sticky folder all may write into is followed only when it is the program
// user's or the folder owner's own. 0, or the errno of the refusal.
int RefusalToFollow(const struct stat &link, const QByteArray &folder, bool guarded)
{
    if (!guarded || link.st_uid == ::geteuid())
        return 0;
    struct stat shared {};
    if (::stat(folder.constData(), &shared) != 0)
        return errno;
    if ((shared.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || shared.st_uid == link.st_uid)
        return 0;
    return EACCES;
}

// The components of a path, in order, with no empty one.
void PushComponents(const QByteArray &path, std::deque<QByteArray> &components)
{
    const QList<QByteArray> parts = path.split('/');
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        if (!part->isEmpty())
            components.push_front(*part);
}

// The folder that holds the folder `folder`, which has no link in its path.
QByteArray ParentOf(const QByteArray &folder)
{
    const int slash = int(folder.lastIndexOf('/'));
    return slash <= 0 ? QByteArray("/") : folder.left(slash);
}

// The file that `path` names, found as the system finds it, one name at a
// time from the root folder (or the working folder): each link is read from
// the folder it really is in, so a target of its own that goes up (`..`) goes
// up from there, not from the path as written, and the folder that holds the
// file is named with no link in its path. Links naming folders of the path
// are followed as the system follows them; the link naming the file itself
// (and each link it leads to in turn) is followed only where the system
// would follow it for this user. Nothing here needs /proc, which a sandbox
// or a plain chroot may lack.
FinalFile FindFinalFile(const QString &path)
{
    const bool guarded = LinksInSharedFoldersGuarded();
    const QByteArray given = QFile::encodeName(path);
    FinalFile file;
    if (given.startsWith('/')) {
        file.folder = "/";
    } else {
        QByteArray working(PATH_MAX, '\0');
        if (!::getcwd(working.data(), size_t(working.size()))) {
            file.error = errno;
            return file;
        }
        file.folder = working.left(int(qstrlen(working.constData())));
    }
    std::deque<QByteArray> rest;
    PushComponents(given, rest);
    int links = 0;
    while (!rest.empty()) {
        const QByteArray name = rest.front();
        rest.pop_front();
        if (name == ".")
            continue;
        if (name == "..") {
            file.folder = ParentOf(file.folder);
            continue;
        }
        const QByteArray entry = Joined(file.folder, name);
        const bool namesTheFile = rest.empty();
        struct stat st {};
        if (::lstat(entry.constData(), &st) != 0) {
            if (errno == ENOENT && namesTheFile)
                file.name = entry; // a file not yet there
            else
                file.error = errno;
            return file;
        }
        if (S_ISLNK(st.st_mode)) {
            if (++links > kMaxLinks) {
                file.error = ELOOP;
                return file;
            }
            // The system's guard is for the link that names the file alone.
            file.error = namesTheFile ? RefusalToFollow(st, file.folder, guarded) : 0;
            if (file.error != 0)
                return file;
            QByteArray target(PATH_MAX, '\0');
            const ssize_t n = ::readlink(entry.constData(), target.data(), size_t(target.size()));
            if (n <= 0 || n == target.size()) {
                file.error = n < 0 ? errno : n == 0 ? ENOENT : ENAMETOOLONG;
                return file;
            }
            target.truncate(int(n));
            if (target.startsWith('/'))
                file.folder = "/";
            PushComponents(target, rest);
            continue;
        }
        if (namesTheFile) {
            file.name = entry;
            return file;
        }
        if (!S_ISDIR(st.st_mode)) {
            file.error = ENOTDIR;
            return file;
        }
        file.folder = entry;
    }
    // The path names a folder ("/", "..."): no file to write.
    file.name = file.folder;
    return file;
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

// The new file is given the owner and group of the file it replaces, unless
// it has them already. False when the program may not give them: the new file
// would then change who owns the file, or its group.
bool GiveOwnerOf(int fd, const struct stat &old)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid)
        return true;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0;
}

// All that `get` gives: a system call that gives the size of its answer when
// given no room for it, such as listxattr or getxattr. False, with errno set,
// when it fails.
template <typename Get>
bool ReadWhole(const Get &get, QByteArray &answer)
{
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0)
            return false;
        answer = QByteArray(qsizetype(size), '\0');
        const ssize_t n = get(answer.data(), size_t(answer.size()));
        if (n >= 0) {
            answer.truncate(qsizetype(n));
            return true;
        }
        if (errno != ERANGE) // else more came since the size was asked
            return false;
    }
}

// The names of a file's extended attributes, its access list among them, as
// `list` (llistxattr or flistxattr on the file) gives them. A file system
// that keeps none gives none. False when they cannot be read for any other
// reason (too many to list, say): the file may well have some.
template <typename List>
bool AttributeNames(const List &list, std::vector<QByteArray> &names)
{
    QByteArray all;
    if (!ReadWhole(list, all))
        return errno == ENOTSUP;
    for (const QByteArray &name : all.split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    return true;
}

// A file's extended attributes, by name.
using Attributes = std::map<QByteArray, QByteArray>;

// Every extended attribute of a file, as `list` and `get` (name, room, size)
// give them. False when one cannot be read: a value the program's user may
// not read is no value the program may leave out.
template <typename List, typename Get>
bool ReadAttributes(const List &list, const Get &get, Attributes &attributes)
{
    std::vector<QByteArray> names;
    if (!AttributeNames(list, names))
        return false;
    for (const QByteArray &name : names) {
        QByteArray value;
        if (!ReadWhole([&](char *answer, size_t size) { return get(name, answer, size); }, value))
            return false;
        attributes[name] = value;
    }
    return true;
}

bool ReadAttributesOf(const QByteArray &file, Attributes &attributes)
{
    return ReadAttributes([&](char *list, size_t size) { return ::llistxattr(file.constData(), list, size); },
                          [&](const QByteArray &name, char *value, size_t size) {
                              return ::lgetxattr(file.constData(), name.constData(), value, size);
                          },
                          attributes);
}

bool ReadAttributesOf(int fd, Attributes &attributes)
{
    return ReadAttributes([fd](char *list, size_t size) { return ::flistxattr(fd, list, size); },
                          [fd](const QByteArray &name, char *value, size_t size) {
                              return ::fgetxattr(fd, name.constData(), value, size);
                          },
                          attributes);
}

// The access list, and the name xfs shows root the same list under: a file
// given the one has the other too.
const QByteArray kAccessList = QByteArrayLiteral("system.posix_acl_access");
const QByteArray kAccessListOnXfs = QByteArrayLiteral("trusted.SGI_ACL_FILE");

// The access list `list`, as the system keeps it (version 2, then entries of
// tag, rights and user or group, little-endian), with no rights in its mask,
// or in its owning group's entry where it has no mask, nor in its others'
// entry: a file given it lets no one in but its owner, and the system sets
// the mode's group and other bits to 0 with it. Empty when `list` is not such
// a list.
QByteArray Shut(const QByteArray &list)
{
    constexpr qsizetype kHeader = 4, kEntry = 8;
    constexpr uint16_t kOwningGroup = 0x04, kMask = 0x10, kOthers = 0x20;
    if (list.size() < kHeader || (list.size() - kHeader) % kEntry != 0 ||
        list.left(kHeader) != QByteArray("\2\0\0\0", 4))
        return {};
    const auto tagAt = [&list](qsizetype at) { return uint16_t(uint8_t(list[at]) | uint8_t(list[at + 1]) << 8); };
    bool masked = false;
    for (qsizetype at = kHeader; at < list.size(); at += kEntry)
        masked = masked || tagAt(at) == kMask;
    QByteArray shut = list;
    for (qsizetype at = kHeader; at < list.size(); at += kEntry) {
        const uint16_t tag = tagAt(at);
        if (tag == kMask || tag == kOthers || (!masked && tag == kOwningGroup))
            shut[at + 2] = shut[at + 3] = '\0';
    }
    return shut;
}

// Tells a test watching the save that the new file `fd` has come through `step`.
void Stepped(int fd, NewFileStep step)
{
    if (SaveHooks().newFileStep)
        SaveHooks().newFileStep(fd, step);
}

// The new file `fd` takes the extended attributes `old` of the file it
// replaces and keeps none that the old file has not (such as the access list
// its folder gives every new file). The access list comes last, shut, so that
// the new file lets no one in but its owner until the old permission bits
// open it. False where one cannot be given or taken away.
bool GiveAttributes(int fd, const Attributes &old)
{
    std::vector<QByteArray> own;
    if (!AttributeNames([fd](char *list, size_t size) { return ::flistxattr(fd, list, size); }, own))
        return false;
    for (const QByteArray &name : own) {
        if (old.count(name))
            continue;
        // Gone already is gone: xfs removes the access list under both its names at once.
        if (::fremovexattr(fd, name.constData()) != 0 && errno != ENODATA)
            return false;
        Stepped(fd, NewFileStep::AttributeRemoved);
    }
    const auto list = old.find(kAccessList);
    for (const auto &[name, value] : old) {
        if (name == kAccessList || (name == kAccessListOnXfs && list != old.end()))
            continue;
        if (::fsetxattr(fd, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return false;
        Stepped(fd, NewFileStep::AttributeGiven);
    }
    if (list != old.end()) {
        const QByteArray shut = Shut(list->second);
        if (shut.isEmpty() || ::fsetxattr(fd, kAccessList.constData(), shut.constData(), size_t(shut.size()), 0) != 0)
            return false;
        Stepped(fd, NewFileStep::AttributeGiven);
    }
    return true;
}

// The system's answers that mean "not allowed here", as against a full disk,
// a missing folder or a failing device.
bool IsRefusal(int error) { return error == EACCES || error == EPERM; }

// How a save ended; `error`, the system's errno, says why it failed.
FileSave Ended(FileSave::Result result, int error = 0)
{
    FileSave write;
    write.result = result;
    if (error != 0)
        write.error = qt_error_string(error);
    return write;
}

// The bytes written into the old file itself, from its start, then the file
// cut to their length: its mode, owner and links stay as they are. Until the
// first byte goes in, a failure leaves it whole.
FileSave WriteInPlace(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = ::open(name.constData(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        return Ended(IsRefusal(error) ? FileSave::FileRefused : FileSave::CannotWrite, error);
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Ended(FileSave::WrongType);
    }
    qint64 written = 0;
    int error = 0;
    if (!WriteAll(fd, bytes, written) || ::ftruncate(fd, bytes.size()) != 0 || ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Ended(written > 0 ? FileSave::Damaged : FileSave::CannotWrite, error);
    return Ended(FileSave::Ok);
}

// What a new file must be to replace the old one: the old file as lstat gave
// it and its extended attributes.
struct OldFile {
    struct stat st {};
    Attributes attributes;
};

// How the new file beside the old one came out.
enum class Prepared {
    Ok,
    Failed,     // errno says why
    NotAsTheOld // the old file's owner and group, or its attributes, cannot be given to it
};

// All of `bytes` into the new file, which is made its maker's alone (0600)
// before they go in. Then, where it replaces the file `old`, it takes that
// file's owner and group (which takes a file's capabilities away), then its
// extended attributes, the access list last and shut, and last its
// permission bits, set-ID bits included, which open the access list as the
// old one was (the old file's group bits are its list's mask). It replaces
// nothing unless it came out as the old file is. Then it goes to the disk.
// `error` is the errno of a failure.
Prepared PrepareNewFile(int fd, const QByteArray &bytes, const OldFile *old, int &error)
{
    if (old) {
        // Readable and writable by its maker alone, whatever the umask or the
        // folder's default access list (one that gives the owner no write
        // right, say) made of it: giving it the old file's user attributes
        // needs the write right.
        if (::fchmod(fd, 0600) != 0) {
            error = errno;
            return Prepared::Failed;
        }
        Stepped(fd, NewFileStep::Created);
    }
    qint64 written = 0;
    if (!WriteAll(fd, bytes, written)) {
        error = errno;
        return Prepared::Failed;
    }
    if (old) {
        Stepped(fd, NewFileStep::Filled);
        if (!GiveOwnerOf(fd, old->st))
            return Prepared::NotAsTheOld;
        Stepped(fd, NewFileStep::OwnerGiven);
        if (!GiveAttributes(fd, old->attributes))
            return Prepared::NotAsTheOld;
        if (::fchmod(fd, old->st.st_mode & 07777) != 0) {
            error = errno;
            return Prepared::Failed;
        }
        // The new file is never left open to other users than the old one
        // was, nor to fewer.
        struct stat st {};
        Attributes attributes;
        if (::fstat(fd, &st) != 0 || st.st_mode != old->st.st_mode || !ReadAttributesOf(fd, attributes) ||
            attributes != old->attributes)
            return Prepared::NotAsTheOld;
        Stepped(fd, NewFileStep::Whole);
    }
    if (::fsync(fd) != 0) {
        error = errno;
        return Prepared::Failed;
    }
    return Prepared::Ok;
}

// The new bytes go into a file of their own beside the old file `old` (none
// for a new name), which they replace only once all of them are on the disk.
// Where the folder takes no new file, or the new file could not be as the old
// one (its owner and group, its attributes), or may not replace it, the bytes
// go into the old file itself. A full disk or any other failure leaves the
// old file whole and nothing beside it.
FileSave WriteThroughNewFile(const FinalFile &file, const OldFile *old, const QByteArray &bytes)
{
    QByteArray temporary;
    const int fd = CreateFileBeside(file.folder, old ? 0600 : 0666, temporary);
    if (fd < 0) {
        const int error = errno;
        if (!IsRefusal(error))
            return Ended(FileSave::CannotWrite, error);
        if (old)
            return WriteInPlace(file.name, bytes);
        FileSave write = Ended(FileSave::FolderRefused, error);
        write.folder = QFile::decodeName(file.folder);
        return write;
    }
    int error = 0;
    Prepared prepared = PrepareNewFile(fd, bytes, old, error);
    if (::close(fd) != 0 && prepared == Prepared::Ok) {
        error = errno;
        prepared = Prepared::Failed;
    }
    bool inPlace = prepared == Prepared::NotAsTheOld;
    if (prepared == Prepared::Ok) {
        if (::rename(temporary.constData(), file.name.constData()) == 0)
            return Ended(FileSave::Ok);
        error = errno;
        // The folder takes new files but this one may not replace the old.
        inPlace = old && IsRefusal(error);
    }
    ::unlink(temporary.constData());
    if (inPlace)
        return WriteInPlace(file.name, bytes);
    return Ended(FileSave::CannotWrite, error);
}

} // namespace

FileSave SaveFileBytes(const QString &path, const QByteArray &bytes)
{
    const FinalFile file = FindFinalFile(path);
    if (file.error != 0)
        return Ended(FileSave::CannotWrite, file.error);
    OldFile old;
    const bool replacing = ::lstat(file.name.constData(), &old.st) == 0;
    if (!replacing && errno != ENOENT)
        return Ended(FileSave::CannotWrite, errno);
    if (!replacing)
        return WriteThroughNewFile(file, nullptr, bytes);
    if (!S_ISREG(old.st.st_mode))
        return Ended(FileSave::WrongType);
    // A file the program's user may not open for writing is not replaced
    // either: a read-only file stays as it is, the user's own included.
    if (::faccessat(AT_FDCWD, file.name.constData(), W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        return Ended(IsRefusal(error) ? FileSave::FileRefused : FileSave::CannotWrite, error);
    }
    // A file of more than one name is one file: a new file would take this
    // name alone and leave the old bytes under the others. A file whose
    // attributes cannot all be read could not be given them.
    if (old.st.st_nlink > 1 || !ReadAttributesOf(file.name, old.attributes))
        return WriteInPlace(file.name, bytes);
    return WriteThroughNewFile(file, &old, bytes);
}

FileSaveHooks &SaveHooks()
{
    static FileSaveHooks hooks;
    return hooks;
}

void ResetFileSaveHooks() { SaveHooks() = FileSaveHooks(); }

} // namespace kova
