/*
 * Brings up a throwaway PostgreSQL cluster for a test by driving the server's own command-line
 * programs, and writes the libpq files that let a client log in to it. setUp() goes in a fixed
 * order: initdb, start(), CREATE DATABASE, then the class SQL; roles are added after that. SQL
 * from loadFile(), addComputer() and addTeacher() goes through admin() to psql, which run() starts
 * and waits for. The server and these helpers share prepareChild() and one temporary folder, which
 * holds the data, socket and log. Read m_error only after a false return: failed readiness polls
 * write there too.
 */
#include "PgServer.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlError>
#include <QUuid>

#include <QElapsedTimer>
#include <QThread>

#include <csignal>
#include <grp.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

bool runningAsRoot() { return ::geteuid() == 0; }

// The server runs as "nobody" when the test is root; its folder must be its own.
bool giveToServerUser(const QString& path)
{
    // Without root the children keep the test's own user, who already owns what the test creates.
    if (!runningAsRoot())
        return true;
    const passwd* pw = ::getpwnam("nobody");
    return pw && ::chown(QFile::encodeName(path).constData(), pw->pw_uid, pw->pw_gid) == 0;
}

// Doubles the quotes inside, so O'Neil becomes 'O''Neil' and stays one SQL string.
QString sqlLiteral(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// A quoted identifier keeps its capitals and may hold hyphens or spaces; a"b becomes "a""b".
QString sqlName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

// A new random password for each server; hex digits and hyphens need no quoting in the password
// file.
PgServer::PgServer()
    : m_adminPassword(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

PgServer::~PgServer()
{
    // Must happen here: m_dir deletes the data folder when the members are destroyed, right after
    // this body.
    if (m_running)
        stop();
}

QString PgServer::binDir()
{
    const QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Newest first, compared as numbers, since as text "9" would come before "16". A name such as
    // "9.6" is no integer, counts as 0 and ends up last.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.toInt() > b.toInt(); });
    for (const QString& version : found) {
        const QString bin = versions.filePath(version + QStringLiteral("/bin"));
        if (QFile::exists(bin + QStringLiteral("/initdb")) && QFile::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

void PgServer::prepareChild(QProcess& process)
{
    // Runs in the child between fork and exec. The death signal survives the exec; Linux sends it
    // when the thread that forked ends, so start() belongs on a thread that outlives the server's
    // use. PostgreSQL takes SIGQUIT as an immediate shutdown.
    process.setChildProcessModifier([] {
        // The server refuses to run as root: it runs as nobody then.
        if (::geteuid() == 0) {
            if (const passwd* pw = ::getpwnam("nobody")) {
                // The order matters: groups, then group, then user, because after setuid() the
                // process may no longer change its groups.
                if (::setgroups(0, nullptr) != 0 || ::setgid(pw->pw_gid) != 0 || ::setuid(pw->pw_uid) != 0)
                    ::_exit(127);
            }
        }
        // Set after the change of user, which clears it: if the test dies, so does its server.
        ::prctl(PR_SET_PDEATHSIG, SIGQUIT);
    });
}

// Blocks until the program ends or timeoutMs is over. True means a normal exit with code 0. After
// a timeout *output is left untouched; after a failing exit code it still gets what was printed.
bool PgServer::run(const QString& program, const QStringList& arguments, QString* output,
                   const QProcessEnvironment& env, int timeoutMs)
{
    QProcess process;
    prepareChild(process);
    process.setProcessEnvironment(env);
    // The server's own folder: the test's may be closed to the server's user
    // (a 0700 temporary folder when run as root).
    process.setWorkingDirectory(m_dir.path());
    process.start(program, arguments);
    // Also false when the program could not be started at all, so that case is reported here too.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Reaps the killed child before its standard error is read.
        process.waitForFinished();
        m_error = program + QStringLiteral(" did not finish: ") + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    // The answer is standard output alone; notices and complaints go to standard error.
    const QString said = QString::fromLocal8Bit(process.readAllStandardOutput());
    const QString complained = QString::fromLocal8Bit(process.readAllStandardError());
    if (output)
        *output = said;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") + said +
                  complained;
        return false;
    }
    return true;
}

bool PgServer::setUp()
{
    const QString bin = binDir();
    if (bin.isEmpty()) {
        m_error = QStringLiteral("PostgreSQL is not installed (no /usr/lib/postgresql/*/bin/initdb)");
        return false;
    }
    if (!m_dir.isValid() || !giveToServerUser(m_dir.path())) {
        m_error = QStringLiteral("no folder for the server");
        return false;
    }
    const QString passwordFile = m_dir.filePath(QStringLiteral("admin-password"));
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(m_adminPassword.toUtf8() + '\n') < 0)
        return false;
    // Closing flushes the password to disk; initdb, a separate process, reads it next.
    file.close();
    giveToServerUser(passwordFile);

    // Logins over the socket need a password, and host connections are refused. --no-sync skips
    // flushing to disk, as the cluster lives no longer than this object.
    const QStringList initdb{QStringLiteral("--pgdata=") + m_dir.filePath(QStringLiteral("data")),
         QStringLiteral("--username=") + QLatin1String(Admin),
         QStringLiteral("--pwfile=") + passwordFile,
         QStringLiteral("--auth-local=scram-sha-256"), QStringLiteral("--auth-host=reject"),
         QStringLiteral("--encoding=UTF8"), QStringLiteral("--locale=C.UTF-8"), QStringLiteral("--no-sync")};
    if (!run(bin + QStringLiteral("/initdb"), initdb))
        return false;
    // initdb has stored the password in the cluster, so the plain copy can go.
    QFile::remove(passwordFile);
    if (!start())
        return false;
    // The first statement connects to "postgres", because admin()'s default database is the one
    // being created. It has a call of its own, as CREATE DATABASE cannot run inside a transaction.
    return admin(QStringLiteral("CREATE DATABASE ") + QLatin1String(Database), nullptr, QStringLiteral("postgres"))
        && loadFile(QStringLiteral(KWOLTE_SOURCE_DIR "/server/kwolte-klas.sql"));
}

bool PgServer::start()
{
    m_postgres = std::make_unique<QProcess>();
    prepareChild(*m_postgres);
    m_postgres->setWorkingDirectory(m_dir.path());
    m_postgres->setProcessChannelMode(QProcess::MergedChannels);
    // Appending keeps the earlier log when a test stops the server and starts it again.
    m_postgres->setStandardOutputFile(m_dir.filePath(QStringLiteral("server.log")), QIODevice::Append);
    // No TCP at all; the socket and its lock file stay in the folder.
    m_postgres->start(binDir() + QStringLiteral("/postgres"),
        {QStringLiteral("-D"), m_dir.filePath(QStringLiteral("data")), QStringLiteral("-c"),
         QStringLiteral("listen_addresses="), QStringLiteral("-c"),
         QStringLiteral("unix_socket_directories=") + m_dir.path(), QStringLiteral("-c"), QStringLiteral("fsync=off"),
         QStringLiteral("-c"), QStringLiteral("full_page_writes=off")});
    // This tells only that the program was launched; whether the server accepts connections is
    // polled below.
    if (!m_postgres->waitForStarted()) {
        m_error = QStringLiteral("postgres did not start: ") + m_postgres->errorString();
        return false;
    }
    // Set before the server is ready, so that the destructor stops it from here on.
    m_running = true;
    // Ready when it takes a connection.
    QElapsedTimer waited;
    waited.start();
    // pg_isready exits with 0 once connections are accepted and needs no password. While the
    // server is still starting, run() returns false and the loop tries again after 50 ms, for
    // about a minute.
    while (waited.elapsed() < 60000) {
        if (run(binDir() + QStringLiteral("/pg_isready"),
                {QStringLiteral("--host=") + m_dir.path(), QStringLiteral("--timeout=5")}))
            return true;
        if (m_postgres->state() == QProcess::NotRunning)
            break;
        QThread::msleep(50);
    }
    m_error = QStringLiteral("postgres did not become ready: ") + serverLog();
    stop();
    return false;
}

bool PgServer::stop()
{
    // Nothing was started or it was stopped already, so calling stop() twice does no harm.
    if (!m_postgres)
        return true;
    // SIGINT is the fast shutdown: clients are cut off, the data kept.
    if (m_postgres->state() != QProcess::NotRunning) {
        ::kill(static_cast<pid_t>(m_postgres->processId()), SIGINT);
        // A server that ignores the fast shutdown for a minute is killed, so stop() does not wait
        // forever.
        if (!m_postgres->waitForFinished(60000)) {
            m_postgres->kill();
            m_postgres->waitForFinished();
        }
    }
    m_postgres.reset();
    m_running = false;
    return true;
}

QString PgServer::serverLog() const
{
    QFile log(m_dir.filePath(QStringLiteral("server.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll()) : QString();
}

bool PgServer::admin(const QString& sql, QString* output, const QString& database)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), m_adminPassword);
    // A host that is a folder path makes libpq use the Unix socket in it.
    env.insert(QStringLiteral("PGHOST"), m_dir.path());
    env.insert(QStringLiteral("PGUSER"), QLatin1String(Admin));
    // Settings from a service would outrank the variables above, and useForThisProcess() may have
    // set PGSERVICEFILE in this process.
    env.remove(QStringLiteral("PGSERVICE"));
    env.remove(QStringLiteral("PGSERVICEFILE"));
    // psql is found through PATH, unlike initdb and postgres. The options leave bare rows: SELECT
    // 1, 2 prints "1|2".
    return run(QStringLiteral("psql"),
               {QStringLiteral("--no-psqlrc"), QStringLiteral("--quiet"), QStringLiteral("--tuples-only"),
                QStringLiteral("--no-align"), QStringLiteral("--set=ON_ERROR_STOP=1"),
                QStringLiteral("--dbname=") + database, QStringLiteral("--command=") + sql},
               output, env);
}

bool PgServer::loadFile(const QString& sqlFile)
{
    QFile file(sqlFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("cannot read ") + sqlFile;
        return false;
    }
    // The whole text becomes one --command argument, so the file must be plain SQL without psql's
    // backslash commands mixed in.
    return admin(QString::fromUtf8(file.readAll()));
}

bool PgServer::addComputer(const QString& role, const QString& password, const QString& klass)
{
    // psql sends both statements as one transaction, so a failing INSERT leaves no role behind.
    // The values go in with a single arg() call, so a "%1" inside a password is not replaced
    // again.
    return admin(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2 IN ROLE kwolte_computer;"
                                " INSERT INTO kwolte.computer (role, class) VALUES (%3, %4)")
                     .arg(sqlName(role), sqlLiteral(password), sqlLiteral(role), sqlLiteral(klass)));
}

bool PgServer::addTeacher(const QString& role, const QString& password, const QStringList& classes)
{
    QString sql = QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD %2 IN ROLE kwolte_teacher;")
                      .arg(sqlName(role), sqlLiteral(password));
    // One row for each class; with an empty list only the role is made.
    for (const QString& klass : classes)
        sql += QStringLiteral(" INSERT INTO kwolte.teacher_class (role, class) VALUES (%1, %2);")
                   .arg(sqlLiteral(role), sqlLiteral(klass));
    return admin(sql);
}

QSqlDatabase PgServer::connect(const QString& connectionName, const QString& role, const QString& password) const
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(m_dir.path());
    db.setDatabaseName(QLatin1String(Database));
    db.setUserName(role);
    db.setPassword(password);
    // The connection is returned whether or not this succeeds, so a test can examine a refused
    // login with isOpen() and lastError().
    db.open();
    return db;
}

bool PgServiceFiles::add(const QString& service, const QString& role, const QString& password,
                         const QString& database, const QString& host)
{
    QFile services(m_dir.filePath(QStringLiteral("pg_service.conf")));
    QFile passwords(m_dir.filePath(QStringLiteral("pgpass")));
    // libpq ignores a password file that group or others can read, hence the owner-only mode.
    if (!services.open(QIODevice::Append) || !passwords.open(QIODevice::Append) ||
        !passwords.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
        return false;
    const QString place = host.isEmpty() ? m_server.socketDir() : host;
    // Entries pile up over several calls. Host and port are wildcards in the password line, as in
    // *:*:kwolte:juf_els:els, so it fits any host. libpq takes the first line that matches: a
    // second password for the same role and database has no effect.
    return services.write(QStringLiteral("[%1]\nhost=%2\ndbname=%3\nuser=%4\n\n")
                              .arg(service, place, database, role)
                              .toUtf8()) > 0 &&
           passwords.write(QStringLiteral("*:*:%1:%2:%3\n").arg(database, role, password).toUtf8()) > 0;
}

// Affects connections opened and children started from now on. This object must outlive their use,
// because its folder, with both files, goes with it.
void PgServiceFiles::useForThisProcess() const
{
    qputenv("PGSERVICEFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("pg_service.conf"))));
    qputenv("PGPASSFILE", QFile::encodeName(m_dir.filePath(QStringLiteral("pgpass"))));
}
