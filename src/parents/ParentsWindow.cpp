#include "ParentsWindow.h"

#include "Dialogs.h"
#include "FileChooser.h"
#include "HistoryCsv.h"
#include "HistoryDatabase.h"
#include "LastSeriesTable.h"
#include "PointsChart.h"
#include "RightRateChart.h"
#include "ScoreKeeper.h"
#include "ScoreStore.h"
#include "StartSettingsPage.h"
#include "ZoomOption.h"

#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QLoggingCategory>
#include <QPushButton>
#include <QSaveFile>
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
    for (const QChar c : child)
        safe += c.isLetterOrNumber() || c == QLatin1Char('-') ? c : QLatin1Char('_');
    return QStringLiteral("kwolte-%1.csv").arg(safe.isEmpty() ? QStringLiteral("kind") : safe);
}

QString exportFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return documents.isEmpty() || !QDir(documents).exists() ? QDir::homePath() : documents;
}

} // namespace

ParentsWindow::ParentsWindow(HistoryDatabase& history, const ScoreStore& topTen, const QString& settingsFile,
                             Dialogs& dialogs, FileChooser& files, QWidget* parent)
    : QMainWindow(parent), m_history(history), m_reader(history), m_topTen(topTen), m_dialogs(dialogs),
      m_files(files)
{
    setObjectName(QStringLiteral("parentsWindow"));
    setWindowTitle(QStringLiteral("Kwolte - Voor de ouders"));
    setAccessibleName(windowTitle());

    // Every control is made inside its parent: a screen reader's view of a
    // widget is settled when it is first named, and one without a parent
    // would be taken for a window.
    auto* central = new QWidget(this);
    setCentralWidget(central);

    auto* childLabel = new QLabel(QStringLiteral("&Kind:"), central);
    m_children = new QListWidget(central);
    m_children->setObjectName(QStringLiteral("children"));
    m_children->setAccessibleName(QStringLiteral("Kinderen"));
    childLabel->setBuddy(m_children);
    m_facts = new QLabel(central);
    m_facts->setObjectName(QStringLiteral("childFacts"));
    m_facts->setWordWrap(true);
    auto* left = new QVBoxLayout;
    left->addWidget(childLabel);
    left->addWidget(m_children, 1);
    left->addWidget(m_facts);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAccessibleName(QStringLiteral("Overzichten"));
    m_points = new PointsChart(m_tabs);
    m_rates = new RightRateChart(m_tabs);
    auto* lastPage = new QWidget(m_tabs);
    m_lastCaption = new QLabel(lastPage);
    m_lastCaption->setObjectName(QStringLiteral("lastSeriesCaption"));
    m_lastCaption->setWordWrap(true);
    m_last = new LastSeriesTable(lastPage);
    auto* lastColumn = new QVBoxLayout(lastPage);
    lastColumn->addWidget(m_lastCaption);
    lastColumn->addWidget(m_last, 1);
    m_start = new StartSettingsPage(settingsFile, m_tabs);
    m_tabs->addTab(m_points, QStringLiteral("&Punten per reeks"));
    m_tabs->addTab(m_rates, QStringLiteral("&Juist per aantal"));
    m_tabs->addTab(lastPage, QStringLiteral("&Laatste reeks"));
    m_tabs->addTab(m_start, QStringLiteral("&Bij het starten"));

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

    m_status = new QLabel(central);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* page = new QVBoxLayout(central);
    page->addLayout(top, 1);
    page->addLayout(buttons);
    page->addWidget(m_status);

    connect(m_children, &QListWidget::currentRowChanged, this, &ParentsWindow::showChild);
    connect(m_exportChild, &QPushButton::clicked, this, [this] { exportCsv(false); });
    connect(m_exportAll, &QPushButton::clicked, this, [this] { exportCsv(true); });
    connect(m_remove, &QPushButton::clicked, this, &ParentsWindow::removeChild);
    connect(m_emptyTopTen, &QPushButton::clicked, this, &ParentsWindow::emptyTopTen);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);

    // The game's own play area: filled by the zoom like every other window.
    resize(DesignPlayArea);
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    if (!m_history.open())
        setStatus(QStringLiteral("De speelgeschiedenis kan niet geopend worden: %1")
                      .arg(QDir::toNativeSeparators(m_history.file())));
    fillChildren();
    m_children->setFocus();
}

QString ParentsWindow::chosenChild() const
{
    const QListWidgetItem* item = m_children->currentItem();
    return item ? item->text() : QString();
}

void ParentsWindow::setStatus(const QString& text) { m_status->setText(text); }

