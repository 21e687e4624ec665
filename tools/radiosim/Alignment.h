#pragma once
// The simulated radio's alignment state as the test-mode frames reach it:
// which alignment value each item or point code stands for (a byte of the
// memory, or one of the nine test-point values), in the wide and in the
// narrow band, and which points a read of the selected item returns. The
// addresses are those the tuning block carries (link/TuningBlockMap.h), so a
// value written with a code comes back in the next tuning block.
#include <cstdint>
#include <vector>

namespace kova::radiosim {

struct AlignmentTarget {
    enum Kind { None, Address, Point } kind = None;
    int value = 0; // the memory address, or the test-point index
};

// Whether `code` is an item or point code the radio knows.
bool IsAlignmentCode(uint8_t code);

// What the code stands for in the band (narrow or wide).
AlignmentTarget AlignmentTargetOf(uint8_t code, bool narrow);

// The point codes of the item that `code` belongs to, in the order a read
// returns their values (the test point first); empty when the item has no
// points to read.
std::vector<uint8_t> PointsOfItem(uint8_t code);

} // namespace kova::radiosim
