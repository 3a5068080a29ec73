// A class server with a class of twelve children over four weeks, for the
// screenshots, the class's smoke test and trials by hand: writes
// pg_service.conf and pgpass into the folder given (service "klas": the
// teacher juf_els of class "Groep 2"; "pc": a computer of that class; "weg":
// the same computer and a server that is not there), prints "ready", then
// answers each line of its standard input, an SQL statement, as the server's
// administrator (the output, then a line "."), until its input closes.
//   class_fixture_server <folder>
#include "PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: class_fixture_server <folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    PgServer server;
    const bool ready =
        server.setUp() && server.admin(QStringLiteral("INSERT INTO kwolte.class (name) VALUES ('Groep 2')")) &&
        server.addTeacher(QStringLiteral("juf_els"), QStringLiteral("els"), {QStringLiteral("Groep 2")}) &&
        server.addComputer(QStringLiteral("pc_groep2"), QStringLiteral("pc"), QStringLiteral("Groep 2")) &&
        // Each child four to eight series over the weeks; the larger counts
        // are the harder ones, and some children play today.
        server.admin(QStringLiteral(
            "INSERT INTO kwolte.exercise (id, class, computer, series_id, exercise_no, child, played_at, kind, cells,"
            " time_limit, symbol, true_count, answer, is_right, points, took_ms)"
            " SELECT gen_random_uuid(), 'Groep 2', 'pc' || (c % 4), 'k' || c || '-' || s, n,"
            "  (ARRAY['Anna','Bram','Chloë','Daan','Emma','Finn','Julia','Lars','Mila','Noah','Sara','Tijn'])[c],"
            "  CASE WHEN s = 8 AND c IN (1, 2, 5, 9, 11) THEN now() - interval '20 minutes'"
            "       ELSE now() - make_interval(days => (8 - s) * 3 + (c % 3), mins => c * 7) END"
            "   + make_interval(secs => n * 20),"
            "  CASE WHEN (c + s) % 3 = 0 THEN 'letters' ELSE 'digits' END, 25, 0, '4', 1 + ((n * 7 + s + c) % 11), '3',"
            "  abs(hashtext(c || '-' || s || '-' || n)) % 100 < 92 - 5 * (1 + ((n * 7 + s + c) % 11)) + 3 * n / 2 + 2 * s"
            "   - 4 * (c % 3), 1, 2000"
            " FROM generate_series(1, 12) c, generate_series(1, 8) s, generate_series(1, 10) n"
            " WHERE s > (c % 4) AND NOT (c = 2 AND s = 8 AND n > 6)"));
    if (!ready) {
        std::fprintf(stderr, "class_fixture_server: %s\n", qPrintable(server.error()));
        return 1;
    }
    // The files libpq reads, where the caller wants them.
    PgServiceFiles files(server);
    if (!files.add(QStringLiteral("klas"), QStringLiteral("juf_els"), QStringLiteral("els")) ||
        !files.add(QStringLiteral("pc"), QStringLiteral("pc_groep2"), QStringLiteral("pc")) ||
        !files.add(QStringLiteral("weg"), QStringLiteral("pc_groep2"), QStringLiteral("pc"),
                   QLatin1String(PgServer::Database), folder.filePath(QStringLiteral("nergens"))))
        return 1;
    for (const char* name : {"pg_service.conf", "pgpass"}) {
        const QString from = QDir(files.folder()).filePath(QLatin1String(name));
        const QString to = folder.filePath(QLatin1String(name));
        QFile::remove(to);
        if (!QFile::copy(from, to))
            return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    for (std::string line; std::getline(std::cin, line);) {
        QString out;
        if (!server.admin(QString::fromStdString(line), &out))
            out = QStringLiteral("error: ") + server.error();
        std::printf("%s\n.\n", qPrintable(out.trimmed()));
        std::fflush(stdout);
    }
    return server.stop() ? 0 : 1;
}
