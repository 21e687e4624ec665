/*
 * Bytes live in one flat array, and the block, offset and range calls are translated into indexes
 * of it. Each access here is checked before the array is touched, and a bad position throws. Block
 * and whole-image transfers go through range and setRange, after a size check when writing.
 */
#include "model/FrameData.h"

#include <stdexcept>
#include <string>

namespace kova {

void FrameData::checkAddress(int address)
{
    if (address < 0 || address >= kSize)
        throw std::out_of_range("radio address out of range: " + std::to_string(address));
}

uint8_t FrameData::at(int address) const
{
    checkAddress(address);
    return bytes_[address];
}

void FrameData::set(int address, uint8_t value)
{
    checkAddress(address);
    bytes_[address] = value;
}

// Both parts are checked separately, because a flat index alone would let block 0, offset 70 pass
// as byte 6 of block 1.
static void checkElement(int block, int offset)
{
    if (block < 0 || block >= FrameData::kBlocks || offset < 0 || offset >= FrameData::kBlockSize)
        throw std::out_of_range("image element out of range: block " + std::to_string(block) + ", offset " +
                                std::to_string(offset));
}

uint8_t FrameData::element(int block, int offset) const
{
    checkElement(block, offset);
    return bytes_[block * kBlockSize + offset];
}

void FrameData::setElement(int block, int offset, uint8_t value)
{
    checkElement(block, offset);
    bytes_[block * kBlockSize + offset] = value;
}

void FrameData::setBit(int address, int bit, bool on)
{
    // The bit number runs from 0 to 7. With 8 the mask is cut down to 0 and the byte stays as it
    // was.
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    set(address, on ? (at(address) | mask) : (at(address) & ~mask));
}

QByteArray FrameData::block(int block) const
{
    checkElement(block, 0);
    return range(block * kBlockSize, kBlockSize);
}

void FrameData::setBlock(int block, const QByteArray &bytes)
{
    checkElement(block, 0);
    if (bytes.size() != kBlockSize)
        throw std::invalid_argument("a block is 64 bytes");
    setRange(block * kBlockSize, bytes);
}

QByteArray FrameData::range(int address, int length) const
{
    if (length < 0)
        throw std::out_of_range("negative length");
    // The start must be a real address even for an empty run, so range(1024, 0) throws.
    checkAddress(address);
    if (length > 0)
        checkAddress(address + length - 1);
    return QByteArray(reinterpret_cast<const char *>(bytes_.data()) + address, length);
}

void FrameData::setRange(int address, const QByteArray &bytes)
{
    // Both ends are checked before the first byte is stored, so a refused run leaves the image
    // unchanged.
    checkAddress(address);
    if (!bytes.isEmpty())
        checkAddress(address + static_cast<int>(bytes.size()) - 1);
    for (int i = 0; i < bytes.size(); ++i)
        bytes_[address + i] = static_cast<uint8_t>(bytes.at(i));
}

QByteArray FrameData::bytes() const { return range(0, kSize); }

void FrameData::setBytes(const QByteArray &bytes)
{
    if (bytes.size() != kSize)
        throw std::invalid_argument("the image is 1024 bytes");
    setRange(0, bytes);
}

} // namespace kova
