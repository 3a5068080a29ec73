/*
 * Runs the parents' window: it lists the children, shows the chosen child's history, exports or
 * removes it and empties the top ten. Database work is posted to two workers, one for reads and
 * one for exports and removals, each on its own thread, so a long export does not hold up reading.
 * Each request takes a new number from m_lastTicket, and an answer whose ticket is no longer the
 * one waited for is dropped. Control runs from fillChildren to childrenRead, showChild,
 * summaryRead, showSummary and showPeriod, which draws the kept summary for the chosen period.
 * Widgets are touched on the window's thread only.
 */
#include "ParentsWindow.h"

#include "Dialogs.h"
#include "FileChooser.h"
#include "LastSeriesTable.h"
#include "PointsChart.h"
#include "RightRateChart.h"
#include "ScoreKeeper.h"
#include "ScoreStore.h"
#include "StartSettingsPage.h"
#include "ClassOverviewPage.h"
#include "ClassPage.h"
#include "ZoomOption.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kwolte {

// What the window shows, for the smoke test: QT_LOGGING_RULES="kwolte.parents.debug=true".
Q_LOGGING_CATEGORY(lcParents, "kwolte.parents", QtWarningMsg)

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& spoken)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(spoken);
    b->setAutoDefault(true);  // Enter presses the button that has the focus
    return b;
}

// A file name that holds the child's name without anything a folder would mind.
QString fileNameFor(const QString& child)
{
    QString safe;
    // Goes by QChar, so "Jan-Piet 2" gives "kwolte-Jan-Piet_2.csv", and a character outside the
    // basic plane, being two QChars, becomes two underscores. Different names can end up as the
    // same suggestion.
    for (const QChar c : child)
        safe += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return QStringLiteral("kwolte-%1.csv").arg(safe.isEmpty() ? QStringLiteral("kind") : safe);
}

QLocale dutch() { return QLocale(QLocale::Dutch, QLocale::Belgium); }

// Gives a phrase to set in a sentence, such as "op 3 februari 2026 om 16:05", in this computer's
// local time whatever zone the value came in.
QString when(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    return QStringLiteral("op %1 om %2")
        .arg(dutch().toString(local.date(), QStringLiteral("d MMMM yyyy")), local.toString(QStringLiteral("HH:mm")));
}

// What the parents are told of a history that could not be read whole.
QString problemText(const HistoryProblem& problem, const QString& file)
{
    // An empty text means nothing to tell: showNotice leaves such a line out. Where two texts go
    // in, one arg() call takes both, so a percent sign in a path is not taken for the next
    // placeholder.
    switch (problem.kind) {
    case HistoryProblem::Kind::None:
        return QString();
    case HistoryProblem::Kind::CannotOpen:
        return QStringLiteral("De speelgeschiedenis kan niet geopend worden: %1").arg(QDir::toNativeSeparators(file));
    case HistoryProblem::Kind::Busy:
        return QStringLiteral("De speelgeschiedenis is bezet door een ander programma. Probeer het zo meteen opnieuw.");
    case HistoryProblem::Kind::Damaged:
        return QStringLiteral("De speelgeschiedenis bleek beschadigd en is opzij gezet; er is een nieuwe begonnen.");
    case HistoryProblem::Kind::Unexpected:
        return QStringLiteral("De speelgeschiedenis %1 is niet zoals dit programma ze maakt (%2). Er wordt niets uit "
                              "getoond of ge\u00ebxporteerd; het bestand blijft zoals het is.")
            .arg(QDir::toNativeSeparators(file), problem.detail);
    case HistoryProblem::Kind::Failed:
        return QStringLiteral("De speelgeschiedenis kon niet gelezen worden (%1).").arg(problem.detail);
    }
    return QString();
}

// Where and when the damaged histories beside the file were put.
QString damagedText(const QList<HistoryReader::DamagedCopy>& copies)
{
    if (copies.isEmpty())
        return QString();
    QStringList kept;
    for (const HistoryReader::DamagedCopy& copy : copies)
        kept << QStringLiteral("%1 als %2").arg(when(copy.movedAt), QFileInfo(copy.file).fileName());
    // The copies lie beside the history file, so the folder of the first one is named for all of
    // them.
    const QString folder = QDir::toNativeSeparators(QFileInfo(copies.first().file).absolutePath());
    return copies.size() == 1
               ? QStringLiteral("Let op: de vorige speelgeschiedenis was beschadigd. Ze is %1 opzij gezet, als %2 in "
                                "%3. Hier staat alleen wat daarna gespeeld is.")
                     .arg(when(copies.first().movedAt), QFileInfo(copies.first().file).fileName(), folder)
               : QStringLiteral("Let op: eerdere speelgeschiedenissen waren beschadigd. Ze zijn opzij gezet in %1: %2. "
                                "Hier staat alleen wat daarna gespeeld is.")
                     .arg(folder, kept.join(QStringLiteral("; ")));
}

