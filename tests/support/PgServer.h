#pragma once

#include <memory>

#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A PostgreSQL server of a test's own: a fresh cluster in a temporary folder,
// listening only on a Unix socket in that folder, with password logins as a
// school sets them up, and Kwolte's class SQL loaded into database "kwolte".
// Run as root it runs as "nobody" (the server refuses root). The destructor
// stops it, and it also ends when the test's process dies.
class PgServer {
public:
    static constexpr const char* Admin = "kwolte_admin";
    static constexpr const char* Database = "kwolte";

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // Where the server's programs are; empty when PostgreSQL is not installed.
    static QString binDir();

    // initdb, start, create the database and load the class SQL.
    bool setUp();
    bool start();
    bool stop();
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }
    QString serverLog() const;

    QString socketDir() const { return m_dir.path(); }
    QString adminPassword() const { return m_adminPassword; }

    // Runs SQL through psql as the administrator (the way a school's administrator
    // does); the output, or an empty string with error() set.
    bool admin(const QString& sql, QString* output = nullptr, const QString& database = QLatin1String(Database));
    bool loadFile(const QString& sqlFile);

    // A login role in a group (kwolte_computer or kwolte_teacher), with a password.
    bool addComputer(const QString& role, const QString& password, const QString& klass);
    bool addTeacher(const QString& role, const QString& password, const QStringList& classes);

    // A Qt connection as `role` over the socket.
    QSqlDatabase connect(const QString& connectionName, const QString& role, const QString& password) const;

private:
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr,
             const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), int timeoutMs = 60000);
    static void prepareChild(QProcess& process);

    QTemporaryDir m_dir;
    QString m_adminPassword;
    QString m_error;
    std::unique_ptr<QProcess> m_postgres;
    bool m_running = false;
};

// The libpq files a school hands a computer, in a folder of their own: a
// service file naming the server, the database and the login, and a password
// file (mode 0600). useForThisProcess() points libpq at them.
class PgServiceFiles {
public:
    explicit PgServiceFiles(const PgServer& server) : m_server(server) {}

    // `host` defaults to the server's socket folder; another folder is a
    // server that is not there.
    bool add(const QString& service, const QString& role, const QString& password,
             const QString& database = QLatin1String(PgServer::Database), const QString& host = QString());
    void useForThisProcess() const;
    QString folder() const { return m_dir.path(); }

private:
    const PgServer& m_server;
    QTemporaryDir m_dir;
};
