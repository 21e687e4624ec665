#pragma once
// The radio data file (*.dat): exactly 1040 bytes, the tag "WQ6251", ten 0xFF
// bytes, then the 1024 bytes of the memory image in radio-address order.
#include "model/FrameData.h"
#include "platform/FileSave.h"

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

// How a save ended: the careful write of platform/FileSave.h.
using DataFileWrite = FileSave;

// Writes the file's 1040 bytes as SaveFileBytes writes a file: through a new
// file beside it that replaces it only when whole and as the old file was,
// or into the file itself where no new file may replace it.
DataFileWrite WriteDataFile(const QString &path, const FrameData &image);

} // namespace kova