// Runs the call on the worker's thread, in turn with the others.
template <class Call>
void post(HistoryWorker* worker, Call call)
{
    // The worker is the context object, so the call runs in the event loop of the thread it lives
    // on, after the calls posted before it. The caller has long returned by then: a call must
    // capture its values by copy, never by reference to a local.
    QMetaObject::invokeMethod(worker, std::move(call), Qt::QueuedConnection);
}

QString exportFolder()
{
    // The folder can be unknown or named without being there; in both cases the home folder is
    // suggested instead.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QDir(documents).exists() ? QDir::homePath() : documents;
}

} // namespace

// Builds the widgets first, then the connections, then the threads, and asks for the children
// last, when everything an answer touches exists. The workers are made without a parent, since Qt
// does not move an object that has one to another thread.
ParentsWindow::ParentsWindow(const QString& historyFile, const ScoreStore& topTen, const QString& settingsFile,
                             Dialogs& dialogs, FileChooser& files, QWidget* parent, int busyTimeoutMs)
    : QMainWindow(parent), m_historyFile(historyFile), m_topTen(topTen), m_dialogs(dialogs), m_files(files),
      m_reads(new HistoryWorker(historyFile, busyTimeoutMs)), m_writes(new HistoryWorker(historyFile, busyTimeoutMs))
{
    setObjectName(QStringLiteral("parentsWindow"));
    setWindowTitle(QStringLiteral("Kwolte - Voor de ouders"));
    setAccessibleName(windowTitle());

    // Every control is made inside its parent: a screen reader's view of a
    // widget is settled when it is first named, and one without a parent
    // would be taken for a window.
    auto* central = new QWidget(this);
    setCentralWidget(central);

    m_notice = new QLabel(central);
    m_notice->setObjectName(QStringLiteral("historyNotice"));
    m_notice->setWordWrap(true);
    m_notice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_notice->setFocusPolicy(Qt::NoFocus);  // read with the window, not a stop of its own
    m_notice->setStyleSheet(QStringLiteral("QLabel { color: #8a1c00; }"));
    m_notice->hide();

    auto* childLabel = new QLabel(QStringLiteral("&Kind:"), central);
    m_children = new QListWidget(central);
    m_children->setObjectName(QStringLiteral("children"));
    m_children->setAccessibleName(QStringLiteral("Kinderen"));
    childLabel->setBuddy(m_children);
    m_facts = new QLabel(central);
    m_facts->setObjectName(QStringLiteral("childFacts"));
    m_facts->setWordWrap(true);
    // The period both charts, the facts and the export are about.
    auto* periodLabel = new QLabel(QStringLiteral("&Periode:"), central);
    m_period = new QComboBox(central);
    m_period->setObjectName(QStringLiteral("period"));
    m_period->setAccessibleName(QStringLiteral("Periode van de grafieken en de export"));
    // The number with each choice is its length in days, which periodStart reads back; 0 stands
    // for no limit. A new period needs nothing more than a line here.
    m_period->addItem(QStringLiteral("alles"), 0);
    m_period->addItem(QStringLiteral("de laatste maand"), 30);
    m_period->addItem(QStringLiteral("de laatste week"), 7);
    periodLabel->setBuddy(m_period);
    auto* left = new QVBoxLayout;
    left->addWidget(childLabel);
    left->addWidget(m_children, 1);
    left->addWidget(periodLabel);
    left->addWidget(m_period);
    left->addWidget(m_facts);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAccessibleName(QStringLiteral("Overzichten"));
    m_points = new PointsChart(m_tabs);
    m_rates = new RightRateChart(m_tabs);
    auto* lastPage = new QWidget(m_tabs);
    lastPage->setAccessibleName(QStringLiteral("Laatste reeks"));
    m_lastCaption = new QLabel(lastPage);
    m_lastCaption->setObjectName(QStringLiteral("lastSeriesCaption"));
    m_lastCaption->setWordWrap(true);
    m_last = new LastSeriesTable(lastPage);
    auto* lastColumn = new QVBoxLayout(lastPage);
    lastColumn->addWidget(m_lastCaption);
    lastColumn->addWidget(m_last, 1);
    m_start = new StartSettingsPage(settingsFile, m_tabs);
    m_tabs->addTab(m_points, QStringLiteral("Juist per &reeks"));
    m_tabs->addTab(m_rates, QStringLiteral("&Juist per aantal"));
    m_tabs->addTab(lastPage, QStringLiteral("&Laatste reeks"));
    m_tabs->addTab(m_start, QStringLiteral("&Bij het starten"));
    m_tabs->addTab(new ClassPage(settingsFile, m_historyFile, m_tabs), QStringLiteral("Klas"));
    // A teacher's computer in a class opens on the whole class; the other
    // pages stay this computer's history.
    if (const StartSettings start = StartSettings::read(settingsFile); start.inAClass()) {
        // Put in front of the pages already added, which all move up one place. The tab widget
        // keeps its current page when one is inserted before it, so the new page has to be chosen
        // explicitly.
        m_tabs->insertTab(0, new ClassOverviewPage(start.classService, start.className, m_dialogs, m_files, m_tabs),
                          QStringLiteral("De klas"));
        m_tabs->setCurrentIndex(0);
    }

    auto* top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addWidget(m_tabs, 4);

    m_exportChild = button(central, "exportChild", QStringLiteral("&Exporteren..."),
                           QStringLiteral("De geschiedenis van dit kind exporteren als CSV"));
    m_exportAll = button(central, "exportAll", QStringLiteral("&Alles exporteren..."),
                         QStringLiteral("De geschiedenis van alle kinderen exporteren als CSV"));
    m_remove = button(central, "removeChild", QStringLiteral("Geschiedenis &wissen..."),
                      QStringLiteral("De geschiedenis van dit kind wissen"));
    m_emptyTopTen =
        button(central, "emptyTopTen", QStringLiteral("&Top 10 leegmaken..."), QStringLiteral("De top 10 leegmaken"));
    m_close = button(central, "close", QStringLiteral("&Sluiten"), QStringLiteral("Sluiten"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_exportChild, m_exportAll, m_remove, m_emptyTopTen})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_close);

    // An export's progress, shown while it runs.
    m_exportRow = new QWidget(central);
    m_exportRow->setObjectName(QStringLiteral("exportRow"));
    m_exportText = new QLabel(m_exportRow);
    m_exportText->setObjectName(QStringLiteral("exportText"));
    m_exportBar = new QProgressBar(m_exportRow);
    m_exportBar->setObjectName(QStringLiteral("exportProgress"));
    m_exportBar->setAccessibleName(QStringLiteral("Voortgang van het exporteren"));
    m_cancelExport = button(m_exportRow, "cancelExport", QStringLiteral("Annuleren"),
                            QStringLiteral("Het exporteren annuleren"));
    auto* exportLine = new QHBoxLayout(m_exportRow);
    exportLine->setContentsMargins(0, 0, 0, 0);
    exportLine->addWidget(m_exportText);
    exportLine->addWidget(m_exportBar, 1);
    exportLine->addWidget(m_cancelExport);
    // Its place is kept while it is hidden, so that the charts do not jump.
    QSizePolicy keepPlace = m_exportRow->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_exportRow->setSizePolicy(keepPlace);
    m_exportRow->hide();

    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_status->setFocusPolicy(Qt::NoFocus);
    // Shown when it says something: an empty label is nothing to a screen reader.
    QSizePolicy keepStatusPlace = m_status->sizePolicy();
    keepStatusPlace.setRetainSizeWhenHidden(true);
    m_status->setSizePolicy(keepStatusPlace);
    m_status->hide();

    auto* page = new QVBoxLayout(central);
    page->addWidget(m_notice);
    page->addLayout(top, 1);
    page->addLayout(buttons);
    page->addWidget(m_exportRow);
    page->addWidget(m_status);

    // Connected only now, after the period's items were added: the first addItem already changes
    // the current index, and showPeriod would then have run before the charts it draws on were
    // made.
    connect(m_children, &QListWidget::currentRowChanged, this, &ParentsWindow::showChild);
    connect(m_period, &QComboBox::currentIndexChanged, this, &ParentsWindow::showPeriod);
    connect(m_exportChild, &QPushButton::clicked, this, [this] { exportCsv(false); });
    connect(m_exportAll, &QPushButton::clicked, this, [this] { exportCsv(true); });
    connect(m_cancelExport, &QPushButton::clicked, this, &ParentsWindow::cancelExport);
    connect(m_remove, &QPushButton::clicked, this, &ParentsWindow::removeChild);
    connect(m_emptyTopTen, &QPushButton::clicked, this, &ParentsWindow::emptyTopTen);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // The threads: each worker is deleted on its own thread when it ends.
    m_readThread.setObjectName(QStringLiteral("kwolte-parents-read"));
    m_writeThread.setObjectName(QStringLiteral("kwolte-parents-write"));
    // Both workers answer to the same slots; the ticket tells which request an answer belongs to.
    // The signals are sent from a worker's thread and the window lives on another, so Qt queues
    // them and the slots run on the window's thread. Moving and connecting come before start(), so
    // that no signal is missed.
    for (auto [worker, thread] : {std::pair{m_reads, &m_readThread}, std::pair{m_writes, &m_writeThread}}) {
        worker->moveToThread(thread);
        connect(thread, &QThread::finished, worker, &QObject::deleteLater);
        connect(worker, &HistoryWorker::childrenRead, this, &ParentsWindow::childrenRead);
        connect(worker, &HistoryWorker::summaryRead, this, &ParentsWindow::summaryRead);
        connect(worker, &HistoryWorker::exportProgress, this, &ParentsWindow::exportProgress);
        connect(worker, &HistoryWorker::exportWritten, this, &ParentsWindow::exportWritten);
        connect(worker, &HistoryWorker::exportEnded, this, &ParentsWindow::exportEnded);
        connect(worker, &HistoryWorker::removeEnded, this, &ParentsWindow::removeEnded);
        thread->start();
    }

    // The game's own play area: filled by the zoom like every other window.
    resize(DesignPlayArea);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    // The answer comes through the event loop, so the window can appear before the names are
    // there.
    fillChildren();
    m_children->setFocus();
}

