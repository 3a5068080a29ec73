/*
 * Checks that parsePadChoice() knows the exact words auto, on and off, and answers the near misses
 * in the table with an empty optional instead of falling back on a choice.
 */
#include "PadChoice.h"

#include <QTest>

using namespace kwolte;

// Makes the optional known to Qt's metatype system, through which test columns are stored and
// fetched.
Q_DECLARE_METATYPE(std::optional<PadChoice>)

// What --pad, KWOLTE_PAD and the start settings' pad= can say.
class PadChoiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
};

void PadChoiceTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<PadChoice>>("choice");
    QTest::newRow("auto") << "auto" << std::optional<PadChoice>(PadChoice::Auto);
    QTest::newRow("on") << "on" << std::optional<PadChoice>(PadChoice::On);
    QTest::newRow("off") << "off" << std::optional<PadChoice>(PadChoice::Off);
    QTest::newRow("nothing") << "" << std::optional<PadChoice>();
    // Case counts here, although the start settings do take "pad= ON" as On.
    QTest::newRow("capitals") << "OFF" << std::optional<PadChoice>();
    QTest::newRow("a space") << " on" << std::optional<PadChoice>();
    QTest::newRow("Dutch") << "aan" << std::optional<PadChoice>();
}

void PadChoiceTest::parse()
{
    QFETCH(QString, text);
    QFETCH(std::optional<PadChoice>, choice);
    // An empty optional equals only another empty one, so a returned Auto cannot pass for a
    // refusal.
    QVERIFY(parsePadChoice(text) == choice);
}

QTEST_GUILESS_MAIN(PadChoiceTest)
#include "tst_padchoice.moc"