// The list of names; the chosen child stays chosen, else the one who played last.
void ParentsWindow::fillChildren(const QString& keep)
{
    const QList<HistoryReader::Child> children = m_reader.children();
    int chosen = -1;
    QDateTime latest;
    {
        const QSignalBlocker quiet(m_children);
        m_children->clear();
        for (int i = 0; i < children.size(); ++i) {
            const HistoryReader::Child& c = children.at(i);
            m_children->addItem(c.name);
            if (c.name == keep)
                chosen = i;
            if (keep.isEmpty() && (latest.isNull() || c.lastPlayed > latest)) {
                latest = c.lastPlayed;
                chosen = i;
            }
        }
        if (chosen < 0 && !children.isEmpty())
            chosen = 0;
        m_children->setCurrentRow(chosen);
    }
    const bool any = !children.isEmpty();
    m_exportAll->setEnabled(any);
    showChild();
}

void ParentsWindow::showChild()
{
    const QString child = chosenChild();
    const ChildSummary summary = child.isEmpty() ? ChildSummary() : m_reader.summary(child);
    m_points->showSummary(summary);
    m_rates->showSummary(summary);
    m_last->showSummary(summary);
    m_lastCaption->setText(LastSeriesTable::caption(summary));
    m_exportChild->setEnabled(!child.isEmpty());
    m_remove->setEnabled(!child.isEmpty());

    if (child.isEmpty()) {
        m_facts->setText(QStringLiteral("Nog geen oefeningen bewaard."));
        return;
    }
    const qsizetype series = summary.series.size();
    QString facts = QStringLiteral("%1 %2, %3 %4.")
                        .arg(series)
                        .arg(series == 1 ? QStringLiteral("reeks") : QStringLiteral("reeksen"))
                        .arg(summary.exercises)
                        .arg(summary.exercises == 1 ? QStringLiteral("oefening") : QStringLiteral("oefeningen"));
    if (summary.medianSeconds)
        facts += QStringLiteral("\nMediaan antwoordtijd: %1 s")
                     .arg(QLocale(QLocale::Dutch, QLocale::Belgium).toString(*summary.medianSeconds, 'f', 1));
    m_facts->setText(facts);
    qCDebug(lcParents, "child %s: %d series, %d exercises; last series %d exercises, %d points", qUtf8Printable(child),
            int(summary.series.size()), summary.exercises, int(summary.lastSeries.size()),
            summary.series.isEmpty() ? 0 : summary.series.last().points);
}

void ParentsWindow::exportCsv(bool everyone)
{
    const QString child = everyone ? QString() : chosenChild();
    const QString suggested =
        QDir(exportFolder()).filePath(everyone ? QStringLiteral("kwolte-alle-kinderen.csv") : fileNameFor(child));
    const QString path = m_files.saveFile(
        this, everyone ? QStringLiteral("Alles exporteren") : QStringLiteral("%1 exporteren").arg(child), suggested);
    if (path.isEmpty())
        return;
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(HistoryCsv::format(m_reader.exercises(child))) >= 0 &&
        file.commit()) {
        setStatus(QStringLiteral("Bewaard: %1").arg(QDir::toNativeSeparators(path)));
        return;
    }
    m_dialogs.message(this, QStringLiteral("Het bestand kon niet bewaard worden:\n%1\n(%2)")
                                .arg(QDir::toNativeSeparators(path), file.errorString()),
                      QStringLiteral("Exporteren"), BoxIcon::Exclamation);
}

void ParentsWindow::removeChild()
{
    const QString child = chosenChild();
    if (child.isEmpty())
        return;
    const BoxAnswer answer = m_dialogs.message(
        this, QStringLiteral("Alles wat %1 speelde, wissen?\n\nDit kan niet ongedaan gemaakt worden. De top 10 blijft "
                             "zoals hij is.")
                  .arg(child),
        QStringLiteral("Geschiedenis wissen"), BoxIcon::Information, BoxButtons::YesNo);
    if (answer != BoxAnswer::Yes)
        return;
    if (!m_history.removeChild(child)) {
        m_dialogs.message(this, QStringLiteral("De geschiedenis van %1 kon niet gewist worden.").arg(child),
                          QStringLiteral("Geschiedenis wissen"), BoxIcon::Exclamation);
        return;
    }
    setStatus(QStringLiteral("De geschiedenis van %1 is gewist.").arg(child));
    fillChildren();
}

void ParentsWindow::emptyTopTen()
{
    const BoxAnswer answer =
        m_dialogs.message(this, QStringLiteral("De top 10 leegmaken?\n\nAlle namen en scores verdwijnen uit de lijst."),
                          QStringLiteral("Top 10 leegmaken"), BoxIcon::Information, BoxButtons::YesNo);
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

void ParentsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

} // namespace kwolte
