#pragma once
// The process-wide values of the radio link, shared by the programming
// session, the main window's own link and the test-mode window, and the data
// that the main window's link reads from the radio.
#include <QByteArray>
#include <QObject>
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

// Each link keeps its own step and its block, frame or test-channel counter:
// an exchange never moves another on.
struct LinkState {
    QByteArray txBuffer;   // TxBuffer: the frame being sent
    int comPortNo = 1;     // ComPortNo: serial port 1..20, 1 at start-up
    int linkDirection = 0; // LinkDirection: 0 read, 1 write, 55 after a completed transfer
    // The main window's own link while it is in an exchange with the radio
    // (it holds the port; the main window stays enabled): a memory transfer,
    // the port choice, the memory map and the exit are refused meanwhile.
    // Null when none runs.
    const QObject *exchange = nullptr;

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
