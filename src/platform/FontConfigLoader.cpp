/*
 * Runs FcInit on a thread; joinable() makes every wait() after the first a no-op.
 */
#include "platform/FontConfigLoader.h"

#include <fontconfig/fontconfig.h>

namespace kova {

FontConfigLoader::FontConfigLoader() : thread_([] { FcInit(); }) {}

FontConfigLoader::~FontConfigLoader() { wait(); }

void FontConfigLoader::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace kova
