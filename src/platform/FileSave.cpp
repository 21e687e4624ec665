#include "platform/FileSave.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <linux/magic.h>
#include <map>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace kova {

namespace {

// The most links the program follows from the name of the file to the file
// it leads to.
constexpr int kMaxLinks = 40;

// The mount flag, as statfs gives it, of a file system whose links the
// system follows for no one (mounted "nosymfollow"): ST_NOSYMFOLLOW, which
// this C library does not name.
constexpr unsigned long kLinksNotFollowed = 0x2000;

// A descriptor, closed when this goes.
class Handle {
public:
    Handle() = default;
    explicit Handle(int fd) : fd_(fd) {}
    Handle(Handle &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Handle &operator=(Handle &&other) noexcept
    {
        if (this != &other) {
            close();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    ~Handle() { close(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // 0, or -1 with errno set where the system reports a failure on closing.
    int close() { return fd_ >= 0 ? ::close(std::exchange(fd_, -1)) : 0; }

private:
    int fd_ = -1;
};

// The system call `call` of a save, unless a test makes it fail: then -1,
// with errno set to the test's choice, as though the system had answered so.
template <typename Call>
auto Made(SaveCall which, const Call &call) -> decltype(call())
{
    if (SaveHooks().failing) {
        if (const int error = SaveHooks().failing(which)) {
            errno = error;
            return -1;
        }
    }
    return call();
}

// The value of one of the system's guards on shared folders (the file
// `name` under /proc/sys/fs): a setting that cannot be read counts as
// `unread`, its safest value.
int GuardSetting(const char *name, int unread)
{
    QFile setting(QStringLiteral("/proc/sys/fs/") + QLatin1String(name));
    if (!setting.open(QIODevice::ReadOnly))
        return unread;
    bool number = false;
    const int value = setting.readAll().trimmed().toInt(&number);
    return number ? value : unread;
}

// Whether the system guards links in shared folders (fs.protected_symlinks).
bool LinksInSharedFoldersGuarded() { return GuardSetting("protected_symlinks", 1) != 0; }

// Whether the system's guard on files in shared folders
// (fs.protected_regular) keeps this program from opening the regular file
// `file` (as fstat gives it) in the folder `shared` (as fstat gives it) as for
// making it: where the folder is sticky, a file neither the folder owner's nor
// the program user's is refused where the folder is one all may write into
// (the guard at 1 or 2) or one its group may write into (at 2), root included.
bool KeptOutOfSharedFolder(const struct stat &file, const struct stat &shared)
{
    if (!(shared.st_mode & S_ISVTX) || file.st_uid == shared.st_uid || file.st_uid == ::geteuid())
        return false;
    const int guard = GuardSetting("protected_regular", 2);
    return (shared.st_mode & S_IWOTH) ? guard >= 1 : (shared.st_mode & S_IWGRP) && guard >= 2;
}

// Whether the system would follow the link `link` (as fstat gives it) lying
// in the folder `folder` for this program: where the guard is on, a link in a
// sticky folder all may write into is followed only when it is the program
// user's or the folder owner's own. 0, or the errno of the refusal.
int RefusalToFollow(const struct stat &link, int folder, bool guarded)
{
    if (!guarded || link.st_uid == ::geteuid())
        return 0;
    struct stat shared {};
    if (::fstat(folder, &shared) != 0)
        return errno;
    if ((shared.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH) || shared.st_uid == link.st_uid)
        return 0;
    return EACCES;
}

// A path (or a link's text) taken apart: the folder part, which the system
// itself opens, every link and ".." in it followed as its own open follows
// them, and the last name, which the program looks at itself.
struct PathParts {
    QByteArray folder;        // "folder/.", or "." for a name alone
    QByteArray name;          // the last name
    bool endsInSlash = false; // "name/": only a folder can be meant
};

PathParts PartsOf(const QByteArray &text)
{
    PathParts parts;
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == '/')
        --end;
    if (end == 0) { // the root folder itself
        parts.folder = "/.";
        parts.name = ".";
        return parts;
    }
    const qsizetype slash = text.lastIndexOf('/', end - 1);
    parts.folder = slash < 0 ? QByteArray(".") : text.left(slash + 1) + '.';
    parts.name = text.mid(slash + 1, end - slash - 1);
    parts.endsInSlash = end < text.size();
    return parts;
}

// Where the file a path names lies: its folder, held open from the moment it
// is found, so that every later step is made in that folder whatever happens
// meanwhile to the names that led to it, and the file's name there.
struct Place {
    Handle folder;
    QByteArray folderText; // the folder part as the path or the last link gave it
    QByteArray name;
    struct stat st {};       // the name, its links not followed, where it is there
    bool exists = false;     // else a file not yet there
    bool systemLink = false; // a link of the proc file system, whose text is no path to follow
    int error = 0;           // errno where the file cannot be found
};

// The file that `path` names, found as the system finds it: the folder part
// of the path by the system's own open, from the working folder where it is
// relative; then the last name, looked at in that folder. A link there is
// opened itself, checked against the system's guard and read through that
// handle, and its text is found in turn from the folder the link is in,
// until a name is no link: that file is written, and the links stay links.
// A link of the proc file system (an open file's /proc/PID/fd/N, say) is left
// for the system to open, as its text may name nothing in this namespace.
// Nothing here needs /proc, which a sandbox or a plain chroot may lack.
Place FindFile(const QByteArray &path)
{
    const bool guarded = LinksInSharedFoldersGuarded();
    Place place;
    // The system takes no path of PATH_MAX bytes or more, whatever its parts.
    if (path.size() >= PATH_MAX) {
        place.error = ENAMETOOLONG;
        return place;
    }
    Handle from; // the folder the link being followed lies in
    QByteArray text = path;
    for (int links = 0;;) {
        if (text.isEmpty()) {
            place.error = ENOENT;
            return place;
        }
        const PathParts parts = PartsOf(text);
        place.folder = Handle(
            ::openat(from.valid() ? from.get() : AT_FDCWD, parts.folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!place.folder.valid()) {
            place.error = errno;
            return place;
        }
        place.folderText = parts.folder;
        place.name = parts.name;
        // Only a folder can be meant by ".", ".." or "name/": the system's own
        // open for writing, which makes a file not yet there, says so whatever
        // the name is.
        if (parts.endsInSlash || parts.name == "." || parts.name == "..") {
            place.error = EISDIR;
            return place;
        }
        if (::fstatat(place.folder.get(), parts.name.constData(), &place.st, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                place.error = errno; // else a file not yet there
            return place;
        }
        place.exists = true;
        if (!S_ISLNK(place.st.st_mode))
            return place;
        if (++links > kMaxLinks) {
            place.error = ELOOP;
            return place;
        }
        const Handle link(::openat(place.folder.get(), parts.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!link.valid() || ::fstat(link.get(), &place.st) != 0) {
            place.error = errno;
            return place;
        }
        if (!S_ISLNK(place.st.st_mode))
            return place; // no longer a link: the name names this
        place.error = RefusalToFollow(place.st, place.folder.get(), guarded);
        if (place.error != 0)
            return place;
        struct statfs fileSystem {};
        if (::fstatfs(link.get(), &fileSystem) != 0) {
            place.error = errno;
            return place;
        }
        // The system follows no link on such a mount: "Too many levels of
        // symbolic links".
        if (fileSystem.f_flags & kLinksNotFollowed) {
            place.error = ELOOP;
            return place;
        }
        if (fileSystem.f_type == PROC_SUPER_MAGIC) {
            place.systemLink = true;
            return place;
        }
        QByteArray target(PATH_MAX, '\0');
        const ssize_t n = ::readlinkat(link.get(), "", target.data(), size_t(target.size()));
        if (n < 0 || n >= target.size()) {
            place.error = n < 0 ? errno : ENAMETOOLONG;
            return place;
        }
        target.truncate(qsizetype(n));
        from = std::move(place.folder);
        text = target;
        place.exists = false;
    }
}

// The held folder's name, for a message: as the system names it where /proc
// tells, else as the path gave it.
QString FolderName(const Place &place)
{
    QByteArray name(PATH_MAX, '\0');
    const QByteArray handle = "/proc/self/fd/" + QByteArray::number(place.folder.get());
    const ssize_t n = ::readlink(handle.constData(), name.data(), size_t(name.size()));
    if (n > 0 && n < name.size() && name.startsWith('/'))
        return QFile::decodeName(name.left(qsizetype(n)));
    return QDir::cleanPath(QDir::current().absoluteFilePath(QFile::decodeName(place.folderText)));
}

// A new file for this save alone, in the held folder `folder`, under a short
// name of its own: the name of the file it replaces may be as long as the
// folder takes, so no name is made from it. Created with `mode` less the
// umask. -1, with errno set, when none can be made.
int CreateFileBeside(int folder, mode_t mode, QByteArray &name)
{
    for (int tries = 0; tries < 100; ++tries) {
        name = "KOVA-215." + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        const int fd = Made(SaveCall::Create, [&] {
            return ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        });
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// All of `bytes` into the file from its start, as the call `which`; false,
// with errno set, when they do not fit. `written` counts the bytes that went in.
bool WriteAll(SaveCall which, int fd, const QByteArray &bytes, qint64 &written)
{
    written = 0;
    while (written < bytes.size()) {
        const ssize_t n = Made(which, [&] {
            return ::pwrite(fd, bytes.constData() + written, size_t(bytes.size() - written), off_t(written));
        });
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
// it has them already. 0, or the errno of the failure: a refusal means the
// program may not give them, and the new file would change who owns the file.
int GiveOwnerOf(int fd, const struct stat &old)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_uid == old.st_uid && st.st_gid == old.st_gid)
        return 0;
    return Made(SaveCall::GiveOwner, [&] { return ::fchown(fd, old.st_uid, old.st_gid); }) == 0 ? 0 : errno;
}

// All that `get` gives: a system call that gives the size of its answer when
// given no room for it, such as flistxattr or fgetxattr. False, with errno
// set, when it fails.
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

// The names of the extended attributes of the file `fd`, its access list
// among them. A file system that keeps none gives none. False, with errno
// set, when they cannot be read for any other reason (too many to list, say):
// the file may well have some.
bool AttributeNames(int fd, std::vector<QByteArray> &names)
{
    QByteArray all;
    if (!ReadWhole([fd](char *list, size_t size) { return ::flistxattr(fd, list, size); }, all))
        return errno == ENOTSUP;
    for (const QByteArray &name : all.split('\0'))
        if (!name.isEmpty())
            names.push_back(name);
    return true;
}

// A file's extended attributes, name and value, in the order the file
// system lists them, which is the order it keeps them in: a file whose
// attributes fit as it holds them may not hold them all in another order
// (ext4 packs them into the inode and one block).
using Attributes = std::vector<std::pair<QByteArray, QByteArray>>;

// The attributes by name, whatever the order they are listed in.
std::map<QByteArray, QByteArray> ByName(const Attributes &attributes) { return {attributes.begin(), attributes.end()}; }

// Every extended attribute of the file `fd`. False, with errno set, when one
// cannot be read: a value the program's user may not read is no value the
// program may leave out.
bool ReadAttributesOf(int fd, Attributes &attributes)
{
    std::vector<QByteArray> names;
    if (!AttributeNames(fd, names))
        return false;
    for (const QByteArray &name : names) {
        QByteArray value;
        if (!ReadWhole([&](char *answer, size_t size) { return ::fgetxattr(fd, name.constData(), answer, size); },
                       value))
            return false;
        attributes.emplace_back(name, value);
    }
    return true;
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
// replaces, in the order the old file lists them, the access list among them
// where it stands there, and keeps none that the old file has not (such as
// the access list its folder gives every new file). The access list is given
// shut, so that the new file lets no one in but its owner until the old
// permission bits open it. 0, or the errno of the call that failed.
int GiveAttributes(int fd, const Attributes &old)
{
    const std::map<QByteArray, QByteArray> byName = ByName(old);
    std::vector<QByteArray> own;
    if (!AttributeNames(fd, own))
        return errno;
    for (const QByteArray &name : own) {
        if (byName.count(name))
            continue;
        // Gone already is gone: xfs removes the access list under both its names at once.
        if (Made(SaveCall::RemoveAttribute, [&] { return ::fremovexattr(fd, name.constData()); }) != 0 &&
            errno != ENODATA)
            return errno;
        Stepped(fd, NewFileStep::AttributeRemoved);
    }
    const bool listed = byName.count(kAccessList) != 0;
    for (const auto &[name, value] : old) {
        // xfs gives the list its second name along with the first.
        if (listed && name == kAccessListOnXfs)
            continue;
        const QByteArray given = name == kAccessList ? Shut(value) : value;
        if (name == kAccessList && given.isEmpty())
            return EINVAL;
        if (Made(SaveCall::GiveAttribute,
                 [&] { return ::fsetxattr(fd, name.constData(), given.constData(), size_t(given.size()), 0); }) != 0)
            return errno;
        Stepped(fd, NewFileStep::AttributeGiven);
    }
    return 0;
}

// The system's answers that mean "not allowed here", as against a full disk,
// a quota, a missing folder or a failing device.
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

// The bytes written into the old file itself, held open as `file`, from its
// start, then the file cut to their length where it was longer: its mode,
// owner and links stay as they are. Until the first byte goes in, a failure
// leaves it whole. A file already of their length is not cut, as a full
// file system may refuse even that.
FileSave WriteInPlace(Handle &file, const QByteArray &bytes)
{
    const int fd = file.get();
    qint64 written = 0;
    int error = 0;
    struct stat st {};
    const bool longer = ::fstat(fd, &st) != 0 || st.st_size > bytes.size();
    if (!WriteAll(SaveCall::WriteInPlace, fd, bytes, written) ||
        (longer && Made(SaveCall::CutInPlace, [&] { return ::ftruncate(fd, bytes.size()); }) != 0) ||
        Made(SaveCall::SyncInPlace, [fd] { return ::fsync(fd); }) != 0)
        error = errno;
    if (file.close() != 0 && error == 0)
        error = errno;
    if (error != 0)
        return Ended(written > 0 ? FileSave::Damaged : FileSave::CannotWrite, error);
    return Ended(FileSave::Ok);
}

// The file a new file is to replace: held open for writing (the program's
// user may write it), what fstat gave of it and its extended attributes.
struct OldFile {
    Handle file;
    struct stat st {};
    Attributes attributes;
};

// How the new file beside the old one came out.
enum class Prepared {
    Ok,
    Failed,     // errno says why
    NotAsTheOld // the system refuses to give it the old file's owner and group, or its attributes
};

// The new file is judged on a failure `error` while it takes the old file's
// owner or attributes: a refusal means it cannot be as the old file is, and
// anything else (a full disk, a quota, a failing device) ends the save.
Prepared Judged(int error, int &failure)
{
    if (error == 0)
        return Prepared::Ok;
    failure = error;
    return IsRefusal(error) ? Prepared::NotAsTheOld : Prepared::Failed;
}

// All of `bytes` into the new file, which is made its maker's alone (0600)
// before they go in. Then, where it replaces the file `old`, it takes that
// file's owner and group (which takes a file's capabilities away), then its
// extended attributes in the order it lists them, the access list shut, and
// last its permission bits, set-ID bits included, which open the access list
// as the old one was (the old file's group bits are its list's mask). It
// replaces nothing unless it came out as the old file is. Then it goes to
// the disk.
// `error` is the errno of a failure.
Prepared PrepareNewFile(int fd, const QByteArray &bytes, const OldFile *old, int &error)
{
    if (old) {
        // Made for its maker alone (0600): no one else has a right to it from
        // the start. Then readable and writable by its maker, whatever the
        // umask or the folder's default access list (one that gives the owner
        // no write right, say) made of it: giving it the old file's user
        // attributes needs the write right.
        Stepped(fd, NewFileStep::Created);
        if (::fchmod(fd, 0600) != 0) {
            error = errno;
            return Prepared::Failed;
        }
    }
    qint64 written = 0;
    if (!WriteAll(SaveCall::Fill, fd, bytes, written)) {
        error = errno;
        return Prepared::Failed;
    }
    if (old) {
        Stepped(fd, NewFileStep::Filled);
        Prepared prepared = Judged(GiveOwnerOf(fd, old->st), error);
        if (prepared != Prepared::Ok)
            return prepared;
        Stepped(fd, NewFileStep::OwnerGiven);
        prepared = Judged(GiveAttributes(fd, old->attributes), error);
        if (prepared != Prepared::Ok)
            return prepared;
        if (Made(SaveCall::GiveMode, [&] { return ::fchmod(fd, old->st.st_mode & 07777); }) != 0) {
            error = errno;
            return Prepared::Failed;
        }
        // The new file is never left open to other users than the old one
        // was, nor to fewer: the system may have left a bit out (the
        // set-group-ID bit of a group the program's user is not in).
        struct stat st {};
        Attributes attributes;
        if (::fstat(fd, &st) != 0 || !ReadAttributesOf(fd, attributes)) {
            error = errno;
            return IsRefusal(error) ? Prepared::NotAsTheOld : Prepared::Failed;
        }
        if (st.st_mode != old->st.st_mode || ByName(attributes) != ByName(old->attributes))
            return Prepared::NotAsTheOld;
        Stepped(fd, NewFileStep::Whole);
    }
    if (Made(SaveCall::SyncNewFile, [fd] { return ::fsync(fd); }) != 0) {
        error = errno;
        return Prepared::Failed;
    }
    return Prepared::Ok;
}

// A replaced file's new name goes to the disk with its folder, so that the
// save survives a power cut. Only a folder the program's user may search but
// not read ("Permission denied") cannot be opened for that, and goes without
// it; any other failure to open it (a failing device) means the disk did not
// confirm the save. A file system that keeps no such sync of folders (EINVAL)
// is left as it is; any other failure of the sync, a file system gone
// read-only or full since the rename among them, means the same.
FileSave Replaced(const Place &place)
{
    const Handle listing(Made(SaveCall::OpenFolder,
                              [&] { return ::openat(place.folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }));
    if (!listing.valid())
        return errno == EACCES ? Ended(FileSave::Ok) : Ended(FileSave::NotKept, errno);
    if (Made(SaveCall::SyncFolder, [&] { return ::fsync(listing.get()); }) != 0 && errno != EINVAL)
        return Ended(FileSave::NotKept, errno);
    return Ended(FileSave::Ok);
}

// The new bytes go into a file of their own beside the old file `old` (none
// for a new name), in the held folder, which they replace only once all of
// them are on the disk. Where the folder takes no new file, or the system
// refuses to make the new file as the old one (its owner and group, its
// attributes), or refuses to let it replace the old one, the bytes go into
// the old file itself. A full disk or any other failure leaves the old file
// whole and nothing beside it.
FileSave WriteThroughNewFile(const Place &place, OldFile *old, const QByteArray &bytes)
{
    QByteArray temporary;
    Handle file(CreateFileBeside(place.folder.get(), old ? 0600 : 0666, temporary));
    if (!file.valid()) {
        const int error = errno;
        if (!IsRefusal(error))
            return Ended(FileSave::CannotWrite, error);
        if (old)
            return WriteInPlace(old->file, bytes);
        FileSave write = Ended(FileSave::FolderRefused, error);
        write.folder = FolderName(place);
        return write;
    }
    int error = 0;
    Prepared prepared = PrepareNewFile(file.get(), bytes, old, error);
    if (file.close() != 0 && prepared == Prepared::Ok) {
        error = errno;
        prepared = Prepared::Failed;
    }
    if (prepared == Prepared::Ok) {
        if (Made(SaveCall::Replace, [&] {
                return ::renameat(place.folder.get(), temporary.constData(), place.folder.get(),
                                  place.name.constData());
            }) == 0)
            return Replaced(place);
        error = errno;
        // The folder takes new files but this one may not replace the old.
        if (old && IsRefusal(error))
            prepared = Prepared::NotAsTheOld;
    }
    ::unlinkat(place.folder.get(), temporary.constData(), 0);
    if (prepared == Prepared::NotAsTheOld)
        return WriteInPlace(old->file, bytes);
    return Ended(FileSave::CannotWrite, error);
}

} // namespace

FileSave SaveFileBytes(const QString &path, const QByteArray &bytes)
{
    const Place place = FindFile(QFile::encodeName(path));
    if (place.error != 0)
        return Ended(FileSave::CannotWrite, place.error);
    if (!place.exists)
        return WriteThroughNewFile(place, nullptr, bytes);
    if (!place.systemLink && !S_ISREG(place.st.st_mode))
        return Ended(FileSave::WrongType);
    // The old file itself, held from here on. Opening it for writing is the
    // check that the program's user may write it: a file the user may not
    // write is not replaced either, a read-only file of the user's own
    // included. It is opened as for making it (O_CREAT), so that the system
    // applies its guard on files in shared folders (fs.protected_regular:
    // another user's file in a sticky folder that all, or a group, may write
    // into is refused, root included). Never blocking: a named pipe swapped
    // in meanwhile does not hold the save up. A link of the proc file system
    // is opened by the system.
    OldFile old;
    old.file = Handle(Made(SaveCall::OpenOldFile, [&] {
        return ::openat(place.folder.get(), place.name.constData(),
                        O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (place.systemLink ? 0 : O_NOFOLLOW),
                        0666);
    }));
    if (!old.file.valid()) {
        const int error = errno;
        return Ended(IsRefusal(error) ? FileSave::FileRefused : FileSave::CannotWrite, error);
    }
    if (::fstat(old.file.get(), &old.st) != 0)
        return Ended(FileSave::CannotWrite, errno);
    if (!S_ISREG(old.st.st_mode))
        return Ended(FileSave::WrongType);
    if (!place.systemLink) {
        // A folder that cannot be looked at (a failing device) is no refusal.
        struct stat shared {};
        if (Made(SaveCall::LookAtFolder, [&] { return ::fstat(place.folder.get(), &shared); }) != 0)
            return Ended(FileSave::CannotWrite, errno);
        if (KeptOutOfSharedFolder(old.st, shared))
            return Ended(FileSave::FileRefused, EACCES);
    }
    // A file of more than one name is one file: a new file would take this
    // name alone and leave the old bytes under the others. A file whose
    // attributes cannot all be read could not be given them. A file reached
    // through the proc file system has no name the program may replace.
    if (place.systemLink || old.st.st_nlink > 1 || !ReadAttributesOf(old.file.get(), old.attributes))
        return WriteInPlace(old.file, bytes);
    return WriteThroughNewFile(place, &old, bytes);
}

FileSaveHooks &SaveHooks()
{
    static FileSaveHooks hooks;
    return hooks;
}

void ResetFileSaveHooks() { SaveHooks() = FileSaveHooks(); }

} // namespace kova
