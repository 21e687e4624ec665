#pragma once
#include <QStringList>

namespace kova {

// The 265 tone texts a channel can choose: the None text of the current
// language, 50 QT tones, 107 DQT codes normal ("N") and the same inverted ("I").
QStringList MakeToneList();

// The 50 QT tones and the 107 DQT codes (three octal digits) alone.
const QStringList &QtToneTexts();
const QStringList &DqtCodeTexts();

} // namespace kova
