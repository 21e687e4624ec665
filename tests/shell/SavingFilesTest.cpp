// Save and Save As driven through the menus onto files met through links,
// files of other users and folders that take no new file: which file gets
// the bytes, who may read it while they go in, what mode and owner it ends
// with, and what the refusals say.
#include "ShellFixture.h"

#include "shell/DataFile.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <linux/capability.h>
#include <map>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace kova::test {
namespace {

// Another user of the machine, for the tests that run a save as that user:
// its own group and a further group it belongs to; and a third user who owns
// the folders and files it meets.
constexpr uid_t kUser = 1234;
constexpr gid_t kUserGroup = 1234;
constexpr gid_t kTeamGroup = 5678;
constexpr uid_t kOtherUser = 4321;

// A file's owner and group as the program's user makes it, where a case
// names no other: root's where the tests run as root, else that user's own.
constexpr uid_t kSaver = uid_t(-1);
constexpr gid_t kSaversGroup = gid_t(-1);

QByteArray encoded(const QString &path) { return QFile::encodeName(path); }

// A file's bytes and what the system keeps about it.
struct FileState {
    QByteArray bytes;
    mode_t mode = 0;
    uid_t uid = 0;
    gid_t gid = 0;
    ino_t inode = 0;
};

FileState stateOf(const QString &path)
{
    FileState state;
    struct stat st {};
    if (::stat(encoded(path).constData(), &st) != 0) {
        ADD_FAILURE() << "cannot stat " << path.toStdString();
        return state;
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        state.bytes = file.readAll();
    state.mode = st.st_mode & 07777;
    state.uid = st.st_uid;
    state.gid = st.st_gid;
    state.inode = st.st_ino;
    return state;
}

// Every entry under a folder, links not followed: its kind and bytes, or
// where a link points.
std::map<QString, QByteArray> tree(const QString &root)
{
    std::map<QString, QByteArray> entries;
    const QDir base(root);
    const std::function<void(const QString &)> walk = [&](const QString &folder) {
        for (const QFileInfo &info :
             QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
            const QString name = base.relativeFilePath(info.filePath());
            if (info.isSymLink()) {
                entries[name] = "link to " + ::QFile::encodeName(info.symLinkTarget());
            } else if (info.isDir()) {
                entries[name] = "folder";
                walk(info.filePath());
            } else {
                QFile file(info.filePath());
                entries[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
            }
        }
    };
    walk(root);
    return entries;
}

// A umask of the test's choosing while this lives.
class UmaskScope {
public:
    explicit UmaskScope(mode_t mask) : old_(::umask(mask)) {}
    ~UmaskScope() { ::umask(old_); }
    UmaskScope(const UmaskScope &) = delete;
    UmaskScope &operator=(const UmaskScope &) = delete;

private:
    mode_t old_;
};

// An environment variable of the test's choosing while this lives.
class EnvScope {
public:
    EnvScope(const char *name, const QByteArray &value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~EnvScope()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    EnvScope(const EnvScope &) = delete;
    EnvScope &operator=(const EnvScope &) = delete;

private:
    const char *name_;
    bool had_;
    QByteArray old_;
};

// Takes the capabilities `dropped` (CAP_DAC_OVERRIDE, say) out of this
// child process's effective and permitted sets: root is then refused what
// they would let it override. Why they could not be taken away, or nothing.
// For a child process alone.
QByteArray DropCapabilities(const std::vector<int> &dropped)
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0)
        return "the child's capabilities could not be read here (capget)";
    for (const int capability : dropped) {
        const uint32_t bit = 1u << (capability % 32);
        data[capability / 32].effective &= ~bit;
        data[capability / 32].permitted &= ~bit;
    }
    if (::syscall(SYS_capset, &header, data) != 0)
        return "the child's capabilities could not be taken away here (capset)";
    return {};
}

// Writes `text` into the file `name`, as a process tells the system its own
// settings (/proc/self/uid_map, say). False where it may not.
bool Tell(const char *name, const QByteArray &text)
{
    QFile file(QString::fromLatin1(name));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.flush();
}

// A mount namespace of this child process's own, the mounts under `under`
// private to it: what it mounts there goes with it and never reaches the
// machine's own mounts, also where the child is killed. A user other than
// root gets it in a user namespace of its own, where it keeps its user and
// group ids. Why none could be had, or nothing. For a child process alone.
QByteArray OwnMounts(const char *under)
{
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0)
        return "no mount namespace of its own could be had here (unshare)";
    if (uid != 0 && (!Tell("/proc/self/setgroups", "deny") ||
                     !Tell("/proc/self/uid_map", QByteArray::number(uid) + ' ' + QByteArray::number(uid) + " 1") ||
                     !Tell("/proc/self/gid_map", QByteArray::number(gid) + ' ' + QByteArray::number(gid) + " 1")))
        return "the user's own ids could not be kept in a user namespace here";
    if (::mount(nullptr, under, nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return QByteArray("the mounts under ") + under + " could not be made the child's own here (mount, " +
               qt_error_string(errno).toUtf8() + ")";
    return {};
}

// Once its mounts are made, a child process of a user other than root gives
// up the rights its user namespace gave it: the save runs with the user's
// own. Why they could not be given up, or nothing.
QByteArray MountsMade()
{
    if (::geteuid() == 0)
        return {};
    std::vector<int> all;
    for (int capability = 0; capability <= CAP_LAST_CAP; ++capability)
        all.push_back(capability);
    return DropCapabilities(all);
}

// Shows this child process the system's guards on shared folders as
// `settings` give them (the name of each under /proc/sys/fs and its value),
// and hides the others: a file system of its own over /proc/sys/fs, in a
// mount namespace of its own. The machine's own settings are never changed.
// Why they could not be shown, or nothing. For a child process alone.
QByteArray ShowTheGuards(std::initializer_list<std::pair<const char *, QByteArray>> settings)
{
    const QByteArray why = OwnMounts("/proc");
    if (!why.isEmpty())
        return why;
    if (::mount("tmpfs", "/proc/sys/fs", "tmpfs", 0, "size=4k,mode=0755") != 0)
        return "/proc/sys/fs could not be covered here (mount)";
    if (QFile::exists(QStringLiteral("/proc/sys/fs/protected_symlinks")))
        return "the guards could still be read";
    for (const auto &[name, value] : settings) {
        QFile guard(QStringLiteral("/proc/sys/fs/") + QLatin1String(name));
        if (!guard.open(QIODevice::WriteOnly) || guard.write(value + '\n') != value.size() + 1 || !guard.flush())
            return QByteArray("the test's own fs.") + name + " could not be written";
    }
    return {};
}

// Shows this child process the system's guard on links in shared folders
// (fs.protected_symlinks) as `setting` gives it ("0" or "1"), or hides it
// where `setting` is empty. The guard on files there is hidden.
QByteArray ShowTheLinkGuard(const QByteArray &setting)
{
    return setting.isEmpty() ? ShowTheGuards({}) : ShowTheGuards({{"protected_symlinks", setting}});
}

// The machine's own guard on files in shared folders (fs.protected_regular),
// or -1 where it cannot be read.
int MachinesFileGuard()
{
    QFile setting(QStringLiteral("/proc/sys/fs/protected_regular"));
    bool number = false;
    const int value = setting.open(QIODevice::ReadOnly) ? setting.readAll().trimmed().toInt(&number) : -1;
    return number ? value : -1;
}

// A small file system of the test's own (tmpfs, with `options`) mounted on
// `folder` in a mount namespace of this child process's own. Why it could not
// be, or nothing. For a child process alone.
QByteArray MountSmallFileSystem(const QString &folder, const char *options)
{
    const QByteArray why = OwnMounts("/");
    if (!why.isEmpty())
        return why;
    if (::mount("tmpfs", encoded(folder).constData(), "tmpfs", 0, options) != 0)
        return "no file system could be mounted here (mount tmpfs)";
    return MountsMade();
}

// A child process that may not override the modes of files and folders,
// root included: a folder of mode 0555 takes no new file from it ("Permission
// denied"), and it writes a file only where the file's mode lets its user or
// group write. Why it could not be had, or nothing. For a child process alone.
QByteArray MayNotOverridePermissions() { return DropCapabilities({CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}); }

// Hides /proc from this child process: a small file system of its own over
// it, in a mount namespace of its own, as a plain chroot or a sandbox has no
// /proc. Why it could not be hidden, or nothing. For a child process alone.
QByteArray HideProc()
{
    const QByteArray why = OwnMounts("/");
    if (!why.isEmpty())
        return why;
    if (::mount("tmpfs", "/proc", "tmpfs", 0, "size=4k,mode=0755") != 0)
        return "/proc could not be covered here (mount)";
    if (::access("/proc/self/fd", F_OK) == 0)
        return "/proc could still be read";
    return MountsMade();
}

// Binds this child process to end with its parent `parent`, killed as the
// parent ends, and checks that the parent is still there, so that a parent
// that ended before the bond was made is caught too. A change of the child's
// user or group undoes the bond: it is made again after each. False where it
// could not be made. For a child process alone.
bool EndsWith(pid_t parent) { return ::prctl(PR_SET_PDEATHSIG, SIGKILL) == 0 && ::getppid() == parent; }

// Makes the test's folder `folder` this child process's root folder: bound
// onto itself in a mount namespace of the child's own and chrooted into, as
// a plain chroot is, without /proc. What the child writes in "/" then stays
// in the test's folder, also where the child or the test is killed part
// way, and the mount goes with the child. Where `user` is given (root only),
// the child then runs as that user, of group `group` and further group
// kTeamGroup. Why the root could not be had, or nothing. For a child process
// alone.
QByteArray RootOfItsOwn(const QString &folder, uid_t user = kSaver, gid_t group = kSaversGroup)
{
    const pid_t test = ::getppid();
    const QByteArray why = OwnMounts("/");
    if (!why.isEmpty())
        return why;
    const QByteArray root = encoded(folder);
    if (::mount(root.constData(), root.constData(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
        return "the test's folder could not be bound onto itself here (mount --bind, " +
               qt_error_string(errno).toUtf8() + ")";
    if (::chroot(root.constData()) != 0 || ::chdir("/") != 0)
        return "the test's folder could not be made the root folder here (chroot, " + qt_error_string(errno).toUtf8() +
               ")";
    const gid_t groups[] = {kTeamGroup};
    if (user != kSaver &&
        (::setgroups(1, groups) != 0 || ::setresgid(group, group, group) != 0 || ::setresuid(user, user, user) != 0))
        return "the program may not switch to another user here";
    const QByteArray made = MountsMade();
    if (!made.isEmpty())
        return made;
    // Killed with the test: no save of its goes on after the test is gone.
    if (!EndsWith(test))
        return "the child could not be bound to end with the test here (prctl)";
    return {};
}

// The other user's exchanges of two names (renameat2, RENAME_EXCHANGE), as
// fast as a few processes at once make them, from the making of this until
// stop(). Each process ends with the test, killed or not.
class OtherUsersExchanges {
public:
    OtherUsersExchanges(const QByteArray &one, const QByteArray &other)
    {
        int stopEnds[2], countEnds[2];
        if (::pipe2(stopEnds, O_CLOEXEC) != 0)
            return;
        if (::pipe2(countEnds, O_CLOEXEC) != 0) {
            ::close(stopEnds[0]);
            ::close(stopEnds[1]);
            return;
        }
        const pid_t test = ::getpid();
        for (int i = 0; i < kProcesses; ++i) {
            const pid_t process = ::fork();
            if (process == 0) {
                ::close(stopEnds[1]);
                ::close(countEnds[0]);
                long long made = -1;
                if (::setgroups(0, nullptr) == 0 && ::setresgid(kOtherUser, kOtherUser, kOtherUser) == 0 &&
                    ::setresuid(kOtherUser, kOtherUser, kOtherUser) == 0 && EndsWith(test)) {
                    made = 0;
                    // Until the test closes its end of the pipe.
                    for (pollfd stop{stopEnds[0], POLLIN, 0}; ::poll(&stop, 1, 0) == 0;)
                        for (int n = 0; n < 100; ++n)
                            made += ::renameat2(AT_FDCWD, one.constData(), AT_FDCWD, other.constData(),
                                                RENAME_EXCHANGE) == 0;
                }
                ::_exit(::write(countEnds[1], &made, sizeof made) == sizeof made ? 0 : 1);
            }
            if (process > 0)
                processes_.push_back(process);
        }
        ::close(stopEnds[0]);
        ::close(countEnds[1]);
        stop_ = stopEnds[1];
        counts_ = countEnds[0];
    }
    ~OtherUsersExchanges() { stop(); }
    OtherUsersExchanges(const OtherUsersExchanges &) = delete;
    OtherUsersExchanges &operator=(const OtherUsersExchanges &) = delete;

    // Ends the exchanges: how many were made, or -1 where a process could
    // not be had or could not become the other user.
    long long stop()
    {
        if (stop_ < 0)
            return made_;
        ::close(stop_);
        stop_ = -1;
        made_ = 0;
        long long count = 0;
        int counted = 0;
        while (::read(counts_, &count, sizeof count) == sizeof count && count >= 0) {
            made_ += count;
            ++counted;
        }
        ::close(counts_);
        for (const pid_t process : processes_)
            ::waitpid(process, nullptr, 0);
        if (counted != kProcesses)
            made_ = -1;
        return made_;
    }

private:
    static constexpr int kProcesses = 3;
    std::vector<pid_t> processes_;
    int stop_ = -1;   // closed to end the exchanges
    int counts_ = -1; // each process's count comes back through it
    long long made_ = -1;
};

// One entry of an access list: its tag (0x01 the owner, 0x02 a user, 0x04
// the owning group, 0x10 the mask, 0x20 others), its rights (4 read, 2
// write, 1 run) and the user it names, if any.
struct ListEntry {
    uint16_t tag;
    uint16_t rights;
    uint32_t id = 0xFFFFFFFF;
};

// An access list as the system keeps it in the attribute
// "system.posix_acl_access" (or "system.posix_acl_default" of a folder):
// version 2, then each entry's tag, rights and user or group, little-endian,
// in the order the system takes them.
QByteArray AccessList(std::initializer_list<ListEntry> entries)
{
    QByteArray value;
    const auto put = [&value](auto number) {
        for (size_t i = 0; i < sizeof number; ++i)
            value.append(char((number >> (8 * i)) & 0xFF));
    };
    put(uint32_t(2));
    for (const ListEntry &e : entries) {
        put(e.tag);
        put(e.rights);
        put(e.id);
    }
    return value;
}

// An access list that names one user: the rights of the owner, of `user`, of
// the owning group, the mask and others'.
QByteArray OneUserList(uint16_t owner, uid_t user, uint16_t userRights, uint16_t group, uint16_t mask, uint16_t others)
{
    return AccessList({{0x01, owner}, {0x02, userRights, user}, {0x04, group}, {0x10, mask}, {0x20, others}});
}

// Every extended attribute of a file, links not followed: name and value.
std::map<QByteArray, QByteArray> AttributesOf(const QString &path)
{
    std::map<QByteArray, QByteArray> attributes;
    const QByteArray file = encoded(path);
    QByteArray names(65536, '\0');
    const ssize_t n = ::llistxattr(file.constData(), names.data(), size_t(names.size()));
    if (n < 0)
        return attributes;
    for (const QByteArray &name : names.left(n).split('\0')) {
        if (name.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t size = ::lgetxattr(file.constData(), name.constData(), value.data(), size_t(value.size()));
        attributes[name] = size < 0 ? QByteArray("unreadable") : value.left(size);
    }
    return attributes;
}

// A file's bytes and state, and its attributes, as its owner may read them:
// a user other than root, whose own file its mode lets it not read (a user
// attribute needs read too), gives itself read for the look and takes it
// back.
std::pair<FileState, std::map<QByteArray, QByteArray>> LookedAtByItsOwner(const QString &path)
{
    const QByteArray name = encoded(path);
    struct stat st {};
    const bool lent = ::geteuid() != 0 && ::stat(name.constData(), &st) == 0 && st.st_uid == ::geteuid() &&
                      !(st.st_mode & S_IRUSR) && ::chmod(name.constData(), (st.st_mode & 07777) | S_IRUSR) == 0;
    std::pair<FileState, std::map<QByteArray, QByteArray>> seen{stateOf(path), AttributesOf(path)};
    if (lent) {
        EXPECT_EQ(::chmod(name.constData(), st.st_mode & 07777), 0);
        seen.first.mode = st.st_mode & 07777;
    }
    return seen;
}

class SavingTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ResetFileSaveHooks();
        start();
    }

    void TearDown() override
    {
        ResetFileSaveHooks();
        ShellTest::TearDown();
    }

    // An edit, then Save As onto `file`, or Save over the document's file
    // with its overwrite warning answered OK: each save has new bytes to
    // write. A refusal, when one comes, is answered OK.
    void editAndSave(const char *command, const QString &file)
    {
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        messages.clear();
        if (command == std::string("MnuFileSaveAs"))
            files = {file};
        else
            answers = {MsgAnswer::Ok};
        answers.push_back(MsgAnswer::Ok);
        action(command)->trigger();
        if (!answers.empty() && answers.back() == MsgAnswer::Ok)
            answers.pop_back(); // no refusal came
    }

    // Save As onto `file`, as a save run in a child process gives it: a
    // refusal, when one comes, is answered OK.
    void saveAs(const QString &file)
    {
        files = {file};
        answers = {MsgAnswer::Ok};
        action("MnuFileSaveAs")->trigger();
    }

    // The names in a folder, hidden ones included.
    static QStringList entriesOf(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // A folder or file of the test's folder, with the mode given and, where
    // asked, the owner and group.
    void makeFolder(const QString &name, mode_t mode, uid_t uid = uid_t(-1), gid_t gid = gid_t(-1))
    {
        ASSERT_TRUE(QDir().mkpath(path(name)));
        ASSERT_NO_FATAL_FAILURE(setModeAndOwner(name, mode, uid, gid));
    }
    void makeFile(const QString &name, mode_t mode, uid_t uid = uid_t(-1), gid_t gid = gid_t(-1))
    {
        writeAll(path(name), QByteArray(3000, 'z'));
        ASSERT_NO_FATAL_FAILURE(setModeAndOwner(name, mode, uid, gid));
    }
    void setModeAndOwner(const QString &name, mode_t mode, uid_t uid, gid_t gid)
    {
        const QByteArray file = encoded(path(name));
        if (uid != uid_t(-1) || gid != gid_t(-1)) {
            ASSERT_EQ(::chown(file.constData(), uid, gid), 0) << name.toStdString();
        }
        ASSERT_EQ(::chmod(file.constData(), mode), 0) << name.toStdString();
    }

    // The program's refusal of a save, as the message box shows it.
    static QString refusal(const QString &file, const QString &why)
    {
        return QStringLiteral("The file cannot be saved: ") + file + QLatin1Char('\n') + why;
    }

    // A save refused left the document as it was: its name, its title and
    // its unsaved changes.
    void expectNothingSaved()
    {
        EXPECT_EQ(Document().dataFileName, kDefaultDataFileName);
        EXPECT_TRUE(FrameDataChanged());
        EXPECT_EQ(window->windowTitle(), QStringLiteral("KOVA-215(UHF): 400-470 MHz [File Name: KOVA-215.dat]"));
    }

    // What a save run in a child process of the program showed.
    struct ChildRun {
        QString skipped; // why the save was not run; empty when it was
        std::vector<std::string> refusals;
        QByteArray after; // what `after` said in the child
    };

    // Runs `save` (which drives the menus) in a child process: as root, or as
    // the user kUser of group kUserGroup and further group kTeamGroup. The
    // child's changes to the process (limits, the user, a mount namespace of
    // its own and what is mounted in it: what `prepare` does before the user
    // is switched) go with it; its messages come back through a pipe. It ends
    // with the test, killed or not. `prepare` returns why the save cannot be
    // run, or nothing; `after` runs in the child once the save is done, to
    // say what only the child sees. The test waits for the child's word many
    // seconds, and as long again after each stillSaving() of a long `save`.
    ChildRun inChild(bool asOtherUser, const std::function<void()> &save,
                     const std::function<QByteArray()> &prepare = {}, const std::function<QByteArray()> &after = {})
    {
        ChildRun run;
        int pipeEnds[2];
        if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "no pipe";
            return run;
        }
        const pid_t test = ::getpid();
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeEnds[0]);
            if (!EndsWith(test))
                ::_exit(1);
            toTheTest_ = pipeEnds[1];
            QByteArray report;
            const gid_t groups[] = {kTeamGroup};
            const QByteArray notPrepared = prepare ? prepare() : QByteArray();
            if (!notPrepared.isEmpty()) {
                report = "skipped:" + notPrepared;
            } else if (asOtherUser &&
                       (::setgroups(1, groups) != 0 || ::setresgid(kUserGroup, kUserGroup, kUserGroup) != 0 ||
                        ::setresuid(kUser, kUser, kUser) != 0)) {
                report = "skipped:the program may not switch to another user here";
            } else if (asOtherUser && ::access(encoded(dir.path()).constData(), X_OK) != 0) {
                report = "skipped:another user cannot reach the test's folder " + encoded(dir.path());
            } else if (!EndsWith(test)) { // once more: a switch of user undoes the bond
                report = "skipped:the child could not be bound to end with the test here (prctl)";
            } else {
                save();
                report = "ran:";
                for (const std::string &shown : refusals())
                    report += QByteArray::fromStdString(shown) + '\x1e';
                report += '\x1f' + (after ? after() : QByteArray());
            }
            for (qsizetype sent = 0; sent < report.size();) {
                const ssize_t n = ::write(pipeEnds[1], report.constData() + sent, size_t(report.size() - sent));
                if (n <= 0)
                    break;
                sent += n;
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);
        if (child < 0) {
            ::close(pipeEnds[0]);
            ADD_FAILURE() << "no child process";
            return run;
        }
        QByteArray report;
        for (;;) {
            pollfd ready{pipeEnds[0], POLLIN, 0};
            if (::poll(&ready, 1, 30000) <= 0) {
                ADD_FAILURE() << "the child's save did not end: no word from it in 30 s";
                ::kill(child, SIGKILL);
                break;
            }
            char buffer[4096];
            const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            report.append(buffer, n);
        }
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child process failed: " << status;
        while (report.startsWith(kStillSaving))
            report.remove(0, 1);
        if (report.startsWith("ran:")) {
            const qsizetype end = report.indexOf('\x1f');
            run.after = report.mid(end + 1);
            for (const QByteArray &shown : report.mid(4, end - 4).split('\x1e'))
                if (!shown.isEmpty())
                    run.refusals.push_back(shown.toStdString());
        } else if (report.startsWith("skipped:")) {
            run.skipped = QString::fromUtf8(report.mid(8));
        }
        return run;
    }

    // An edit, then Save As onto `file` in a child process, as root, with a
    // small file system of its own (tmpfs with `options`) mounted on the
    // test's folder `folder` and the file made there (3000 bytes) first;
    // `make` goes on, `after` says what the child sees once the save is done.
    ChildRun saveOnSmallFileSystem(const QString &folder, const char *options, const QString &file,
                                   const std::function<QByteArray()> &make, const std::function<QByteArray()> &after)
    {
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        return inChild(
            false, [&] { saveAs(file); },
            [&]() -> QByteArray {
                const QByteArray why = MountSmallFileSystem(path(folder), options);
                if (!why.isEmpty())
                    return why;
                writeAll(file, QByteArray(3000, 'z'));
                return make();
            },
            after);
    }

    // An edit, then Save As onto `file` in a child process, as root or as
    // user kUser: the save is taken without a refusal, and the file has the
    // new bytes and keeps its mode, owner, group and attributes as the file
    // system lists them, through a new file or, where `newFile` is false,
    // written into; its folder holds the names it held, and `leftBeside`
    // more that the save could not take away. Why the save was not run, or
    // nothing.
    QString expectSavedAsItWas(const QString &file, bool asOtherUser, bool newFile, int leftBeside = 0)
    {
        const auto [before, attributes] = LookedAtByItsOwner(file);
        const QString folder = QFileInfo(file).path();
        const QStringList entries = entriesOf(folder);
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));

        const ChildRun run = inChild(asOtherUser, [&] { saveAs(file); });
        if (!run.skipped.isEmpty())
            return run.skipped;
        EXPECT_EQ(run.refusals, std::vector<std::string>());
        const auto [after, attributesAfter] = LookedAtByItsOwner(file);
        EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
        EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.inode != before.inode, newFile);
        EXPECT_EQ(attributesAfter, attributes);
        const QStringList now = entriesOf(folder);
        EXPECT_EQ(now.size(), entries.size() + leftBeside) << now.join(QLatin1Char(' ')).toStdString();
        for (const QString &name : entries)
            EXPECT_TRUE(now.contains(name)) << name.toStdString();
        return {};
    }

    // In the child of inChild: tells the test that its long save is still
    // going, so that the test's wait for the child's word starts again.
    void stillSaving() const
    {
        if (::write(toTheTest_, &kStillSaving, 1) != 1)
            ::_exit(1);
    }

    // The refusals the save showed (the overwrite warning of Save aside).
    std::vector<std::string> refusals() const
    {
        std::vector<std::string> shown;
        for (const MsgRequest &m : messages)
            if (m.title == QStringLiteral("KOVA-215"))
                shown.push_back(m.text.toStdString());
        return shown;
    }

    // What saves made while the other user swapped names under them.
    struct Race {
        ChildRun run;
        int saves = 0;           // the saves made
        int saved = 0;           // of them, those taken without a refusal
        int met = 0;             // of them, those that met an exchange where the case looks for one
        long long exchanges = 0; // the other user's, or -1 where that user could not be had
    };

    // Edits, each saved by Save As onto `file` in a child process (see
    // inChild, with `prepare`), while the other user exchanges the names `one`
    // and `other` as fast as it can, from before the first save until after
    // the last. `met`, asked in the child after each save, says whether that
    // save met an exchange where the case looks for one. kRaceSaves saves,
    // and more until kRaceEnough went through and as many met an exchange
    // (a busy machine's exchanges may come seldom where they are looked for),
    // but never more than ten times as many.
    Race race(const QString &file, bool asOtherUser, const QByteArray &one, const QByteArray &other,
              const std::function<bool()> &met, const std::function<QByteArray()> &prepare = {})
    {
        Race race;
        OtherUsersExchanges exchanges(one, other);
        race.run = inChild(
            asOtherUser,
            [&] {
                while (race.saves < kRaceSaves ||
                       ((race.saved < kRaceEnough || race.met < kRaceEnough) && race.saves < 10 * kRaceSaves)) {
                    Image().set(0x300, uint8_t(Image().at(0x300) + 1));
                    messages.clear();
                    saveAs(file);
                    ++race.saves;
                    race.saved += refusals().empty();
                    race.met += met();
                    stillSaving();
                }
            },
            prepare,
            [&] {
                return QByteArray::number(race.saves) + ' ' + QByteArray::number(race.saved) + ' ' +
                       QByteArray::number(race.met);
            });
        race.exchanges = exchanges.stop();
        const QList<QByteArray> counts = race.run.after.split(' ');
        if (counts.size() == 3) {
            race.saves = counts[0].toInt();
            race.saved = counts[1].toInt();
            race.met = counts[2].toInt();
        }
        return race;
    }

    static constexpr int kRaceSaves = 300;
    static constexpr int kRaceEnough = 10;

private:
    static constexpr char kStillSaving = '\x06';
    int toTheTest_ = -1; // in the child of inChild: the pipe its word goes through
};

// The file a path names through its links is the one the system finds:
// each link's target is taken from the folder the link really is in, so
// `..` in it goes up from there. Save and Save As write that file, the one
// Open reads, and nothing else: unrelated files of the name the path spells
// keep their bytes, and the links stay links.
TEST_F(SavingTest, LinksAreFollowedFromTheFoldersTheyAreIn)
{
    struct Case {
        const char *what;
        std::vector<const char *> folders;
        std::vector<const char *> files;                          // 3000 bytes each
        std::vector<std::pair<const char *, const char *>> links; // link, target ("@": the case's folder)
        const char *saved;
        const char *written;
    };
    const Case cases[] = {
        {"a link in a linked folder to ../",
         {"real/sub"},
         {"real/target.dat", "target.dat"},
         {{"shortcut", "@/real/sub"}, {"real/sub/l.dat", "../target.dat"}},
         "shortcut/l.dat",
         "real/target.dat"},
        {"a target going up from a linked folder",
         {"a/b", "a/c", "c"},
         {"a/c/x.dat", "c/x.dat"},
         {{"lnk", "a/b"}, {"x.dat", "lnk/../c/x.dat"}},
         "x.dat",
         "a/c/x.dat"},
        {"a target going up from a linked folder, its name spelling a folder not there",
         {"a/b", "a/c"},
         {"a/c/x.dat"},
         {{"lnk", "a/b"}, {"x.dat", "lnk/../c/x.dat"}},
         "x.dat",
         "a/c/x.dat"},
        {"a link to a file not yet there, going up from a linked folder",
         {"a/b", "a/c", "c"},
         {},
         {{"lnk", "a/b"}, {"n.dat", "lnk/../c/n.dat"}},
         "n.dat",
         "a/c/n.dat"},
        {"a link in a folder of its own to a file's absolute path",
         {"real/sub"},
         {"real/abs.dat"},
         {{"real/sub/l.dat", "@/real/abs.dat"}},
         "real/sub/l.dat",
         "real/abs.dat"},
        {"links in a chain, each from its own folder",
         {"p/q", "p/r", "r"},
         {"p/r/y.dat", "r/y.dat"},
         {{"up", "p/q"}, {"p/q/hop.dat", "../r/y.dat"}, {"one.dat", "up/hop.dat"}, {"two.dat", "up/../../one.dat"}},
         "two.dat",
         "p/r/y.dat"},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = path(QString::number(++number));
        for (const char *folder : c.folders)
            ASSERT_TRUE(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(folder)));
        for (const char *file : c.files)
            writeAll(root + QLatin1Char('/') + QLatin1String(file), QByteArray(3000, 'z'));
        for (const auto &[link, target] : c.links)
            ASSERT_TRUE(QFile::link(QString::fromUtf8(target).replace(QLatin1Char('@'), root),
                                    root + QLatin1Char('/') + QLatin1String(link)));
        const QString saved = root + QLatin1Char('/') + QLatin1String(c.saved);
        const QString written = root + QLatin1Char('/') + QLatin1String(c.written);

        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(command);
            std::map<QString, QByteArray> expected = tree(root);
            editAndSave(command, saved);
            EXPECT_EQ(refusals(), std::vector<std::string>());
            expected[QLatin1String(c.written)] = EncodeDataFile(Image());
            EXPECT_EQ(tree(root), expected);
            EXPECT_EQ(readAll(written), EncodeDataFile(Image()));
            EXPECT_EQ(Document().dataFileName, saved);
            EXPECT_FALSE(FrameDataChanged());
        }
        // Open reads through the same links the file just written.
        const FrameData savedImage = Image();
        Image().set(0x300, 0x00);
        TakeFrameSnapshot();
        files = {saved};
        action("MnuFileOpen")->trigger();
        EXPECT_EQ(Image(), savedImage);
    }
}

