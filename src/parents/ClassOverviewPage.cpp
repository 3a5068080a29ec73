/*
 * Shows a teacher one class as read from the class server, and lets the class be exported or one
 * child be wiped. Each request is a pair of lambdas for BackgroundCalls: the first works on a
 * thread with copies of the names and fills a small answer struct, the second puts that answer in
 * the widgets on the window's thread. refresh() leads to showOverview(), which selects a row; that
 * selection runs choose(), which reads the exercises behind the charts. m_chosen and m_reachable
 * decide which buttons are on, so setBusy() has to follow a change to either.
 */
#include "ClassOverviewPage.h"

#include "BackgroundCalls.h"
#include "Dialogs.h"
#include "FileChooser.h"
#include "HistoryCsv.h"
#include "PointsChart.h"
#include "RightRateChart.h"
#include "SeriesDots.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kwolte {

namespace {

// The overview means something only while problem is unset.
struct OverviewAnswer {
    ClassProblem problem;
    ClassOverview overview;
};

struct ExercisesAnswer {
    ClassProblem problem;
    QList<ExerciseRecord> exercises;
};

// Two ways to fail are kept apart: problem comes from reading the server, failed from the local
// file. The row count is set only when both steps went well.
struct WriteAnswer {
    ClassProblem problem;
    QString failed;  // the file could not be written: why
    int rows = 0;
};

struct ForgetAnswer {
    ClassProblem problem;
    int removed = 0;
};

// The parent owns the button, so the page can keep a plain pointer.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& spoken)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(spoken);
    return b;
}

// hardGroups() gives indexes into overview.groups. A share of 66.7 is rounded and shown as 67 %.
// Without a hard group a sentence says so, so the line is not left blank after a good read.
QString hardText(const ClassOverview& overview)
{
    const QList<int> hard = overview.hardGroups();
    if (hard.isEmpty())
        return QStringLiteral("Geen aantal is moeilijk voor de klas.");
    QStringList parts;
    for (int g : hard)
        parts << QStringLiteral("%1 (%2 % juist)")
                     .arg(ChildSummary::groupName(g))
                     .arg(qRound(overview.groups[g].percent()));
    return QStringLiteral("Moeilijk voor de klas: ") + parts.join(QStringLiteral(", ")) + QLatin1Char('.');
}

// The day is compared in local time: one hour ahead of UTC, 23:30 UTC already belongs to the next
// day. A child without a valid last time counts as not having played.
bool playedToday(const QDateTime& last)
{
    return last.isValid() && last.toLocalTime().date() == QDate::currentDate();
}

} // namespace

