// kova-start-bench: starts the application and an empty Qt window, each until
// its window is first on the screen, one after the other n times, and prints
// the times and their ratio. Not a test: run it by hand on a quiet machine,
// on the display to measure (DISPLAY, or QT_QPA_PLATFORM=offscreen).
//
//   build/tools/startbench/kova-start-bench [runs]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The time from the start of `program` to its "shown" line, ms; -1 when it
// never says so.
double TimeToShown(const QString &program, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProgram(program);
    QElapsedTimer clock;
    clock.start();
    p.start();
    double ms = -1;
    QByteArray out;
    while (p.waitForReadyRead(10000)) {
        out += p.readAllStandardOutput();
        if (out.contains("shown\n")) {
            ms = clock.nsecsElapsed() / 1e6;
            break;
        }
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished();
    }
    return ms;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const QString dir = QCoreApplication::applicationDirPath();
    const QString program = dir + "/../../src/kova-215";
    const QString empty = dir + "/kova-empty-window";

    // Each start in a configuration folder of its own, as a first start.
    QTemporaryDir config;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KOVA_REPORT_SHOWN", "1");
    env.insert("XDG_CONFIG_HOME", config.path());

    const QString platform = env.value("QT_QPA_PLATFORM", env.contains("DISPLAY") ? "xcb" : "?");
    std::printf("KOVA-215 start-up to the shown main window, against an empty Qt window (%s)\n", qPrintable(platform));
    // A desktop session has a session bus. Without one, every Qt program
    // forks at start to look for a way to launch one, and that fork's
    // copy-on-write faults fall on whatever the program does meanwhile.
    if (!env.contains("DBUS_SESSION_BUS_ADDRESS"))
        std::printf("no session bus: the times are not a desktop's (run under dbus-run-session)\n");
    // One start of each first, unmeasured: the files in the cache.
    if (TimeToShown(program, env) < 0 || TimeToShown(empty, env) < 0) {
        std::printf("a program did not report its window (is there a display?)\n");
        return 1;
    }
    std::vector<double> appMs, emptyMs;
    for (int i = 0; i < runs; ++i) {
        // Each start finds the display and the bus still busy with the end of
        // the one before, the more so after the program than after the empty
        // window: the two go first in turn.
        if (i % 2 == 0) {
            appMs.push_back(TimeToShown(program, env));
            emptyMs.push_back(TimeToShown(empty, env));
        } else {
            emptyMs.push_back(TimeToShown(empty, env));
            appMs.push_back(TimeToShown(program, env));
        }
        if (appMs.back() < 0 || emptyMs.back() < 0) {
            std::printf("run %d: a program did not report its window\n", i + 1);
            return 1;
        }
        std::printf("run %d   application %6.1f ms   empty window %6.1f ms\n", i + 1, appMs.back(), emptyMs.back());
    }
    const double a = Median(appMs), e = Median(emptyMs);
    const double aLeast = *std::min_element(appMs.begin(), appMs.end());
    const double eLeast = *std::min_element(emptyMs.begin(), emptyMs.end());
    std::printf("least   application %6.1f ms   empty window %6.1f ms   ratio %.2f\n", aLeast, eLeast, aLeast / eLeast);
    std::printf("median  application %6.1f ms   empty window %6.1f ms   ratio %.2f (within 1.2: %s)\n", a, e, a / e,
                a / e <= 1.2 ? "yes" : "no");
    return 0;
}
