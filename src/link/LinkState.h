#pragma once
// The process-wide values of the radio link, shared by the programming
// session, the main window's own link and the test-mode window, and the data
// that the main window's link reads from the radio.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace kova {

// One test channel as read from the radio on test-mode entry: receive and
// transmit frequency in MHz as "000.00000", or "0" for an empty test channel.
struct TestFreqEntry {
    QString rxMHz; // RxMHz
    QString txMHz; // TxMHz
};

struct LinkState {
    int linkStep = 0;      // LinkStep: the step of the running exchange
    QByteArray txBuffer;   // TxBuffer: the frame being sent
    int comPortNo = 1;     // ComPortNo: serial port 1..20, 1 at start-up
    int linkIndex = 0;     // LinkIndex: block, frame or test-channel counter
    int linkDirection = 0; // LinkDirection: 0 read, 1 write, 55 after a completed transfer

    // What the radio information and the test-mode entry read.
    std::array<uint8_t, 34> radioInfoData{};     // RadioInfoData: the last information block
    std::array<uint8_t, 9> testPointValues{};    // TestPointValues, in TestPoint order
    std::array<TestFreqEntry, 16> testFreqTable; // TestFreqTable: test channels 1-16
};

inline LinkState &Link()
{
    static LinkState state;
    return state;
}

inline void ResetLinkState() { Link() = LinkState(); }

} // namespace kova
