// Helper of tst_endsignals: ends on SIGTERM, SIGINT and SIGHUP as the program
// does, and hangs where the program might.
//
//     endsignals_probe <grace in ms> <run|stuck>
//
// run:   the event loop runs until a signal ends it, or until a line on
//        standard input ends it from within (the program's own end);
// stuck: the interface thread blocks reading standard input, as on a file
//        that never answers.
// It says "ready" once the signals are handled. After the event loop the
// end handling is gone and the probe's own teardown begins: it says
// "teardown" and blocks reading standard input until it gets a line.
#include "EndSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstring>
#include <unistd.h>

namespace {

void say(const char* word)
{
    [[maybe_unused]] const auto written = ::write(STDOUT_FILENO, word, std::strlen(word));
}

// Blocks until a whole line or the end of standard input.
void readLine()
{
    char c = 0;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    QCoreApplication app(argc, argv);
    const int graceMs = std::atoi(argv[1]);
    const bool stuck = std::strcmp(argv[2], "stuck") == 0;
    {
        kwolte::EndSignals endSignals([] { QCoreApplication::exit(0); }, nullptr, graceMs);
        QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(&input, &QSocketNotifier::activated, &app, [] {
            readLine();
            QCoreApplication::exit(0);
        });
        QTimer::singleShot(0, &app, [&] {
            say("ready\n");
            if (stuck) {
                input.setEnabled(false);
                readLine();
            }
        });
        const int status = app.exec();
        if (status != 0)
            return status;
    }
    say("teardown\n");
    readLine();
    return 0;
}
