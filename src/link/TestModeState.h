#pragma once
// The process-wide values of the service test mode, shared by the test-mode
// window and the tuning windows it opens.
namespace kova {

struct TestModeState {
    // The test-mode window's command now running: one of TestCommand below.
    int testCommand = 0;
    bool pttActive = false;     // the transmitter was switched on with PTT
    bool pttOffPending = false; // a PTT-off frame goes out before the command just started
    bool channelOnly = false;   // the running test-channel command is not followed by a signalling
    bool exitDone = false;      // the exit reached its end command, or the link was aborted

    int tuneItemNo = 0;           // TuneItemNo: the tuning item 1-15 chosen in the test-mode window
    int testChannelNo = 0;        // TestChannelNo: the test channel 1-16 chosen there
    bool narrowBand = false;      // NarrowBand: the band last commanded
    bool testLinkAborted = false; // TestLinkAborted: Cancel was chosen on a reply time-out
    int tuneAction = 0;           // TuneAction: the action pending in the open tuning window
};

// The test-mode window's commands.
enum TestCommand {
    TestChannelCmd = 1,
    TestSignalCmd = 2,
    PttCmd = 3,
    TuningCmd = 4,
    WideCmd = 5,
    NarrowCmd = 6,
    ExitCmd = 7,
};

inline TestModeState &TestMode()
{
    static TestModeState state;
    return state;
}

inline void ResetTestModeState() { TestMode() = TestModeState(); }

} // namespace kova