ParentsWindow::~ParentsWindow()
{
    // These flags are set directly, not posted: a posted call would wait behind the very work it
    // should stop. A thread's quit() takes hold only once the running call has returned to the
    // event loop, so the work is told to stop first.
    m_reads->wantSummary(-1);
    m_reads->cancelExport();
    m_writes->cancelExport();
    m_readThread.quit();
    m_writeThread.quit();
    // A QThread may not be destroyed while it runs, and both are members of this window. Both are
    // told to quit before either is waited for, so they wind down side by side.
    m_readThread.wait();
    m_writeThread.wait();
}

// The start of the period is counted from the clock, so the shown period is worked out anew.
// Without a clock set, periodStart uses the system's time.
void ParentsWindow::setClock(Clock clock)
{
    m_clock = std::move(clock);
    showPeriod();
}

// An invalid time means no limit, and callers test for it with isValid(). Otherwise it counts back
// from this moment, not from midnight: on 10 March at 12:00 UTC the last week starts on 3 March at
// 12:00 UTC.
QDateTime ParentsWindow::periodStart() const
{
    const int days = m_period->currentData().toInt();
    if (days <= 0)
        return QDateTime();
    return (m_clock ? m_clock() : QDateTime::currentDateTimeUtc()).addDays(-days);
}

