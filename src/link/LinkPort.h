#pragma once
// What every serial exchange of the programming cable does the same way:
// opening the port with the cable's settings, the time-out question, and the
// end command that takes the radio out of the mode an exchange put it in.
#include "platform/MessageBox.h"

class QWidget;

namespace kova {

class SerialPort;

// Buffer sizes (in 1024, out 512) and binary input.
void PrepareLinkPort(SerialPort &port);

// Opens the port when it is closed: port Link().comPortNo, "9600,N,8,2".
// False when it cannot be opened.
bool EnsureLinkPortOpen(SerialPort &port);

// The question after a missing or wrong reply (or a port that cannot be
// opened): Retry or Cancel. `asking` is true while the question is on screen,
// so that the exchange's timers and receive events move nothing on meanwhile.
MsgAnswer AskLinkRetry(QWidget *parent, bool &asking);

// Sends the end command (0x45) and waits, letting events run, up to
// `timeoutMs` for the radio's acknowledgement. True when 0x06 came.
bool SendEndCommand(SerialPort &port, int timeoutMs = 200);

// Pauses: a short pause that blocks, and a wait that lets events run.
void PauseBlocking(int ms);
void WaitProcessingEvents(int ms);

} // namespace kova
