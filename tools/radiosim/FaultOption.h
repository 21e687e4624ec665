#pragma once
// Faults written as text, for the radiosim command line:
//   KIND[,on=REQUEST][,at=N][,bytes=B][,delay=MS][,repeat]
// KIND: noreply, wrongbyte, short, split, late, close, double, stray.
// REQUEST: prog, info, test, ident, ack, end, read, write, radioinfo, extra,
// tuning, testchannel.
// Examples: "late,on=ack,at=4,delay=500" (the 4th acknowledgement comes 500 ms
// late), "close,on=read,at=6,delay=300" (the port closes at the request for
// block 6 and is back 300 ms later).
#include "SimulatedRadio.h"

#include <optional>

namespace kova::radiosim {

std::optional<Fault> ParseFault(const QString &text, QString *error = nullptr);
std::optional<Request> ParseRequest(const QString &name);

} // namespace kova::radiosim
