/*
 * Reaches a PostgreSQL class server over one named Qt connection, checks what the login may do
 * there, and stores exercises. check() and send() call open() themselves, so they work on a fresh
 * or a dropped connection; connection() only hands out what is there. SQL failures pass through
 * problemOf() to describe(), which sorts them into a ClassProblem by SQLSTATE and message text.
 */
#include "ClassServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

namespace kwolte {

namespace {

// Stands in for a driver error Qt has not raised itself. describe() tests for this native code
// first; by its ConnectionError type alone the error would end as NoServer.
QSqlError noDriver()
{
    return QSqlError(QStringLiteral("no QPSQL driver"), QString(), QSqlError::ConnectionError,
                     QStringLiteral("kwolte-no-driver"));
}

bool says(const QString& text, const char* words)
{
    return text.contains(QLatin1String(words), Qt::CaseInsensitive);
}

} // namespace

// Opens nothing yet. Qt keeps connections in a process-wide registry by name, so the UUID keeps
// two objects for the same service from replacing each other's entry.
ClassServer::ClassServer(const QString& service, const QString& klass)
    : m_service(service)
    , m_class(klass)
    , m_connection(QStringLiteral("kwolte-klas-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ClassServer::~ClassServer()
{
    // Qt wants no connection in use when its name is removed: copies taken from connection(), and
    // queries on them, must be gone before this object is.
    close();
    QSqlDatabase::removeDatabase(m_connection);
}

bool ClassServer::isOpen() const
{
    // The false keeps Qt from opening a closed connection merely because it was asked about.
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase ClassServer::connection() const
{
    return QSqlDatabase::database(m_connection, false);
}

ClassProblem ClassServer::open()
{
    if (isOpen())
        return {};
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return problemOf(noDriver());
    // After a failed or closed connection the registered entry is used again; adding the same name
    // twice would replace it.
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_connection);
    // The service name was checked to be a plain word: it cannot add to the
    // connection string. Host, database, user and TLS come from the service.
    db.setConnectOptions(QStringLiteral("service=%1;connect_timeout=%2;application_name=kwolte")
                             .arg(m_service)
                             .arg(ConnectTimeoutS));
    if (!db.open())
        return problemOf(db.lastError());
    QSqlQuery q(db);
    // The limit belongs to the session, so each new connection sets it. If that fails the
    // connection is closed, or the next open() would find it open and run without a limit.
    if (!q.exec(QStringLiteral("SET statement_timeout = %1").arg(StatementTimeoutMs))) {
        // Taken before close(), while the query still holds its error.
        const ClassProblem p = problemOf(q.lastError());
        close();
        return p;
    }
    return {};
}

void ClassServer::close()
{
    if (QSqlDatabase::contains(m_connection))
        QSqlDatabase::database(m_connection, false).close();
}

ClassServer::Check ClassServer::check()
{
    if (ClassProblem p = open())
        return {p};
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    if (!q.exec(QStringLiteral("SELECT version FROM kwolte.schema_version")))
        return {problemOf(q.lastError())};
    // An empty version table reads as 0, which differs from Version 1 and is reported as
    // OtherVersion.
    const int version = q.next() ? q.value(0).toInt() : 0;
    if (version != Version)
        return {{ClassProblem::Kind::OtherVersion,
                 QStringLiteral("De tabellen op de klasserver zijn van een andere versie van Kwolte (versie %1; dit "
                                "programma kent versie %2).")
                     .arg(version)
                     .arg(Version)}};
    if (!q.exec(QStringLiteral("SELECT pg_has_role(current_user, 'kwolte_teacher', 'MEMBER'),"
                               " pg_has_role(current_user, 'kwolte_computer', 'MEMBER')")) ||
        !q.next())
        return {problemOf(q.lastError())};
    // A login that is a member of both roles counts as a teacher, and is then looked up in
    // teacher_class alone.
    const bool teacher = q.value(0).toBool();
    if (!teacher && !q.value(1).toBool())
        return {{ClassProblem::Kind::NoRights,
                 QStringLiteral("Deze aanmelding is op de klasserver geen computer en geen leerkracht van een klas.")}};
    const QString classes = teacher ? QStringLiteral("SELECT class FROM kwolte.teacher_class WHERE role = current_user")
                                    : QStringLiteral("SELECT class FROM kwolte.computer WHERE role = current_user");
    if (!q.exec(classes))
        return {problemOf(q.lastError())};
    QStringList registered;
    while (q.next())
        registered << q.value(0).toString();
    // The class name must match exactly, capitals included.
    if (registered.contains(m_class))
        return {{}, teacher};
    // The teacher flag stays true beside the problem, so the caller still learns which sort of
    // login this is.
    if (teacher)
        return {{ClassProblem::Kind::NotInClass,
                 QStringLiteral("U bent op de klasserver geen leerkracht van klas \"%1\".").arg(m_class)},
                true};
    if (registered.isEmpty())
        return {{ClassProblem::Kind::NotInClass,
                 QStringLiteral("Deze computer is op de klasserver bij geen enkele klas ingeschreven.")}};
    return {{ClassProblem::Kind::NotInClass,
             QStringLiteral("Deze computer is op de klasserver ingeschreven bij klas \"%1\", niet bij klas \"%2\".")
                 .arg(registered.first(), m_class)}};
}

ClassProblem ClassServer::send(const QList<ExerciseRecord>& exercises)
{
    if (ClassProblem p = open())
        return p;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return problemOf(db.lastError());
    QSqlQuery q(db);
    // The placeholders are positional: the fifteen binds below must keep the column order. ON
    // CONFLICT DO NOTHING lets a batch be sent again when it is unknown whether it was stored.
    q.prepare(QStringLiteral(
        "INSERT INTO kwolte.exercise (id, class, series_id, exercise_no, child, played_at, kind, cells, time_limit,"
        " symbol, true_count, answer, is_right, points, took_ms)"
        " VALUES (CAST(? AS uuid), ?, ?, ?, ?, CAST(? AS timestamptz), ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT DO NOTHING"));
    for (const ExerciseRecord& e : exercises) {
        q.addBindValue(e.id);
        // An exercise goes to the class it was played for.
        q.addBindValue(e.klass.isEmpty() ? m_class : e.klass);
        q.addBindValue(e.series);
        q.addBindValue(e.number);
        q.addBindValue(e.child);
        // Sent in UTC with its Z, so the server's time zone plays no part: 14:05 at UTC+2 goes out
        // as 12:05:00.000Z.
        q.addBindValue(e.playedAt.toUTC().toString(Qt::ISODateWithMs));
        q.addBindValue(e.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("digits"));
        q.addBindValue(e.cells);
        q.addBindValue(e.timeLimit);
        q.addBindValue(e.symbol);
        q.addBindValue(e.trueCount);
        // No answer becomes a typed SQL NULL, which stays distinct from an empty text.
        q.addBindValue(e.answer ? QVariant(*e.answer) : QVariant(QMetaType::fromType<QString>()));
        q.addBindValue(e.right);
        q.addBindValue(e.points);
        q.addBindValue(e.tookMs);
        // One refused exercise undoes the whole batch, those before it included.
        if (!q.exec()) {
            const ClassProblem p = problemOf(q.lastError());
            db.rollback();
            // NoServer also covers a statement that ran out of time. Closing makes the next call
            // connect afresh; after other problems the connection is kept.
            if (p.kind == ClassProblem::Kind::NoServer)
                close();
            return p;
        }
    }
    if (db.commit())
        return {};
    // Whatever the kind of failure, a failed commit drops the connection, so the next send()
    // starts with a new session.
    const ClassProblem p = problemOf(db.lastError());
    db.rollback();
    close();
    return p;
}

// The first match wins, so the order of the tests matters: libpq's "connection to server ...
// failed: FATAL: password authentication failed" also holds a NoServer phrase, and must meet the
// Login test first.
ClassProblem ClassServer::describe(const QSqlError& error, const QString& service, const QString& klass)
{
    using Kind = ClassProblem::Kind;
    const QString text = error.databaseText() + QLatin1Char(' ') + error.driverText();
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("kwolte-no-driver"))
        return {Kind::NoDriver, QStringLiteral("Het stuurprogramma voor PostgreSQL ontbreekt (het pakket "
                                               "libqt6sql6-psql).")};
    if (says(text, "definition of service") || says(text, "service file"))
        return {Kind::NoService, QStringLiteral("De dienst \"%1\" staat niet in pg_service.conf.").arg(service)};
    if (says(text, "password authentication failed") || says(text, "no password supplied") ||
        says(text, "authentication failed") || (says(text, "role") && says(text, "does not exist")) ||
        state == QLatin1String("28P01") || state == QLatin1String("28000"))
        return {Kind::Login, QStringLiteral("De klasserver weigert de aanmelding: de naam of het wachtwoord klopt "
                                            "niet (het wachtwoord staat in ~/.pgpass).")};
    // Comes before the 42501 test because PostgreSQL gives a row-level security violation that
    // same code.
    if (says(text, "row-level security"))
        return {Kind::NotInClass,
                QStringLiteral("Deze computer mag op de klasserver geen oefeningen van klas \"%1\" bewaren.").arg(klass)};
    if (state == QLatin1String("42501") || says(text, "permission denied"))
        return {Kind::NoRights,
                QStringLiteral("Deze aanmelding heeft op de klasserver niet het recht om dit te doen.")};
    if (state == QLatin1String("42P01") || state == QLatin1String("3F000") || state == QLatin1String("42703") ||
        (says(text, "relation") && says(text, "does not exist")))
        return {Kind::OtherVersion, QStringLiteral("Op de klasserver staan geen tabellen van Kwolte, of tabellen van "
                                                   "een andere versie.")};
    if (says(text, "database") && says(text, "does not exist"))
        return {Kind::NoServer, QStringLiteral("De databank die de dienst \"%1\" noemt, bestaat niet op de klasserver.")
                                    .arg(service)};
    if (says(text, "could not connect") || says(text, "connection to server") || says(text, "connection refused") ||
        says(text, "timeout expired") || says(text, "could not translate host name") ||
        says(text, "server closed the connection") || says(text, "no connection to the server") ||
        says(text, "terminating connection") || says(text, "the database system is") ||
        error.type() == QSqlError::ConnectionError)
        return {Kind::NoServer, QStringLiteral("De klasserver is niet te bereiken.")};
    // PostgreSQL's code for a cancelled statement, which is how statement_timeout ends one.
    if (state == QLatin1String("57014"))
        return {Kind::NoServer, QStringLiteral("De klasserver antwoordde niet op tijd.")};
    // Only the first line is shown: "ERROR: x" followed by a DETAIL line gives "ERROR: x".
    const QString first = error.databaseText().section(QLatin1Char('\n'), 0, 0).trimmed();
    return {Kind::Other, QStringLiteral("De klasserver antwoordt onverwacht: %1").arg(first)};
}

} // namespace kwolte
