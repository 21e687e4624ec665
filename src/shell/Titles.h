#pragma once
// The main window's caption and the captions that name the channel window.
#include <QString>
#include <cstdint>

namespace kova {

// The caption's prefix for a ModelCode and BandCode pair, up to and including
// "[File Name: ". Pairs without a variant of their own get "KOVA-215 [File Name: ".
QString TitlePrefix(uint8_t modelCode, uint8_t bandCode);

// The text after the last folder separator (backslash or slash) of a path, or
// the whole path when it has none.
QString GetFileTitle(const QString &path);

// The main window's caption: the prefix of the image's model bytes, the file
// name of the document and "]".
QString GetMainTitle();

// The caption of the channel window and of its Window-menu entry for a
// channel: " Channel Information [ Channel - 3 ]" / " 信道信息 [ 信道 - 3 ]".
QString ChannelEntryCaption(int channel);

// The fixed caption that New, Open and a language change give them:
// " Channel Information [ Channel-1 ]" / " 信道信息 [ 信道 - 1 ]".
QString FixedChannelEntryCaption();

} // namespace kova