// A link that leads round in a loop names no file: the save says so and
// writes nothing.
TEST_F(SavingTest, LinksInALoopNameNoFile)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("b.dat"), path(QStringLiteral("a.dat"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("a.dat"), path(QStringLiteral("b.dat"))));
    const std::map<QString, QByteArray> before = tree(dir.path());
    editAndSave("MnuFileSaveAs", path(QStringLiteral("a.dat")));
    EXPECT_EQ(refusals(),
              std::vector<std::string>{refusal(QStringLiteral("a.dat"), qt_error_string(ELOOP)).toStdString()});
    EXPECT_EQ(tree(dir.path()), before);
    expectNothingSaved();
}

// Whether the user `uid` (of group `gid` and further groups `groups`) may
// open the file `name` for reading: tried in a child process switched to that
// user. 1 where it may, 0 where the system refuses it (EACCES), -1 where the
// user cannot be had here, or the open fails otherwise.
int OpensAs(const QByteArray &name, uid_t uid, gid_t gid, const std::vector<gid_t> &groups)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgroups(groups.size(), groups.data()) != 0 || ::setresgid(gid, gid, gid) != 0 ||
            ::setresuid(uid, uid, uid) != 0)
            ::_exit(3);
        const int fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        ::_exit(fd >= 0 ? 1 : errno == EACCES ? 0 : 2);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 1)
        return -1;
    return WEXITSTATUS(status);
}

// The name an open descriptor of this process has.
QByteArray NameOf(int fd)
{
    QByteArray name(PATH_MAX, '\0');
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), name.data(), size_t(name.size()));
    return n < 0 ? QByteArray() : name.left(n);
}

// Until the new file that replaces an old one is whole, no one but its owner
// may open it, and its mode's group and other bits are 0, so that a file
// system that shows the mode before the access list for a moment lets no one
// in either: at every step, made, filled, given the old owner and group, each
// attribute taken away or given. The bytes go in while it is its maker's
// alone. Only its last step, the old permission bits, opens it as the old
// file was. Here the old file's group includes a user its access list shuts
// out, and the folder's own list gives new files to a user the old file's
// list does not name.
TEST_F(SavingTest, NoOneButItsOwnerOpensTheNewFileUntilItIsWhole)
{
    const UmaskScope umask(022);
    const bool root = ::geteuid() == 0;
    constexpr uid_t kStranger = 2345; // named by the folder's list of new files
    if (root) {
        ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    }
    makeFolder(QStringLiteral("plain"), 0755);
    makeFolder(QStringLiteral("inherits"), 0755);
    const QByteArray folderList = OneUserList(7, kStranger, 7, 5, 7, 5);
    const bool lists = ::setxattr(encoded(path(QStringLiteral("inherits"))).constData(), "system.posix_acl_default",
                                  folderList.constData(), size_t(folderList.size()), 0) == 0;
    // The group reads, but user kUser, who is in it, is shut out.
    const QByteArray shutOut = OneUserList(6, kUser, 0, 4, 4, 0);
    const QByteArray sharing = OneUserList(6, kUser, 6, 4, 6, 4);
    struct Case {
        const char *what;
        const char *file;
        mode_t mode; // before the list: a list sets the group's bits to its mask
        uid_t uid;
        QByteArray list; // none where empty
    };
    const Case cases[] = {
        {"another user's file whose list shuts out one of its group", "plain/shut-out.dat", 0640, kOtherUser, shutOut},
        {"the same in a folder whose list names another user", "inherits/shut-out.dat", 0640, kOtherUser, shutOut},
        {"a file of no list in that folder", "inherits/bare.dat", 0664, ::geteuid(), {}},
        {"a file all may read, its list naming a user", "plain/sharing.dat", 0644, ::geteuid(), sharing},
        {"another user's private file", "plain/private.dat", 0600, kOtherUser, {}},
    };
    // Who must not open the new file before it is whole: a member of the
    // file's group, the user the folder's list names, and anyone else.
    struct User {
        uid_t uid;
        gid_t gid;
        std::vector<gid_t> groups;
    };
    const User others[] = {{kUser, kUserGroup, {kUserGroup, kTeamGroup}}, {kStranger, kStranger, {}}, {7777, 7777, {}}};

    struct Seen {
        NewFileStep step;
        mode_t mode;
        uid_t uid;
        off_t size;
        std::vector<int> opened; // by each of the others, before it is whole
    };
    std::vector<Seen> seen;
    SaveHooks().newFileStep = [&](int fd, NewFileStep step) {
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        Seen s{step, st.st_mode & 07777, st.st_uid, st.st_size, {}};
        if (root && step != NewFileStep::Whole)
            for (const User &user : others)
                s.opened.push_back(OpensAs(NameOf(fd), user.uid, user.gid, user.groups));
        seen.push_back(s);
    };
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.uid != ::geteuid() && !root) {
            skipped << QStringLiteral("%1: only root may give a file to another user").arg(QLatin1String(c.what));
            continue;
        }
        if (QLatin1String(c.file).startsWith(QLatin1String("inherits")) && !lists) {
            skipped << QStringLiteral("%1: the test's file system keeps no access lists").arg(QLatin1String(c.what));
            continue;
        }
        makeFile(QLatin1String(c.file), c.mode, c.uid, root ? kTeamGroup : gid_t(-1));
        const QString file = path(QLatin1String(c.file));
        ::lremovexattr(encoded(file).constData(), "system.posix_acl_access"); // the one its folder gave it
        if (!c.list.isEmpty() && ::lsetxattr(encoded(file).constData(), "system.posix_acl_access", c.list.constData(),
                                             size_t(c.list.size()), 0) != 0) {
            skipped << QStringLiteral("%1: the test's file system keeps no access lists").arg(QLatin1String(c.what));
            continue;
        }
        const FileState before = stateOf(file);
        const std::map<QByteArray, QByteArray> attributes = AttributesOf(file);
        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(command);
            seen.clear();
            const ino_t replaced = stateOf(file).inode;
            editAndSave(command, file);
            EXPECT_EQ(refusals(), std::vector<std::string>());
            ASSERT_GE(seen.size(), 4u);
            EXPECT_EQ(seen.front().step, NewFileStep::Created);
            EXPECT_EQ(seen.front().mode, mode_t(0600)) << std::oct << seen.front().mode;
            EXPECT_EQ(seen[1].step, NewFileStep::Filled);
            EXPECT_EQ(seen[1].uid, ::geteuid());
            EXPECT_EQ(seen[1].size, off_t(kDataFileSize));
            for (size_t i = 0; i + 1 < seen.size(); ++i) {
                SCOPED_TRACE("step " + std::to_string(i));
                EXPECT_NE(seen[i].step, NewFileStep::Whole);
                EXPECT_EQ(seen[i].mode & 077, mode_t(0)) << std::oct << seen[i].mode;
                EXPECT_EQ(seen[i].opened, std::vector<int>(root ? std::size(others) : 0, 0));
            }
            EXPECT_EQ(seen.back().step, NewFileStep::Whole);
            EXPECT_EQ(seen.back().mode, before.mode) << std::oct << seen.back().mode;
            const FileState after = stateOf(file);
            EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
            EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
            EXPECT_EQ(after.uid, before.uid);
            EXPECT_EQ(after.gid, before.gid);
            EXPECT_NE(after.inode, replaced);
            EXPECT_EQ(AttributesOf(file), attributes);
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A file saved under a new name, with nothing to replace, gets what any new
// file gets: 0666 less the umask, and the program's user and group.
TEST_F(SavingTest, ANewNameGetsWhatAnyNewFileGets)
{
    ASSERT_TRUE(QFile::link(QStringLiteral("linked-new.dat"), path(QStringLiteral("to-new.dat"))));
    const std::pair<mode_t, const char *> cases[] = {
        {022, "new-022.dat"}, {027, "new-027.dat"}, {077, "new-077.dat"}, {002, "new-002.dat"}, {027, "to-new.dat"}};
    for (const auto &[mask, name] : cases) {
        SCOPED_TRACE(name);
        const UmaskScope umask(mask);
        editAndSave("MnuFileSaveAs", path(QLatin1String(name)));
        EXPECT_EQ(refusals(), std::vector<std::string>());
        const FileState after = stateOf(path(QLatin1String(name)));
        EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
        EXPECT_EQ(after.mode, mode_t(0666 & ~mask)) << std::oct << after.mode;
        EXPECT_EQ(after.uid, ::geteuid());
        EXPECT_EQ(after.gid, ::getegid());
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("to-new.dat"))).isSymLink());
}

