#pragma once
// The process-wide values of the radio link, shared by the programming
// session, the main window's own link and the test-mode window.
#include <QByteArray>

namespace kova {

struct LinkState {
    int linkStep = 0;       // LinkStep: the step of the running exchange
    QByteArray txBuffer;    // TxBuffer: the frame being sent
    int comPortNo = 1;      // ComPortNo: serial port 1..20, 1 at start-up
    int linkIndex = 0;      // LinkIndex: block or frame counter
    int linkDirection = 0;  // LinkDirection: 0 read, 1 write, 55 after a completed transfer
};

inline LinkState &Link()
{
    static LinkState state;
    return state;
}

inline void ResetLinkState() { Link() = LinkState(); }

} // namespace kova