// An empty text means that no child is chosen; the callers rely on that instead of asking for the
// row.
QString ParentsWindow::chosenChild() const
{
    const QListWidgetItem* item = m_children->currentItem();
    return item ? item->text() : QString();
}

// A ticket of 0 or more is a question still open; the slot that takes its answer sets it back to
// -1. Emptying the top ten is not counted, as it is done within its own call.
bool ParentsWindow::isBusy() const
{
    return m_childrenTicket >= 0 || m_summaryTicket >= 0 || m_exportTicket >= 0 || m_removeTicket >= 0;
}

void ParentsWindow::setStatus(const QString& text)
{
    m_status->setText(text);
    m_status->setVisible(!text.isEmpty());
}

void ParentsWindow::showNotice()
{
    QStringList lines;
    // The two lines come and go separately: the damaged copies are told by the list of children,
    // while the read problem can come from the list or from a summary and is cleared by the next
    // good read.
    for (const QString& line : {m_damagedText, m_readProblem})
        if (!line.isEmpty())
            lines << line;
    m_notice->setText(lines.join(QLatin1Char('\n')));
    m_notice->setVisible(!lines.isEmpty());
}

void ParentsWindow::updateButtons()
{
    const bool child = !chosenChild().isEmpty();
    // An export and a removal shut each other out. exportCsv itself looks only for a running
    // export, so it is these disabled buttons that keep one from being started during a removal.
    // To be called after each change of either ticket.
    const bool writing = m_exportTicket >= 0 || m_removeTicket >= 0;
    m_exportChild->setEnabled(child && !writing);
    m_exportAll->setEnabled(m_anyChild && !writing);
    m_remove->setEnabled(child && !writing);
}

