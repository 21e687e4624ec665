#pragma once
// A file's whole contents written so that a failure leaves the old file
// whole wherever the system allows it: through a new file beside it, which
// replaces it only once complete and as the old file was.
#include <QByteArray>
#include <QString>
#include <functional>

namespace kova {

struct FileSave {
    enum Result {
        Ok,
        CannotWrite,   // nothing written: the old file, if any, is whole
        WrongType,     // not a regular file: nothing opened, nothing replaced
        FolderRefused, // a new name, in a folder that takes no new file
        FileRefused,   // the file may not be written, neither replaced nor written into
        Damaged,       // the writing into the file itself stopped part way
        NotKept        // the file holds the new bytes, but the disk did not confirm its folder
    };
    Result result = CannotWrite;
    QString error;  // the system's description when the file cannot be written
    QString folder; // FolderRefused: the folder that takes no new file
};

// Writes `bytes` as the whole file `path` through a new file of a short name
// of its own beside it, which replaces the old file only when it is whole:
// all the bytes on the disk, and the old file's owner, group, extended
// attributes (its access list among them, given in the order the old file
// lists them, so that they fit as they fitted the old file) and permission
// bits, set-ID and sticky bits included. A name as long as the folder takes
// can be saved over. The new file keeps no attribute of its own that the old file has not
// (such as the access list a folder gives every new file). The temporary
// folder is never used: the new file is made in the folder of the file it
// replaces.
//
// Until the new file is whole, no one but its owner may open it, and its
// mode's group and other bits are 0, so that a file system that judges by
// the mode alone for a moment lets no one in either: it is made for its
// owner alone (0600, readable and writable by them, whatever the umask or the
// folder's default access list would give it), takes the old owner and
// group, then the old attributes in the order the old file lists them, the
// access list where it stands there and given shut (its mask, or its owning
// group where it has no mask, and its others' entry without rights), and
// only the last step, the old permission bits, opens it as the old file was
// (the old file's group bits are its list's mask).
//
// A user other than root is not shown a file's "trusted." names at all: such
// a user's save through a new file drops them.
//
// A new name, with no file to replace, gets what any new file gets (0666 less
// the umask, the program's user).
//
// The file is found as the system's own open finds it, and its folder is
// held from then on: the folder part of the path is opened by the system
// itself (relative to the working folder where the path is relative), every
// link and ".." in it followed as its open follows them, and every later step
// (the old file, the new file, the rename, the write in place) is made in
// that folder, so that no one who swaps folders or links on the path
// meanwhile makes the save change a file elsewhere. A path ending in "/"
// (or "." or "..") can only name a folder and is refused as the system's own
// open for writing refuses it ("Is a directory"), once its folder part is
// found.
//
// A symbolic link naming the file is followed as the system follows it: the
// program opens the link itself, reads its target through that handle and
// finds it from the folder the link is in, so the file written is the one an
// open reads; it gets the new bytes and the links stay. A link that the
// system would not follow for this user (fs.protected_symlinks, also where
// that cannot be read: another user's link in a sticky folder all may write
// into) is not followed: the save fails ("Permission denied") and nothing
// changes. On a mount whose links the system follows for no one
// ("nosymfollow"), no link naming the file is followed either: the save
// fails with the system's reason ("Too many levels of symbolic links") and
// nothing changes. A link of the proc file system (/proc/PID/fd/N of an
// open file, say), whose text may name nothing in this namespace, is never
// followed by its text: the system opens it, and the bytes go into the file
// it leads to. What such a link leads to is opened by the system whatever it
// is, a device among them, as the system's own open would open it; only
// then is it found of the wrong type, and it is not written. A
// /proc/self/fd/N of a descriptor that is not open names nothing: the save
// fails with the system's reason ("No such file or directory"). Nothing of
// this needs /proc, so a save works where /proc is not there (a plain
// chroot, a sandbox); the guard's setting, unreadable there, counts as on.
//
// A path of PATH_MAX bytes or more is refused as the system refuses it
// ("File name too long"), whatever the length of its parts.
//
// A file the program's user may not open for writing is neither written nor
// replaced, a read-only file of the user's own included: the save is refused
// (FileRefused) and nothing changes. So is a file the system's guard on
// files in shared folders (fs.protected_regular) keeps the user, root
// included, from opening as for making it: another user's file in a sticky
// folder that all (at 1 and 2) or its group (at 2) may write into, unless the
// file is the folder owner's or the user's own. The program judges it by the
// setting as the system does, counting a setting it cannot read as 2, the
// stricter, and opens the file as for making it, so that the system judges
// it as well.
//
// The bytes are written into the old file itself, which keeps its owner and
// group, its attributes, its inode and its other names, and its mode but for
// the set-user-ID and set-group-ID bits, which the system clears when a user
// other than root writes into a file, where:
// - the folder takes no new file;
// - the system refuses to make the new file as the old one: its owner and
//   group (a file of another user, or of a group the program's user is not
//   in), or one of its extended attributes (a "security." name for a user
//   other than root, a value the user may not read, a listing that cannot be
//   read), or its mode (a set-group-ID bit the system leaves out);
// - the old file may not be replaced by another: the system refuses the
//   new file's rename over it ("Permission denied", "Operation not
//   permitted": a sticky folder, say);
// - the file has more than one name (hard links), so that every name shows
//   the new bytes;
// - the file is reached through a link of the proc file system.
// A file that is a mount point is written into where one of these rules
// sends the bytes into it, as the system's own open would; it is never
// replaced: the system refuses that rename ("Device or resource busy"), which
// is no refusal to write into the file, so the save fails and nothing is
// written.
// The file is cut to the new bytes' length only where it was longer. Only a
// failure while the bytes go into the file itself leaves it damaged
// (Damaged). A full disk, a quota, a failing device or any other failure
// with the new file, at any of its steps, keeps the old file whole, and
// nothing is left beside it: the save fails with the system's reason.
// After the rename the folder goes to the disk too; a failure there leaves
// the new bytes in the file (NotKept), but the save is not reported done.
// Only a folder the program's user may search but not read ("Permission
// denied") goes without it, and only a file system that keeps no sync of
// folders ("Invalid argument") is taken as having kept it; one that cannot
// open the folder (a failing device) or has gone read-only or full since
// the rename has not.
// A path that names anything but a regular file (a folder, a named pipe, a
// device, a socket) is of the wrong type and is neither opened nor replaced,
// but for what a link of the proc file system leads to (above).
FileSave SaveFileBytes(const QString &path, const QByteArray &bytes);

// The steps of the new file beside the old one, in order.
enum class NewFileStep {
    Created,          // made, empty, its maker's alone (0600 less the umask)
    Filled,           // every byte in
    OwnerGiven,       // the old file's owner and group
    AttributeRemoved, // one of its own that the old file has not
    AttributeGiven,   // one of the old file's, in its order; the access list shut
    Whole             // the old file's permission bits: as the old file was
};

// The system calls of a save that a test may make fail, in the order a save
// makes them.
enum class SaveCall {
    OpenOldFile,     // the old file opened for writing, where the path names one
    LookAtFolder,    // the held folder looked at, for the guard on files in shared folders
    Create,          // the new file made
    Fill,            // its bytes written
    GiveOwner,       // the old file's owner and group given
    RemoveAttribute, // one of its own attributes taken away
    GiveAttribute,   // one of the old file's attributes given
    GiveMode,        // the old file's permission bits given
    SyncNewFile,     // the new file to the disk
    Replace,         // the rename over the old file
    OpenFolder,      // the folder opened for its sync
    SyncFolder,      // the folder to the disk
    WriteInPlace,    // bytes written into the old file itself
    CutInPlace,      // the old file cut to the new bytes' length, where it was longer
    SyncInPlace      // the old file to the disk
};

// What a save lets a test watch, process-wide; ResetFileSaveHooks() empties it.
struct FileSaveHooks {
    // Runs after each step of the new file that replaces an old one, with its
    // descriptor, while it still has its own name.
    std::function<void(int fd, NewFileStep step)> newFileStep;
    // Asked before each of the calls above: an errno makes the call fail
    // with it, as though the system had answered so; 0 lets it run.
    std::function<int(SaveCall call)> failing;
};

FileSaveHooks &SaveHooks();
void ResetFileSaveHooks();

} // namespace kova
