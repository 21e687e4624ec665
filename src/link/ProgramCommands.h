#pragma once
// What the main window calls for the Program menu, its toolbar buttons and
// Setup > Communication Port.
class QWidget;
#include <QString>
#include <functional>

namespace kova {

enum class TransferResult {
    Refused,    // a write refused by a flagged setting; only the refusal was shown, nothing sent
    NotStarted, // the dialog was closed before an exchange ran
    Completed,  // the read replaced the image, or the write reached the radio
    Aborted,    // the model warning was answered with Cancel
    Cancelled,  // Cancel after a time-out
};

// The main window's own link holds the port (the radio information or the
// test-mode entry runs, or its window waits to come): the command asked for
// (a memory transfer, the port choice, the memory map, the exit) is refused
// with a message before it touches anything. True when refused. The main
// window asks it before each such command.
bool RefusedWhileExchangeRuns(QWidget *mainWindow);

// Program > Read from Radio (toolbar button 7): the modal transfer dialog for
// a read. A completed read replaces the image, redraws the grid, names the
// document "PELK-470.dat" and rebuilds the title (through the main window's
// hooks); anything else leaves the image as it was.
TransferResult ProgramRead(QWidget *mainWindow);

// Program > Write to Radio (toolbar button 9): refused with its message while
// a setting is flagged invalid, else the modal transfer dialog for a write.
TransferResult ProgramWrite(QWidget *mainWindow);

// The write checks in their order; shows the refusal and returns false, or
// returns true when the write may go on.
bool CheckWriteAllowed(QWidget *parent);

// Tools > Radio Information: the main window's link reads the radio's
// information; the radio information window follows.
void ToolRadioInformation(QWidget *mainWindow);

// Program > Test Mode: the main window's link puts the radio into test mode
// and checks its test channels against the image; `openTestWindow` then shows
// the test-mode window.
void ProgramTestMode(QWidget *mainWindow, std::function<void()> openTestWindow);

// Setup > Communication Port: the modal port dialog. OK stores the port in
// Link().comPortNo and calls Hooks().refreshPortStatus.
void ShowPortDialog(QWidget *mainWindow);

// The status bar's port text: "COM" and the port number, e.g. "COM3".
QString PortStatusText();

} // namespace kova