// Builds the widgets, connects them and only then calls refresh(), because setBusy() and the
// status text need the buttons and labels to exist. Dialogs and FileChooser are held by reference
// and must outlive the page.
ClassOverviewPage::ClassOverviewPage(const QString& service, const QString& klass, Dialogs& dialogs,
                                     FileChooser& files, QWidget* parent)
    : QWidget(parent), m_service(service), m_class(klass), m_dialogs(dialogs), m_files(files),
      m_calls(new BackgroundCalls(this))
{
    setAccessibleName(QStringLiteral("De klas"));
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("classOverviewStatus"));
    m_status->setWordWrap(true);
    m_hard = new QLabel(this);
    m_hard->setObjectName(QStringLiteral("classHard"));
    m_hard->setWordWrap(true);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName(QStringLiteral("classChildren"));
    m_table->setAccessibleName(QStringLiteral("De kinderen van de klas"));
    m_table->setHorizontalHeaderLabels(
        {QStringLiteral("Kind"), QStringLiteral("Laatste reeksen"), QStringLiteral("Vandaag")});
    m_table->verticalHeader()->hide();
    // One whole row at a time, so that a selection stands for one child; choose() relies on this.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The dots keep the room of a full row of them; the names take what they need.
    QHeaderView* header = m_table->horizontalHeader();
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    // A fixed column does not follow its contents, so its width is set here: the larger of a full
    // row of dots and the heading with 16 pixels to spare.
    m_table->setColumnWidth(1, qMax(SeriesDots::widthFor(ClassReader::RecentSeries),
                                    header->fontMetrics().horizontalAdvance(QStringLiteral("Laatste reeksen")) + 16));
    // A first width for the empty table; showOverview() fits it again, since names change the
    // width of the first column.
    fitTable();
    m_points = new PointsChart(this);
    m_points->setObjectName(QStringLiteral("classPointsChart"));
    m_rates = new RightRateChart(this);
    m_rates->setObjectName(QStringLiteral("classRightRateChart"));
    auto* charts = new QTabWidget(this);
    charts->setObjectName(QStringLiteral("classCharts"));
    charts->addTab(m_points, QStringLiteral("Juist per reeks"));
    charts->addTab(m_rates, QStringLiteral("Juist per aantal"));
    m_refresh = button(this, "classRefresh", QStringLiteral("Vernieuwen"), QStringLiteral("De klas opnieuw lezen"));
    m_export = button(this, "classExport", QStringLiteral("Klas exporteren..."),
                      QStringLiteral("De oefeningen van de hele klas exporteren als CSV"));
    m_forget = button(this, "classForget", QStringLiteral("Kind vergeten..."),
                      QStringLiteral("Alles van dit kind van de klasserver wissen"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_table, 0);
    middle->addWidget(charts, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_refresh, m_export, m_forget})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* page = new QVBoxLayout(this);
    page->addWidget(m_status);
    page->addLayout(middle, 1);
    page->addWidget(m_hard);
    page->addLayout(buttons);

    connect(m_refresh, &QPushButton::clicked, this, &ClassOverviewPage::refresh);
    connect(m_export, &QPushButton::clicked, this, &ClassOverviewPage::exportClass);
    connect(m_forget, &QPushButton::clicked, this, &ClassOverviewPage::forgetChild);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &ClassOverviewPage::choose);
    refresh();
}

// The table as wide as its columns; the charts take the rest.
void ClassOverviewPage::fitTable()
{
    // length() is the sum of the column widths. The scroll bar's room is counted even while it is
    // hidden, so the columns still fit when it appears.
    const int width = m_table->horizontalHeader()->length() + m_table->verticalScrollBar()->sizeHint().width() +
                      2 * m_table->frameWidth();
    m_table->setFixedWidth(width);
}

void ClassOverviewPage::setBusy(bool busy)
{
    // Refreshing does not need m_reachable, as it is the way to try again after a failed read.
    // Exporting needs a server that answered, and forgetting needs a chosen child as well.
    m_refresh->setEnabled(!busy);
    m_export->setEnabled(!busy && m_reachable);
    m_forget->setEnabled(!busy && m_reachable && !m_chosen.isEmpty());
}

void ClassOverviewPage::refresh()
{
    // With a call still waiting this does nothing, so two overviews are not read side by side.
    if (m_calls->busy())
        return;
    setBusy(true);
    m_status->setText(QStringLiteral("Klas \"%1\" wordt van de klasserver gelezen...").arg(m_class));
    m_calls->run<OverviewAnswer>(
        [service = m_service, klass = m_class] {
            // The server object lives and dies on the thread. The lambda holds copies of both
            // names and no pointer to the page, which may be closed by now.
            ClassServer server(service, klass);
            OverviewAnswer a;
            // First whether the server answers, then the rights, and only then the read. A lack of
            // rights is a flag in the check and not a problem, so it is given its words here.
            const ClassServer::Check check = server.check();
            if (check.problem)
                a.problem = check.problem;
            else if (!check.teacher)
                a.problem = {ClassProblem::Kind::NoRights,
                             QStringLiteral("Deze computer mag de resultaten van de klas niet lezen; de leerkracht "
                                            "ziet ze met een aanmelding als leerkracht.")};
            else
                a.problem = ClassReader(server).overview(&a.overview);
            return a;
        },
        [this](const OverviewAnswer& a) { showOverview(a.problem, a.overview); });
}

