#pragma once
// The radio data file (*.dat): exactly 1040 bytes, the tag "WQ6251", ten 0xFF
// bytes, then the 1024 bytes of the memory image in radio-address order.
#include "model/FrameData.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace kova {

constexpr int kDataFileSize = 1040;
constexpr int kDataFileImageOffset = 16;
inline const QByteArray kDataFileTag = QByteArrayLiteral("WQ6251");

// The 1040 bytes of a file holding this image.
QByteArray EncodeDataFile(const FrameData &image);

struct DataFileRead {
    enum Result { Ok, CannotRead, WrongType };
    Result result = CannotRead;
    FrameData image; // the file's image when result is Ok
    QString error;   // the system's description when the file cannot be read
};

// Reads the whole file and checks its size and tag; the image is returned
// only when all of it is right, so a caller never loads part of a file. A
// path that is not a regular file (a folder, a named pipe, a device, a
// socket) is of the wrong type and is not opened.
DataFileRead ReadDataFile(const QString &path);

struct DataFileWrite {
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

// Writes the file through a new file of a short name of its own beside it,
// which replaces the old file only when all 1040 bytes are on the disk, so a
// name as long as the folder takes can be saved over. While the bytes go in,
// that new file is its maker's alone (read and write by its owner only); then
// it takes the old file's owner and group, then every extended attribute of
// the old file (its access list among them), keeping none of its own that the
// old file has not, and last its permission bits, set-ID and sticky bits
// included. A new name, with no file to replace, gets
// what any new file gets (0666 less the umask, the program's user). The
// temporary folder is never used: the new file is made in the folder of the
// file it replaces.
// A symbolic link is followed as the system follows it: each link's target is
// taken from the folder the link really is in, so the file written is the one
// Open reads; it gets the new bytes and the links stay. A link naming the
// file that the system would not follow for this user (fs.protected_symlinks,
// also where that cannot be read: another user's link in a sticky folder all
// may write into) is not followed: the save fails ("Permission denied") and
// nothing changes. Links in the folders of the path are followed as the
// system follows them.
// A file the program's user may not open for writing is neither written nor
// replaced, a read-only file of the user's own included: the save is refused
// (FileRefused) and nothing changes.
// The bytes are written into the old file itself, which keeps its mode, its
// owner and group, its inode and its other names, where:
// - the folder takes no new file;
// - the new file cannot be given the old file's owner and group (a file of
//   another user, or of a group the program's user is not in), or one of its
//   extended attributes (a "security." or "trusted." name for a user other
//   than root);
// - the old file may not be replaced by another (a sticky folder);
// - the file has more than one name (hard links), so that every name shows
//   the new bytes.
// Only a failure while the bytes go into the file itself leaves it damaged
// (Damaged). A full disk or any other failure with the new file keeps the old
// file whole, and nothing is left beside it.
// A path that names anything but a regular file (a folder, a named pipe, a
// device, a socket) is of the wrong type and is neither opened nor replaced.
DataFileWrite WriteDataFile(const QString &path, const FrameData &image);

// What the save lets a test watch, process-wide; ResetSaveHooks() empties it.
struct SaveHooks {
    // Runs once all the bytes are in the new file, before it takes the old
    // file's owner, mode and attributes, with the new file's descriptor.
    std::function<void(int fd)> newFileFilled;
};

SaveHooks &DataFileSaveHooks();
void ResetSaveHooks();

} // namespace kova
