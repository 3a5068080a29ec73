/*
 * Checks the command line at two levels. Most tests hand argument lists, some with a made-up
 * environment, to the parser and compare the action, options, warnings and error it returns. The
 * others start the built program as a child process and look at its exit code and at what it
 * writes to the terminal. The table-driven tests take their cases from the matching data function,
 * where an empty text or -1 stands for nothing set or nothing expected.
 */
#include "CommandLine.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace kwolte;

using Action = CommandLine::Action;
// Test data travels through QVariant, so the enum has to be known to the meta-type system before a
// column or QFETCH can use it.
Q_DECLARE_METATYPE(CommandLine::Action)

class TestCommandLine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parse_data();
    void parse();
    void options_data();
    void options();
    void padOption_data();
    void padOption();
    void helpListsEveryOption();
    void answersWithoutADisplay_data();
    void answersWithoutADisplay();
    void unknownSpeechSettingIsReported();
};

void TestCommandLine::parse_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Action>("action");
    QTest::newRow("nothing: play") << QStringList{} << Action::Run;
    QTest::newRow("--help") << QStringList{"--help"} << Action::Help;
    QTest::newRow("-h") << QStringList{"-h"} << Action::Help;
    QTest::newRow("--version") << QStringList{"--version"} << Action::Version;
    // Swapping the two arguments would give Help; neither of them outranks the other.
    QTest::newRow("the first of help and version decides") << QStringList{"--version", "--help"} << Action::Version;
    QTest::newRow("unknown option") << QStringList{"--zoem"} << Action::Error;
    // A valid --help does not hide a later mistake: the whole list has to be acceptable before an
    // action other than Error comes back.
    QTest::newRow("unknown after a known one") << QStringList{"--help", "--zoem"} << Action::Error;
    QTest::newRow("unknown short option") << QStringList{"-x"} << Action::Error;
    QTest::newRow("a lone dash") << QStringList{"-"} << Action::Error;
    QTest::newRow("a lone double dash") << QStringList{"--"} << Action::Error;
    QTest::newRow("an argument that is no option") << QStringList{"spel.txt"} << Action::Error;
    QTest::newRow("a value for an option that takes none") << QStringList{"--help=ja"} << Action::Error;
    QTest::newRow("a zoom factor") << QStringList{"--zoom=2.5"} << Action::Run;
    QTest::newRow("the design's own size") << QStringList{"--zoom=1"} << Action::Run;
    QTest::newRow("filling the screen") << QStringList{"--zoom=auto"} << Action::Run;
    QTest::newRow("a zoom that is no number") << QStringList{"--zoom=groot"} << Action::Error;
    QTest::newRow("a zoom smaller than the design") << QStringList{"--zoom=0.5"} << Action::Error;
    QTest::newRow("a zoom without its value") << QStringList{"--zoom"} << Action::Error;
    QTest::newRow("the pad always") << QStringList{"--pad=on"} << Action::Run;
    QTest::newRow("the pad by itself") << QStringList{"--pad=auto"} << Action::Run;
    QTest::newRow("a pad in Dutch") << QStringList{"--pad=aan"} << Action::Error;
    QTest::newRow("a pad without its value") << QStringList{"--pad"} << Action::Error;
    QTest::newRow("speech off") << QStringList{"--speech=off"} << Action::Run;
    QTest::newRow("speech on") << QStringList{"--speech=on"} << Action::Run;
    QTest::newRow("speech in Dutch") << QStringList{"--speech=uit"} << Action::Error;
    QTest::newRow("speech in capitals") << QStringList{"--speech=OFF"} << Action::Error;
    QTest::newRow("speech without its value") << QStringList{"--speech"} << Action::Error;
    // The value may follow as an argument of its own, so "off" is taken as the value of --speech
    // here, while the stray "spel.txt" above is an error.
    QTest::newRow("speech with its value apart") << QStringList{"--speech", "off"} << Action::Run;
    QTest::newRow("speech that is neither on nor off") << QStringList{"--speech=foo"} << Action::Error;
    QTest::newRow("speech empty") << QStringList{"--speech="} << Action::Error;
    // Each value is checked, also one that a later value would replace. The last one counts, but
    // only among values that are all valid.
    QTest::newRow("a wrong value before a right one") << QStringList{"--zoom=groot", "--zoom=2"} << Action::Error;
    QTest::newRow("the parents' window") << QStringList{"--parents"} << Action::Run;
    QTest::newRow("the parents' window zoomed") << QStringList{"--parents", "--zoom=1"} << Action::Run;
    QTest::newRow("the parents' window takes no value") << QStringList{"--parents=ja"} << Action::Error;
    // These two words would be accepted by a Qt GUI application; the parser gets the list as it
    // stands and refuses the first of them.
    QTest::newRow("Qt's own options are not ours") << QStringList{"-platform", "offscreen"} << Action::Error;
}