void ClassOverviewPage::showOverview(const ClassProblem& problem, const ClassOverview& overview)
{
    // Set before the calls to setBusy() below, which read it.
    m_reachable = !problem;
    // Emptying the table drops the selection, which can run choose() and clear m_chosen. The name
    // is saved first so that the same child can be selected again.
    const QString before = m_chosen;
    m_table->setRowCount(0);
    if (problem) {
        // Dropped here too, or a later overview would open with news of an old change.
        m_note.clear();
        m_status->setText(problem.text + QStringLiteral(" De andere tabbladen tonen de geschiedenis van deze computer."));
        m_hard->clear();
        m_chosen.clear();
        // Empty summaries, so the charts do not go on showing a child the table no longer lists.
        m_points->showSummary({});
        m_rates->showSummary({});
        setBusy(m_calls->busy());
        return;
    }
    int today = 0;
    m_table->setRowCount(int(overview.children.size()));
    for (int row = 0; row < overview.children.size(); ++row) {
        const ClassOverview::Child& c = overview.children[row];
        m_table->setItem(row, 0, new QTableWidgetItem(c.name));
        // setCellWidget() hands the dots to the table, which deletes them with their row; emptying
        // the table above therefore removes the old ones.
        auto* dots = new SeriesDots(c.recent, m_table);
        m_table->setCellWidget(row, 1, dots);
        // The dots' words for a screen reader and the tooltip; no text drawn under the dots.
        auto* words = new QTableWidgetItem;
        words->setData(Qt::AccessibleTextRole, SeriesDots::words(c.recent));
        words->setToolTip(SeriesDots::words(c.recent));
        m_table->setItem(row, 1, words);
        const bool played = playedToday(c.lastPlayed);
        today += played ? 1 : 0;
        m_table->setItem(row, 2, new QTableWidgetItem(played ? QStringLiteral("ja") : QString()));
    }
    const qsizetype children = overview.children.size();
    const QString who = children == 1 ? QStringLiteral("1 kind") : QStringLiteral("%1 kinderen").arg(children);
    const QString played = today == 0   ? QStringLiteral("niemand speelde vandaag")
                           : today == 1 ? QStringLiteral("1 speelde vandaag")
                                        : QStringLiteral("%1 speelden vandaag").arg(today);
    // The texts go in by one arg() call, so a percent sign in the class name is not taken for a
    // place to fill. Twelve children of whom one played gives: Klas "3A": 12 kinderen, 1 speelde
    // vandaag.
    m_status->setText(m_note + QStringLiteral("Klas \"%1\": %2, %3.").arg(m_class, who, played));
    // Said once; it must not return at the next refresh.
    m_note.clear();
    m_hard->setText(hardText(overview));
    fitTable();
    // BackgroundCalls takes a call off its list before handing over the answer, so busy() speaks
    // here of other calls alone.
    setBusy(m_calls->busy());
    // The child shown before, or else the first: the charts are never empty
    // while the class has a child.
    int shown = m_table->rowCount() > 0 ? 0 : -1;
    for (int row = 0; row < m_table->rowCount(); ++row)
        if (m_table->item(row, 0)->text() == before)
            shown = row;
    // Selecting fires itemSelectionChanged and so runs choose(), which reads the exercises; the
    // charts are not filled here.
    if (shown >= 0)
        m_table->selectRow(shown);
}

void ClassOverviewPage::choose()
{
    const QList<QTableWidgetItem*> chosen = m_table->selectedItems();
    // The selection holds the cells of one row. The name is taken from column 0 of that row,
    // whichever cell the list begins with.
    const QString child = chosen.isEmpty() ? QString() : m_table->item(chosen.first()->row(), 0)->text();
    // The same child again costs no second read.
    if (child == m_chosen)
        return;
    m_chosen = child;
    // Run for the forget button, which depends on m_chosen.
    setBusy(m_calls->busy());
    if (child.isEmpty())
        return;
    // An earlier read is not stopped: two quick choices leave two calls waiting, and the
    // comparison of names in the second lambda tells their answers apart.
    m_calls->run<ExercisesAnswer>(
        [service = m_service, klass = m_class, child] {
            ClassServer server(service, klass);
            ExercisesAnswer a;
            a.problem = ClassReader(server).exercises(child, &a.exercises);
            return a;
        },
        [this, child](const ExercisesAnswer& a) {
            setBusy(m_calls->busy());
            // After choosing A and then B, the answer for A finds B in m_chosen and is dropped, in
            // whatever order the two arrive.
            if (child != m_chosen)
                return;  // another child was chosen meanwhile
            if (a.problem) {
                m_status->setText(a.problem.text);
                return;
            }
            const ChildSummary summary = ClassReader::summaryOf(a.exercises);
            m_points->showSummary(summary);
            m_rates->showSummary(summary);
        });
}