// The new file is made beside the file it replaces, never in the temporary
// folder (a rename from another file system would fail): a temporary folder
// that is not there ("No such file or directory") or whose path goes
// through a plain file ("Not a directory"), where no one, root included,
// makes a file, changes nothing and gets nothing.
TEST_F(SavingTest, TheTemporaryFolderIsNeverUsed)
{
    writeAll(path(QStringLiteral("plain-file")), "not a folder");
    const QString temporaryFolders[] = {path(QStringLiteral("no-such-tmp")), path(QStringLiteral("plain-file/tmp"))};
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral("files"))));

    int number = 0;
    for (const QString &temporary : temporaryFolders) {
        SCOPED_TRACE(temporary.toStdString());
        const EnvScope tmpdir("TMPDIR", encoded(temporary));
        const QString file = path(QStringLiteral("files/f%1.dat").arg(++number));
        for (const char *command : {"MnuFileSaveAs", "MnuFileSave", "MnuFileSaveAs"}) {
            SCOPED_TRACE(command);
            editAndSave(command, file);
            EXPECT_EQ(refusals(), std::vector<std::string>());
            EXPECT_EQ(readAll(file), EncodeDataFile(Image()));
        }
    }
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("no-such-tmp"))));
    EXPECT_EQ(readAll(path(QStringLiteral("plain-file"))), QByteArray("not a folder"));
    EXPECT_EQ(entriesOf(path(QStringLiteral("files"))),
              QStringList({QStringLiteral("f1.dat"), QStringLiteral("f2.dat")}));
}

// A folder that takes no new file (mode 0555, the save's child process, root
// too, refused the right to override it: "Permission denied") cannot hold a
// new file beside the old one: the bytes go into the file itself, which
// keeps its mode, its owner and its inode, and the link to it stays. The
// set-user-ID bit stays where root writes; a user other than root writing
// into a file loses it, as the system clears it. Another user's file, that
// root's group may write, is in a folder 0555 on the disk, which root
// removes whatever happens to the test: made only where the tests run as
// root. The saver's own file is in a folder on a small file system of the
// child's own, which goes with the child, killed or not: as any user.
TEST_F(SavingTest, AFileInAFolderThatTakesNoNewFileIsWrittenInPlace)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        const char *what;
        const char *folder;
        const char *link;
        uid_t uid; // the saver's own (kSaver) is on a file system of the child's own
        gid_t gid;
        mode_t after;
    };
    const Case cases[] = {
        {"another user's set-user-ID file that root's group may write", "locked", "link.dat", kUser, 0, 04660},
        {"the saver's own set-user-ID file", "own-locked", "own-link.dat", kSaver, kSaversGroup,
         mode_t(root ? 04660 : 0660)},
    };
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const bool ownFileSystem = c.uid == kSaver;
        if (!ownFileSystem && !root) {
            skipped << QStringLiteral("%1: a folder that takes no new file is made on the disk only for root, who "
                                      "may remove it")
                           .arg(QLatin1String(c.what));
            continue;
        }
        const QString folder = path(QLatin1String(c.folder));
        const QString kept = folder + QStringLiteral("/kept.dat");
        const QString link = path(QLatin1String(c.link));
        makeFolder(QLatin1String(c.folder), 0755);
        // A new file could not be given it as it is by a root that may not
        // override modes. The owner first, which would clear the set-ID bit.
        const auto lock = [&]() -> QByteArray {
            if ((!ownFileSystem && ::chown(encoded(kept).constData(), c.uid, c.gid) != 0) ||
                ::chmod(encoded(kept).constData(), 04660) != 0 || ::chmod(encoded(folder).constData(), 0555) != 0)
                return "the file and its folder could not be given their modes here";
            return {};
        };
        if (!ownFileSystem) {
            writeAll(kept, QByteArray(3000, 'z'));
            ASSERT_EQ(lock(), QByteArray());
        }
        ASSERT_TRUE(QFile::link(QLatin1String(c.folder) + QStringLiteral("/kept.dat"), link));

        // Each save, as the child saw the file after it.
        FileState before;
        QByteArray seen;
        const auto describe = [&] {
            const FileState after = stateOf(kept);
            return QByteArray(after.bytes == EncodeDataFile(Image()) ? "saved" : "not saved") + QByteArray(" mode ") +
                   QByteArray::number(after.mode, 8) + " owner " + QByteArray::number(after.uid) + ':' +
                   QByteArray::number(after.gid) + (after.inode == before.inode ? " inode kept " : " inode changed ") +
                   entriesOf(folder).join(QLatin1Char(',')).toUtf8() +
                   (QFileInfo(link).isSymLink() ? " link kept" : " link gone") +
                   (refusals().empty() && !Document().saveCancelled && !FrameDataChanged() ? "" : " refused") + '\n';
        };
        const ChildRun run = inChild(
            false,
            [&] {
                for (const QString &saved : {kept, link}) {
                    for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
                        editAndSave(command, saved);
                        seen += describe();
                    }
                }
            },
            [&]() -> QByteArray {
                if (ownFileSystem) {
                    const QByteArray why = MountSmallFileSystem(folder, "size=64k,mode=0755");
                    if (!why.isEmpty())
                        return why;
                    QFile file(kept);
                    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(3000, 'z')) != 3000 || !file.flush())
                        return "no file could be made on the child's own file system";
                    file.close();
                    const QByteArray locked = lock();
                    if (!locked.isEmpty())
                        return locked;
                }
                before = stateOf(kept);
                return MayNotOverridePermissions();
            },
            [&] { return seen; });
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), run.skipped);
            continue;
        }
        const uid_t uid = ownFileSystem ? ::geteuid() : c.uid;
        const gid_t gid = ownFileSystem ? ::getegid() : c.gid;
        const QByteArray each = "saved mode " + QByteArray::number(c.after, 8) + " owner " + QByteArray::number(uid) +
                                ':' + QByteArray::number(gid) + " inode kept kept.dat link kept\n";
        EXPECT_EQ(run.after, each + each + each + each);
        EXPECT_EQ(run.refusals, std::vector<std::string>());
        if (ownFileSystem) {
            EXPECT_EQ(entriesOf(folder), QStringList()); // the file system went with the child
        } else {
            EXPECT_EQ(stateOf(kept).mode, mode_t(04660));
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// Where neither a new file nor the bytes in the old one are allowed, the
// refusal says which refused: the folder, named, for a new name in a folder
// that takes no new file; the file itself where it may not be written. In
// either language; nothing changes on disk, and the document stays unsaved.
// The save runs in a child process switched to user kUser, whom root's
// folder and root's files (0755, 0644) refuse: "Permission denied".
TEST_F(SavingTest, RefusalsSayWhetherTheFolderOrTheFileRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may switch to another user, whom its files refuse: not run";
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    makeFolder(QStringLiteral("locked"), 0755);
    makeFile(QStringLiteral("locked/fixed.dat"), 0644);
    makeFile(QStringLiteral("fixed.dat"), 0644);
    const QString folder = QFileInfo(path(QStringLiteral("locked"))).canonicalFilePath();
    const QString refused = qt_error_string(EACCES);

    struct Case {
        const char *file;
        QString english;
        QString chinese;
    };
    const Case cases[] = {
        {"locked/new.dat",
         refusal(QStringLiteral("new.dat"),
                 QStringLiteral("No new file can be made in the folder: ") + folder + '\n' + refused),
         QStringLiteral("无法保存文件: new.dat\n无法在此文件夹中创建新文件: ") + folder + '\n' + refused},
        {"fixed.dat",
         refusal(QStringLiteral("fixed.dat"), QStringLiteral("The file itself may not be written.\n") + refused),
         QStringLiteral("无法保存文件: fixed.dat\n文件本身不允许写入。\n") + refused},
        {"locked/fixed.dat",
         refusal(QStringLiteral("fixed.dat"), QStringLiteral("The file itself may not be written.\n") + refused),
         QStringLiteral("无法保存文件: fixed.dat\n文件本身不允许写入。\n") + refused},
    };
    const std::map<QString, QByteArray> before = tree(dir.path());
    for (const bool chinese : {false, true}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.file) + (chinese ? " in Chinese" : ""));
            Image().set(0x300, uint8_t(Image().at(0x300) + 1));
            const ChildRun run = inChild(
                true,
                [&] {
                    Language::setFlag(chinese);
                    saveAs(path(QLatin1String(c.file)));
                },
                {},
                [&]() -> QByteArray {
                    return Document().dataFileName == kDefaultDataFileName && FrameDataChanged() ? "unsaved" : "saved";
                });
            if (!run.skipped.isEmpty())
                GTEST_SKIP() << run.skipped.toStdString();
            EXPECT_EQ(run.refusals, std::vector<std::string>{(chinese ? c.chinese : c.english).toStdString()});
            EXPECT_EQ(run.after, "unsaved");
            EXPECT_EQ(tree(dir.path()), before);
        }
    }
}

// Another user (the tests run as root; the save runs in a child process
// switched to user kUser) may write a file whose folder takes no new file
// from it, or will not let a new file replace it, or a file a new file could
// not be as (another user's, or of a group the user is not in), or a file of
// more than one name: the bytes go into the file itself, which keeps its
// mode, owner, group and inode, and every name shows them. Where the user may
// not write the file (a read-only file of the user's own too), or make a new
// one in the folder, the refusal says which, and the file keeps its owner and
// bytes.
TEST_F(SavingTest, AnotherUserSavesWhatTheyMayWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give files to other users and switch to another user: not run";
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    makeFolder(QStringLiteral("theirs"), 0755, kOtherUser, kOtherUser);
    makeFile(QStringLiteral("theirs/group.dat"), 0664, kOtherUser, kUserGroup);
    makeFile(QStringLiteral("theirs/locked.dat"), 0644, kOtherUser, kOtherUser);
    makeFolder(QStringLiteral("roots"), 0755);
    makeFile(QStringLiteral("roots/open.dat"), 0666);
    makeFolder(QStringLiteral("sticky"), 01777);
    makeFile(QStringLiteral("sticky/shared.dat"), 0666, kOtherUser, kOtherUser);
    makeFile(QStringLiteral("sticky/locked.dat"), 0644, kOtherUser, kOtherUser);
    makeFolder(QStringLiteral("team"), 0775, kOtherUser, kTeamGroup);
    makeFile(QStringLiteral("team/team.dat"), 0664, kOtherUser, kTeamGroup);
    makeFolder(QStringLiteral("mine"), 0755, kUser, kUserGroup);
    makeFile(QStringLiteral("mine/foreign-group.dat"), 0664, kUser, kOtherUser);
    makeFile(QStringLiteral("mine/two-names.dat"), 0644, kUser, kUserGroup);
    ASSERT_EQ(::link(encoded(path(QStringLiteral("mine/two-names.dat"))).constData(),
                     encoded(path(QStringLiteral("second-name.dat"))).constData()),
              0);
    makeFile(QStringLiteral("mine/theirs.dat"), 0644, kOtherUser, kOtherUser);
    makeFile(QStringLiteral("mine/read-only.dat"), 0444, kUser, kUserGroup);
    ASSERT_TRUE(QFile::link(QStringLiteral("read-only.dat"), path(QStringLiteral("mine/own-link.dat"))));
    ASSERT_EQ(::lchown(encoded(path(QStringLiteral("mine/own-link.dat"))).constData(), kUser, kUserGroup), 0);
    makeFile(QStringLiteral("mine/their-group.dat"), 0644, kOtherUser, kUserGroup);
    makeFile(QStringLiteral("mine/shared-group.dat"), 0664, kOtherUser, kUserGroup);
    // New files here take the folder's group, which the user is not in: the
    // system leaves the set-group-ID bit out of such a file's mode.
    makeFolder(QStringLiteral("given-group"), 02777, 0, kOtherUser);
    makeFile(QStringLiteral("given-group/own.dat"), 02666, kUser, kOtherUser);
    const QString denied = qt_error_string(EACCES);

    enum Outcome { InPlace, Refused };
    struct Case {
        const char *what;
        const char *file;
        Outcome outcome;
        QString message;                 // the refusal
        const char *otherName = nullptr; // the file's second name
        const char *link = nullptr;      // saved through this link of the user's own to it
        mode_t cleared = 0;              // the set-ID bits the system clears as the user writes into it
    };
    const Case cases[] = {
        {"a group-writable file in another user's folder", "theirs/group.dat", InPlace, {}},
        {"a file all may write in root's folder", "roots/open.dat", InPlace, {}},
        // The system's guard on files in shared folders refuses it at the
        // machine's own setting, 1 or more (Debian's is 2), and where the
        // setting cannot be read, which the program counts as 2.
        {"another user's file all may write, in a sticky folder", "sticky/shared.dat",
         MachinesFileGuard() == 0 ? InPlace : Refused,
         refusal(QStringLiteral("shared.dat"), QStringLiteral("The file itself may not be written.\n") + denied)},
        {"another user's group-writable file in the group's folder", "team/team.dat", InPlace, {}},
        {"the user's own file of a group the user is not in", "mine/foreign-group.dat", InPlace, {}},
        {"the user's own file of two names", "mine/two-names.dat", InPlace, {}, "second-name.dat"},
        {"a new name in another user's folder", "theirs/new.dat", Refused,
         refusal(QStringLiteral("new.dat"), QStringLiteral("No new file can be made in the folder: ") +
                                                QFileInfo(path(QStringLiteral("theirs"))).canonicalFilePath() + '\n' +
                                                denied)},
        {"another user's read-only file in their folder", "theirs/locked.dat", Refused,
         refusal(QStringLiteral("locked.dat"), QStringLiteral("The file itself may not be written.\n") + denied)},
        {"another user's read-only file in a sticky folder", "sticky/locked.dat", Refused,
         refusal(QStringLiteral("locked.dat"), QStringLiteral("The file itself may not be written.\n") + denied)},
        {"another user's read-only file in the user's own folder", "mine/theirs.dat", Refused,
         refusal(QStringLiteral("theirs.dat"), QStringLiteral("The file itself may not be written.\n") + denied)},
        {"the user's own read-only file in the user's own folder", "mine/read-only.dat", Refused,
         refusal(QStringLiteral("read-only.dat"), QStringLiteral("The file itself may not be written.\n") + denied)},
        {"the user's own link to the user's own read-only file", "mine/read-only.dat", Refused,
         refusal(QStringLiteral("own-link.dat"), QStringLiteral("The file itself may not be written.\n") + denied),
         nullptr, "mine/own-link.dat"},
        {"another user's file of the user's group, read-only to it, in the user's folder", "mine/their-group.dat",
         Refused,
         refusal(QStringLiteral("their-group.dat"), QStringLiteral("The file itself may not be written.\n") + denied)},
        {"another user's group-writable file of the user's group, in the user's folder",
         "mine/shared-group.dat",
         InPlace,
         {}},
        {"the user's own set-group-ID file of a group the user is not in, in a folder giving new files that group",
         "given-group/own.dat",
         InPlace,
         {},
         nullptr,
         nullptr,
         S_ISGID},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QLatin1String(c.file));
        const QString folder = QFileInfo(file).path();
        const FileState before = c.outcome == Refused && !QFileInfo::exists(file) ? FileState() : stateOf(file);
        const QStringList entries = entriesOf(folder);
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));

        const QString saved = c.link ? path(QLatin1String(c.link)) : file;
        const ChildRun run = inChild(true, [&] { saveAs(saved); });
        if (!run.skipped.isEmpty())
            GTEST_SKIP() << run.skipped.toStdString();
        if (c.outcome == Refused) {
            EXPECT_EQ(run.refusals, std::vector<std::string>{c.message.toStdString()});
            if (QFileInfo::exists(file)) {
                const FileState after = stateOf(file);
                EXPECT_EQ(after.bytes, before.bytes);
                EXPECT_EQ(after.uid, before.uid);
                EXPECT_EQ(after.inode, before.inode);
            } else {
                EXPECT_EQ(before.bytes, QByteArray());
            }
            EXPECT_EQ(entriesOf(folder), entries);
            continue;
        }
        EXPECT_EQ(run.refusals, std::vector<std::string>());
        const FileState after = stateOf(file);
        EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
        EXPECT_EQ(entriesOf(folder), entries);
        EXPECT_EQ(after.mode, before.mode & ~c.cleared) << std::oct << after.mode;
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(after.inode, before.inode);
        if (c.otherName) {
            EXPECT_EQ(readAll(path(QLatin1String(c.otherName))), EncodeDataFile(Image()));
        }
    }
}

