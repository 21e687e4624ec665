/*
 * Holds the program's one hook table, created unset on first use.
 */
#include "platform/AppHooks.h"

namespace kova {

AppHooks &Hooks()
{
    static AppHooks hooks;
    return hooks;
}

void ResetHooks() { Hooks() = AppHooks(); }

} // namespace kova