void TestCommandLine::parse()
{
    QFETCH(QStringList, arguments);
    QFETCH(Action, action);
    const CommandLine line = parseCommandLine(arguments);
    QCOMPARE(line.action, action);
    // Ties the two fields together in both directions: an Error carries a text, and any other
    // action leaves the text empty.
    QCOMPARE(line.error.isEmpty(), action != Action::Error);
}

// What the run is given: the command line wins over the environment, an
// environment value an option does not know is ignored and said.
void TestCommandLine::options_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("speechVariable");  // KWOLTE_SPEECH
    QTest::addColumn<QString>("zoomVariable");    // KWOLTE_ZOOM
    QTest::addColumn<bool>("parents");
    // The option is an optional bool, flattened to an int so that "not given" can stand in the
    // same column as off and on.
    QTest::addColumn<int>("speech");    // -1: the start settings decide, else 0 or 1
    // Zero cannot be mistaken for a real factor, since factors below 1 are refused.
    QTest::addColumn<double>("zoom");   // 0: fill the screen
    QTest::addColumn<QString>("warning");
    QTest::newRow("nothing said") << QStringList{} << "" << "" << false << -1 << 0.0 << "";
    QTest::newRow("--parents") << QStringList{"--parents"} << "" << "" << true << -1 << 0.0 << "";
    QTest::newRow("--speech=off") << QStringList{"--speech=off"} << "" << "" << false << 0 << 0.0 << "";
    QTest::newRow("--speech=on") << QStringList{"--speech=on"} << "" << "" << false << 1 << 0.0 << "";
    QTest::newRow("KWOLTE_SPEECH=off") << QStringList{} << "off" << "" << false << 0 << 0.0 << "";
    QTest::newRow("KWOLTE_SPEECH=on") << QStringList{} << "on" << "" << false << 1 << 0.0 << "";
    QTest::newRow("the command line wins over KWOLTE_SPEECH")
        << QStringList{"--speech=off"} << "on" << "" << false << 0 << 0.0 << "";
    QTest::newRow("the last --speech counts")
        << QStringList{"--speech=off", "--speech=on"} << "" << "" << false << 1 << 0.0 << "";
    QTest::newRow("KWOLTE_SPEECH in Dutch: ignored and said")
        << QStringList{} << "uit" << "" << false << -1 << 0.0 << "KWOLTE_SPEECH kent de waarde 'uit' niet";
    // Only a part of the warning is compared here, the quoted value, which shows that the text is
    // reported exactly as it was set.
    QTest::newRow("KWOLTE_SPEECH in capitals") << QStringList{} << "OFF" << "" << false << -1 << 0.0 << "'OFF'";
    // The value is not trimmed: the leading space alone makes it unknown, and the quotes in the
    // warning make that space visible.
    QTest::newRow("KWOLTE_SPEECH with spaces") << QStringList{} << " off" << "" << false << -1 << 0.0 << "' off'";
    // The variable is not judged at all once the option is given, so the wrong value does not even
    // produce a warning.
    QTest::newRow("a wrong KWOLTE_SPEECH does not count when --speech is given")
        << QStringList{"--speech=on"} << "uit" << "" << false << 1 << 0.0 << "";
    QTest::newRow("--zoom=2") << QStringList{"--zoom=2"} << "" << "" << false << -1 << 2.0 << "";
    // Both a comma and a point work as decimal sign: "1,5" gives 1.5 here, and "2.5" is accepted
    // in the parse table.
    QTest::newRow("a Dutch comma") << QStringList{"--zoom=1,5"} << "" << "" << false << -1 << 1.5 << "";
    QTest::newRow("KWOLTE_ZOOM=1") << QStringList{} << "" << "1" << false << -1 << 1.0 << "";
    QTest::newRow("the command line wins over KWOLTE_ZOOM")
        << QStringList{"--zoom=2"} << "" << "1" << false << -1 << 2.0 << "";
    // The later "auto" replaces the 3 and also keeps KWOLTE_ZOOM=1 out, so a choice to fill the
    // screen counts as given and not as unset.
    QTest::newRow("the last --zoom counts")
        << QStringList{"--zoom=3", "--zoom=auto"} << "" << "1" << false << -1 << 0.0 << "";
    QTest::newRow("an unreadable KWOLTE_ZOOM: ignored and said")
        << QStringList{} << "" << "reuze" << false << -1 << 0.0 << "KWOLTE_ZOOM kent de waarde 'reuze' niet";
    // Both spellings with a separate value, mixed with a switch that takes none; the values "on"
    // and "3" from the environment both lose.
    QTest::newRow("all at once")
        << QStringList{"--zoom", "1", "--parents", "--speech", "off"} << "on" << "3" << true << 0 << 1.0 << "";
}

