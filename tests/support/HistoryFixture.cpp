/*
 * Builds a fixed play history and stores it. threeChildren() holds one Plan for each child and
 * walks four weeks of weekdays, and addSeries() turns each series number k into exercises through
 * the plan's functions. Nothing depends on the clock or on chance, so the same list comes out each
 * time. write() puts such a list in a history file as one transaction.
 */
#include "HistoryFixture.h"

#include "HistoryDatabase.h"
#include "Scoring.h"

namespace {

using namespace kwolte;

// k counts a child's series from 0 across all weeks. The functions of k are plain pointers, so the
// lambdas given for them must capture nothing.
struct Plan {
    QString child;
    QString tag;
    QList<int> weekdays;  // 1 = Monday
    int (*reach)(int k);  // the highest count right in series k
    Symbols (*symbols)(int k);
    bool (*timed)(int k);
    int cells;
};

void addSeries(QList<ExerciseRecord>& out, const Plan& plan, int k, const QDateTime& start, int length)
{
    const Symbols symbols = plan.symbols(k);
    const bool timed = plan.timed(k);
    const int level = plan.cells == 50 ? 2 : 1;
    for (int j = 0; j < length; ++j) {
        ExerciseRecord e;
        e.child = plan.child;
        e.playedAt = start.addSecs(20 * j);
        e.series = QStringLiteral("%1-%2").arg(plan.tag).arg(k + 1, 2, 10, QLatin1Char('0'));
        e.number = j + 1;
        e.symbols = symbols;
        e.cells = plan.cells;
        e.timeLimit = timed ? (plan.cells == 50 ? 15 : 7) : 0;
        const int n = 1 + (j + k) % (symbols == Symbols::Letters ? 21 : 9);
        e.symbol = symbols == Symbols::Letters ? GridBuilder::letter(n) : QString::number(n);
        e.trueCount = HistoryFixture::Counts[j];
        // Odd goes by j, which counts from 0. In Anna's series 0, with a reach of 3, j = 1 asks 5
        // and gets no answer, while j = 2 asks 8 and gets 7.
        e.right = e.trueCount <= plan.reach(k);
        if (e.right)
            e.answer = QString::number(e.trueCount);
        else if (!(timed && j % 2 == 1))
            e.answer = QString::number(e.trueCount - 1);
        e.points = e.right ? pointsForRightAnswer(level, timed) : 0;
        e.tookMs = 1500 + 400 * e.trueCount;
        out.append(e);
    }
}

} // namespace

QList<ExerciseRecord> HistoryFixture::threeChildren()
{
    const QDateTime monday(QDate(2026, 1, 5), QTime(15, 0), Qt::UTC);
    const Plan plans[] = {
        {QStringLiteral("Anna"), QStringLiteral("anna"), {1, 4}, [](int k) { return 3 + k; },
         [](int) { return Symbols::Digits; }, [](int) { return true; }, 25},
        {QStringLiteral("Bram"), QStringLiteral("bram"), {3}, [](int) { return 6; },
         [](int) { return Symbols::Letters; }, [](int) { return false; }, 50},
        {QStringLiteral("Chlo\u00eb"), QStringLiteral("chloe"), {1, 3, 5}, [](int k) { return 2 + k / 2; },
         [](int k) { return k % 2 ? Symbols::Letters : Symbols::Digits; }, [](int k) { return k % 2 == 1; }, 25},
    };
    QList<ExerciseRecord> all;
    for (const Plan& plan : plans) {
        int k = 0;
        for (int week = 0; week < 4; ++week) {
            for (int weekday : plan.weekdays) {
                // Weekday 1 adds no days, and a series starts k minutes after 15:00: Anna's k = 3
                // falls in week 1 on weekday 4, so on Thursday 15 January at 15:03.
                const QDateTime start = monday.addDays(7 * week + weekday - 1).addSecs(60 * k);
                const bool last = week == 3 && weekday == plan.weekdays.last();
                addSeries(all, plan, k, start, plan.tag == QLatin1String("chloe") && last ? 5 : 10);
                ++k;
            }
        }
    }
    return all;
}

bool HistoryFixture::write(const QString& file, const QList<ExerciseRecord>& exercises)
{
    HistoryDatabase db(file);
    if (!db.open() || !db.connection().transaction())
        return false;
    for (const ExerciseRecord& e : exercises) {
        if (db.store(e) != HistoryDatabase::Stored::Done)
            return false;
    }
    return db.connection().commit();
}