// Asks for the list of names; the chosen child stays chosen, else the one who
// played last.
void ParentsWindow::fillChildren(const QString& keep)
{
    // The new ticket replaces one still open, so of two lists asked for shortly after each other
    // only the answer to the later one is used. The name to keep waits in m_keepChild until then.
    m_childrenTicket = ++m_lastTicket;
    m_keepChild = keep;
    if (m_children->count() == 0)
        m_facts->setText(QStringLiteral("Bezig met lezen..."));
    post(m_reads, [w = m_reads, ticket = m_childrenTicket] { w->readChildren(ticket); });
}

// Fills the list from the answer, picks a child and goes on to showChild for the summary. The
// notice is set before the damaged case returns, so the parents are told even though the list is
// asked for once more.
void ParentsWindow::childrenRead(int ticket, const ChildrenAnswer& answer)
{
    if (ticket != m_childrenTicket)
        return;
    m_childrenTicket = -1;
    m_damagedText = damagedText(answer.damaged);
    m_readProblem = problemText(answer.problem, m_historyFile);
    showNotice();
    if (answer.problem.kind == HistoryProblem::Kind::Damaged) {
        // Moved aside just now: the new file is read again, empty or not.
        fillChildren();
        return;
    }
    const QString& keep = m_keepChild;
    int chosen = -1;
    QDateTime latest;
    {
        // Clearing, adding and choosing a row would each set off currentRowChanged, and so a
        // summary read for a child passed on the way. With the signals blocked, showChild is
        // called once, below, when the choice is settled.
        const QSignalBlocker quiet(m_children);
        m_children->clear();
        for (int i = 0; i < answer.children.size(); ++i) {
            const HistoryReader::Child& c = answer.children.at(i);
            m_children->addItem(c.name);
            if (c.name == keep)
                chosen = i;
            // Used only when no name is to be kept. With children last played on 3, 5 and 4
            // February, row 0 is taken first, row 1 replaces it and row 2 does not; on equal times
            // the earlier row stays.
            if (keep.isEmpty() && (latest.isNull() || c.lastPlayed > latest)) {
                latest = c.lastPlayed;
                chosen = i;
            }
        }
        // A name to keep that is no longer in the list falls back to the first row. For an empty
        // list chosen stays -1, which leaves no row current.
        if (chosen < 0 && !answer.children.isEmpty())
            chosen = 0;
        m_children->setCurrentRow(chosen);
    }
    m_anyChild = !answer.children.isEmpty();
    showChild();
    // Has to come after showChild, which writes its own text in the same label.
    if (!answer.problem.isNone())
        m_facts->setText(QStringLiteral("De speelgeschiedenis kan niet gelezen worden."));
}

// Asks for the chosen child's summary; what the window showed stays greyed
// until it comes.
void ParentsWindow::showChild()
{
    const QString child = chosenChild();
    updateButtons();
    // With nobody chosen there is nothing to read: the ticket of -1 makes an answer still on its
    // way be ignored, the worker is told to stop, and an empty summary clears the charts and the
    // table at once.
    if (child.isEmpty()) {
        m_summaryTicket = -1;
        m_reads->wantSummary(-1);
        showSummary(child, ChildSummary());
        return;
    }
    m_summaryTicket = ++m_lastTicket;
    // Told to the worker before the read is posted. A summary still being read for an earlier
    // child then stops at its next look, and this one does not have to wait in the queue until
    // that is finished.
    m_reads->wantSummary(m_summaryTicket);
    m_facts->setText(QStringLiteral("Bezig met lezen..."));
    for (QWidget* w : std::initializer_list<QWidget*>{m_points, m_rates, m_last})
        w->setEnabled(false);
    post(m_reads, [w = m_reads, ticket = m_summaryTicket, child] { w->readSummary(ticket, child); });
}