// A file of more than one name (hard links) is one file: Save and Save As
// write into it, so every name shows the new bytes, and it keeps its inode,
// mode and owner.
TEST_F(SavingTest, AFileOfMoreThanOneNameGetsTheBytesUnderEveryName)
{
    makeFolder(QStringLiteral("elsewhere"), 0755);
    makeFile(QStringLiteral("both.dat"), 0640);
    const QString names[] = {path(QStringLiteral("both.dat")), path(QStringLiteral("elsewhere/again.dat"))};
    ASSERT_EQ(::link(encoded(names[0]).constData(), encoded(names[1]).constData()), 0);
    const FileState before = stateOf(names[0]);

    for (const QString &saved : names) {
        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(saved.toStdString() + " " + command);
            editAndSave(command, saved);
            EXPECT_EQ(refusals(), std::vector<std::string>());
            for (const QString &name : names) {
                const FileState after = stateOf(name);
                EXPECT_EQ(after.bytes, EncodeDataFile(Image())) << name.toStdString();
                EXPECT_EQ(after.inode, before.inode);
                EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
                EXPECT_EQ(after.uid, before.uid);
                EXPECT_EQ(after.gid, before.gid);
            }
            EXPECT_EQ(tree(dir.path()).size(), 3u); // the two names and their folder
        }
    }
}

// A file replaced through a new file ends with exactly the old file's mode,
// its set-user-ID, set-group-ID and sticky bits included, also where the new
// file is given another owner (which, done after the bits, would clear the
// set-ID bits). Root saves over a read-only file, as the system lets root
// write it; a user other than root is refused their own read-only file, which
// stays as it was. The files of other users and groups are made only where
// the tests run as root; the saver's own, of its own group, everywhere.
TEST_F(SavingTest, ModesComeThroughTheNewFileExactly)
{
    const bool root = ::geteuid() == 0;
    struct Case {
        mode_t mode;
        uid_t uid;
        gid_t gid;
    };
    const Case cases[] = {{04755, kUser, kUserGroup},
                          {02755, kUser, kTeamGroup},
                          {06750, kUser, kTeamGroup},
                          {01644, kUser, kUserGroup},
                          {06755, 0, 0},
                          {02750, 0, kTeamGroup},
                          {0444, 0, 0},
                          {0444, kUser, kUserGroup},
                          {04755, kSaver, kSaversGroup},
                          {02755, kSaver, kSaversGroup},
                          {01644, kSaver, kSaversGroup},
                          {0444, kSaver, kSaversGroup}};
    QStringList skipped;
    for (const Case &c : cases) {
        const bool own = c.uid == kSaver;
        const QString name =
            QStringLiteral("m%1-%2.dat").arg(c.mode, 0, 8).arg(own ? QStringLiteral("own") : QString::number(c.uid));
        SCOPED_TRACE(name.toStdString());
        if (!own && !root) {
            skipped << QStringLiteral("%1: only root may give a file to another user or group").arg(name);
            continue;
        }
        makeFile(name, c.mode, c.uid, c.gid);
        const FileState before = stateOf(path(name));
        ASSERT_EQ(before.mode, c.mode) << std::oct << before.mode;
        if (!root && !(c.mode & 0200)) {
            const std::map<QString, QByteArray> files = tree(dir.path());
            editAndSave("MnuFileSaveAs", path(name));
            EXPECT_EQ(refusals(),
                      std::vector<std::string>{refusal(name, QStringLiteral("The file itself may not be written.\n") +
                                                                 qt_error_string(EACCES))
                                                   .toStdString()});
            EXPECT_EQ(tree(dir.path()), files);
            const FileState after = stateOf(path(name));
            EXPECT_EQ(after.mode, c.mode) << std::oct << after.mode;
            EXPECT_EQ(after.inode, before.inode);
            continue;
        }
        for (const char *command : {"MnuFileSaveAs", "MnuFileSave"}) {
            SCOPED_TRACE(command);
            const ino_t inode = stateOf(path(name)).inode;
            editAndSave(command, path(name));
            EXPECT_EQ(refusals(), std::vector<std::string>());
            const FileState after = stateOf(path(name));
            EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
            EXPECT_EQ(after.mode, c.mode) << std::oct << after.mode;
            EXPECT_EQ(after.uid, before.uid);
            EXPECT_EQ(after.gid, before.gid);
            EXPECT_NE(after.inode, inode); // a new file took its place
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A folder's default access list may give new files no write right for
// their owner (here owner and group read, others nothing: a new file of
// 0600 comes out 0400). The new file is still made its maker's to read and
// write, so that it takes the old file's user attribute and the save goes
// through it: the owner's own set-user-ID or set-group-ID file keeps its
// mode and its attribute, where a write into the file itself would lose the
// set-ID bits. As the program's user and, where the tests run as root, as
// another user.
TEST_F(SavingTest, AFolderWhoseListShutsTheOwnerOutStillTakesTheNewFile)
{
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    }
    const QByteArray readOnly = AccessList({{0x01, 4}, {0x04, 4}, {0x20, 0}});
    struct Case {
        const char *file;
        bool asOtherUser;
        mode_t mode;
    };
    const Case cases[] = {{"own/setuid.dat", false, 04640},
                          {"own/setgid.dat", false, 02640},
                          {"users/setuid.dat", true, 04640},
                          {"users/setgid.dat", true, 02640}};
    makeFolder(QStringLiteral("own"), 0755);
    if (root)
        makeFolder(QStringLiteral("users"), 0755, kUser, kUserGroup);
    for (const char *folder : {"own", "users"}) {
        if (QFileInfo::exists(path(QLatin1String(folder))) &&
            ::setxattr(encoded(path(QLatin1String(folder))).constData(), "system.posix_acl_default",
                       readOnly.constData(), size_t(readOnly.size()), 0) != 0)
            GTEST_SKIP() << "the test's file system keeps no access lists (" << qt_error_string(errno).toStdString()
                         << "): not run";
    }
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        if (c.asOtherUser && !root) {
            skipped << QStringLiteral("%1: only root may switch to another user").arg(QLatin1String(c.file));
            continue;
        }
        const QString file = path(QLatin1String(c.file));
        makeFile(QLatin1String(c.file), c.mode, c.asOtherUser ? kUser : uid_t(-1),
                 c.asOtherUser ? kUserGroup : gid_t(-1));
        ASSERT_EQ(::lsetxattr(encoded(file).constData(), "user.xdg.tags", "teal", 4, 0), 0)
            << qt_error_string(errno).toStdString();
        ASSERT_EQ(stateOf(file).mode, c.mode) << std::oct << stateOf(file).mode;
        const QString why = expectSavedAsItWas(file, c.asOtherUser, true);
        if (!why.isEmpty())
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.file), why);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A file in the root folder itself: Save As onto a new name there, Save
// over it, and Save As over it again, each leaving nothing else in `/`. The
// saves run in a child process whose root folder is a folder of the test's
// (a chroot, where /proc is not there), so that what a save killed part way
// leaves goes with the test's folder: as the program's user (in a user
// namespace of its own where that is not root) and, where the tests run as
// root, as another user whose root folder it is.
TEST_F(SavingTest, AFileInTheRootFolderIsSaved)
{
    struct Case {
        const char *what;
        const char *folder;
        uid_t user;
        gid_t group;
    };
    std::vector<Case> cases = {{"the program's user", "own-root", kSaver, kSaversGroup}};
    if (::geteuid() == 0)
        cases.push_back({"another user", "user-root", kUser, kUserGroup});
    const QString file = QStringLiteral("/kova.dat");
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = QLatin1String(c.folder);
        makeFolder(root, 0755, c.user, c.group);
        // Each save, as the child saw its root folder after it.
        QByteArray seen;
        const ChildRun run = inChild(
            false,
            [&] {
                for (const char *command : {"MnuFileSaveAs", "MnuFileSave", "MnuFileSaveAs"}) {
                    editAndSave(command, file);
                    seen += QByteArray(command) +
                            (readAll(file) == EncodeDataFile(Image()) ? ": saved" : ": not saved") +
                            (Document().dataFileName == file && !FrameDataChanged() ? " as " + encoded(file) : "") +
                            ", / holds " + entriesOf(QStringLiteral("/")).join(QLatin1Char(' ')).toUtf8() + '\n';
                }
            },
            [&] { return RootOfItsOwn(path(root), c.user, c.group); }, [&] { return seen; });
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), run.skipped);
            continue;
        }
        EXPECT_EQ(run.refusals, std::vector<std::string>());
        EXPECT_EQ(run.after, "MnuFileSaveAs: saved as /kova.dat, / holds kova.dat\n"
                             "MnuFileSave: saved as /kova.dat, / holds kova.dat\n"
                             "MnuFileSaveAs: saved as /kova.dat, / holds kova.dat\n");
        // The file as the test's folder holds it: the child's three edits,
        // one before each save.
        FrameData saved = Image();
        saved.set(0x300, uint8_t(saved.at(0x300) + 3));
        EXPECT_EQ(entriesOf(path(root)), QStringList{QStringLiteral("kova.dat")});
        const FileState after = stateOf(path(root + file));
        EXPECT_EQ(after.bytes, EncodeDataFile(saved));
        EXPECT_EQ(after.uid, c.user == kSaver ? ::geteuid() : c.user);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A new file that cannot be made beside the old one for want of room (here a
// file system that takes no further file) is no refusal: the save fails with
// the system's reason, the old file keeps its bytes, and is not written into.
// The small file system is mounted for the save's child process alone.
TEST_F(SavingTest, NoRoomForANewFileLeavesTheOldFileWhole)
{
    makeFolder(QStringLiteral("full"), 0755);
    const QString old = path(QStringLiteral("full/old.dat"));
    FileState before;
    std::map<QString, QByteArray> entries;
    // The folder and the file use up all the file system holds.
    const ChildRun run = saveOnSmallFileSystem(
        QStringLiteral("full"), "nr_inodes=2,size=64k,mode=0755", old,
        [&]() -> QByteArray {
            before = stateOf(old);
            entries = tree(path(QStringLiteral("full")));
            return QByteArray();
        },
        [&]() -> QByteArray {
            const FileState after = stateOf(old);
            return QByteArray(after.bytes == before.bytes ? "bytes kept" : "bytes changed") +
                   (after.inode == before.inode ? ", inode kept" : ", inode changed") +
                   (tree(path(QStringLiteral("full"))) == entries ? ", nothing beside it" : ", more in the folder") +
                   (FrameDataChanged() && Document().dataFileName == kDefaultDataFileName ? ", unsaved" : ", saved");
        });
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_EQ(run.refusals,
              std::vector<std::string>{refusal(QStringLiteral("old.dat"), qt_error_string(ENOSPC)).toStdString()});
    EXPECT_EQ(run.after, "bytes kept, inode kept, nothing beside it, unsaved");
    EXPECT_EQ(entriesOf(path(QStringLiteral("full"))), QStringList()); // the mount went with the child
}

// With the system's guard on links in shared folders on, a link naming the
// file in a sticky folder all may write into is followed only where it is the
// saving user's or the folder owner's, at every step of a chain of links:
// another's link is refused as the system refuses it, and nothing changes. A
// guard that cannot be read counts as on. Where the folder is not such a
// folder, or the guard is off, the link is followed; so are links in the
// folders of the path, which the system does not guard. Each save runs in a
// child process shown a guard of the test's own: the machine's is never
// changed. The folders and links of other users are made only where the
// tests run as root; the saver's own everywhere, a user other than root
// showing itself the guard in a user namespace of its own.
TEST_F(SavingTest, LinksAreFollowedOnlyWhereTheSystemFollowsThem)
{
    const uid_t me = ::geteuid();
    enum Kind {
        FileLink,       // shared/l.dat -> ../target.dat
        FolderLink,     // shared/dir -> ../real, saved as shared/dir/x.dat
        ThroughOwnLink, // the saver's own via.dat -> shared/l.dat -> ../target.dat
        ToNewFile       // shared/l.dat -> ../new.dat, not there yet
    };
    struct Case {
        const char *what;
        bool guarded;
        mode_t folderMode; // the folder "shared" that holds the link
        uid_t folderOwner;
        uid_t linkOwner;
        Kind kind;
        bool followed;
        bool guardUnreadable = false; // the save runs where the guard cannot be read
    };
    const Case cases[] = {
        {"another user's link in root's sticky folder", true, 01777, 0, kUser, FileLink, false},
        {"the saver's link in another user's sticky folder", true, 01777, kUser, 0, FileLink, true},
        {"the folder owner's link in their sticky folder", true, 01777, kUser, kUser, FileLink, true},
        {"another user's link in a sticky folder only its owner writes", true, 01755, 0, kUser, FileLink, true},
        {"another user's link in a folder all may write, not sticky", true, 0777, 0, kUser, FileLink, true},
        {"the saver's own link to another user's link in root's sticky folder", true, 01777, 0, kUser, ThroughOwnLink,
         false},
        {"another user's link to a file not yet there, in an ordinary folder", true, 0755, 0, kUser, ToNewFile, true},
        {"another user's folder link in root's sticky folder", true, 01777, 0, kUser, FolderLink, true},
        {"another user's folder link in a folder all may write", true, 0777, 0, kUser, FolderLink, true},
        {"another user's link in root's sticky folder, the guard off", false, 01777, 0, kUser, FileLink, true},
        {"another user's folder link in root's sticky folder, the guard off", false, 01777, 0, kUser, FolderLink, true},
        {"another user's link in root's sticky folder, the guard off but unreadable", false, 01777, 0, kUser, FileLink,
         false, true},
        {"the saver's own link in its own sticky folder", true, 01777, me, me, FileLink, true},
        {"the saver's own link to its own link in its own sticky folder", true, 01777, me, me, ThroughOwnLink, true},
        {"the saver's own folder link in its own sticky folder", true, 01777, me, me, FolderLink, true},
        {"the saver's own link to a file not yet there, in its own sticky folder", true, 01777, me, me, ToNewFile,
         true},
        {"the saver's own link in its own sticky folder, the guard unreadable", false, 01777, me, me, FileLink, true,
         true},
    };
    QStringList skipped;
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString root = QString::number(++number);
        if (me != 0 && (c.folderOwner != me || c.linkOwner != me)) {
            skipped << QStringLiteral("%1: only root may give a folder or a link to another user")
                           .arg(QLatin1String(c.what));
            continue;
        }
        makeFolder(root + QStringLiteral("/real"), 0755);
        makeFile(root + QStringLiteral("/real/x.dat"), 0644);
        makeFile(root + QStringLiteral("/target.dat"), 0644);
        const uid_t folderOwner = c.folderOwner == me ? kSaver : c.folderOwner;
        makeFolder(root + QStringLiteral("/shared"), c.folderMode, folderOwner, folderOwner);
        const QString link =
            path(root + (c.kind == FolderLink ? QStringLiteral("/shared/dir") : QStringLiteral("/shared/l.dat")));
        const QString target = c.kind == FolderLink  ? QStringLiteral("../real")
                               : c.kind == ToNewFile ? QStringLiteral("../new.dat")
                                                     : QStringLiteral("../target.dat");
        ASSERT_TRUE(QFile::link(target, link));
        if (c.linkOwner != me) {
            ASSERT_EQ(::lchown(encoded(link).constData(), c.linkOwner, c.linkOwner), 0);
        }
        QString saved = link;
        if (c.kind == FolderLink)
            saved = link + QStringLiteral("/x.dat");
        if (c.kind == ThroughOwnLink) {
            saved = path(root + QStringLiteral("/via.dat"));
            ASSERT_TRUE(QFile::link(QStringLiteral("shared/l.dat"), saved));
        }
        const QString written = path(root + (c.kind == FolderLink  ? QStringLiteral("/real/x.dat")
                                             : c.kind == ToNewFile ? QStringLiteral("/new.dat")
                                                                   : QStringLiteral("/target.dat")));
        std::map<QString, QByteArray> expected = tree(path(root));

        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const QByteArray setting = c.guardUnreadable ? "" : c.guarded ? "1" : "0";
        const ChildRun run = inChild(
            false, [&] { saveAs(saved); },
            [&] {
                const QByteArray why = ShowTheLinkGuard(setting);
                return why.isEmpty() ? MountsMade() : why;
            },
            [&]() -> QByteArray {
                return Document().dataFileName == saved && !FrameDataChanged() ? "saved" : "unsaved";
            });
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), run.skipped);
            continue;
        }
        const std::vector<std::string> &shown = run.refusals;
        EXPECT_EQ(run.after, c.followed ? "saved" : "unsaved");
        if (c.followed) {
            EXPECT_EQ(shown, std::vector<std::string>());
            expected[QDir(path(root)).relativeFilePath(written)] = EncodeDataFile(Image());
        } else {
            EXPECT_EQ(shown, std::vector<std::string>{
                                 refusal(QFileInfo(saved).fileName(), qt_error_string(EACCES)).toStdString()});
        }
        EXPECT_EQ(tree(path(root)), expected);
        struct stat st {};
        ASSERT_EQ(::lstat(encoded(link).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, c.linkOwner);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// Another user's file in a sticky folder that all may write into, or its
// group, is kept from every user but the folder's owner and the file's by
// the system's guard on files in shared folders (fs.protected_regular), root
// included: at 1 where all may write into the folder, at 2 also where its
// group may; at 0 not at all; where the setting cannot be read, as at 2.
// Such a save is refused ("Permission denied") and the file keeps its
// bytes, owner and mode. Each save runs in a child process shown a guard of
// the test's own; the system judges by the machine's own setting too, so a
// case is refused where either setting refuses it.
TEST_F(SavingTest, TheGuardOnFilesInSharedFoldersIsKept)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give files and folders to other users: not run";
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    const int machines = MachinesFileGuard();
    if (machines < 0)
        GTEST_SKIP() << "the machine's fs.protected_regular cannot be read here: not run";
    struct Case {
        const char *what;
        bool asOtherUser; // kUser saves, else root
        mode_t folderMode;
        uid_t folderOwner;
        uid_t fileOwner;
        int guardedFrom; // the least setting that refuses the save; 0 where none does
    };
    const Case cases[] = {
        {"root, another user's file in a sticky folder all may write into", false, 01777, kUser, kOtherUser, 1},
        {"root, another user's file in a sticky folder its group may write into", false, 01770, kUser, kOtherUser, 2},
        {"root, the folder owner's file in their sticky folder all may write into", false, 01777, kOtherUser,
         kOtherUser, 0},
        {"root, another user's file in a sticky folder only its owner writes", false, 01755, kUser, kOtherUser, 0},
        {"root, another user's file in a folder all may write into, not sticky", false, 0777, kUser, kOtherUser, 0},
        {"root's own file in another user's sticky folder all may write into", false, 01777, kUser, 0, 0},
        {"a user, another user's file in root's sticky folder all may write into", true, 01777, 0, kOtherUser, 1},
        {"a user, another user's file in root's sticky folder its group may write into", true, 01770, 0, kOtherUser, 2},
        {"a user's own file in root's sticky folder all may write into", true, 01777, 0, kUser, 0},
    };
    int number = 0;
    for (const Case &c : cases) {
        for (const QByteArray setting : {"0", "1", "2", ""}) {
            SCOPED_TRACE(std::string(c.what) + ", the guard shown as " +
                         (setting.isEmpty() ? std::string("unreadable") : setting.toStdString()));
            const QString folder = QString::number(++number);
            makeFolder(folder, c.folderMode, c.folderOwner, kTeamGroup);
            makeFile(folder + QStringLiteral("/f.dat"), 0666, c.fileOwner, c.fileOwner);
            const QString file = path(folder + QStringLiteral("/f.dat"));
            const FileState before = stateOf(file);
            Image().set(0x300, uint8_t(Image().at(0x300) + 1));
            const ChildRun run = inChild(
                c.asOtherUser, [&] { saveAs(file); },
                [&] {
                    const QByteArray why =
                        setting.isEmpty() ? ShowTheGuards({}) : ShowTheGuards({{"protected_regular", setting}});
                    return why.isEmpty() ? MountsMade() : why;
                });
            if (!run.skipped.isEmpty())
                GTEST_SKIP() << run.skipped.toStdString();
            const int shown = setting.isEmpty() ? 2 : setting.toInt();
            const bool refused = c.guardedFrom > 0 && std::max(shown, machines) >= c.guardedFrom;
            const FileState after = stateOf(file);
            EXPECT_EQ(after.uid, before.uid);
            EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
            if (refused) {
                EXPECT_EQ(run.refusals,
                          std::vector<std::string>{
                              refusal(QStringLiteral("f.dat"),
                                      QStringLiteral("The file itself may not be written.\n") + qt_error_string(EACCES))
                                  .toStdString()});
                EXPECT_EQ(after.bytes, before.bytes);
            } else {
                EXPECT_EQ(run.refusals, std::vector<std::string>());
                EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
            }
            EXPECT_EQ(entriesOf(path(folder)), QStringList{QStringLiteral("f.dat")});
        }
    }
}

