/*
 * Checks the music logic without any sound. A RecordingPlayer writes each call into a string list,
 * and the tests compare that list with the exact calls expected, in order. The functions in muziek
 * are first called directly, then through MusicHostWindow, which owns its player and starts a tune
 * as soon as it is constructed. The list is declared before the window because the player keeps a
 * reference to it.
 */
#include "MusicHostWindow.h"
#include "Muziek.h"
#include "RecordingPlayer.h"

#include <QFileInfo>
#include <QTest>

using namespace kwolte;

namespace {

// The program's folder and the data folder differ on purpose (an installed
// program): the tunes must come from the data folder.
const AppPaths Paths{"/usr/bin", "/usr/share/kwolte"};

// The line RecordingPlayer logs when it is given this tune from the data folder.
QString tune(const char* file)
{
    return QStringLiteral("file /usr/share/kwolte/Geluid/") + file;
}

} // namespace

class MuziekTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void wisselMuziek_data();
    void wisselMuziek();
    void kiesMuziek_data();
    void kiesMuziek();
    void everyTuneIsShipped_data();
    void everyTuneIsShipped();
    void loadStartsTheStartTune_data();
    void loadStartsTheStartTune();
    void okWithoutChoosingPlaysTuneSeven();
    void choosingChangesNothingUntilOk();
    void unloadStopsAPlayingTune_data();
    void unloadStopsAPlayingTune();
};

void MuziekTest::wisselMuziek_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QStringList>("calls");
    // 2 is playing and 0 is stopped. In any other state the switch does nothing, so a player
    // caught between the two is left alone.
    QTest::newRow("playing: stop") << 2 << QStringList{"stop"};
    QTest::newRow("stopped: play") << 0 << QStringList{"play"};
    QTest::newRow("in between: nothing") << 1 << QStringList{};
    QTest::newRow("other state: nothing") << 3 << QStringList{};
}

void MuziekTest::wisselMuziek()
{
    QFETCH(int, state);
    QFETCH(QStringList, calls);
    QStringList log;
    RecordingPlayer player(log);
    // Set directly, not through play() or stop(), so the log stays empty until the call under
    // test.
    player.state = state;

    muziek::wisselMuziek(player);

    QCOMPARE(log, calls);
}

void MuziekTest::kiesMuziek_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("5: the dance") << "5" << QStringList{"stop", tune("duits.mid"), "count 20", "play"};
    QTest::newRow("1: first Irish tune")
        << "1" << QStringList{"stop", tune("wilucome.mid"), "count 20", "play"};
    QTest::newRow("8: the start tune") << "8" << QStringList{"stop", tune("cooleys.mid"), "count 20", "play"};
    // An unknown choice only skips the file call. Stop, count and play still follow, so the tune
    // already loaded starts again from the beginning.
    QTest::newRow("x keeps the file") << "x" << QStringList{"stop", "count 20", "play"};
    // 8 is the last tune and 1 the first, so 9 and 0 are the nearest numbers outside the range.
    QTest::newRow("9 keeps the file") << "9" << QStringList{"stop", "count 20", "play"};
    QTest::newRow("0 keeps the file") << "0" << QStringList{"stop", "count 20", "play"};
    QTest::newRow("empty keeps the file") << "" << QStringList{"stop", "count 20", "play"};
}

void MuziekTest::kiesMuziek()
{
    QFETCH(QString, chosen);
    QFETCH(QStringList, calls);
    QStringList log;
    RecordingPlayer player(log);

    muziek::kiesMuziek(player, Paths, chosen);

    QCOMPARE(log, calls);
}

void MuziekTest::everyTuneIsShipped_data()
{
    QTest::addColumn<int>("number");
    for (int k = muziek::FirstTune; k <= muziek::LastTune; ++k)
        QTest::addRow("tune %d", k) << k;
}

void MuziekTest::everyTuneIsShipped()
{
    QFETCH(int, number);
    // The program's folder does not exist here, so a tune is found only if its path is built from
    // the data folder.
    const AppPaths shipped{"/nowhere", QStringLiteral(KWOLTE_SOURCE_DIR "/data")};
    QVERIFY2(QFileInfo::exists(muziek::tunePath(shipped, number)), qPrintable(muziek::tuneFile(number)));
}

void MuziekTest::loadStartsTheStartTune_data()
{
    QTest::addColumn<bool>("atOnce");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<int>("state");
    // After the first play the state is already 2, so a stop follows. That leaves 0, so the tune
    // is played again and the state ends at 2.
    QTest::newRow("player reports at once: start, stop, start")
        << true << QStringList{tune("cooleys.mid"), "play", "stop", "play"} << 2;
    // State 3 is neither playing nor stopped, so nothing follows the first play.
    QTest::newRow("player reports neither: the tune plays on")
        << false << QStringList{tune("cooleys.mid"), "play"} << 3;
}

void MuziekTest::loadStartsTheStartTune()
{
    QFETCH(bool, atOnce);
    QFETCH(QStringList, calls);
    QFETCH(int, state);
    QStringList log;
    auto player = std::make_unique<RecordingPlayer>(
        log, atOnce ? RecordingPlayer::Reports::AtOnce : RecordingPlayer::Reports::Neither);

    // Constructing the window is enough to start the music; it is never shown.
    MusicHostWindow window(Paths, std::move(player));

    QCOMPARE(log, calls);
    QCOMPARE(window.player().playState(), state);
    QVERIFY(!window.isVisible());
    QCOMPARE(window.windowTitle(), QStringLiteral("MUZIEK"));
}

void MuziekTest::okWithoutChoosingPlaysTuneSeven()
{
    QStringList log;
    MusicHostWindow window(Paths, std::make_unique<RecordingPlayer>(log));
    // Drops the calls made while the window was constructed, so only those of the OK remain.
    log.clear();

    window.kiesMuziek();

    // The extra parentheses keep the macro from taking the commas inside the braces as separators
    // of its arguments.
    QCOMPARE(log, (QStringList{"stop", tune("pipeswed.mid"), "count 20", "play"}));
}

void MuziekTest::choosingChangesNothingUntilOk()
{
    QStringList log;
    MusicHostWindow window(Paths, std::make_unique<RecordingPlayer>(log));
    log.clear();

    window.setChosenTune("6");
    // The choice is only remembered by the window: the player hears of it at the next
    // kiesMuziek().
    QVERIFY(log.isEmpty());

    window.kiesMuziek();
    QCOMPARE(log, (QStringList{"stop", tune("singingrain.mid"), "count 20", "play"}));
}

void MuziekTest::unloadStopsAPlayingTune_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("playing: stopped") << true << QStringList{"stop"};
    QTest::newRow("stopped: left alone") << false << QStringList{};
}

void MuziekTest::unloadStopsAPlayingTune()
{
    QFETCH(bool, playing);
    QFETCH(QStringList, calls);
    QStringList log;
    {
        MusicHostWindow window(Paths, std::make_unique<RecordingPlayer>(log));
        // The window starts out playing, since this player reports at once; one switch therefore
        // stops it.
        if (!playing)
            window.wisselMuziek();
        // Cleared as the last thing in the block, so what the log holds afterwards comes from the
        // window's destruction alone.
        log.clear();
    }
    QCOMPARE(log, calls);
}

QTEST_MAIN(MuziekTest)
#include "MuziekTest.moc"