void ParentsWindow::summaryRead(int ticket, const SummaryAnswer& answer)
{
    // An answer for a child chosen before is of no use any more.
    if (ticket != m_summaryTicket || answer.child != chosenChild())
        return;
    m_summaryTicket = -1;
    for (QWidget* w : std::initializer_list<QWidget*>{m_points, m_rates, m_last})
        w->setEnabled(true);
    if (!answer.problem.isNone()) {
        // The previous child's figures are taken away first. showSummary also writes the facts
        // label, so the text about the failed read can only be set after it.
        showSummary(QString(), ChildSummary());
        m_readProblem = problemText(answer.problem, m_historyFile);
        showNotice();
        m_facts->setText(QStringLiteral("De speelgeschiedenis van %1 kan niet gelezen worden.").arg(answer.child));
        // The file was moved aside during this read, so the names in the list belong to a history
        // that is no longer in use; they are read anew.
        if (answer.problem.kind == HistoryProblem::Kind::Damaged)
            fillChildren();
        return;
    }
    if (!m_readProblem.isEmpty()) {  // read whole again: what was said no longer holds
        m_readProblem.clear();
        showNotice();
    }
    showSummary(answer.child, answer.summary);
}

// Keeps the summary whole, so that another period can be shown without a new read. The two counts
// are of the whole history, not of the period: removeChild tells the parent with them what will be
// gone, and a removal takes everything.
void ParentsWindow::showSummary(const QString& child, const ChildSummary& summary)
{
    m_summary = summary;
    m_shownChild = child;
    m_shownSeries = int(summary.series.size());
    m_shownExercises = summary.exercises;
    showPeriod();
}

// The chosen child's summary, of the period chosen.
void ParentsWindow::showPeriod()
{
    // Works from the kept m_summary alone, without asking the worker, and leaves it uncut for the
    // next choice. Called for a new summary, a new period and a new clock.
    const QString& child = m_shownChild;
    const QDateTime from = periodStart();
    const ChildSummary summary = m_summary.since(from);
    m_points->showSummary(summary);
    m_rates->showSummary(summary);
    m_last->showSummary(summary);
    m_lastCaption->setText(LastSeriesTable::caption(summary));
    for (QWidget* w : std::initializer_list<QWidget*>{m_points, m_rates, m_last})
        w->setEnabled(true);

    // The name is empty when no child is chosen and also after a failed read; summaryRead then
    // replaces this text with its own.
    if (child.isEmpty()) {
        m_facts->setText(m_damagedText.isEmpty() ? QStringLiteral("Nog geen oefeningen bewaard.")
                                                 : QStringLiteral("Nog geen oefeningen bewaard sinds de beschadigde "
                                                                  "geschiedenis opzij gezet is."));
        return;
    }
    const qsizetype series = summary.series.size();
    QString facts = QStringLiteral("%1 %2, %3 %4.")
                        .arg(series)
                        .arg(series == 1 ? QStringLiteral("reeks") : QStringLiteral("reeksen"))
                        .arg(summary.exercises)
                        .arg(summary.exercises == 1 ? QStringLiteral("oefening") : QStringLiteral("oefeningen"));
    // With no limit set the counts stay as they are. Within a period without a series this
    // sentence takes their place.
    if (from.isValid() && series == 0)
        facts = QStringLiteral("Niets gespeeld in deze periode.");
    // The median is optional and gets a line of its own when there is one, such as "Mediaan
    // antwoordtijd: 2,3 s".
    if (summary.medianSeconds)
        facts += QStringLiteral("\nMediaan antwoordtijd: %1 s").arg(dutch().toString(*summary.medianSeconds, 'f', 1));
    m_facts->setText(facts);
    qCDebug(lcParents, "child %s: %d series, %d exercises; last series %d exercises, %d points", qUtf8Printable(child),
            int(summary.series.size()), summary.exercises, int(summary.lastSeries.size()),
            summary.series.isEmpty() ? 0 : summary.series.last().points);
}

// Asks where to save and hands the work to the writing worker. From there exportProgress,
// exportWritten and exportEnded follow the same ticket, which stays open until exportEnded. For
// all children together the name is passed on empty.
void ParentsWindow::exportCsv(bool everyone)
{
    if (m_exportTicket >= 0)
        return;
    const QString child = everyone ? QString() : chosenChild();
    const QString suggested =
        QDir(exportFolder()).filePath(everyone ? QStringLiteral("kwolte-alle-kinderen.csv") : fileNameFor(child));
    QString title = everyone ? QStringLiteral("Alles exporteren") : QStringLiteral("%1 exporteren").arg(child);
    if (periodStart().isValid())
        title += QStringLiteral(" (%1)").arg(m_period->currentText());
    // An empty path means no file was chosen; nothing has been changed yet, so simply returning is
    // enough.
    const QString path = m_files.saveFile(this, title, suggested);
    if (path.isEmpty())
        return;
    m_exportTicket = ++m_lastTicket;
    m_exportCancelled = false;
    // A cancel given earlier leaves the worker's flag set, and the new export would stop on it. It
    // is cleared before the export is posted, so a cancel pressed from here on counts for this
    // one.
    m_writes->allowExport();
    m_exportText->setText(QStringLiteral("Bezig met exporteren..."));
    m_exportBar->setRange(0, 0);  // busy until the number of rows is known
    m_cancelExport->setEnabled(true);
    m_exportRow->show();
    setStatus(QString());
    updateButtons();
    // The start of the period is worked out here and travels with the call, because the combo box
    // may not be read from the worker's thread. An invalid time goes along when everything is to
    // be exported.
    post(m_writes, [w = m_writes, ticket = m_exportTicket, child, path, since = periodStart()] {
        w->exportCsv(ticket, child, path, since);
    });
}