// Where /proc is not there (a plain chroot, a sandbox), a save finds the
// file as it does elsewhere: over an existing file (through a new file), a
// new name in an existing folder, and through a link naming a folder of the
// path in a sticky folder all may write into (another user's, where the
// tests run as root), which the system follows. The guard on links in
// shared folders cannot be read there and counts as on: another user's link
// naming the file in that folder is refused ("Permission denied"). Each save
// runs in a child process whose own mount namespace covers /proc.
TEST_F(SavingTest, ASaveWorksWhereProcIsNotThere)
{
    const bool root = ::geteuid() == 0;
    makeFolder(QStringLiteral("plain"), 0755);
    makeFile(QStringLiteral("plain/old.dat"), 0640);
    makeFolder(QStringLiteral("real"), 0755);
    makeFile(QStringLiteral("real/x.dat"), 0644);
    makeFile(QStringLiteral("target.dat"), 0644);
    makeFolder(QStringLiteral("shared"), 01777);
    for (const auto &[link, target] :
         {std::pair{"shared/dir", "../real"}, std::pair{"shared/l.dat", "../target.dat"}}) {
        ASSERT_TRUE(QFile::link(QLatin1String(target), path(QLatin1String(link))));
        if (root) {
            ASSERT_EQ(::lchown(encoded(path(QLatin1String(link))).constData(), kUser, kUserGroup), 0);
        }
    }
    struct Case {
        const char *what;
        const char *saved;
        const char *written; // nothing where refused
    };
    const Case cases[] = {
        {"a save over an existing file", "plain/old.dat", "plain/old.dat"},
        {"a new name in an existing folder", "plain/new.dat", "plain/new.dat"},
        {"a link naming a folder of the path", "shared/dir/x.dat", "real/x.dat"},
        {"another user's link naming the file", "shared/l.dat", nullptr},
    };
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.written && !root) {
            skipped << QStringLiteral("%1: only root may give a link to another user").arg(QLatin1String(c.what));
            continue;
        }
        std::map<QString, QByteArray> expected = tree(dir.path());
        const QString saved = path(QLatin1String(c.saved));
        const ino_t inode = QFileInfo::exists(saved) ? stateOf(saved).inode : 0;
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const ChildRun run = inChild(
            false, [&] { saveAs(saved); }, HideProc);
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), run.skipped);
            continue;
        }
        if (!c.written) {
            EXPECT_EQ(run.refusals, std::vector<std::string>{
                                        refusal(QFileInfo(saved).fileName(), qt_error_string(EACCES)).toStdString()});
            EXPECT_EQ(tree(dir.path()), expected);
            continue;
        }
        EXPECT_EQ(run.refusals, std::vector<std::string>());
        expected[QLatin1String(c.written)] = EncodeDataFile(Image());
        EXPECT_EQ(tree(dir.path()), expected);
        if (inode != 0) {
            EXPECT_NE(stateOf(path(QLatin1String(c.written))).inode, inode);
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A file replaced by a new file keeps who may use it: the new file is given
// every extended attribute of the old one after its owner, its access list
// (which widens none of the groups' rights) and its user, trusted and
// security attributes among them, in place of any of the same name it was
// made with, and keeps none of its own, such as the access list its folder
// gives every new file, one already gone included. Where an attribute cannot
// be given (a security attribute, for a user other than root) or read (a user
// attribute of a write-only file), the bytes go into the file itself, which
// keeps them all. As root and as another user; where the tests do not run as
// root, the program's user takes the other user's cases as its own, and the
// cases only root can make (another's file, a trusted or security attribute,
// a write-only file read back) say so.
TEST_F(SavingTest, AttributesAndAccessListsAreKept)
{
    const bool root = ::geteuid() == 0;
    // The other user's folders; where the tests do not run as root, that
    // user is the program's own.
    const uid_t user = root ? kUser : kSaver;
    const gid_t usersGroup = root ? kUserGroup : kSaversGroup;
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    makeFolder(QStringLiteral("plain"), 0755);
    makeFolder(QStringLiteral("inherits"), 0755);
    makeFolder(QStringLiteral("mine"), 0755, user, usersGroup);
    makeFolder(QStringLiteral("mine-inherits"), 0755, user, usersGroup);
    const QByteArray folderList = OneUserList(7, kOtherUser, 7, 5, 7, 5);
    for (const char *folder : {"inherits", "mine-inherits"}) {
        const QByteArray name = encoded(path(QLatin1String(folder)));
        if (::setxattr(name.constData(), "system.posix_acl_default", folderList.constData(), size_t(folderList.size()),
                       0) != 0)
            GTEST_SKIP() << "the test's file system keeps no access lists (" << qt_error_string(errno).toStdString()
                         << "): not run";
    }
    // Read and write for the owner and user kUser, read for the group.
    const QByteArray list = OneUserList(6, kUser, 6, 4, 6, 0);
    const QByteArray readers = OneUserList(6, kOtherUser, 4, 4, 4, 0);
    const QByteArray mark("\x01\x00\xfe tagged", 10);
    // File capabilities, revision 2: binding low ports, permitted.
    const QByteArray capabilities("\x00\x00\x00\x02\x00\x04\x00\x00\x00\x00\x00\x00"
                                  "\x00\x00\x00\x00\x00\x00\x00\x00",
                                  20);

    using Attributes = std::vector<std::pair<const char *, QByteArray>>;
    struct Case {
        const char *what;
        const char *file;
        bool asOtherUser;
        mode_t mode; // before the attributes: an access list sets the group's bits to its mask
        uid_t uid;
        gid_t gid;
        Attributes attributes;
        bool newFile;                                      // else written into the file itself
        std::function<void(int, NewFileStep)> meddle = {}; // what else befalls the new file
    };
    // A new file that carries an attribute of the old one's name already, as
    // a security label gives every new file.
    const auto labelled = [](int fd, NewFileStep step) {
        if (step == NewFileStep::Created)
            ::fsetxattr(fd, "user.xdg.tags", "stale", 5, 0);
    };
    // Attributes of the new file's own that go before the save takes them
    // away, as xfs takes the access list away under both its names at once.
    const auto goneBeforeRemoved = [](int fd, NewFileStep step) {
        if (step == NewFileStep::Created) {
            ::fsetxattr(fd, "user.one", "1", 1, 0);
            ::fsetxattr(fd, "user.two", "2", 1, 0);
        } else if (step == NewFileStep::AttributeRemoved) {
            ::fremovexattr(fd, "user.one");
            ::fremovexattr(fd, "user.two");
        }
    };
    // An attribute the system gives the new file as it takes the old ones:
    // it is not the old file, which is written into instead.
    const auto added = [](int fd, NewFileStep step) {
        if (step == NewFileStep::AttributeGiven)
            ::fsetxattr(fd, "user.added", "new", 3, 0);
    };
    const Case cases[] = {
        {"root's file of another group with an access list",
         "plain/listed.dat",
         false,
         0640,
         0,
         kTeamGroup,
         {{"system.posix_acl_access", list}},
         true},
        {"user attributes",
         "plain/tagged.dat",
         false,
         0644,
         kSaver,
         kSaversGroup,
         {{"user.xdg.tags", "blue"}, {"user.backup.mark", mark}},
         true},
        {"trusted and security attributes, saved by root",
         "plain/marked.dat",
         false,
         0644,
         kSaver,
         kSaversGroup,
         {{"trusted.kova", "1"}, {"security.kova", "2"}},
         true},
        {"another user's program with capabilities, which a change of owner takes away",
         "plain/program.dat",
         false,
         0755,
         kUser,
         kUserGroup,
         {{"security.capability", capabilities}},
         true},
        {"another user's file with an access list and a user attribute",
         "plain/theirs.dat",
         false,
         0640,
         kUser,
         kUserGroup,
         {{"system.posix_acl_access", readers}, {"user.xdg.tags", "red"}},
         true},
        {"a file of no attribute in a folder that gives new files an access list",
         "inherits/bare.dat",
         false,
         0644,
         kSaver,
         kSaversGroup,
         {},
         true},
        {"an access list in a folder that gives new files another",
         "inherits/listed.dat",
         false,
         0640,
         kSaver,
         kSaversGroup,
         {{"system.posix_acl_access", list}},
         true},
        {"the user's own file with an access list and a user attribute",
         "mine/listed.dat",
         true,
         0640,
         kUser,
         kUserGroup,
         {{"system.posix_acl_access", readers}, {"user.xdg.tags", "green"}},
         true},
        {"the user's own file with a security attribute",
         "mine/marked.dat",
         true,
         0644,
         kUser,
         kUserGroup,
         {{"security.kova", "3"}, {"user.xdg.tags", "grey"}},
         false},
        {"the user's own file of no attribute in a folder that gives new files an access list",
         "mine-inherits/bare.dat",
         true,
         0644,
         kUser,
         kUserGroup,
         {},
         true},
        {"the user's own write-only file, whose user attribute only a reader may read",
         "mine/write-only.dat",
         true,
         0200,
         kUser,
         kUserGroup,
         {{"user.xdg.tags", "violet"}},
         false},
        {"a new file made with an attribute of the old one's name",
         "plain/relabelled.dat",
         false,
         0644,
         kSaver,
         kSaversGroup,
         {{"user.xdg.tags", "blue"}},
         true,
         labelled},
        {"attributes of the new file's own gone before the save takes them away",
         "plain/twice.dat",
         false,
         0644,
         kSaver,
         kSaversGroup,
         {{"user.xdg.tags", "gold"}},
         true,
         goneBeforeRemoved},
        {"an attribute the new file gets that the old has not",
         "plain/added.dat",
         false,
         0644,
         kSaver,
         kSaversGroup,
         {{"user.xdg.tags", "jade"}},
         false,
         added},
    };
    // Why a case cannot be run by a user other than root, or nothing: that
    // user runs the other user's cases as its own.
    const auto notRunHere = [&](const Case &c) -> QString {
        if (root)
            return {};
        for (const auto &[name, value] : c.attributes)
            if (QByteArray(name).startsWith("trusted.") || QByteArray(name).startsWith("security."))
                return QStringLiteral("only root may give a file the attribute %1").arg(QLatin1String(name));
        if (!c.asOtherUser && (c.uid != kSaver || c.gid != kSaversGroup))
            return QStringLiteral("only root may give a file to another user or group, and save it as root");
        return {};
    };
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString notRun = notRunHere(c);
        if (!notRun.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), notRun);
            continue;
        }
        makeFile(QLatin1String(c.file), c.mode, c.asOtherUser ? user : c.uid, c.asOtherUser ? usersGroup : c.gid);
        const QString file = path(QLatin1String(c.file));
        ::lremovexattr(encoded(file).constData(), "system.posix_acl_access"); // the one its folder gave it
        bool given = true;
        for (const auto &[name, value] : c.attributes) {
            if (::lsetxattr(encoded(file).constData(), name, value.constData(), size_t(value.size()), 0) != 0) {
                skipped << QStringLiteral("%1: the test's file system keeps no %2 (%3)")
                               .arg(QLatin1String(c.what), QLatin1String(name), qt_error_string(errno));
                given = false;
                break;
            }
        }
        if (!given)
            continue;
        // The file keeps its attributes as the file system lists them: xfs
        // shows root the access list under a second name of its own, which
        // the map taken before the save holds too.
        const std::map<QByteArray, QByteArray> attributes = LookedAtByItsOwner(file).second;
        for (const auto &[name, value] : c.attributes) {
            ASSERT_EQ(attributes.count(name), 1u) << name;
            EXPECT_EQ(attributes.at(name), value) << name;
        }
        SaveHooks().newFileStep = c.meddle;
        const QString why = expectSavedAsItWas(file, c.asOtherUser && root, c.newFile);
        ResetFileSaveHooks();
        if (!why.isEmpty())
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), why);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// Runs the program `arguments` (its name first), its output dropped, and
// waits for it: its exit status, or -1 where it did not end by itself. It
// ends with the process that runs it.
int RunProgram(std::vector<const char *> arguments)
{
    arguments.push_back(nullptr);
    const pid_t parent = ::getpid();
    const pid_t program = ::fork();
    if (program == 0) {
        if (!EndsWith(parent))
            ::_exit(126);
        const int nothing = ::open("/dev/null", O_WRONLY);
        ::dup2(nothing, 1);
        ::dup2(nothing, 2);
        ::execvp(arguments[0], const_cast<char *const *>(arguments.data()));
        ::_exit(127);
    }
    int status = 0;
    if (program < 0 || ::waitpid(program, &status, 0) != program)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The disk image `image` of a file system of the kind `kind` mounted on
// `folder` in a mount namespace of this child process's own, which it goes
// with, killed or not. Why it could not be, or nothing. For a child process
// alone.
QByteArray MountImage(const QString &image, const QString &folder, const char *kind)
{
    const QByteArray why = OwnMounts("/");
    if (!why.isEmpty())
        return why;
    if (RunProgram({"mount", "-o", "loop", encoded(image).constData(), encoded(folder).constData()}) != 0)
        return QByteArray("the ") + kind + " image could not be mounted here (mount -o loop)";
    return {};
}

// A file's extended attributes as the file system lists them, in its order:
// each name and the length of its value.
QByteArray ListedAttributes(const QString &path)
{
    QByteArray listed;
    QByteArray names(65536, '\0');
    const ssize_t n = ::llistxattr(encoded(path).constData(), names.data(), size_t(names.size()));
    for (const QByteArray &name : names.left(qMax<ssize_t>(n, 0)).split('\0')) {
        if (name.isEmpty())
            continue;
        const ssize_t size = ::lgetxattr(encoded(path).constData(), name.constData(), nullptr, 0);
        listed += name + '=' + QByteArray::number(qint64(size)) + ' ';
    }
    return listed;
}

// Attributes given a file in an order of the test's choosing, which a file
// system that packs them into the inode and one block (ext4 of 4 KB blocks
// and 256-byte inodes) fits only in that order: given by name, the last
// finds no room, and "No space left on device" comes whatever the space
// free. `listed` is how ext4 lists them then.
struct AttributesInOrder {
    const char *what;
    std::vector<std::pair<const char *, QByteArray>> given;
    QByteArray listed;

    // Gives them the file `path`: false where its file system takes them not.
    bool giveTo(const QString &path) const
    {
        for (const auto &[name, value] : given)
            if (::lsetxattr(encoded(path).constData(), name, value.constData(), size_t(value.size()), 0) != 0)
                return false;
        return true;
    }
};

const std::vector<AttributesInOrder> &AttributeOrders()
{
    static const std::vector<AttributesInOrder> orders = {
        // b and a are kept in the inode and c in a block of its own.
        {"user attributes b, c and a",
         {{"user.b", QByteArray(68, 'v')}, {"user.c", QByteArray(3956, 'v')}, {"user.a", QByteArray(60, 'v')}},
         "user.b=68 user.a=60 user.c=3956 "},
        // The access list comes first: given last, it finds no room.
        {"an access list, then user attributes x, g and fill",
         {{"system.posix_acl_access", OneUserList(6, kUser, 6, 4, 6, 0)},
          {"user.x", QByteArray()},
          {"user.g", QByteArray(20, 'g')},
          {"user.fill", QByteArray(4000, 'f')}},
         "system.posix_acl_access=44 user.x=0 user.g=20 user.fill=4000 "},
    };
    return orders;
}

// The new file takes the old file's attributes in the order the old file
// lists them, its access list among them where it stands there, which is the
// order its file system keeps them in, so that they fit the new file as they
// fit the old: on the test's disk, the order in which the save gives them is
// compared with the listing; on a small ext4 of the child's own (4 KB blocks,
// 256-byte inodes), a file whose attributes fit only in the order they were
// given is saved, through a new file, and keeps them all.
TEST_F(SavingTest, AttributesAreGivenInTheOrderTheFileHoldsThem)
{
    makeFolder(QStringLiteral("plain"), 0755);
    const QString image = path(QStringLiteral("ext4.img"));
    const QString own = path(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(own));
    QString noExt4;
    if (::geteuid() != 0)
        noExt4 = QStringLiteral("only root may mount a disk image");
    else if (!QFile(image).open(QIODevice::WriteOnly) || !QFile::resize(image, 8 << 20) ||
             RunProgram({"mkfs.ext4", "-q", "-F", "-b", "4096", "-I", "256", encoded(image).constData()}) != 0)
        noExt4 = QStringLiteral("no ext4 could be made here (mkfs.ext4)");

    QStringList skipped;
    int number = 0;
    for (const AttributesInOrder &order : AttributeOrders()) {
        SCOPED_TRACE(order.what);
        const QString name = QStringLiteral("f%1.dat").arg(++number);
        const QString file = path(QStringLiteral("plain/") + name);
        writeAll(file, QByteArray(1040, 'z'));
        if (!order.giveTo(file)) {
            skipped << QStringLiteral("%1, on the test's disk: it keeps no such attributes (%2)")
                           .arg(QLatin1String(order.what), qt_error_string(errno));
        } else {
            const QByteArray listed = ListedAttributes(file);
            QByteArray given;
            QByteArray names(65536, '\0');
            SaveHooks().newFileStep = [&](int fd, NewFileStep step) {
                if (step != NewFileStep::AttributeGiven)
                    return;
                // The one name the new file lists that it did not before.
                const ssize_t n = ::flistxattr(fd, names.data(), size_t(names.size()));
                for (const QByteArray &listedName : names.left(qMax<ssize_t>(n, 0)).split('\0'))
                    if (!listedName.isEmpty() && !given.contains(listedName + '='))
                        given += listedName + '=' +
                                 QByteArray::number(qint64(::fgetxattr(fd, listedName.constData(), nullptr, 0))) + ' ';
            };
            editAndSave("MnuFileSaveAs", file);
            ResetFileSaveHooks();
            EXPECT_EQ(refusals(), std::vector<std::string>());
            EXPECT_EQ(given, listed);
            EXPECT_EQ(ListedAttributes(file), listed);
            EXPECT_EQ(readAll(file), EncodeDataFile(Image()));
        }

        if (!noExt4.isEmpty()) {
            skipped << QStringLiteral("%1, on ext4: %2").arg(QLatin1String(order.what), noExt4);
            continue;
        }
        const QString saved = own + '/' + name;
        ino_t made = 0;
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const ChildRun run = inChild(
            false, [&] { saveAs(saved); },
            [&]() -> QByteArray {
                const QByteArray why = MountImage(image, own, "ext4");
                if (!why.isEmpty())
                    return why;
                writeAll(saved, QByteArray(1040, 'z'));
                if (!order.giveTo(saved))
                    return "the ext4 took no such attributes";
                made = stateOf(saved).inode;
                return {};
            },
            [&] {
                return (stateOf(saved).inode != made ? "a new file: " : "written into: ") + ListedAttributes(saved) +
                       readAll(saved);
            });
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1, on ext4: %2").arg(QLatin1String(order.what), run.skipped);
        } else {
            EXPECT_EQ(run.refusals, std::vector<std::string>());
            EXPECT_EQ(run.after, "a new file: " + order.listed + EncodeDataFile(Image()));
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// xfs shut down at once, as it shuts itself down on a failing device, its
// log not written (XFS_IOC_GOINGDOWN with XFS_FSOP_GOING_FLAGS_NOLOGFLUSH,
// which this machine's headers may not have).
bool ShutDownXfs(const QString &mountPoint)
{
    constexpr unsigned long kGoingDown = _IOR('X', 125, uint32_t);
    uint32_t how = 2;
    const int fd = ::open(encoded(mountPoint).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool down = fd >= 0 && ::ioctl(fd, kGoingDown, &how) == 0;
    if (fd >= 0)
        ::close(fd);
    return down;
}

// A disk that fails between the rename and the folder's sync, as xfs shut
// down there answers the folder's open for its sync "Input/output error":
// the save is not reported done, as the disk did not confirm that the file
// was kept (mounted again, it may well hold the old bytes). The save runs
// on a small xfs of the child's own.
TEST_F(SavingTest, AFolderTheDiskCannotOpenAfterTheRenameLeavesTheSaveNotDone)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may mount a disk image: not run";
    const QString image = path(QStringLiteral("xfs.img"));
    const QString own = path(QStringLiteral("own"));
    ASSERT_TRUE(QDir().mkpath(own));
    // The least xfs mkfs.xfs makes; a sparse file, of which it writes its log.
    if (!QFile(image).open(QIODevice::WriteOnly) || !QFile::resize(image, qint64(300) << 20) ||
        RunProgram({"mkfs.xfs", "-q", "-f", "-K", encoded(image).constData()}) != 0)
        GTEST_SKIP() << "no xfs could be made here (mkfs.xfs): not run";
    const QString saved = own + QStringLiteral("/f.dat");
    Image().set(0x300, uint8_t(Image().at(0x300) + 1));
    bool shutDown = false;
    const ChildRun run = inChild(
        false,
        [&] {
            SaveHooks().failing = [&](SaveCall call) {
                if (call == SaveCall::OpenFolder)
                    shutDown = ShutDownXfs(own);
                return 0;
            };
            saveAs(saved);
        },
        [&]() -> QByteArray {
            const QByteArray why = MountImage(image, own, "xfs");
            if (!why.isEmpty())
                return why;
            QFile file(saved);
            if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(3000, 'z')) != 3000 || !file.flush() ||
                ::fsync(file.handle()) != 0)
                return "the file could not be made on the xfs";
            return {};
        },
        [&] { return QByteArray(shutDown ? "shut down" : "not shut down"); });
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    ASSERT_EQ(run.after, "shut down") << "the xfs could not be shut down after the rename";
    EXPECT_EQ(run.refusals,
              std::vector<std::string>{
                  refusal(QStringLiteral("f.dat"),
                          QStringLiteral("The disk did not confirm that the file was kept: save it again.\n") +
                              qt_error_string(EIO))
                      .toStdString()});
}

// A file whose attributes cannot be listed (here more names than the system
// lists at once, on a file system of the child's own) may well have some: a
// new file could not be given them, so the bytes go into the file itself,
// which keeps every one.
TEST_F(SavingTest, AFileWhoseAttributesCannotBeListedIsWrittenInPlace)
{
    makeFolder(QStringLiteral("crowded"), 0755);
    const QString file = path(QStringLiteral("crowded/tagged.dat"));
    constexpr int kNames = 300; // of 255 bytes each: past the 64 KiB a listing holds
    const auto nameOf = [](int i) {
        return "user." + QByteArray::number(i).rightJustified(3, '0') + QByteArray(247, 'x');
    };
    ino_t inode = 0;
    const ChildRun run = saveOnSmallFileSystem(
        QStringLiteral("crowded"), "mode=0755", file,
        [&]() -> QByteArray {
            for (int i = 0; i < kNames; ++i)
                if (::setxattr(encoded(file).constData(), nameOf(i).constData(), "v", 1, 0) != 0)
                    return "the file system took only " + QByteArray::number(i) + " attributes";
            if (::listxattr(encoded(file).constData(), nullptr, 0) <= 65536)
                return QByteArray("the attributes' names fit in one listing here");
            inode = stateOf(file).inode;
            return QByteArray();
        },
        [&]() -> QByteArray {
            int kept = 0;
            for (int i = 0; i < kNames; ++i)
                kept += ::getxattr(encoded(file).constData(), nameOf(i).constData(), nullptr, 0) == 1;
            const FileState after = stateOf(file);
            return QByteArray(after.bytes == EncodeDataFile(Image()) ? "saved" : "not saved") +
                   (after.inode == inode ? " in place, " : " through a new file, ") + QByteArray::number(kept) +
                   " attributes kept";
        });
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_EQ(run.refusals, std::vector<std::string>());
    EXPECT_EQ(run.after, "saved in place, " + QByteArray::number(kNames) + " attributes kept");
}

// A save whose bytes go into the file itself and stop part way (here at a
// file size limit) says the file may be damaged. One whose new file beside
// the old cannot be filled (the same limit, as a full disk) leaves the old
// file whole, nothing beside it, and gives the system's reason: it does not
// then write into the file itself.
TEST_F(SavingTest, AWriteStoppedPartWaySaysWhatItLeft)
{
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    const bool root = ::geteuid() == 0;
    // A folder that takes no new file from a saver that may not override
    // modes ("Permission denied"), holding the saver's own file. Root's is
    // 0555 on the disk, which root alone removes whatever happens to the
    // test; a user other than root has its own at 0555 on a small file
    // system of the child's own, which goes with the child, killed or not.
    makeFolder(QStringLiteral("locked"), 0755);
    const QString locked = path(QStringLiteral("locked"));
    const QString own = path(QStringLiteral("locked/own.dat"));
    if (root) {
        makeFile(QStringLiteral("locked/own.dat"), 0644);
        ASSERT_NO_FATAL_FAILURE(setModeAndOwner(QStringLiteral("locked"), 0555, uid_t(-1), gid_t(-1)));
    }
    const auto lockedOfItsOwn = [&]() -> QByteArray {
        const QByteArray why = MountSmallFileSystem(locked, "size=64k,mode=0755");
        if (!why.isEmpty())
            return why;
        QFile file(own);
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(3000, 'z')) != 3000 || !file.flush() ||
            ::chmod(encoded(own).constData(), 0644) != 0 || ::chmod(encoded(locked).constData(), 0555) != 0)
            return "the folder and its file could not be made on the child's own file system";
        return {};
    };
    makeFolder(QStringLiteral("roots"), 0755); // root's where the tests run as root
    makeFile(QStringLiteral("roots/open.dat"), 0666);
    makeFile(QStringLiteral("whole.dat"), 0644);
    const QString tooLarge = qt_error_string(EFBIG);
    constexpr int kLimit = 500;

    struct Case {
        const char *what;
        const char *file;
        bool asOtherUser;
        bool chinese;
        bool damaged;
        QString message;
        rlim_t limit = kLimit; // the bytes a file may take
    };
    const Case cases[] = {
        {"the saver, a folder that takes no new file", "locked/own.dat", false, false, true,
         refusal(QStringLiteral("own.dat"),
                 QStringLiteral("The file may be damaged: only part of it was written.\n") + tooLarge)},
        {"the saver, a folder that takes no new file, not one byte written", "locked/own.dat", false, false, false,
         refusal(QStringLiteral("own.dat"), tooLarge), 0},
        {"another user, root's folder", "roots/open.dat", true, true, true,
         QStringLiteral("无法保存文件: open.dat\n文件可能已损坏: 只写入了一部分。\n") + tooLarge},
        {"a new file beside the old", "whole.dat", false, false, false, refusal(QStringLiteral("whole.dat"), tooLarge)},
    };
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString file = path(QLatin1String(c.file));
        const QString folder = QFileInfo(file).path();
        const bool ofItsOwn = !root && file == own;
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const QByteArray bytes = EncodeDataFile(Image());

        // The file and its folder as the child sees them, before the save and
        // after it.
        FileState before;
        QStringList entries;
        const ChildRun run = inChild(
            c.asOtherUser,
            [&] {
                Language::setFlag(c.chinese);
                const rlimit limit{c.limit, RLIM_INFINITY};
                ::signal(SIGXFSZ, SIG_IGN);
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                    return;
                saveAs(file);
            },
            [&]() -> QByteArray {
                const QByteArray why = ofItsOwn ? lockedOfItsOwn() : QByteArray();
                if (!why.isEmpty())
                    return why;
                before = stateOf(file);
                entries = entriesOf(folder);
                return MayNotOverridePermissions();
            },
            [&]() -> QByteArray {
                const FileState after = stateOf(file);
                const QByteArray left =
                    c.damaged ? bytes.left(qsizetype(c.limit)) + before.bytes.mid(qsizetype(c.limit)) : before.bytes;
                return QByteArray(after.bytes == left ? "bytes as said" : "other bytes") +
                       (after.mode == before.mode ? ", mode kept" : ", mode changed") +
                       (after.uid == before.uid ? ", owner kept" : ", owner changed") +
                       (after.inode == before.inode ? ", inode kept" : ", inode changed") +
                       (entriesOf(folder) == entries ? ", names kept" : ", names changed");
            });
        if (!run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), run.skipped);
            continue;
        }
        EXPECT_EQ(run.refusals, std::vector<std::string>{c.message.toStdString()});
        EXPECT_EQ(run.after, "bytes as said, mode kept, owner kept, inode kept, names kept");
        if (ofItsOwn) {
            EXPECT_EQ(entriesOf(locked), QStringList()); // the file system went with the child
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A save killed after any step of its new file (made, filled, given the old
// owner, an attribute of its own taken away, one of the old file's given,
// whole) leaves that file beside the old one, under a name of its own: the
// next save does not meet it, succeeds, and the file has its bytes. The
// killed save runs in a child process that ends at the step.
TEST_F(SavingTest, ASaveKilledPartWayStopsNoLaterSave)
{
    makeFolder(QStringLiteral("kept"), 0755);
    // New files in the folder get an access list of their own, which the
    // old file has not.
    const QByteArray folderList = OneUserList(7, kOtherUser, 7, 5, 7, 5);
    const bool lists = ::setxattr(encoded(path(QStringLiteral("kept"))).constData(), "system.posix_acl_default",
                                  folderList.constData(), size_t(folderList.size()), 0) == 0;
    makeFile(QStringLiteral("kept/file.dat"), 0644);
    const QString file = path(QStringLiteral("kept/file.dat"));
    ::lremovexattr(encoded(file).constData(), "system.posix_acl_access");
    const bool tagged = ::lsetxattr(encoded(file).constData(), "user.xdg.tags", "plum", 4, 0) == 0;
    const auto leftovers = [this] {
        return QDir(path(QStringLiteral("kept"))).entryList({QStringLiteral("KOVA-215.*")}, QDir::Files | QDir::Hidden);
    };
    QStringList skipped;
    for (const NewFileStep step : {NewFileStep::Created, NewFileStep::Filled, NewFileStep::OwnerGiven,
                                   NewFileStep::AttributeRemoved, NewFileStep::AttributeGiven, NewFileStep::Whole}) {
        SCOPED_TRACE(int(step));
        if ((step == NewFileStep::AttributeRemoved && !lists) || (step == NewFileStep::AttributeGiven && !tagged)) {
            skipped << QStringLiteral("step %1: the test's file system keeps no such attribute").arg(int(step));
            continue;
        }
        const int before = int(leftovers().size());
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const ChildRun run = inChild(false, [&] {
            SaveHooks().newFileStep = [step](int, NewFileStep reached) {
                if (reached == step)
                    ::_exit(0); // as if killed: nothing after this step runs
            };
            saveAs(file);
        });
        EXPECT_EQ(run.skipped, QString());
        ASSERT_EQ(int(leftovers().size()), before + 1) << "the save was not stopped at its step";

        editAndSave("MnuFileSaveAs", file);
        EXPECT_EQ(refusals(), std::vector<std::string>());
        EXPECT_EQ(readAll(file), EncodeDataFile(Image()));
        EXPECT_EQ(int(leftovers().size()), before + 1);
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A file that is a mount point (another file mounted over it, in the save's
// child process's own mount namespace) cannot be replaced: the system
// refuses the rename ("Device or resource busy"), which is no refusal to
// write into the file itself. The save fails with the system's reason and
// nothing is written: neither the file mounted over it nor the file below.
TEST_F(SavingTest, AFileThatIsAMountPointIsNeitherReplacedNorWrittenInto)
{
    makeFile(QStringLiteral("below.dat"), 0644);
    makeFile(QStringLiteral("over.dat"), 0644);
    writeAll(path(QStringLiteral("over.dat")), QByteArray(3000, 'o'));
    const std::map<QString, QByteArray> before = tree(dir.path());
    Image().set(0x300, uint8_t(Image().at(0x300) + 1));
    const ChildRun run = inChild(
        false, [&] { saveAs(path(QStringLiteral("below.dat"))); },
        [&]() -> QByteArray {
            const QByteArray why = OwnMounts("/");
            if (!why.isEmpty())
                return why;
            if (::mount(encoded(path(QStringLiteral("over.dat"))).constData(),
                        encoded(path(QStringLiteral("below.dat"))).constData(), nullptr, MS_BIND, nullptr) != 0)
                return "a file could not be mounted over another here (mount --bind)";
            return MountsMade();
        },
        [&]() -> QByteArray {
            return readAll(path(QStringLiteral("below.dat"))) == readAll(path(QStringLiteral("over.dat")))
                       ? "mounted"
                       : "not mounted";
        });
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_EQ(run.after, "mounted");
    EXPECT_EQ(run.refusals,
              std::vector<std::string>{refusal(QStringLiteral("below.dat"), qt_error_string(EBUSY)).toStdString()});
    EXPECT_EQ(tree(dir.path()), before);
}

// A new file whose rename over the old file the system refuses ("Operation
// not permitted": here the folder turns sticky, owned by another user, and
// the saving root may no longer override that, just before the rename)
// cannot replace it: the bytes go into the file itself, which keeps its mode,
// owner and inode. The new file, which that folder will not let go either,
// stays beside it.
TEST_F(SavingTest, ANewFileTheSystemWillNotLetReplaceTheOldGoesIntoIt)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give files to other users and take its own rights away: not run";
    makeFolder(QStringLiteral("turns-sticky"), 0777, kOtherUser, kOtherUser);
    makeFile(QStringLiteral("turns-sticky/theirs.dat"), 0666, kUser, kUserGroup);
    // The folder turns sticky and the saving root may no longer override
    // that once the new file is whole, just before its rename.
    SaveHooks().newFileStep = [this](int, NewFileStep step) {
        if (step == NewFileStep::Whole &&
            (::chmod(encoded(path(QStringLiteral("turns-sticky"))).constData(), 01777) != 0 ||
             !DropCapabilities({CAP_FOWNER}).isEmpty()))
            ::_exit(3);
    };
    const QString why = expectSavedAsItWas(path(QStringLiteral("turns-sticky/theirs.dat")), false, false, 1);
    ResetFileSaveHooks();
    EXPECT_EQ(why, QString());
}

// What the system's own open for writing makes of `path`, as the same user
// in the same place: the bytes written through it and the file cut to their
// length, then "written", or the system's reason for refusing it.
QByteArray SystemWrites(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return qt_error_string(errno).toUtf8();
    const bool written =
        ::pwrite(fd, bytes.constData(), size_t(bytes.size()), 0) == bytes.size() && ::ftruncate(fd, bytes.size()) == 0;
    ::close(fd);
    return written ? "written" : "not all written";
}

// A process of a mount namespace of its own, in which a small file system
// of its own, holding f.dat (0666), covers `folder`; it becomes user kUser
// where `asOtherUser`, whom it lets reach its /proc entries, and lives until
// it is killed or this process ends. Its process id, or -1 where none could
// be had. For a child process alone.
pid_t HoldOtherMounts(const QString &folder, bool asOtherUser)
{
    int ready[2];
    if (::pipe2(ready, O_CLOEXEC) != 0)
        return -1;
    const pid_t parent = ::getpid();
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        if (!EndsWith(parent))
            ::_exit(1);
        const QString file = folder + QStringLiteral("/f.dat");
        if (!OwnMounts("/").isEmpty() ||
            ::mount("tmpfs", encoded(folder).constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
            ::_exit(1);
        QFile held(file);
        if (!held.open(QIODevice::WriteOnly) || held.write("held elsewhere") != 14 || !held.flush() ||
            ::chmod(encoded(file).constData(), 0666) != 0)
            ::_exit(1);
        // It ends with its parent, also where the user switch clears that.
        if (asOtherUser &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(kUserGroup, kUserGroup, kUserGroup) != 0 ||
             ::setresuid(kUser, kUser, kUser) != 0 || ::prctl(PR_SET_DUMPABLE, 1) != 0 || !EndsWith(parent)))
            ::_exit(1);
        if (::write(ready[1], "R", 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 0;
    const bool held = holder > 0 && ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    if (!held && holder > 0) {
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
    }
    return held ? holder : -1;
}

// A path is found as the system's own open finds it. Each case's tree is made
// twice; in a child process the system's open writes through the path in the
// one, and in another the save in the other, from the same working folder, as
// the same user (kUser where the tests run as root, to whom root's folders
// "priv" and "locked" are shut; else the user, whose own are shut by their
// modes) and under the same conditions, the machine's own guard on files in
// shared folders among them. The same file takes the same bytes in both, or
// both are refused for the same reason.
TEST_F(SavingTest, APathIsFoundAsTheSystemFindsIt)
{
    const bool root = ::geteuid() == 0;
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    enum Condition {
        Plain,
        Removed,    // the working folder is removed once the child is in it
        Covered,    // a file system is mounted over the working folder once the child is in it
        Outside,    // the child's root folder is put below its working folder
        NameIsGone, // the path is /proc/self/fd/N of an open file whose name is gone
        Elsewhere,  // the path is /proc/PID/root/... of a process whose own mount shows another "pub"
        NoLinks,    // the case's tree is a mount of the child's own that follows no link (nosymfollow)
        SomeLinks   // its folder "nolinks" alone is such a mount
    };
    struct Case {
        const char *what;
        const char *workIn; // the working folder, in the case's tree
        const char *saved;  // the path, from there
        int refusal;        // the system's errno, or 0 where it writes
        Condition condition = Plain;
        bool shut = false;   // needs a folder shut to the saving user
        int guardedFrom = 0; // another user's file, refused ("Permission denied") from this fs.protected_regular on
    };
    // The system takes a path of PATH_MAX - 1 bytes, and no longer one.
    const QByteArray longest = QByteArray("./").repeated(2043) + "pub/f.dat";
    const QByteArray tooLong = QByteArray("./").repeated(2043) + "pub//f.dat";
    // As long in bytes, in fewer characters: "文" takes three.
    const QByteArray tooLongInBytes = QByteArray("./").repeated(2042) + "pub//\xe6\x96\x87.dat";
    const int machinesGuard = MachinesFileGuard();
    const Case cases[] = {
        {"a file", ".", "pub/f.dat", 0},
        {"a new name", ".", "pub/new.dat", 0},
        {"a name through a folder the user may not search and back", ".", "priv/../pub/f.dat", EACCES, Plain, true},
        {"a link to such a name", ".", "to-priv", EACCES, Plain, true},
        {"a file named as a folder", ".", "pub/f.dat/", EISDIR},
        {"a folder named as a folder", ".", "pub/", EISDIR},
        {"a name not there named as a folder", ".", "pub/new/", EISDIR},
        {"a folder named by its last dot", ".", "pub/.", EISDIR},
        {"a link to a file named as a folder", ".", "to-slash", EISDIR},
        {"a file named as a folder in a folder not there", ".", "none/f.dat/", ENOENT},
        {"links in a chain, doubled slashes and dots", ".", "chain", 0},
        {"an absolute link", ".", "absolute", 0},
        {"a link to a file not yet there", ".", "dangling", 0},
        {"a link to a folder not there", ".", "nowhere", ENOENT},
        {"a working folder since removed", "gone", "../pub/f.dat", 0, Removed},
        {"a working folder below a folder the user may not search", "locked/inner", "f.dat", 0, Plain, true},
        {"a working folder a mount has since covered", "work", "f.dat", 0, Covered},
        {"a working folder outside the root folder", "work", "f.dat", 0, Outside},
        {"an open file whose name is gone", ".", "", 0, NameIsGone},
        {"a file in another process's mount namespace", ".", "", 0, Elsewhere},
        {"a file on a mount that follows no link", ".", "pub/f.dat", 0, NoLinks},
        {"a link to a file on a mount that follows no link", ".", "absolute", ELOOP, NoLinks},
        {"a link to a file not yet there on a mount that follows no link", ".", "dangling", ELOOP, NoLinks},
        {"a path of PATH_MAX - 1 bytes", ".", longest.constData(), 0},
        {"a path of PATH_MAX bytes", ".", tooLong.constData(), ENAMETOOLONG},
        {"a path of PATH_MAX bytes in fewer characters", ".", tooLongInBytes.constData(), ENAMETOOLONG},
        {"a link to a link on a mount that follows no link", ".", "to-nolinks", ELOOP, SomeLinks},
        {"a descriptor that is not open", ".", "/proc/self/fd/987", ENOENT},
        {"another user's file in a sticky folder all may write into", ".", "shared-all/f.dat", 0, Plain, false, 1},
        {"another user's file in a sticky folder its group may write into", ".", "shared-group/f.dat", 0, Plain, false,
         2},
    };
    // The tree each case starts from; the saving user's but for the shut folders.
    const auto make = [&](const QString &top) {
        for (const char *folder : {"pub", "priv", "locked/inner", "work", "gone", "jail", "nolinks"})
            ASSERT_TRUE(QDir().mkpath(top + '/' + QLatin1String(folder)));
        for (const char *file : {"pub/f.dat", "priv/f.dat", "locked/inner/f.dat", "work/f.dat"})
            writeAll(top + '/' + QLatin1String(file), QByteArray(3000, 'z'));
        for (const auto &[link, target] : {std::pair{"to-priv", QStringLiteral("priv/../pub/f.dat")},
                                           {"to-slash", QStringLiteral("pub/f.dat/")},
                                           {"chain", QStringLiteral("pub/../hop")},
                                           {"hop", QStringLiteral(".//pub/./f.dat")},
                                           {"absolute", top + QStringLiteral("/pub/f.dat")},
                                           {"dangling", QStringLiteral("pub/n.dat")},
                                           {"nowhere", QStringLiteral("none/n.dat")},
                                           {"nolinks/hop", QStringLiteral("../pub/f.dat")},
                                           {"to-nolinks", QStringLiteral("nolinks/hop")}})
            ASSERT_TRUE(QFile::link(target, top + '/' + QLatin1String(link)));
        if (!root)
            return;
        const std::function<void(const QString &)> give = [&](const QString &name) {
            ASSERT_EQ(::lchown(encoded(name).constData(), kUser, kUserGroup), 0) << name.toStdString();
            if (QFileInfo(name).isDir() && !QFileInfo(name).isSymLink())
                for (const QString &entry : entriesOf(name))
                    give(name + '/' + entry);
        };
        give(top);
        for (const char *shut : {"priv", "locked"}) {
            ASSERT_EQ(::chown(encoded(top + '/' + QLatin1String(shut)).constData(), 0, 0), 0);
            ASSERT_EQ(::chmod(encoded(top + '/' + QLatin1String(shut)).constData(), 0700), 0);
        }
        // Root's sticky folders, one all may write into and one its group
        // may, each holding another user's file all may write.
        for (const auto &[shared, mode] : {std::pair{"shared-all", 01777}, {"shared-group", 01770}}) {
            const QString folder = top + '/' + QLatin1String(shared);
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_EQ(::chown(encoded(folder).constData(), 0, kTeamGroup), 0);
            ASSERT_EQ(::chmod(encoded(folder).constData(), mode_t(mode)), 0);
            writeAll(folder + QStringLiteral("/f.dat"), QByteArray(3000, 'z'));
            ASSERT_EQ(::chown(encoded(folder + QStringLiteral("/f.dat")).constData(), kOtherUser, kOtherUser), 0);
            ASSERT_EQ(::chmod(encoded(folder + QStringLiteral("/f.dat")).constData(), 0666), 0);
        }
    };
    // A user other than root is shut out of its own folders by their modes
    // alone: "priv" and "locked" are shut once the child is in its working
    // folder, and opened again for the test to look at and remove.
    const auto shutOwn = [](const QString &top, mode_t mode) {
        for (const char *shut : {"priv", "locked"})
            if (::chmod(encoded(top + '/' + QLatin1String(shut)).constData(), mode) != 0)
                return false;
        return true;
    };
    // The tree as it ends, links read as their text with the tree's own path taken out.
    const auto ended = [](const QString &top) {
        std::map<QString, QByteArray> entries = tree(top);
        for (auto &[name, value] : entries)
            value.replace(encoded(top), "@");
        return entries;
    };

    QStringList skipped;
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.guardedFrom && (!root || machinesGuard < 0)) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what),
                                                    root ? QStringLiteral("fs.protected_regular cannot be read here")
                                                         : QStringLiteral("only root may give a file to another user"));
            continue;
        }
        const QString tops[] = {path(QStringLiteral("%1-system").arg(++number)),
                                path(QStringLiteral("%1-save").arg(number))};
        for (const QString &top : tops)
            ASSERT_NO_FATAL_FAILURE(make(top));
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const QByteArray bytes = EncodeDataFile(Image());

        QByteArray outcomes[2];
        std::vector<std::string> refusalsShown;
        for (int side = 0; side < 2; ++side) {
            const QString top = tops[side];
            QByteArray saved = c.saved;
            QByteArray written; // what the system's open said
            int openFile = -1;
            pid_t holder = -1; // the process of another mount namespace
            const ChildRun run = inChild(
                root,
                [&] {
                    if (side == 0)
                        written = SystemWrites(saved, bytes);
                    else
                        saveAs(QFile::decodeName(saved));
                },
                [&]() -> QByteArray {
                    const QByteArray work = encoded(top + '/' + QLatin1String(c.workIn));
                    if (::chdir(work.constData()) != 0)
                        return "the working folder could not be entered";
                    if (c.shut && !root && !shutOwn(top, 0))
                        return "the user's own folders could not be shut";
                    if (c.condition == NoLinks || c.condition == SomeLinks) {
                        const QByteArray why = OwnMounts("/");
                        if (!why.isEmpty())
                            return why;
                        const QByteArray mounted =
                            encoded(c.condition == NoLinks ? top : top + QStringLiteral("/nolinks"));
                        mount_attr noLinks{};
                        noLinks.attr_set = MOUNT_ATTR_NOSYMFOLLOW;
                        if (::mount(mounted.constData(), mounted.constData(), nullptr, MS_BIND | MS_REC, nullptr) !=
                                0 ||
                            ::syscall(SYS_mount_setattr, AT_FDCWD, mounted.constData(), AT_RECURSIVE, &noLinks,
                                      sizeof noLinks) != 0)
                            return "no mount that follows no link could be made here (mount_setattr, " +
                                   qt_error_string(errno).toUtf8() + ")";
                        // The working folder, found again on the new mount.
                        if (::chdir(work.constData()) != 0)
                            return "the working folder could not be entered on the new mount";
                        const QByteArray dropped = MountsMade();
                        if (!dropped.isEmpty())
                            return dropped;
                    }
                    if (c.condition == Removed && ::rmdir(work.constData()) != 0)
                        return "the working folder could not be removed";
                    if (c.condition == Covered || c.condition == Outside) {
                        const QByteArray why = OwnMounts("/");
                        if (!why.isEmpty())
                            return why;
                        if (c.condition == Covered &&
                            ::mount("tmpfs", work.constData(), "tmpfs", 0, "size=64k,mode=0777") != 0)
                            return "the working folder could not be covered here (mount)";
                        // The test's folder is there in the new root too, for the
                        // user switch's check that it can be reached.
                        const QString jail = top + QStringLiteral("/jail");
                        if (c.condition == Outside &&
                            (!QDir().mkpath(jail + dir.path()) || ::chroot(encoded(jail).constData()) != 0))
                            return "the root folder could not be moved here (chroot)";
                        const QByteArray dropped = MountsMade();
                        if (!dropped.isEmpty())
                            return dropped;
                    }
                    if (c.condition == NameIsGone) {
                        const QByteArray name = encoded(top + QStringLiteral("/pub/gone.dat"));
                        openFile = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL, 0666);
                        if (openFile < 0 || ::fchmod(openFile, 0666) != 0 || ::write(openFile, "zzz", 3) != 3 ||
                            ::unlink(name.constData()) != 0)
                            return "no open file without a name could be had";
                        if (::access("/proc/self/fd", F_OK) != 0)
                            return "/proc is not there";
                        saved = "/proc/self/fd/" + QByteArray::number(openFile);
                    }
                    if (c.condition == Elsewhere) {
                        holder = HoldOtherMounts(top + QStringLiteral("/pub"), root);
                        if (holder < 0)
                            return "no process of another mount namespace could be had here";
                        saved = "/proc/" + QByteArray::number(holder) + "/root" + encoded(top) + "/pub/f.dat";
                    }
                    return {};
                },
                [&]() -> QByteArray {
                    if (holder > 0) {
                        const QByteArray there = readAll(QFile::decodeName(saved));
                        ::kill(holder, SIGKILL);
                        ::waitpid(holder, nullptr, 0);
                        return written + '|' + there;
                    }
                    if (openFile < 0)
                        return written + '|';
                    QByteArray held(4096, '\0');
                    const ssize_t n = ::pread(openFile, held.data(), size_t(held.size()), 0);
                    return written + '|' + (n < 0 ? QByteArray("unreadable") : held.left(n));
                });
            if (c.shut && !root) {
                ASSERT_TRUE(shutOwn(top, 0700));
            }
            if (!run.skipped.isEmpty()) {
                skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), run.skipped);
                break;
            }
            if (side == 0) {
                outcomes[0] = run.after;
            } else {
                outcomes[1] = (run.refusals.empty() ? QByteArray("written") : QByteArray("refused")) + run.after;
                refusalsShown = run.refusals;
            }
        }
        if (outcomes[1].isEmpty())
            continue;
        // The guard on files in shared folders refuses at the machine's own setting.
        const int refusal = c.guardedFrom ? (machinesGuard >= c.guardedFrom ? EACCES : 0) : c.refusal;
        const QByteArray expected = refusal ? qt_error_string(refusal).toUtf8() : QByteArray("written");
        EXPECT_TRUE(outcomes[0].startsWith(expected + '|')) << outcomes[0].toStdString();
        if (refusal == 0) {
            EXPECT_EQ(outcomes[1], outcomes[0]);
        } else {
            EXPECT_EQ(refusalsShown.size(), 1u);
            for (const std::string &shown : refusalsShown)
                EXPECT_TRUE(QString::fromStdString(shown).endsWith('\n' + qt_error_string(refusal))) << shown;
        }
        EXPECT_EQ(ended(tops[1]), ended(tops[0]));
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// No one who swaps the folders of the path while a save runs makes it change
// a file elsewhere. Another user owns the folder "their" on the path, and
// exchanges its folder "x", which all may write into, with its link to the
// folder "y" as fast as it can, while the save runs many times over
// their/x/f.dat, a file the saver may replace (another user's where root
// saves, the user's own where a user saves). y/f.dat, of two names, is
// written into where the save finds it there: it stays one file under both
// names, with its owner and mode (its bytes may be the document's, as the
// system's own open would leave them), and no new file is left in either
// folder. A save that named the folders of the path again after it found
// them would now and then put the new file made in x in the place of
// y/f.dat.
TEST_F(SavingTest, FoldersSwappedDuringASaveChangeNoFileElsewhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may have a folder of the path owned by another user: not run";
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    struct Case {
        const char *what;
        bool asOtherUser; // kUser saves, else root
        uid_t inX;        // the owner of x/f.dat
        mode_t inXMode;
        uid_t owner; // of y and y/f.dat
        mode_t folderMode;
        mode_t fileMode;
    };
    const Case cases[] = {
        {"root saves another user's file; y and its file root's", false, kOtherUser, 0666, 0, 0755, 0644},
        {"a user saves its own file in another user's folder; y and its file the user's, private", true, kUser, 0644,
         kUser, 0700, 0600},
    };
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString top = QString::number(++number);
        makeFolder(top + QStringLiteral("/their"), 0755, kOtherUser, kOtherUser);
        makeFolder(top + QStringLiteral("/their/x"), 0777, kOtherUser, kOtherUser);
        makeFile(top + QStringLiteral("/their/x/f.dat"), c.inXMode, c.inX, c.inX);
        makeFolder(top + QStringLiteral("/y"), c.folderMode, c.owner, c.owner);
        makeFile(top + QStringLiteral("/y/f.dat"), c.fileMode, c.owner, c.owner);
        const QString file = path(top + QStringLiteral("/y/f.dat"));
        const QString secondName = path(top + QStringLiteral("/y/second.dat"));
        ASSERT_EQ(::link(encoded(file).constData(), encoded(secondName).constData()), 0);
        const QByteArray x = encoded(path(top + QStringLiteral("/their/x")));
        const QByteArray xl = encoded(path(top + QStringLiteral("/their/xl")));
        ASSERT_EQ(::symlink(encoded(path(top + QStringLiteral("/y"))).constData(), xl.constData()), 0);
        ASSERT_EQ(::lchown(xl.constData(), kOtherUser, kOtherUser), 0);
        const ino_t inode = stateOf(file).inode;

        // A save met the exchange where its bytes went to y.
        const Race raced = race(path(top + QStringLiteral("/their/x/f.dat")), c.asOtherUser, x, xl,
                                [&] { return refusals().empty() && readAll(file) == EncodeDataFile(Image()); });
        if (!raced.run.skipped.isEmpty())
            GTEST_SKIP() << raced.run.skipped.toStdString();
        EXPECT_GT(raced.exchanges, 0) << "the other user's exchanges did not run";
        EXPECT_GE(raced.saved, raced.saves / 2) << "saves that went through, of " << raced.saves;
        EXPECT_GE(raced.met, kRaceEnough) << "saves whose bytes went to y, of " << raced.saves;
        const FileState after = stateOf(file);
        EXPECT_EQ(after.inode, inode) << "y/f.dat was replaced";
        EXPECT_EQ(stateOf(secondName).inode, inode);
        EXPECT_EQ(after.uid, c.owner);
        EXPECT_EQ(after.gid, gid_t(c.owner));
        EXPECT_EQ(after.mode, c.fileMode) << std::oct << after.mode;
        EXPECT_EQ(entriesOf(path(top + QStringLiteral("/y"))).join(' '), QStringLiteral("f.dat second.dat"));
        struct stat st {};
        const QString realX =
            ::lstat(x.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? QString::fromUtf8(x) : QString::fromUtf8(xl);
        EXPECT_EQ(entriesOf(realX).join(' '), QStringLiteral("f.dat"));
    }
}

// No one who swaps what the file's name holds while a save runs makes the
// save wait or write a file elsewhere. In a folder of theirs, another user
// exchanges their file of two names, which root's save writes into, as fast
// as it can with
// - a named pipe of theirs that no one reads: no save waits for a reader,
//   every one ends;
// - a third user's link to root's file of two names, the folder sticky and
//   all may write into it, with the system's guard on links in such folders
//   shown on: the link is never followed, root's file never written.
// A save that meets the pipe or the link is refused, also one that meets it
// only as it opens the name it has just looked at; the others write into
// the file, which keeps its owner, mode and inode.
TEST_F(SavingTest, ANameSwappedDuringASaveIsNeitherWaitedOnNorFollowed)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give files to other users: not run";
    ASSERT_EQ(::chmod(encoded(dir.path()).constData(), 0755), 0);
    makeFolder(QStringLiteral("mine"), 0755);
    makeFile(QStringLiteral("mine/root.dat"), 0644);
    const QString roots = path(QStringLiteral("mine/root.dat"));
    ASSERT_EQ(::link(encoded(roots).constData(), encoded(path(QStringLiteral("mine/second.dat"))).constData()), 0);
    const FileState rootsBefore = stateOf(roots);
    struct Case {
        const char *what;
        const char *folder; // the other user's
        mode_t folderMode;
        bool pipe; // else the link to root's file
    };
    const Case cases[] = {
        {"a named pipe of the other user's that no one reads", "their", 0755, true},
        {"a third user's link to root's file in a sticky folder, the guard shown on", "shared", 01777, false},
    };
    QStringList skipped;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QLatin1String(c.folder);
        // The file is the folder owner's, whom the system's guard on other
        // users' files in shared folders lets root open it for.
        makeFolder(folder, c.folderMode, kOtherUser, kOtherUser);
        makeFile(folder + QStringLiteral("/f.dat"), 0666, kOtherUser, kOtherUser);
        const QString file = path(folder + QStringLiteral("/f.dat"));
        const QByteArray swapped = encoded(path(folder + QStringLiteral("/swapped")));
        ASSERT_EQ(::link(encoded(file).constData(), encoded(path(folder + QStringLiteral("/second.dat"))).constData()),
                  0);
        ASSERT_EQ(c.pipe ? ::mkfifo(swapped.constData(), 0600)
                         : ::symlink(encoded(roots).constData(), swapped.constData()),
                  0);
        ASSERT_EQ(::lchown(swapped.constData(), c.pipe ? kOtherUser : kUser, c.pipe ? kOtherUser : kUserGroup), 0);
        if (c.pipe) {
            ASSERT_EQ(::chmod(swapped.constData(), 0666), 0);
        }
        const ino_t inode = stateOf(file).inode;

        // A save met the exchange between its look at the name and its open
        // where it was refused, but not as its look at a pipe or a link
        // refuses it.
        const std::string looked = refusal(QStringLiteral("f.dat"), c.pipe ? QStringLiteral("It is not a regular file.")
                                                                           : qt_error_string(EACCES))
                                       .toStdString();
        const Race raced = race(
            file, false, encoded(file), swapped,
            [&] {
                const std::vector<std::string> shown = refusals();
                return !shown.empty() && shown != std::vector<std::string>{looked};
            },
            [&] { return c.pipe ? QByteArray() : ShowTheLinkGuard("1"); });
        if (!raced.run.skipped.isEmpty()) {
            skipped << QStringLiteral("%1: %2").arg(QLatin1String(c.what), raced.run.skipped);
            continue;
        }
        EXPECT_GT(raced.exchanges, 0) << "the other user's exchanges did not run";
        EXPECT_GE(raced.saved, kRaceEnough) << "saves that went through, of " << raced.saves;
        EXPECT_GE(raced.met, kRaceEnough)
            << "saves that met the exchange between their look and their open, of " << raced.saves;
        // The file, under whichever name it now has.
        struct stat st {};
        const QString now =
            ::lstat(encoded(file).constData(), &st) == 0 && S_ISREG(st.st_mode) ? file : QFile::decodeName(swapped);
        const FileState after = stateOf(now);
        EXPECT_EQ(after.inode, inode);
        EXPECT_EQ(after.uid, kOtherUser);
        EXPECT_EQ(after.mode, mode_t(0666)) << std::oct << after.mode;
        EXPECT_EQ(QDir(path(folder))
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                      .join(' '),
                  QStringLiteral("f.dat second.dat swapped"));
        const FileState rootsAfter = stateOf(roots);
        EXPECT_EQ(rootsAfter.bytes, rootsBefore.bytes) << "root's file was written";
        EXPECT_EQ(rootsAfter.inode, rootsBefore.inode);
        EXPECT_EQ(rootsAfter.uid, rootsBefore.uid);
        EXPECT_EQ(rootsAfter.mode, rootsBefore.mode) << std::oct << rootsAfter.mode;
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

// A name that becomes something else between the save's look at it and its
// open (another program renames over it just then) is neither followed nor
// waited on, at any setting of the system's guards: in a folder that is not
// sticky, where the system would follow a link, a link to another file
// makes the save fail, and that file keeps its bytes; a named pipe no one
// reads makes it fail at once. The save runs in a child process, which the
// test waits on a limited time.
TEST_F(SavingTest, ANameChangedBetweenTheLookAndTheOpenIsNeitherFollowedNorWaitedOn)
{
    makeFolder(QStringLiteral("mine"), 0755);
    makeFolder(QStringLiteral("elsewhere"), 0755);
    makeFile(QStringLiteral("elsewhere/other.dat"), 0644);
    const QString other = path(QStringLiteral("elsewhere/other.dat"));
    const QString file = path(QStringLiteral("mine/f.dat"));
    const QByteArray swapped = encoded(path(QStringLiteral("mine/swapped")));
    struct Case {
        const char *what;
        bool pipe; // else a link to the other file
        int error; // the system's answer to the save's open
    };
    const Case cases[] = {
        {"a link to another file", false, ELOOP},
        {"a named pipe no one reads", true, ENXIO},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        makeFile(QStringLiteral("mine/f.dat"), 0644);
        ASSERT_EQ(
            c.pipe ? ::mkfifo(swapped.constData(), 0644) : ::symlink("../elsewhere/other.dat", swapped.constData()), 0);
        const FileState otherBefore = stateOf(other);
        Image().set(0x300, uint8_t(Image().at(0x300) + 1));
        const ChildRun run = inChild(false, [&] {
            SaveHooks().failing = [&](SaveCall call) {
                if (call == SaveCall::OpenOldFile)
                    ::rename(swapped.constData(), encoded(file).constData());
                return 0;
            };
            saveAs(file);
        });
        ASSERT_EQ(run.skipped, QString());
        EXPECT_EQ(run.refusals,
                  std::vector<std::string>{refusal(QStringLiteral("f.dat"), qt_error_string(c.error)).toStdString()});
        struct stat st {};
        ASSERT_EQ(::lstat(encoded(file).constData(), &st), 0);
        EXPECT_EQ(c.pipe ? S_ISFIFO(st.st_mode) : S_ISLNK(st.st_mode), true) << "the name was not changed";
        const FileState otherAfter = stateOf(other);
        EXPECT_EQ(otherAfter.bytes, otherBefore.bytes) << "the file the link leads to was written";
        EXPECT_EQ(otherAfter.inode, otherBefore.inode);
        EXPECT_EQ(QDir(path(QStringLiteral("mine")))
                      .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("f.dat")});
        ASSERT_TRUE(QFile::remove(file));
    }
}

