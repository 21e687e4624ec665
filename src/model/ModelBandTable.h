#pragma once
// Tables keyed by a radio's model and band bytes. A table is tested in its
// order: the radio's row is the first row of its model whose band is the
// radio's band or kAnyBand (any band of the model not listed before it).
#include <cstddef>

namespace kova {

constexpr int kAnyBand = -1;

// The radio's row of `rows` (each with a `model` and a `band`); nullptr when
// the table has none.
template <class Row, std::size_t N>
const Row *FindModelBandRow(const Row (&rows)[N], int modelCode, int bandCode)
{
    for (const Row &r : rows) {
        if (r.model == modelCode && (r.band == bandCode || r.band == kAnyBand))
            return &r;
    }
    return nullptr;
}

} // namespace kova
