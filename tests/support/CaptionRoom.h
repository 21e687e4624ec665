#pragma once
// Whether the captions of a window fit their controls: each caption measured
// in its control's own font against the room its control leaves for text,
// as the control's style draws it.
#include <QString>
#include <QStringList>

class QWidget;

namespace kova::test {

// The captions under `root` (and of `root` itself) that the user cannot read
// whole, as "class objectName "text" needs N px, has M, in face P pt" (the
// face and size the control's font resolved to): the text of every shown
// label, check box, option button, push button and group-box title, and
// every item of every shown list, as it shows when it is the list's current
// text. A label that wraps its words is not measured.
QStringList CutCaptions(QWidget *root);

} // namespace kova::test
