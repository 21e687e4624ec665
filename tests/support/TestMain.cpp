// One main() for every test program: an offscreen QApplication in the
// program's own font, and a private configuration folder so that no test
// reads or writes the user's settings.
#include "platform/Twips.h"

#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    // The radio answers within 200 ms and the simulated radio runs on a thread
    // of the test program, while builds and other tests share the machine.
    // Where it may (as root, as CI runs), the test program and every thread
    // it starts run ahead of that other work, so that a reply comes late only
    // when the program under test makes it late. Elsewhere this does nothing.
    [[maybe_unused]] const int ahead = setpriority(PRIO_PROCESS, 0, -10);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    kova::UseDialogFont();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
