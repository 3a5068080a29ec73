// The faces the windows ask for: a Windows face that is not installed is
// asked for by its metric-compatible stand-in, the one fontconfig would pick.
#include "FontFaces.h"

#include <QFontInfo>
#include <QTest>

using namespace kwolte;

// The first test hands over made-up lists of installed families, so its outcome does not hang on
// the machine. The second asks for the fonts really present.
class TestFontFaces : public QObject {
    Q_OBJECT
  private Q_SLOTS:
    void faceToAsk_data();
    void faceToAsk();
    void theStandInIsTheFaceFontconfigGives_data();
    void theStandInIsTheFaceFontconfigGives();
};

void TestFontFaces::faceToAsk_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    const QStringList liberation{"DejaVu Sans", "Liberation Mono", "Liberation Sans", "Liberation Serif"};
    QTest::newRow("Arial installed") << QByteArray("Arial") << QStringList{"Arial", "Liberation Sans"} << "Arial";
    // The match ignores case, but the answer keeps the spelling asked for: with "arial" installed
    // it is still "Arial".
    QTest::newRow("Arial by another case") << QByteArray("Arial") << QStringList{"arial"} << "Arial";
    QTest::newRow("Arial missing, Liberation there") << QByteArray("Arial") << liberation << "Liberation Sans";
    QTest::newRow("Arimo before Liberation, as fontconfig")
        << QByteArray("Arial") << QStringList{"Liberation Sans", "Arimo"} << "Arimo";
    QTest::newRow("only the last stand-in") << QByteArray("Arial") << QStringList{"Albany AMT"} << "Albany AMT";
    QTest::newRow("Courier New missing") << QByteArray("Courier New") << liberation << "Liberation Mono";
    QTest::newRow("no stand-in installed") << QByteArray("Arial") << QStringList{"DejaVu Sans"} << "Arial";
    QTest::newRow("a face without stand-ins") << QByteArray("MS Sans Serif") << liberation << "MS Sans Serif";
    QTest::newRow("nothing installed") << QByteArray("Arial") << QStringList{} << "Arial";
}

void TestFontFaces::faceToAsk()
{
    QFETCH(QByteArray, face);
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    // The namespace must be written out: inside this class the plain name means the test slot,
    // which hides the function under test.
    QCOMPARE(kwolte::faceToAsk(face.constData(), installed), expected);
}

void TestFontFaces::theStandInIsTheFaceFontconfigGives_data()
{
    QTest::addColumn<QByteArray>("face");
    QTest::newRow("Arial") << QByteArray("Arial");
    QTest::newRow("Courier New") << QByteArray("Courier New");
    QTest::newRow("MS Sans Serif") << QByteArray("MS Sans Serif");
}

// On this desktop, whatever is installed: the face drawn is the one the
// design's name gave before.
void TestFontFaces::theStandInIsTheFaceFontconfigGives()
{
    QFETCH(QByteArray, face);
    const QFont asked(installedFace(face.constData()), 12);
    const QFont design(QString::fromLatin1(face), 12);
    // QFont only holds the request, and the two requests may name different families. QFontInfo
    // tells which face was really matched, so that is what is compared.
    QCOMPARE(QFontInfo(asked).family(), QFontInfo(design).family());
    QCOMPARE(QFontInfo(asked).styleName(), QFontInfo(design).styleName());
}

QTEST_MAIN(TestFontFaces)
#include "tst_fontfaces.moc"