void ParentsWindow::exportProgress(int ticket, qint64 done, qint64 total)
{
    // A total of 0 would be divided by below; the bar then stays in its busy state.
    if (ticket != m_exportTicket || total <= 0)
        return;
    m_exportBar->setRange(0, 1000);
    // Counted in thousandths, so the bar's int range is enough for a large number of rows: 250 of
    // 2000 gives 125. The product is made in 64 bits before it is cut down to int.
    m_exportBar->setValue(int(1000 * done / total));
    m_exportText->setText(QStringLiteral("Exporteren: %1 van %2 oefeningen")
                              .arg(dutch().toString(done), dutch().toString(total)));
}

// Written whole: it takes its name unless the parent cancelled meanwhile.
void ParentsWindow::exportWritten(int ticket)
{
    if (ticket != m_exportTicket)
        return;
    // The second of two steps: the file stands beside its target until this call decides. A cancel
    // clicked while the signal was still in the queue has already set m_exportCancelled, so the
    // file is dropped and not given its name.
    post(m_writes, [w = m_writes, ticket, keep = !m_exportCancelled] { w->finishExport(ticket, keep); });
}

// Only asks for the end; the ticket stays open and the row visible until exportEnded comes.
// Without a running export it does nothing, so closeEvent can call it unconditionally.
void ParentsWindow::cancelExport()
{
    if (m_exportTicket < 0)
        return;
    m_exportCancelled = true;
    // Called straight from this thread, as the flag is atomic: posted, it would wait until the
    // export it should stop was done.
    m_writes->cancelExport();
    m_exportText->setText(QStringLiteral("Bezig met annuleren..."));
    m_cancelExport->setEnabled(false);
}

void ParentsWindow::exportEnded(int ticket, const ExportAnswer& answer)
{
    if (ticket != m_exportTicket)
        return;
    // Closed before updateButtons below, which looks at this ticket to decide whether exporting
    // and removing are possible again.
    m_exportTicket = -1;
    // Its place is kept while it is hidden, so that the charts do not jump.
    QSizePolicy keepPlace = m_exportRow->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    m_exportRow->setSizePolicy(keepPlace);
    m_exportRow->hide();
    updateButtons();
    const QString target = QDir::toNativeSeparators(answer.target);
    // Saved and cancelled end with a line in the status; only a failure goes on to the message box
    // below.
    switch (answer.result) {
    case ExportAnswer::Result::Saved:
        setStatus(QStringLiteral("Bewaard: %1").arg(target));
        return;
    case ExportAnswer::Result::Cancelled:
        setStatus(QStringLiteral("Het exporteren is geannuleerd; er is niets bewaard."));
        return;
    case ExportAnswer::Result::Failed:
        break;
    }
    // A history that could not be read goes before a file that could not be written; fileError is
    // given when there was no read problem.
    const QString why = answer.problem.isNone() ? answer.fileError : problemText(answer.problem, m_historyFile);
    setStatus(QString());
    m_dialogs.message(this, QStringLiteral("Het bestand kon niet bewaard worden:\n%1\n(%2)").arg(target, why),
                      QStringLiteral("Exporteren"), BoxIcon::Exclamation);
    // The worker came upon a damaged history during the export, so the list and the notice are
    // brought up to date.
    if (answer.problem.kind == HistoryProblem::Kind::Damaged)
        fillChildren();
}

