/*
 * Checks a ranking of ten slots: where a new score lands, what moves or drops out, and how a slot
 * is printed as text. A function ending in _data() fills rows, and QtTest runs the test of the
 * same name once per row, which fetches its values by column name. Tables are filled through set()
 * and read back as whole lists, so one comparison covers all ten slots. Slots count from 1 while
 * the lists count from 0, hence the many "i - 1". Each test makes its own table, so they can run
 * in any order.
 */
#include "ScoreTable.h"

#include <QTest>

#include <limits>

using kwolte::ScoreTable;

namespace {

using Scores = QList<double>;

// Slot i holds "P<i>" with the given score and level i.
ScoreTable tableOf(const Scores& scores)
{
    // Slots past the end of the list stay as in a new table: {3, 2, 1} fills slots 1 to 3. The
    // callers pass scores from high to low, the order the expected lists rely on.
    ScoreTable t;
    for (int i = 1; i <= scores.size(); ++i)
        t.set(i, QStringLiteral("P%1").arg(i), scores[i - 1], i);
    return t;
}

QStringList namesOf(const ScoreTable& t)
{
    QStringList names;
    for (int i = 1; i <= ScoreTable::Slots; ++i)
        names << t.name(i);
    return names;
}

Scores scoresOf(const ScoreTable& t)
{
    Scores s;
    for (int i = 1; i <= ScoreTable::Slots; ++i)
        s << t.score(i);
    return s;
}

const Scores Descending{10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
// Round brackets give ten zeros; braces would give a list of the two values 10 and 0.
const Scores Empty(10, 0.0);

} // namespace

class ScoreTableTest : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void insert_data();
    void insert();
    void repeatedRunningScore();
    void notFiniteNeverEnters_data();
    void notFiniteNeverEnters();
    void remove();
    void emptyNameBecomesVriendje();
    void line_data();
    void line();
};