// A folder its user may write into and search but not read (mode 0300)
// cannot be opened for its sync: the save goes through a new file all the
// same and is done, as only the sync of the folder is left out. The save
// runs in a child process that may not override modes, root included.
TEST_F(SavingTest, AFolderTheUserMayNotReadTakesTheSave)
{
    makeFolder(QStringLiteral("drop"), 0755);
    makeFile(QStringLiteral("drop/f.dat"), 0644);
    const QString file = path(QStringLiteral("drop/f.dat"));
    const FileState before = stateOf(file);
    ASSERT_NO_FATAL_FAILURE(setModeAndOwner(QStringLiteral("drop"), 0300, uid_t(-1), gid_t(-1)));
    Image().set(0x300, uint8_t(Image().at(0x300) + 1));
    const ChildRun run = inChild(
        false, [&] { saveAs(file); }, MayNotOverridePermissions,
        [&]() -> QByteArray { return Document().dataFileName == file && !FrameDataChanged() ? "saved" : "unsaved"; });
    ASSERT_NO_FATAL_FAILURE(setModeAndOwner(QStringLiteral("drop"), 0755, uid_t(-1), gid_t(-1)));
    if (!run.skipped.isEmpty())
        GTEST_SKIP() << run.skipped.toStdString();
    EXPECT_EQ(run.refusals, std::vector<std::string>());
    EXPECT_EQ(run.after, "saved");
    const FileState after = stateOf(file);
    EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
    EXPECT_NE(after.inode, before.inode) << "not saved through a new file";
    EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
    EXPECT_EQ(entriesOf(path(QStringLiteral("drop"))), QStringList{QStringLiteral("f.dat")});
}

