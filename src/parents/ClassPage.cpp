/*
 * Lets a computer be tied to a class by a service and a class name, and tries the connection on
 * request. Leaving a field runs save(), which checks both names together and writes them into the
 * settings file. testConnection() saves first, then starts a detached thread that shares only a
 * Trial with the page; a timer runs collect() until the thread has put its sentence there. m_trial
 * is set for as long as a test is under way and keeps a second one from starting.
 */
#include "ClassPage.h"

#include "ClassServer.h"
#include "HistoryDatabase.h"
#include "StartSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <mutex>
#include <optional>
#include <thread>

namespace kwolte {

// Shared with the thread that tries the server: the page may be closed
// before the server answers, and the thread then finishes alone.
struct ClassPage::Trial {
    // Guards said, which the thread writes and collect() reads. While said is empty the test is
    // still running.
    std::mutex mutex;
    std::optional<QString> said;
};

namespace {

// Tells how many exercises are still marked as not sent. The sentence starts with a space because
// it is glued to the server's answer, and it is empty when the history cannot be read. The
// database is opened here, on the calling thread, since a Qt SQL connection belongs to the thread
// that made it.
QString waitingText(const QString& historyFile)
{
    HistoryDatabase db(historyFile, HistoryDatabase::BusyTimeoutMs, HistoryDatabase::CheckAtOpen::No);
    // A missing file is ruled out before open() is tried.
    if (!QFileInfo::exists(historyFile) || !db.open())
        return {};
    // Declared after db and so destroyed before it: a query should not outlive its connection.
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT count(*) FROM exercise WHERE sent = 0")) || !q.next())
        return {};
    const int waiting = q.value(0).toInt();
    if (waiting == 0)
        return QStringLiteral(" Alle oefeningen van deze computer staan op de klasserver.");
    return waiting == 1 ? QStringLiteral(" 1 oefening wacht nog om verstuurd te worden.")
                        : QStringLiteral(" %1 oefeningen wachten nog om verstuurd te worden.").arg(waiting);
}

// Runs on the test's thread and may wait for the server. The count of waiting exercises follows
// even when the server cannot be reached, as it comes from the local file.
QString trialText(const QString& service, const QString& klass, const QString& historyFile)
{
    QString said;
    {
        // The inner block ends the server object before the local history is opened.
        ClassServer server(service, klass);
        const ClassServer::Check check = server.check();
        if (check.problem)
            said = check.problem.text;
        else if (check.teacher)
            said = QStringLiteral("De verbinding werkt: u bent leerkracht van klas \"%1\".").arg(klass);
        else
            said = QStringLiteral("De verbinding werkt: deze computer bewaart de oefeningen ook voor klas \"%1\".")
                       .arg(klass);
    }
    return said + waitingText(historyFile);
}

} // namespace

ClassPage::ClassPage(const QString& settingsFile, const QString& historyFile, QWidget* parent)
    : QWidget(parent), m_file(settingsFile), m_history(historyFile)
{
    auto* intro = new QLabel(
        QStringLiteral("Op school kan deze computer de oefeningen ook naar de klasserver van de school sturen, zodat "
                       "de leerkracht de hele klas ziet. De beheerder van de school geeft de naam van de dienst "
                       "(uit pg_service.conf) en van de klas; het wachtwoord staat in ~/.pgpass, nooit hier. Laat "
                       "beide leeg voor een computer thuis."),
        this);
    intro->setWordWrap(true);
    m_service = new QLineEdit(this);
    m_service->setObjectName(QStringLiteral("classService"));
    m_service->setAccessibleName(QStringLiteral("Dienst van de klasserver"));
    // At most 63 letters, digits, underscores, dots or hyphens. Zero characters also match, so the
    // field can be emptied to leave the class.
    m_service->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9_.-]{0,63}")), m_service));
    m_class = new QLineEdit(this);
    m_class->setObjectName(QStringLiteral("className"));
    m_class->setAccessibleName(QStringLiteral("Naam van de klas"));
    m_class->setMaxLength(64);
    // Refuses double quotes and control characters; spaces are allowed, and save() trims them at
    // the ends.
    m_class->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\"\\x00-\\x1f\\x7f]*")),
                                                          m_class));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Dienst:"), m_service);
    form->addRow(QStringLiteral("&Naam van de klas:"), m_class);
    m_test = new QPushButton(QStringLiteral("&Verbinding testen"), this);
    m_test->setObjectName(QStringLiteral("classTest"));
    m_test->setAccessibleName(QStringLiteral("Verbinding testen"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("classStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* page = new QVBoxLayout(this);
    page->addWidget(intro);
    page->addLayout(form);
    page->addWidget(m_test, 0, Qt::AlignLeft);
    page->addWidget(m_status);
    page->addStretch();

    // The fields are filled before the connections are made, so showing the stored names does not
    // save them again.
    const StartSettings read = StartSettings::read(m_file);
    m_service->setText(read.classService);
    m_class->setText(read.className);
    m_poll = new QTimer(this);
    m_poll->setInterval(100);
    connect(m_poll, &QTimer::timeout, this, &ClassPage::collect);
    // editingFinished comes with Return or when the field loses focus, so the page needs no button
    // for saving.
    for (QLineEdit* field : {m_service, m_class})
        connect(field, &QLineEdit::editingFinished, this, &ClassPage::save);
    connect(m_test, &QPushButton::clicked, this, &ClassPage::testConnection);
}

// Nothing to wait for: the detached thread holds its own share of the Trial and touches nothing of
// the page.
ClassPage::~ClassPage() = default;

// Returns true when the file holds what the fields say, which includes two empty fields. On false
// the reason is in the status line.
bool ClassPage::save()
{
    const QString service = m_service->text().trimmed();
    const QString klass = m_class->text().trimmed();
    // Both or neither: service "school" with an empty class name asks for the class and leaves the
    // file alone. This also shows after filling in the first field, until the second is done.
    if (service.isEmpty() != klass.isEmpty()) {
        m_status->setText(service.isEmpty() ? QStringLiteral("Vul ook de dienst in.")
                                            : QStringLiteral("Vul ook de naam van de klas in."));
        return false;
    }
    // The validators saw the text as typed; this judges the trimmed names by the rules of
    // StartSettings.
    if (!service.isEmpty() && (!StartSettings::validClassService(service) || !StartSettings::validClassName(klass))) {
        m_status->setText(QStringLiteral("De dienst of de naam van de klas kan zo niet gebruikt worden."));
        return false;
    }
    // The start settings are the other page's: they are kept as the file holds them.
    StartSettings settings = StartSettings::read(m_file);
    // Unchanged names are not written again, so merely passing through a field leaves the file and
    // the status line as they were.
    if (settings.classService == service && settings.className == klass)
        return true;
    settings.classService = service;
    settings.className = klass;
    const QString where = QDir::toNativeSeparators(m_file);
    if (!settings.write(m_file)) {
        m_status->setText(QStringLiteral("Kon niet bewaren in %1.").arg(where));
        return false;
    }
    m_status->setText(service.isEmpty()
                          ? QStringLiteral("Deze computer hoort bij geen klas: de oefeningen blijven op deze computer.")
                          : QStringLiteral("Bewaard in %1. Het spel stuurt de oefeningen vanaf de volgende keer dat het "
                                           "start naar klas \"%2\".")
                                .arg(where, klass));
    return true;
}

void ClassPage::testConnection()
{
    // Saving first means that the names tried are the ones in the file.
    if (m_trial || !save())
        return;
    const QString service = m_service->text().trimmed();
    const QString klass = m_class->text().trimmed();
    // save() accepts two empty fields, but there is nothing to try with them. One empty field was
    // already refused there.
    if (service.isEmpty()) {
        m_status->setText(QStringLiteral("Vul eerst de dienst en de naam van de klas in."));
        return;
    }
    m_trial = std::make_shared<Trial>();
    m_test->setEnabled(false);
    m_status->setText(QStringLiteral("De klasserver wordt geprobeerd..."));
    // Everything is captured by value, and the Trial by shared pointer, so the page can close
    // while the server is slow.
    std::thread([trial = m_trial, service, klass, history = m_history] {
        // Worked out before the lock is taken; otherwise collect() would hold up the window until
        // the server answered.
        const QString said = trialText(service, klass, history);
        std::lock_guard<std::mutex> lock(trial->mutex);
        trial->said = said;
    }).detach();
    m_poll->start();
}

// The answer, when it is there.
void ClassPage::collect()
{
    if (!m_trial)
        return;
    std::optional<QString> said;
    {
        std::lock_guard<std::mutex> lock(m_trial->mutex);
        said = m_trial->said;
    }
    // No answer yet: the timer asks again in 100 ms.
    if (!said)
        return;
    m_poll->stop();
    // From here a new test may start.
    m_trial.reset();
    m_status->setText(*said);
    m_test->setEnabled(true);
    // Disabling the button took the keyboard focus from it. It is given back after enabling,
    // because a disabled widget cannot take focus.
    m_test->setFocus();
}

} // namespace kwolte
#include "moc_ClassPage.cpp"