void TestCommandLine::options()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, speechVariable);
    QFETCH(QString, zoomVariable);
    QFETCH(QString, warning);
    // Starts out empty instead of as a copy of the system environment, so KWOLTE_ variables set on
    // the machine that runs the tests cannot change the outcome.
    QProcessEnvironment environment;
    // An empty column leaves the variable out altogether; the tables do not cover a variable that
    // is set to an empty text.
    if (!speechVariable.isEmpty())
        environment.insert("KWOLTE_SPEECH", speechVariable);
    if (!zoomVariable.isEmpty())
        environment.insert("KWOLTE_ZOOM", zoomVariable);
    const CommandLine line = parseCommandLine(arguments, environment);
    // A wrong environment value gives a warning at most, never the Error that the same value gives
    // on the command line.
    QCOMPARE(line.action, Action::Run);
    QTEST(line.options.parents, "parents");
    // QTEST compares with the column of the given name, so these names must match the ones in the
    // data function.
    QTEST(line.options.speech ? int(*line.options.speech) : -1, "speech");
    // The factor is looked at only when fit is off; with fit on, the column's 0 is what has to
    // match.
    QTEST(line.options.zoom.fit ? 0.0 : line.options.zoom.factor, "zoom");
    // The count comes first: QCOMPARE leaves the function when it fails, so first() below is
    // reached only with one warning in the list.
    QCOMPARE(line.warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(line.warnings.first().contains(warning), qPrintable(line.warnings.first()));
}

// --pad wins over KWOLTE_PAD; neither: the start settings decide.
void TestCommandLine::padOption_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("padVariable");  // KWOLTE_PAD
    // The enum value is stored as an int for the same reason as speech above: -1 marks an option
    // that neither source has set.
    QTest::addColumn<int>("pad");              // -1: unset, else PadChoice
    QTest::addColumn<QString>("warning");
    QTest::newRow("nothing said") << QStringList{} << "" << -1 << "";
    QTest::newRow("--pad=off") << QStringList{"--pad=off"} << "" << int(PadChoice::Off) << "";
    QTest::newRow("--pad on, apart") << QStringList{"--pad", "on"} << "" << int(PadChoice::On) << "";
    QTest::newRow("KWOLTE_PAD=auto") << QStringList{} << "auto" << int(PadChoice::Auto) << "";
    QTest::newRow("the command line wins over KWOLTE_PAD")
        << QStringList{"--pad=off"} << "on" << int(PadChoice::Off) << "";
    QTest::newRow("KWOLTE_PAD in Dutch: ignored and said")
        << QStringList{} << "aan" << -1 << "KWOLTE_PAD kent de waarde 'aan' niet";
}

void TestCommandLine::padOption()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, padVariable);
    QFETCH(QString, warning);
    QProcessEnvironment environment;
    if (!padVariable.isEmpty())
        environment.insert("KWOLTE_PAD", padVariable);
    const CommandLine line = parseCommandLine(arguments, environment);
    QCOMPARE(line.action, Action::Run);
    QTEST(line.options.pad ? int(*line.options.pad) : -1, "pad");
    QCOMPARE(line.warnings.size(), warning.isEmpty() ? 0 : 1);
    if (!warning.isEmpty())
        QVERIFY2(line.warnings.first().contains(warning), qPrintable(line.warnings.first()));
}

