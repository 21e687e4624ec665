/*
 * Both captions are joined from translated words and fixed brackets on each call.
 */
#include "channels/ChannelCaption.h"

#include "resources/StringTable.h"

namespace kova {

QString ChannelEntryCaption(int channel)
{
    // A number from 0 up gets a leading space, so 3 ends the caption with " - 3 ]".
    const QString number = channel < 0 ? QString::number(channel) : QLatin1Char(' ') + QString::number(channel);
    return LangText(" 信道信息", " Channel Information") + QStringLiteral(" [") + LangText(" 信道", " Channel") +
           QStringLiteral(" -") + number + QStringLiteral(" ]");
}

QString FixedChannelEntryCaption()
{
    return LangText(" 信道信息", " Channel Information") + QStringLiteral(" [") + LangText(" 信道 - 1", " Channel-1") +
           QStringLiteral(" ]");
}

} // namespace kova
