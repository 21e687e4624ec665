/*
 * Keeps one open flag per editor window in a static array that starts all false. An id outside the
 * array reads as closed and is ignored when set.
 */
#include "platform/EditorFlags.h"

#include <array>

namespace kova {

namespace {

// None's value serves as the array size, so it must stay directly after the last window.
constexpr int kWindows = static_cast<int>(EditorId::None);

std::array<bool, kWindows> &flags()
{
    static std::array<bool, kWindows> f{};
    return f;
}

bool valid(EditorId id)
{
    const int k = static_cast<int>(id);
    return k >= 0 && k < kWindows;
}

} // namespace

bool EditorOpen(EditorId id) { return valid(id) && flags()[static_cast<int>(id)]; }

void SetEditorOpen(EditorId id, bool open)
{
    if (valid(id))
        flags()[static_cast<int>(id)] = open;
}

bool AnyEditorOpen()
{
    for (bool f : flags())
        if (f)
            return true;
    return false;
}

void ResetEditorOpenFlags() { flags().fill(false); }

} // namespace kova
