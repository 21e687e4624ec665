#pragma once
// The radio data file (*.dat): exactly 1040 bytes, the tag "WQ6251", ten 0xFF
// bytes, then the 1024 bytes of the memory image in radio-address order.
#include "model/FrameData.h"

#include <QByteArray>
#include <QString>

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
    enum Result { Ok, CannotWrite, WrongType };
    Result result = CannotWrite;
    QString error; // the system's description when the file cannot be written
};

// Writes the file through a new file of a short name of its own beside it,
// which replaces the old file only when all 1040 bytes are on the disk, so a
// name as long as the folder takes can be saved over. The replacing file
// keeps the old one's permission bits and, where the program may give them,
// its owner and group. A symbolic link is followed: the file it finally names
// gets the new bytes and the link stays.
// A path that names anything but a regular file (a folder, a named pipe, a
// device, a socket) is of the wrong type and is neither opened nor replaced.
// On any failure the old file is left as it was, and nothing is left beside it.
DataFileWrite WriteDataFile(const QString &path, const FrameData &image);

} // namespace kova
