#pragma once
// Loads the system's font configuration on a thread of its own while the rest
// of the program starts.
//
// The first text the program measures needs fontconfig's configuration: its
// files parsed and its font caches read, several milliseconds that an empty
// window never pays and that would otherwise fall on the main thread just
// before the main window can be built. Started before QApplication and waited
// for right after it, that work runs beside Qt's own start (the connection to
// the display, its plug-ins), which needs no fonts.
//
// Guarantees:
// - wait() returns once the configuration is loaded and made fontconfig's
//   current one; Qt then finds it ready. The destructor waits too.
// - Nothing else changes: the same configuration Qt would load itself, and
//   should Qt ask for it before wait(), fontconfig keeps one of the two.
#include <thread>

namespace kova {

class FontConfigLoader {
public:
    FontConfigLoader();
    ~FontConfigLoader();
    FontConfigLoader(const FontConfigLoader &) = delete;
    FontConfigLoader &operator=(const FontConfigLoader &) = delete;

    void wait();

private:
    std::thread thread_;
};

} // namespace kova
