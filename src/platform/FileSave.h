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
        Damaged        // the writing into the file itself stopped part way
    };
    Result result = CannotWrite;
    QString error;  // the system's description when the file cannot be written
    QString folder; // FolderRefused: the folder that takes no new file
};

// Writes `bytes` as the whole file `path` through a new file of a short name
// of its own beside it, which replaces the old file only when it is whole:
// all the bytes on the disk, and the old file's owner, group, extended
// attributes (its access list among them) and permission bits, set-ID and
// sticky bits included. A name as long as the folder takes can be saved
// over. The new file keeps no attribute of its own that the old file has not
// (such as the access list a folder gives every new file). The temporary
// folder is never used: the new file is made in the folder of the file it
// replaces.
//
// Until the new file is whole, no one but its owner may open it, and its
// mode's group and other bits are 0, so that a file system that judges by
// the mode alone for a moment lets no one in either: it is made for its
// owner alone (0600, readable and writable by them, whatever the umask or the
// folder's default access list would give it), takes the old owner and group, then the old attributes with
// the access list last and given shut (its mask, or its owning group where
// it has no mask, and its others' entry without rights), and only the last
// step, the old permission bits, opens it as the old file was (the old
// file's group bits are its list's mask).
//
// A user other than root is not shown a file's "trusted." names at all: such
// a user's save through a new file drops them.
//
// A new name, with no file to replace, gets what any new file gets (0666 less
// the umask, the program's user).
//
// A symbolic link is followed as the system follows it: each link's target is
// taken from the folder the link really is in, so the file written is the one
// an open reads; it gets the new bytes and the links stay. A link naming the
// file that the system would not follow for this user (fs.protected_symlinks,
// also where that cannot be read: another user's link in a sticky folder all
// may write into) is not followed: the save fails ("Permission denied") and
// nothing changes. Links in the folders of the path are followed as the
// system follows them. The links are read by the program itself, so a save
// works where /proc is not there (a plain chroot, a sandbox); the guard's
// setting, unreadable there, counts as on.
//
// A file the program's user may not open for writing is neither written nor
// replaced, a read-only file of the user's own included: the save is refused
// (FileRefused) and nothing changes.
//
// The bytes are written into the old file itself, which keeps its owner and
// group, its attributes, its inode and its other names, and its mode but for
// the set-user-ID and set-group-ID bits, which the system clears when a user
// other than root writes into a file, where:
// - the folder takes no new file;
// - the new file cannot be as the old one: its owner and group (a file of
//   another user, or of a group the program's user is not in), or one of
//   its extended attributes (a "security." name for a user other than
//   root, a value the user may not read, a listing that cannot be read);
// - the old file may not be replaced by another: the system refuses the
//   new file's rename over it ("Permission denied", "Operation not
//   permitted": a sticky folder, say);
// - the file has more than one name (hard links), so that every name shows
//   the new bytes.
// Only a failure while the bytes go into the file itself leaves it damaged
// (Damaged). A full disk or any other failure with the new file keeps the old
// file whole, and nothing is left beside it: so does any other failure of
// the rename, such as a file that is a mount point ("Device or resource
// busy"), which is neither replaced nor written into.
// A path that names anything but a regular file (a folder, a named pipe, a
// device, a socket) is of the wrong type and is neither opened nor replaced.
FileSave SaveFileBytes(const QString &path, const QByteArray &bytes);

// The steps of the new file beside the old one, in order.
enum class NewFileStep {
    Created,          // made, empty, its maker's alone
    Filled,           // every byte in
    OwnerGiven,       // the old file's owner and group
    AttributeRemoved, // one of its own that the old file has not
    AttributeGiven,   // one of the old file's; the access list comes last, shut
    Whole             // the old file's permission bits: as the old file was
};

// What a save lets a test watch, process-wide; ResetFileSaveHooks() empties it.
struct FileSaveHooks {
    // Runs after each step of the new file that replaces an old one, with its
    // descriptor, while it still has its own name.
    std::function<void(int fd, NewFileStep step)> newFileStep;
};

FileSaveHooks &SaveHooks();
void ResetFileSaveHooks();

} // namespace kova
