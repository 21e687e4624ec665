#pragma once
// Where each byte of the radio's 62-byte tuning block belongs: a radio address
// of the alignment values (0x181-0x1AF), one of the nine test-point values, or
// nowhere. The simulated radio builds the block with it; entering test mode
// takes the block apart with it.
#include <array>

namespace kova {

// The test-point values in the order the program keeps them.
enum class TestPoint {
    RfHighPower,
    RfLowPower,
    DqtBalance,
    MaxDeviation,
    QtFineDeviation,
    DqtFineDeviation,
    Sensitivity,
    SquelchOpen,
    SquelchTight
};
inline constexpr int TestPointCount = 9;

struct TuningByte {
    enum Kind { Unused, Address, Point } kind;
    int value; // the radio address, or the TestPoint
};

inline constexpr std::array<TuningByte, 62> TuningBlockMap = [] {
    std::array<TuningByte, 62> m{};
    for (TuningByte &b : m)
        b = {TuningByte::Unused, 0};
    auto point = [&m](int i, TestPoint p) { m[i] = {TuningByte::Point, int(p)}; };
    // A run of block bytes whose addresses run downward from `top`.
    auto down = [&m](int first, int last, int top) {
        for (int i = first; i <= last; ++i)
            m[i] = {TuningByte::Address, top - (i - first)};
    };
    point(0, TestPoint::SquelchOpen);
    down(1, 4, 0x1A7);
    point(5, TestPoint::SquelchTight);
    down(6, 9, 0x1A3);
    point(10, TestPoint::RfHighPower);
    down(11, 15, 0x185);
    point(16, TestPoint::RfLowPower);
    down(17, 21, 0x18A);
    point(23, TestPoint::MaxDeviation);
    down(24, 27, 0x192);
    point(28, TestPoint::DqtBalance);
    down(29, 32, 0x18E);
    point(33, TestPoint::QtFineDeviation);
    down(34, 37, 0x196);
    point(38, TestPoint::DqtFineDeviation);
    down(39, 42, 0x19A);
    down(43, 44, 0x19C);
    point(45, TestPoint::Sensitivity);
    down(46, 48, 0x19F);
    down(50, 53, 0x1AB);
    for (int i = 54; i <= 57; ++i) // 0x1AC-0x1AF in rising order
        m[i] = {TuningByte::Address, 0x1AC + (i - 54)};
    return m;
}();

} // namespace kova