// The slot column is what insert() must return: the slot taken, or 0 when the score stays out. A
// new score goes above the first lower one: 8 passes 10, 9 and 8, stops before the 7 in slot 4,
// and the 1 in slot 10 drops out.
void ScoreTableTest::insert_data()
{
    QTest::addColumn<Scores>("before");
    QTest::addColumn<double>("score");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<Scores>("after");

    const QStringList ps{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "P10"};
    const QStringList blank(10, QString());

    QTest::newRow("first point into an empty table goes to slot 1")
        << Empty << 1.0 << 1 << QStringList{"Ann", "", "", "", "", "", "", "", "", ""}
        << Scores{1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    QTest::newRow("0 never enters while empty slots hold 0") << Empty << 0.0 << 0 << blank << Empty;
    QTest::newRow("equal to slot 10 stays out") << Descending << 1.0 << 0 << ps << Descending;
    QTest::newRow("just above slot 10 replaces it")
        << Descending << 1.5 << 10 << QStringList{"P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9", "Ann"}
        << Scores{10, 9, 8, 7, 6, 5, 4, 3, 2, 1.5};
    QTest::newRow("greater than all goes to slot 1, slot 10 dropped")
        << Descending << 11.0 << 1 << QStringList{"Ann", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"}
        << Scores{11, 10, 9, 8, 7, 6, 5, 4, 3, 2};
    QTest::newRow("equal to slot 3, above slot 4 goes to slot 4")
        << Descending << 8.0 << 4 << QStringList{"P1", "P2", "P3", "Ann", "P4", "P5", "P6", "P7", "P8", "P9"}
        << Scores{10, 9, 8, 8, 7, 6, 5, 4, 3, 2};
    // The zero slots carry the names P4 to P10 here, so the shift shows in the names too: P4 moves
    // to slot 5 and P10 drops out.
    QTest::newRow("ties stay below every equal score")
        << Scores{5, 5, 5, 0, 0, 0, 0, 0, 0, 0} << 5.0 << 4
        << QStringList{"P1", "P2", "P3", "Ann", "P4", "P5", "P6", "P7", "P8", "P9"}
        << Scores{5, 5, 5, 5, 0, 0, 0, 0, 0, 0};
}

void ScoreTableTest::insert()
{
    QFETCH(Scores, before);
    QFETCH(double, score);
    QFETCH(int, slot);
    QFETCH(QStringList, names);
    QFETCH(Scores, after);

    // tableOf(Empty) would name the slots P1 to P10, and the blank names expected for an empty
    // table would not match.
    ScoreTable t = before == Empty ? ScoreTable() : tableOf(before);
    QString player = QStringLiteral("Ann");
    QCOMPARE(t.insert(player, score, 2), slot);
    QCOMPARE(namesOf(t), names);
    QCOMPARE(scoresOf(t), after);
    // Levels move with their names.
    for (int i = 1; i <= ScoreTable::Slots; ++i) {
        // A P name carries its own number as level, so P4 pushed down to slot 5 must still show
        // level 4. Blank slots match neither branch.
        if (names[i - 1] == QLatin1String("Ann"))
            QCOMPARE(t.level(i), 2.0);
        else if (names[i - 1].startsWith(QLatin1Char('P')))
            QCOMPARE(t.level(i), names[i - 1].mid(1).toDouble());
    }
}

void ScoreTableTest::repeatedRunningScore()
{
    // A wrong answer leaves the running score as it was; it still beats slot 10,
    // so each check enters it once more.
    ScoreTable t;
    QString player = QStringLiteral("Ann");
    // The first 2 takes slot 1, the second ties and goes below it, and the 3 beats both. A
    // player's earlier entries stay, so one name can fill several slots.
    QCOMPARE(t.insert(player, 2, 1), 1);
    QCOMPARE(t.insert(player, 2, 1), 2);
    QCOMPARE(t.insert(player, 3, 1), 1);
    // The extra round brackets keep the commas inside the braces from splitting the macro's
    // arguments.
    QCOMPARE(namesOf(t).mid(0, 4), (QStringList{"Ann", "Ann", "Ann", ""}));
    QCOMPARE(scoresOf(t).mid(0, 4), (Scores{3, 2, 2, 0}));
}

void ScoreTableTest::notFiniteNeverEnters_data()
{
    QTest::addColumn<double>("score");
    QTest::addColumn<double>("level");

    const double inf = std::numeric_limits<double>::infinity();
    QTest::newRow("infinite score") << inf << 1.0;
    // NaN compares false with every number, so comparing it with slot 10 does not settle whether
    // it belongs.
    QTest::newRow("NaN score") << std::numeric_limits<double>::quiet_NaN() << 1.0;
    // The score 5 would take slot 1 above 3, 2, 1, so only the level can keep this entry out.
    QTest::newRow("infinite level") << 5.0 << inf;
}

void ScoreTableTest::notFiniteNeverEnters()
{
    QFETCH(double, score);
    QFETCH(double, level);

    // It could not be written so that it reads back.
    ScoreTable t = tableOf({3, 2, 1});
    QString player = QStringLiteral("Ann");
    QCOMPARE(t.insert(player, score, level), 0);
    QCOMPARE(scoresOf(t), (Scores{3, 2, 1, 0, 0, 0, 0, 0, 0, 0}));
}

void ScoreTableTest::remove()
{
    ScoreTable t = tableOf(Descending);
    // The slots below move up one with their levels: P5 brings level 5 to slot 4, and slot 10
    // becomes empty.
    t.remove(4);
    QCOMPARE(namesOf(t), (QStringList{"P1", "P2", "P3", "P5", "P6", "P7", "P8", "P9", "P10", ""}));
    QCOMPARE(scoresOf(t), (Scores{10, 9, 8, 6, 5, 4, 3, 2, 1, 0}));
    QCOMPARE(t.level(4), 5.0);
    QCOMPARE(t.level(10), 0.0);
}

void ScoreTableTest::emptyNameBecomesVriendje()
{
    ScoreTable t;
    QString player;
    QCOMPARE(t.insert(player, 0, 1), 0); // changes the name even when the score stays out
    QCOMPARE(player, QStringLiteral("vriendje"));
    // The first call left a name in the variable; without clearing it the second call would not
    // start from an empty one.
    player.clear();
    QCOMPARE(t.insert(player, 4, 1), 1);
    QCOMPARE(player, QStringLiteral("vriendje"));
    QCOMPARE(t.name(1), QStringLiteral("vriendje"));
}

// Names are padded to 25 characters, so "Ann" gets 22 spaces. Two spaces then precede the score
// and four the level. "10." is as wide as "1. ", which keeps the names in one column.
void ScoreTableTest::line_data()
{
    QTest::addColumn<int>("slot");
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("score");
    QTest::addColumn<double>("level");
    QTest::addColumn<QString>("expected");

    const QString n25(25, QLatin1Char('x'));
    const QString n27(27, QLatin1Char('y'));
    QTest::newRow("slot 1") << 1 << "Ann" << 12.0 << 1.0 << "1. Ann" + QString(22, ' ') + "  12    1";
    QTest::newRow("slot 10 has no space before the name")
        << 10 << "Bo" << 3.0 << 2.0 << "10.Bo" + QString(23, ' ') + "  3    2";
    QTest::newRow("empty slot") << 5 << "" << 0.0 << 0.0 << "5. " + QString(25, ' ') + "  0    0";
    QTest::newRow("25 characters get no padding") << 2 << n25 << 7.0 << 1.0 << "2. " + n25 + "  7    1";
    QTest::newRow("longer names push the rest right") << 3 << n27 << 7.0 << 1.0 << "3. " + n27 + "  7    1";
    QTest::newRow("fraction with a point")
        << 4 << "Zoë" << 2.5 << 1.0 << "4. Zoë" + QString(22, ' ') + "  2.5    1";
    // This is beyond a 64-bit integer, and default number formatting would turn to an exponent.
    QTest::newRow("10^20 as plain digits")
        << 6 << "Big" << 1e20 << 2.0 << "6. Big" + QString(22, ' ') + "  100000000000000000000    2";
}

void ScoreTableTest::line()
{
    QFETCH(int, slot);
    QFETCH(QString, name);
    QFETCH(double, score);
    QFETCH(double, level);
    QFETCH(QString, expected);

    ScoreTable t;
    t.set(slot, name, score, level);
    QCOMPARE(t.line(slot), expected);
    // Three characters for the slot, 25 for the name and two spaces put the score at index 30, so
    // column 31 counted from 1. The search starts at 28 to skip digits in the slot number or name.
    // Longer names shift the column and are left out.
    if (name.size() <= 25)
        QCOMPARE(t.line(slot).indexOf(ScoreTable::numberText(score), 28) + 1, 31); // the score column
    QCOMPARE(t.lines().at(slot - 1), expected);
}

QTEST_GUILESS_MAIN(ScoreTableTest)
#include "tst_scoretable.moc"