void ClassOverviewPage::exportClass()
{
    QString suggested = QStringLiteral("klas-%1.csv").arg(m_class);
    // Characters that file systems or shells treat specially, and spaces, become underscores:
    // class "3 A/B" suggests klas-3_A_B.csv.
    suggested.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>| ]")), QStringLiteral("_"));
    const QString target = m_files.saveFile(this, QStringLiteral("Klas exporteren"),
                                            QDir::home().filePath(suggested));
    if (target.isEmpty())
        return;
    setBusy(true);
    m_status->setText(QStringLiteral("De klas wordt geëxporteerd..."));
    m_calls->run<WriteAnswer>(
        [service = m_service, klass = m_class, target] {
            ClassServer server(service, klass);
            WriteAnswer a;
            QList<ExerciseRecord> all;
            a.problem = ClassReader(server).allExercises(&all);
            if (a.problem)
                return a;
            // Written beside, then renamed: never half a file; for the parent's eyes only.
            QSaveFile file(target);
            // The chain stops at the first step that fails. The rights are narrowed before a byte
            // is written, and only commit() gives the file its final name. Without it QSaveFile
            // throws away what it wrote; after an earlier write error commit() fails too.
            if (!file.open(QIODevice::WriteOnly) ||
                !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
                file.write(HistoryCsv::format(all)) < 0 || !file.commit()) {
                a.failed = file.errorString();
                return a;
            }
            a.rows = int(all.size());
            return a;
        },
        [this, target](const WriteAnswer& a) {
            const QString where = QDir::toNativeSeparators(target);
            // The server's problem goes first: in that case the file was not even opened.
            if (a.problem)
                m_status->setText(a.problem.text);
            else if (!a.failed.isEmpty())
                m_status->setText(QStringLiteral("Kon niet bewaren in %1 (%2).").arg(where, a.failed));
            else
                m_status->setText(QStringLiteral("Bewaard in %1: %2 oefeningen van klas \"%3\".")
                                      .arg(where)
                                      .arg(a.rows)
                                      .arg(m_class));
            setBusy(m_calls->busy());
        });
}

void ClassOverviewPage::forgetChild()
{
    if (m_chosen.isEmpty())
        return;
    // Copied before the question is asked, so the child named in the box is the one wiped, even if
    // m_chosen changes meanwhile.
    const QString child = m_chosen;
    const BoxAnswer answer = m_dialogs.message(
        this,
        QStringLiteral("Alles wat %1 in klas \"%2\" speelde, van alle computers, van de klasserver wissen?\n"
                       "Dit kan niet ongedaan gemaakt worden.")
            .arg(child, m_class),
        QStringLiteral("Kind vergeten"), BoxIcon::Exclamation, BoxButtons::YesNoDefaultNo);
    if (answer != BoxAnswer::Yes)
        return;
    setBusy(true);
    m_calls->run<ForgetAnswer>(
        [service = m_service, klass = m_class, child] {
            ClassServer server(service, klass);
            ForgetAnswer a;
            a.problem = ClassReader(server).forget(child, &a.removed);
            return a;
        },
        [this, child](const ForgetAnswer& a) {
            setBusy(m_calls->busy());
            if (a.problem) {
                m_status->setText(a.problem.text);
                return;
            }
            // With no name to look for, the next overview falls back to its first row.
            m_chosen.clear();
            m_points->showSummary({});
            m_rates->showSummary({});
            // Kept for showOverview() to say: refresh() overwrites the status line at once, so a
            // text put there now would be lost.
            m_note = (a.removed == 1 ? QStringLiteral("1 oefening") : QStringLiteral("%1 oefeningen").arg(a.removed)) +
                     QStringLiteral(" van %1 gewist van de klasserver. ").arg(child);
            refresh();
        });
}

} // namespace kwolte
#include "moc_ClassOverviewPage.cpp"
