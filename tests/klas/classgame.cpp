// A computer of a class as the game runs it: stores `count` exercises of one
// series for the class, hands them to the class sender, says "stored" and
// then lives on (sending) until it is ended.
#include "ClassSender.h"
#include "ExerciseBuilder.h"
#include "HistoryWriter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QUuid>

#include <cstdio>
#include <thread>

using namespace kwolte;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: classgame <history> <service> <class> <series> <count>\n");
        return 2;
    }
    ClassSender sender(args[1], args[2], args[3], {100, 400});
    HistoryWriter writer(args[1]);
    writer.onStoredForClass([&sender] { sender.poke(); });
    for (int n = 1; n <= args[5].toInt(); ++n) {
        ExerciseRecord e = rightExercise(QStringLiteral("Sam"), args[4], n, QDateTime::currentDateTimeUtc());
        e.tookMs = 900;
        e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        e.klass = args[3];
        writer.record(e);
    }
    writer.waitUntilTried();
    std::printf("stored\n");
    std::fflush(stdout);
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
