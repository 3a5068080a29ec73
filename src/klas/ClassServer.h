#pragma once

#include "ExerciseRecord.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

namespace kwolte {

// What stands between this computer and its class server, said so that a
// parent or a teacher knows what to do. Never holds a password: libpq names
// none in its messages, and we add none.
struct ClassProblem {
    enum class Kind { None, NoDriver, NoService, NoServer, Login, NoRights, NotInClass, OtherVersion, Other };
    Kind kind = Kind::None;
    QString text;  // Dutch, for the parents' window and standard error

    explicit operator bool() const { return kind != Kind::None; }
};

// One connection to a class server through Qt's PostgreSQL driver. It is
// reached by a libpq service name (pg_service.conf: the system's or the
// user's ~/.pg_service.conf), which says the host, the database, the user and
// TLS; a password, when one is needed, comes from ~/.pgpass. Used on one
// thread.
class ClassServer {
public:
    // The version of the server's tables this program knows (kwolte.schema_version).
    static constexpr int Version = 1;
    // libpq's connect_timeout: an unreachable server is given up on after this.
    static constexpr int ConnectTimeoutS = 3;
    // No statement waits longer on a slow or locked server.
    static constexpr int StatementTimeoutMs = 10000;

    ClassServer(const QString& service, const QString& klass);
    ~ClassServer();
    ClassServer(const ClassServer&) = delete;
    ClassServer& operator=(const ClassServer&) = delete;

    ClassProblem open();
    void close();
    bool isOpen() const;
    // For the reads of the teacher's overview, on this thread; open() first.
    QSqlDatabase connection() const;
    const QString& className() const { return m_class; }

    // Opens, and checks that the server's tables are of this version and that
    // the login is a computer of this class, or a teacher of it.
    struct Check {
        ClassProblem problem;
        bool teacher = false;
    };
    Check check();
    // Adds the exercises in one transaction; one the server has already is
    // passed over (it is known by its id).
    ClassProblem send(const QList<ExerciseRecord>& exercises);

    static ClassProblem describe(const QSqlError& error, const QString& service, const QString& klass);

private:
    ClassProblem problemOf(const QSqlError& error) const { return describe(error, m_service, m_class); }

    const QString m_service;
    const QString m_class;
    const QString m_connection;
};

} // namespace kwolte