void TestCommandLine::helpListsEveryOption()
{
    const QString help = helpText();
    // Walks the parser's own list of options, so an option added there is checked here without a
    // change to this test. The names are stored without their dashes.
    for (const CommandLineOption& option : commandLineOptions()) {
        QVERIFY2(help.contains("--" + option.name), qPrintable(option.name));
        QVERIFY2(help.contains(option.description), qPrintable(option.name));
    }
}

// The real program: it answers on the terminal and never needs a window system.
void TestCommandLine::answersWithoutADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    // The two text columns hold a part that must occur in that stream; an empty one demands that
    // nothing was written there, so help must not leak to stderr nor errors to stdout.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::newRow("--help") << QStringList{"--help"} << 0 << "--version" << "";
    // The pieces are joined by the compiler, which needs KWOLTE_VERSION to be a string literal.
    // The line break at the end makes sure that nothing follows the version on its line.
    QTest::newRow("--version") << QStringList{"--version"} << 0 << "kwolte " KWOLTE_VERSION "\n" << "";
    // Exit code 2 marks a wrong command line in each of these rows, against 0 for an answer that
    // was asked for.
    QTest::newRow("unknown: the help on stderr") << QStringList{"--zoem"} << 2 << "" << "--help";
    QTest::newRow("a zoom it does not know") << QStringList{"--zoom=groot"} << 2 << "" << "--help";
    QTest::newRow("speech in Dutch") << QStringList{"--speech=uit"} << 2 << "" << "--speech=on|off";
    QTest::newRow("speech neither on nor off") << QStringList{"--speech=foo"} << 2 << ""
                                               << "--speech kent de waarde 'foo' niet";
    QTest::newRow("an option it does not know") << QStringList{"-platform", "offscreen"} << 2 << ""
                                                 << "onbekende optie: -platform";
    QTest::newRow("a pad it does not know") << QStringList{"--pad=soms"} << 2 << "" << "--pad=on|off|auto";
}

void TestCommandLine::answersWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcess program;
    // A copy of the real environment, so that settings the program may need to start, such as
    // library paths, stay in place; only the ways to reach a display are taken out.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.remove("QT_QPA_PLATFORM");  // with nowhere to show a window, creating one would fail
    program.setProcessEnvironment(env);
    program.start(KWOLTE_APP_DIR "/kwolte", arguments);
    QVERIFY(program.waitForStarted());
    // A program that opened its window or waited for input would not end by itself, so after 30
    // seconds it is killed and waited for before the test fails.
    if (!program.waitForFinished(30000)) {
        program.kill();
        program.waitForFinished();
        QFAIL("the program did not answer");
    }
    // Checked before the code, because an exit code means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
    const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
    if (out.isEmpty())
        QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
    else
        QVERIFY2(stdOut.contains(out), qPrintable(stdOut));
    if (err.isEmpty())
        QVERIFY2(stdErr.isEmpty(), qPrintable(stdErr));
    else
        QVERIFY2(stdErr.contains(err), qPrintable(stdErr));
}

// A parent's KWOLTE_SPEECH=uit is said on the terminal, and the game starts as
// if it were not set.
void TestCommandLine::unknownSpeechSettingIsReported()
{
    // The game runs in a folder of its own that is removed afterwards, so files it writes relative
    // to its working directory do not stay behind. Declared before the process, it also outlives
    // it.
    QTemporaryDir work;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KWOLTE_SPEECH", "uit");
    // Unlike the test above, the game really has to start here, and this platform lets it create
    // windows without a screen.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(work.path());
    program.start(KWOLTE_APP_DIR "/kwolte", {});
    QVERIFY(program.waitForStarted());
    QString said;
    // At most 300 rounds of 100 ms, so 30 seconds; it stops earlier once the variable is named or
    // the program has ended. The text is gathered over the rounds because output can arrive in
    // parts.
    for (int i = 0; i < 300 && !said.contains("KWOLTE_SPEECH") && program.state() == QProcess::Running; ++i) {
        program.waitForReadyRead(100);
        said += QString::fromLocal8Bit(program.readAllStandardError());
    }
    // Noted before the kill, which would make a running game look like one that had stopped. The
    // checks come after it, so a failing one leaves no game behind.
    const bool running = program.state() == QProcess::Running;
    program.kill();
    program.waitForFinished();
    QVERIFY2(running, "the program did not start");
    QVERIFY2(said.contains("KWOLTE_SPEECH") && said.contains("'uit'"), qPrintable(said));
}

// Needs an event-driven core application for QProcess but no GUI one, so the tests themselves run
// without a display too.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