void ParentsWindow::removeChild()
{
    const QString child = chosenChild();
    // Checked here as well as through the buttons, so a removal cannot start beside an export or
    // another removal.
    if (child.isEmpty() || m_removeTicket >= 0 || m_exportTicket >= 0)
        return;
    // What will be gone, counted when the child's summary is the one shown.
    const QString what = m_shownChild == child
                             ? QStringLiteral("%1 %2 met samen %3 %4")
                                   .arg(m_shownSeries)
                                   .arg(m_shownSeries == 1 ? QStringLiteral("reeks") : QStringLiteral("reeksen"))
                                   .arg(m_shownExercises)
                                   .arg(m_shownExercises == 1 ? QStringLiteral("oefening")
                                                              : QStringLiteral("oefeningen"))
                             : QStringLiteral("alle reeksen en oefeningen");
    // The name was copied before the question, so the child the parent agrees to is the one
    // removed, even if the list changes while the box is open. Anything but Yes, the default No
    // included, leaves the history alone.
    const BoxAnswer answer = m_dialogs.message(
        this, QStringLiteral("Alles wat %1 speelde, wissen?\n\nWeg zijn dan: %2 van %1, uit de speelgeschiedenis, de "
                             "grafieken en elke latere export. Dit kan niet ongedaan gemaakt worden. De top 10 blijft "
                             "zoals hij is.")
                  .arg(child, what),
        QStringLiteral("Geschiedenis wissen"), BoxIcon::Exclamation, BoxButtons::YesNoDefaultNo);
    if (answer != BoxAnswer::Yes)
        return;
    m_removeTicket = ++m_lastTicket;
    setStatus(QStringLiteral("Bezig met wissen van de geschiedenis van %1...").arg(child));
    updateButtons();
    post(m_writes, [w = m_writes, ticket = m_removeTicket, child] { w->removeChild(ticket, child); });
}

void ParentsWindow::removeEnded(int ticket, const RemoveAnswer& answer)
{
    if (ticket != m_removeTicket)
        return;
    // Closed first, so that updateButtons and the list read that follows see no removal running.
    m_removeTicket = -1;
    updateButtons();
    if (!answer.removed) {
        setStatus(QString());
        // Continues the sentence below, which ends without punctuation: a colon with the reason
        // when the file was in use, else just the full stop.
        const QString why = answer.busy ? QStringLiteral(": een ander programma gebruikt ze net. Probeer het zo meteen "
                                                         "opnieuw.")
                                        : QStringLiteral(".");
        m_dialogs.message(this, QStringLiteral("De geschiedenis van %1 kon niet gewist worden").arg(answer.child) + why,
                          QStringLiteral("Geschiedenis wissen"), BoxIcon::Exclamation);
        // The child is still there, so its name is given to stay chosen. After a removal that
        // worked, no name is given and the child who played last is chosen.
        fillChildren(answer.child);  // the file may have been found damaged meanwhile
        return;
    }
    setStatus(QStringLiteral("De geschiedenis van %1 is gewist.").arg(answer.child));
    fillChildren();
}

// Works on the score store directly from the window's thread, without worker or ticket, as it does
// not concern the history database. The success line is reached only for Emptied::Yes; the other
// outcomes give their message and return.
void ParentsWindow::emptyTopTen()
{
    const BoxAnswer answer =
        m_dialogs.message(this, QStringLiteral("De top 10 leegmaken?\n\nAlle tien namen en hun scores verdwijnen uit de "
                                               "lijst, voor alle kinderen. Dit kan niet ongedaan gemaakt worden. De "
                                               "speelgeschiedenis blijft zoals ze is."),
                          QStringLiteral("Top 10 leegmaken"), BoxIcon::Exclamation, BoxButtons::YesNoDefaultNo);
    if (answer != BoxAnswer::Yes)
        return;
    switch (ScoreKeeper::empty(m_topTen)) {
    case ScoreKeeper::Emptied::Yes:
        break;
    case ScoreKeeper::Emptied::Busy:
        m_dialogs.message(this, QStringLiteral("Een spel bewaart net de top 10. Probeer het zo meteen opnieuw."),
                          QStringLiteral("Top 10 leegmaken"), BoxIcon::Exclamation);
        return;
    case ScoreKeeper::Emptied::Failed:
        m_dialogs.message(this, QStringLiteral("De top 10 kon niet leeggemaakt worden."),
                          QStringLiteral("Top 10 leegmaken"), BoxIcon::Exclamation);
        return;
    }
    setStatus(QStringLiteral("De top 10 is leeg."));
}

void ParentsWindow::closeEvent(QCloseEvent* event)
{
    // Closing ends an export unfinished: nothing half-written is left.
    cancelExport();
    QMainWindow::closeEvent(event);
}

void ParentsWindow::keyPressEvent(QKeyEvent* event)
{
    // Goes through close(), so Escape passes closeEvent and ends a running export just as the
    // button does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace kwolte
#include "moc_ParentsWindow.cpp"