// A new file that cannot be made whole, at any of its steps, for a full
// disk, a quota or a failing device, leaves the old file whole and nothing
// beside it: the save fails with the system's reason. Only the system's
// refusal to give it the old file's owner or an attribute sends the bytes
// into the old file itself. A folder the disk does not confirm after the
// rename is said, one that cannot be opened for its sync (a failing device)
// or whose sync fails included; only a folder the user may not read goes
// without its sync, and a file system that keeps no sync of folders
// ("Invalid argument") is taken as having kept it. A failing disk is no
// refusal to write the file. A write into the file itself that fails says
// whether any of its bytes went in. Each failure is the system's answer as a
// test gives it.
TEST_F(SavingTest, ANewFileThatCannotBeMadeWholeLeavesTheOldFileWhole)
{
    const bool root = ::geteuid() == 0;
    makeFolder(QStringLiteral("kept"), 0755);
    // New files in the folder get an access list of their own, which the old
    // file has not, to take away.
    const QByteArray folderList = OneUserList(7, kOtherUser, 7, 5, 7, 5);
    const bool lists = ::setxattr(encoded(path(QStringLiteral("kept"))).constData(), "system.posix_acl_default",
                                  folderList.constData(), size_t(folderList.size()), 0) == 0;
    const QString file = path(QStringLiteral("kept/file.dat"));
    const QString twoNames = path(QStringLiteral("kept/two.dat"));
    enum Outcome {
        Refused,  // the old file whole, nothing beside it
        InPlace,  // the bytes in the old file itself
        Replaced, // the new file in place of the old, the save not reported done
        Saved,    // the new file in place of the old, the save done
        Damaged,  // part of the bytes in the old file itself
    };
    struct Case {
        SaveCall call;
        int error;
        Outcome outcome;
        bool ofTwoNames = false;  // saved over a file of two names, which is written into
        bool ofNewLength = false; // the file already as long as the new bytes, else longer
    };
    const QString damaged = QStringLiteral("The file may be damaged: only part of it was written.\n");
    const Case cases[] = {
        {SaveCall::OpenOldFile, EIO, Refused},
        {SaveCall::LookAtFolder, EIO, Refused}, // a failing disk, no refusal to write the file
        {SaveCall::Create, ENOSPC, Refused},
        {SaveCall::Create, EDQUOT, Refused},
        {SaveCall::Fill, ENOSPC, Refused},
        {SaveCall::Fill, EIO, Refused},
        {SaveCall::GiveOwner, ENOSPC, Refused},
        {SaveCall::GiveOwner, EPERM, InPlace},
        {SaveCall::RemoveAttribute, ENOSPC, Refused},
        {SaveCall::GiveAttribute, ENOSPC, Refused},
        {SaveCall::GiveAttribute, EDQUOT, Refused},
        {SaveCall::GiveAttribute, EPERM, InPlace},
        {SaveCall::GiveMode, EIO, Refused},
        {SaveCall::SyncNewFile, EIO, Refused},
        {SaveCall::SyncNewFile, ENOSPC, Refused},
        {SaveCall::Replace, ENOSPC, Refused},
        {SaveCall::Replace, EIO, Refused},
        {SaveCall::OpenFolder, EIO, Replaced}, // a failing device since the rename
        {SaveCall::OpenFolder, EACCES, Saved}, // a folder the user may search but not read
        {SaveCall::SyncFolder, EIO, Replaced},
        {SaveCall::SyncFolder, EROFS, Replaced},  // the file system went read-only since the rename
        {SaveCall::SyncFolder, ENOSPC, Replaced}, // or full
        {SaveCall::SyncFolder, EINVAL, Saved},    // a file system that keeps no sync of folders
        {SaveCall::WriteInPlace, ENOSPC, Refused, true},
        {SaveCall::CutInPlace, ENOSPC, Damaged, true},
        {SaveCall::CutInPlace, ENOSPC, InPlace, true, true}, // not cut at all
        {SaveCall::SyncInPlace, EIO, Damaged, true},
    };
    QStringList skipped;
    for (const Case &c : cases) {
        const QString what = QStringLiteral("call %1, %2").arg(int(c.call)).arg(qt_error_string(c.error));
        SCOPED_TRACE(what.toStdString());
        if (c.call == SaveCall::GiveOwner && !root) {
            skipped << what + QStringLiteral(": only root has a file of another owner to replace");
            continue;
        }
        if (c.call == SaveCall::RemoveAttribute && !lists) {
            skipped << what + QStringLiteral(": the test's file system keeps no access lists");
            continue;
        }
        makeFile(QStringLiteral("kept/file.dat"), 0640, root ? kUser : uid_t(-1), root ? kTeamGroup : gid_t(-1));
        if (c.ofNewLength) {
            ASSERT_EQ(::truncate(encoded(file).constData(), EncodeDataFile(Image()).size()), 0);
        }
        ::lremovexattr(encoded(file).constData(), "system.posix_acl_access"); // the one its folder gave it
        if (::lsetxattr(encoded(file).constData(), "user.xdg.tags", "plum", 4, 0) != 0) {
            skipped << what + QStringLiteral(": the test's file system keeps no user attributes");
            continue;
        }
        QFile::remove(twoNames);
        if (c.ofTwoNames) {
            ASSERT_EQ(::link(encoded(file).constData(), encoded(twoNames).constData()), 0);
        }
        const FileState before = stateOf(file);
        const std::map<QByteArray, QByteArray> attributes = AttributesOf(file);
        const QStringList entries = entriesOf(path(QStringLiteral("kept")));
        const QString named = Document().dataFileName;
        int asked = 0;
        SaveHooks().failing = [&](SaveCall call) {
            if (call != c.call)
                return 0;
            ++asked;
            return c.error;
        };
        editAndSave("MnuFileSaveAs", file);
        ResetFileSaveHooks();
        EXPECT_EQ(asked, c.ofNewLength ? 0 : 1);
        const QString reason = qt_error_string(c.error);
        const FileState after = stateOf(file);
        EXPECT_EQ(entriesOf(path(QStringLiteral("kept"))), entries);
        EXPECT_EQ(after.mode, before.mode) << std::oct << after.mode;
        EXPECT_EQ(after.uid, before.uid);
        EXPECT_EQ(after.gid, before.gid);
        EXPECT_EQ(AttributesOf(file), attributes);
        if (c.outcome != InPlace && c.outcome != Saved) { // the document still to be saved
            EXPECT_EQ(Document().dataFileName, named);
            EXPECT_TRUE(FrameDataChanged());
        }
        switch (c.outcome) {
        case Refused:
            EXPECT_EQ(refusals(), std::vector<std::string>{refusal(QStringLiteral("file.dat"), reason).toStdString()});
            EXPECT_EQ(after.bytes, before.bytes);
            EXPECT_EQ(after.inode, before.inode);
            break;
        case InPlace:
            EXPECT_EQ(refusals(), std::vector<std::string>());
            EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
            EXPECT_EQ(after.inode, before.inode);
            break;
        case Replaced:
            EXPECT_EQ(refusals(),
                      std::vector<std::string>{
                          refusal(QStringLiteral("file.dat"),
                                  QStringLiteral("The disk did not confirm that the file was kept: save it again.\n") +
                                      reason)
                              .toStdString()});
            EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
            EXPECT_NE(after.inode, before.inode);
            break;
        case Saved:
            EXPECT_EQ(refusals(), std::vector<std::string>());
            EXPECT_EQ(after.bytes, EncodeDataFile(Image()));
            EXPECT_NE(after.inode, before.inode);
            EXPECT_EQ(Document().dataFileName, file);
            EXPECT_FALSE(FrameDataChanged());
            break;
        case Damaged:
            EXPECT_EQ(refusals(),
                      std::vector<std::string>{refusal(QStringLiteral("file.dat"), damaged + reason).toStdString()});
            EXPECT_EQ(after.inode, before.inode);
            break;
        }
    }
    if (!skipped.isEmpty())
        GTEST_SKIP() << "not run: " << skipped.join(QStringLiteral("; ")).toStdString();
}

} // namespace
} // namespace kova::test
