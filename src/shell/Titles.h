#pragma once
// The main window's caption (the channel window's captions: channels/ChannelCaption.h).
#include "channels/ChannelCaption.h"

#include <QString>
#include <cstdint>

namespace kova {

// The caption's prefix for a ModelCode and BandCode pair, up to and including
// "[File Name: ". Pairs without a variant of their own get "KOVA-215 [File Name: ".
QString TitlePrefix(uint8_t modelCode, uint8_t bandCode);

// The text after the last slash of a path, or the whole path when it has
// none. A backslash is a character of the name like any other.
QString GetFileTitle(const QString &path);

// The main window's caption: the prefix of the image's model bytes, the file
// name of the document and "]".
QString GetMainTitle();

} // namespace kova
