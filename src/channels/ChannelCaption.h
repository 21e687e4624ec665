#pragma once
// The captions that name the channel window and its Window-menu entry.
#include <QString>

namespace kova {

// The caption of the channel window and of its Window-menu entry for a
// channel: " Channel Information [ Channel - 3 ]" / " 信道信息 [ 信道 - 3 ]".
QString ChannelEntryCaption(int channel);

// The fixed caption that New, Open and a language change give them:
// " Channel Information [ Channel-1 ]" / " 信道信息 [ 信道 - 1 ]".
QString FixedChannelEntryCaption();

} // namespace kova
