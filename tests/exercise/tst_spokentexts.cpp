/*
 * Fixes the Dutch sentences the game speaks, letter by letter: the question about a symbol,
 * numbers as words, the verdict on a wrong answer and the respelling for espeak. The parts lean on
 * each other: the words tested for numberWord() come back inside the question and the verdict. The
 * last test feeds finished sentences from question(), right() and wrong() to forEspeak(), so a
 * change of wording there shows up here as well.
 */
#include "SpokenTexts.h"

#include <QTest>

using namespace kwolte;

class TestSpokenTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void question_data();
    void question();
    void numberWord_data();
    void numberWord();
    void wrong_data();
    void wrong();
    void forEspeak_data();
    void forEspeak();
};

void TestSpokenTexts::question_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<QString>("sentence");
    const QString digit = QStringLiteral("Hoeveel keer zie je het cijfer %1 in de gele vakjes?");
    const QString letter = QStringLiteral("Hoeveel keer zie je de letter %1 in de gele vakjes?");
    QTest::newRow("1: the number one, with accents") << "1" << digit.arg(QStringLiteral("één"));
    QTest::newRow("3") << "3" << digit.arg("drie");
    QTest::newRow("9") << "9" << digit.arg("negen");
    // The grid shows small letters, while the sentence names the letter as a capital; both cases
    // of the input give the same question.
    QTest::newRow("the grid's lower case k") << "k" << letter.arg("K");
    QTest::newRow("upper case K") << "K" << letter.arg("K");
    QTest::newRow("a") << "a" << letter.arg("A");
    QTest::newRow("z") << "z" << letter.arg("Z");
    // From here on the symbol is none the game uses, and the answer is an empty sentence: better
    // silence than a question that makes no sense.
    QTest::newRow("empty label: nothing to say") << "" << "";
    QTest::newRow("0 is no symbol of the game") << "0" << "";
    QTest::newRow("two characters") << "12" << "";
    QTest::newRow("punctuation") << "?" << "";
    // This is a letter in Unicode, so a general test for letters would let it through; the range a
    // to z has to be checked itself.
    QTest::newRow("a letter outside a..z") << QStringLiteral("é") << "";
}

void TestSpokenTexts::question()
{
    QFETCH(QString, symbol);
    QFETCH(QString, sentence);
    QCOMPARE(SpokenTexts::question(symbol), sentence);
}

void TestSpokenTexts::numberWord_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("word");
    QTest::newRow("0") << 0 << "nul";
    // Standing alone, the number takes accents to tell it from the article "een"; inside 21 they
    // are gone.
    QTest::newRow("1 is the number: accents") << 1 << QStringLiteral("één");
    QTest::newRow("2") << 2 << "twee";
    QTest::newRow("8") << 8 << "acht";
    QTest::newRow("10") << 10 << "tien";
    QTest::newRow("11") << 11 << "elf";
    QTest::newRow("12") << 12 << "twaalf";
    QTest::newRow("13") << 13 << "dertien";
    QTest::newRow("14") << 14 << "veertien";
    QTest::newRow("18: double t") << 18 << "achttien";
    QTest::newRow("19") << 19 << "negentien";
    QTest::newRow("20") << 20 << "twintig";
    QTest::newRow("21: no accents inside") << 21 << "eenentwintig";
    // The units come first, joined by "en". After twee and drie that would put three e's, or an i
    // and two e's, in a row, so the joining e gets a diaeresis.
    QTest::newRow("22: diaeresis after twee") << 22 << QStringLiteral("tweeëntwintig");
    QTest::newRow("23: diaeresis after drie") << 23 << QStringLiteral("drieëntwintig");
    QTest::newRow("24") << 24 << "vierentwintig";
    QTest::newRow("30") << 30 << "dertig";
    QTest::newRow("37") << 37 << "zevenendertig";
    QTest::newRow("40") << 40 << "veertig";
    QTest::newRow("49") << 49 << "negenenveertig";
    QTest::newRow("50: the biggest grid") << 50 << "vijftig";
    QTest::newRow("99") << 99 << "negenennegentig";
    // Words exist for 0 to 99; a number on either side of that comes back in digits, so the caller
    // still has something to say.
    QTest::newRow("100: digits") << 100 << "100";
    QTest::newRow("-1: digits") << -1 << "-1";
}

void TestSpokenTexts::numberWord()
{
    QFETCH(int, n);
    QFETCH(QString, word);
    QCOMPARE(SpokenTexts::numberWord(n), word);
}

void TestSpokenTexts::wrong_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("sentence");
    // A built grid holds its target at least once, so 0 does not come from the game itself, but
    // the sentence is right for it too.
    QTest::newRow("0: none") << 0 << "Jammer, er waren er geen.";
    // One needs a sentence of its own: "was" for "waren", with "maar" added.
    QTest::newRow("1: singular") << 1 << QStringLiteral("Jammer, er was er maar één.");
    QTest::newRow("2") << 2 << "Jammer, er waren er twee.";
    QTest::newRow("6") << 6 << "Jammer, er waren er zes.";
    QTest::newRow("10: more than the answer box takes") << 10 << "Jammer, er waren er tien.";
    QTest::newRow("23") << 23 << QStringLiteral("Jammer, er waren er drieëntwintig.");
    QTest::newRow("50") << 50 << "Jammer, er waren er vijftig.";
}

void TestSpokenTexts::wrong()
{
    QFETCH(int, count);
    QFETCH(QString, sentence);
    QCOMPARE(SpokenTexts::wrong(count), sentence);
}

void TestSpokenTexts::forEspeak_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("given");
    // Two kinds of respelling meet in these rows: "gele" gets a second e, and the letters S and U
    // are written out as es and uu.
    QTest::newRow("digit question: gele")
        << SpokenTexts::question("3") << "Hoeveel keer zie je het cijfer drie in de geele vakjes?";
    QTest::newRow("letter S")
        << SpokenTexts::question("s") << "Hoeveel keer zie je de letter es in de geele vakjes?";
    QTest::newRow("letter U")
        << SpokenTexts::question("u") << "Hoeveel keer zie je de letter uu in de geele vakjes?";
    // K stays as it is, but the rest of the sentence is still respelled.
    QTest::newRow("letter K needs nothing")
        << SpokenTexts::question("k") << "Hoeveel keer zie je de letter K in de geele vakjes?";
    QTest::newRow("right verdict unchanged") << SpokenTexts::right() << "Goed zo!";
    QTest::newRow("wrong verdict unchanged") << SpokenTexts::wrong(6) << "Jammer, er waren er zes.";
    // "geleide" begins with "gele" and "letter Sam" with "letter S". Both must stay whole, so a
    // replacement has to end at a word boundary.
    QTest::newRow("whole words only") << "geleide Sam, letter Sam" << "geleide Sam, letter Sam";
}

void TestSpokenTexts::forEspeak()
{
    QFETCH(QString, sentence);
    QFETCH(QString, given);
    QCOMPARE(SpokenTexts::forEspeak(sentence), given);
}

QTEST_GUILESS_MAIN(TestSpokenTexts)
#include "tst_spokentexts.moc"
