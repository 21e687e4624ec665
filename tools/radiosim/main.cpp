// radiosim: a simulated KOVA-215 radio on a pseudo-terminal, for trying the
// programming application without a radio. Point COM1 at the path it prints
// ([Ports] COM1=... in ~/.config/Z8/KOVA-215.ini) and read or write as usual.
#include "FaultOption.h"
#include "SimulatedRadio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <pthread.h>

using namespace kova::radiosim;

// Turns the command line into a configured SimulatedRadio, runs it until SIGINT or SIGTERM
// arrives, then stops it and writes the files asked for. Memory, faults, timing and the
// end-of-exchange handler are all set before start(), so a refused value ends the run with code 2
// before the radio starts; a failed start gives 1. The main thread then waits in sigwait and never
// enters the Qt event loop, so nothing here may count on events delivered to it. A save or
// transcript that fails at exit is reported, but the code stays 0.
int main(int argc, char **argv)
{
    // SIGINT and SIGTERM are taken by sigwait below (also when started in the
    // background, where the shell may have set SIGINT to be ignored).
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so blocking has to come before
    // anything that may start one. Otherwise a signal could be delivered to such a thread and kill
    // the process before the final save. One that arrives during set-up stays pending and ends the
    // run once sigwait is reached.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("radiosim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("A simulated KOVA-215 radio on a pseudo-terminal."));
    parser.addHelpOption();
    const QCommandLineOption linkOpt(
        QStringLiteral("link"), QStringLiteral("Symbolic link kept pointing at the port (default /tmp/kova-radio)."),
        QStringLiteral("path"), QStringLiteral("/tmp/kova-radio"));
    const QCommandLineOption bandOpt(QStringLiteral("band"),
                                     QStringLiteral("Band code of the default memory (default 0x33)."),
                                     QStringLiteral("code"), QStringLiteral("0x33"));
    const QCommandLineOption modelOpt(QStringLiteral("model"),
                                      QStringLiteral("Model code of the default memory (default 0xF8)."),
                                      QStringLiteral("code"), QStringLiteral("0xF8"));
    const QCommandLineOption loadOpt(QStringLiteral("load"), QStringLiteral("Memory from a data file (.dat)."),
                                     QStringLiteral("file"));
    const QCommandLineOption saveOpt(QStringLiteral("save"),
                                     QStringLiteral("Save the memory to a data file after every exchange and at exit."),
                                     QStringLiteral("file"));
    const QCommandLineOption pacedOpt(QStringLiteral("paced"),
                                      QStringLiteral("Send at the line's speed (1.1458 ms a byte)."));
    const QCommandLineOption turnaroundOpt(
        QStringLiteral("turnaround"),
        QStringLiteral("Answer each request this many ms after its last byte came (default 0)."), QStringLiteral("ms"),
        QStringLiteral("0"));
    const QCommandLineOption faultOpt(
        QStringLiteral("fault"),
        QStringLiteral("Inject a fault: KIND[,on=REQUEST][,at=N][,bytes=B][,delay=MS][,repeat]; "
                       "KIND noreply|wrongbyte|short|split|late|close|double|stray|trailing|shifted|shiftedpast; "
                       "REQUEST prog|ident|ack|"
                       "read|write|end|info|test|radioinfo|extra|tuning|testchannel|signal|ptton|pttoff|wide|narrow|"
                       "select|tunewrite|tuneend|tuneread|measure."),
        QStringLiteral("fault"));
    const QCommandLineOption transcriptOpt(QStringLiteral("transcript"),
                                           QStringLiteral("Write every byte with its time to this file at exit."),
                                           QStringLiteral("file"));
    parser.addOptions({linkOpt, bandOpt, modelOpt, loadOpt, saveOpt, pacedOpt, turnaroundOpt, faultOpt, transcriptOpt});
    // Exits the process itself on --help or an unknown option.
    parser.process(app);

    SimulatedRadio radio;
    bool ok = false;
    // Base 0 lets the prefix choose the base: 0x33, 51 and 063 all give 51.
    const int band = parser.value(bandOpt).toInt(&ok, 0);
    // toInt overwrites ok, so the model is parsed only after a good band; otherwise a valid model
    // would hide a bad band.
    const int model = ok ? parser.value(modelOpt).toInt(&ok, 0) : 0;
    // Checked before the casts below, where 256 would wrap to 0.
    if (!ok || band < 0 || band > 255 || model < 0 || model > 255) {
        std::fprintf(stderr, "radiosim: band and model are byte values, e.g. 0x33 and 0xF8\n");
        return 2;
    }
    // The default goes in before --load is handled; the other way round it would overwrite the
    // loaded data.
    radio.setMemory(SimulatedRadio::DefaultMemory(uint8_t(band), uint8_t(model)));
    QString error;
    if (parser.isSet(loadOpt) && !radio.loadDataFile(parser.value(loadOpt), &error)) {
        std::fprintf(stderr, "radiosim: %s: %s\n", qPrintable(parser.value(loadOpt)), qPrintable(error));
        return 2;
    }
    // --fault may be given several times; the faults are added in command-line order.
    for (const QString &text : parser.values(faultOpt)) {
        const auto fault = ParseFault(text, &error);
        if (!fault) {
            std::fprintf(stderr, "radiosim: --fault %s: %s\n", qPrintable(text), qPrintable(error));
            return 2;
        }
        radio.addFault(*fault);
    }
    radio.setPaced(parser.isSet(pacedOpt));
    // Base 10 here, unlike the band and model: 20 is taken, 0x14 is refused.
    const int turnaround = parser.value(turnaroundOpt).toInt(&ok);
    if (!ok || turnaround < 0) {
        std::fprintf(stderr, "radiosim: --turnaround takes a number of milliseconds, e.g. 20\n");
        return 2;
    }
    radio.setTurnaroundMs(turnaround);
    const QString savePath = parser.value(saveOpt);
    // The handler holds radio by reference, so it must not be called after main's radio is gone;
    // the path is its own copy.
    radio.setSessionEndHandler([&radio, savePath] {
        std::printf("exchange ended\n");
        if (!savePath.isEmpty()) {
            QString saveError;
            if (radio.saveDataFile(savePath, &saveError))
                std::printf("memory saved to %s\n", qPrintable(savePath));
            else
                std::fprintf(stderr, "radiosim: %s: %s\n", qPrintable(savePath), qPrintable(saveError));
        }
        // Stdout is usually fully buffered when it goes to a pipe or file, so without this a
        // reader there would see the message late.
        std::fflush(stdout);
    });

    if (!radio.start(parser.value(linkOpt), &error)) {
        std::fprintf(stderr, "radiosim: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s\n", qPrintable(radio.portPath()));
    std::printf("(pseudo-terminal %s; Ctrl+C ends)\n", qPrintable(radio.terminalPath()));
    std::fflush(stdout);

    int signal = 0;
    // Which of the two signals came makes no difference.
    sigwait(&stopSignals, &signal);
    radio.stop();

    // Runs even if no exchange took place, so --save is attempted in every run that reaches a
    // normal stop.
    if (!savePath.isEmpty() && !radio.saveDataFile(savePath, &error))
        std::fprintf(stderr, "radiosim: %s: %s\n", qPrintable(savePath), qPrintable(error));
    // The transcript is written only here, so a run ended by SIGKILL leaves none; an existing file
    // is replaced.
    if (parser.isSet(transcriptOpt)) {
        QFile file(parser.value(transcriptOpt));
        if (file.open(QIODevice::WriteOnly | QIODevice::Text))
            file.write(radio.transcriptText().toUtf8());
        else
            std::fprintf(stderr, "radiosim: %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
    }
    return 0;
}
