/*
 * Makes the Dutch sentences to be spoken: the question about a target, the praise and the
 * correction. Numbers in them are written out by numberWord(). forEspeak() takes a finished
 * sentence and respells a few words for espeak-ng, so the other functions can keep normal
 * spelling.
 */
#include "SpokenTexts.h"

#include <QRegularExpression>

#include <utility>

namespace kwolte::SpokenTexts {

namespace {

const char* const Units[] = {"nul",   "één",   "twee",  "drie",    "vier",     "vijf",    "zes",
                             "zeven", "acht",  "negen", "tien",    "elf",      "twaalf",  "dertien",
                             "veertien", "vijftien", "zestien", "zeventien", "achttien", "negentien"};
const char* const Tens[] = {"twintig", "dertig", "veertig", "vijftig", "zestig", "zeventig", "tachtig", "negentig"};

// The tables hold accented letters as UTF-8 bytes, which a Latin-1 conversion would garble.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

QString numberWord(int n)
{
    // The tables reach no further than 99, so other numbers stay in digits.
    if (n < 0 || n > 99)
        return QString::number(n);
    if (n < 20)
        return utf8(Units[n]);
    // Tens starts at twintig, hence the 2 taken off: 47 gives index 2, "veertig".
    const QString tens = utf8(Tens[n / 10 - 2]);
    const int unit = n % 10;
    if (unit == 0)
        return tens;
    // Inside a number "één" loses its accents; "twee" and "drie" take a
    // diaeresis on the joining "en" (tweeëntwintig).
    const QString first = unit == 1 ? QStringLiteral("een") : utf8(Units[unit]);
    // Only "twee" and "drie" end in e here: 32 becomes "twee" + "ën" + "dertig", while 47 becomes
    // "zeven" + "en" + "veertig".
    const QString join = first.endsWith(QLatin1Char('e')) ? QStringLiteral("ën") : QStringLiteral("en");
    return first + join + tens;
}

QString question(const QString& symbol)
{
    // Anything but a single digit 1 to 9 or an unaccented letter gives an empty sentence, so "10"
    // and "0" have no question.
    const QString s = symbol.trimmed();
    if (s.size() != 1)
        return {};
    const QChar c = s.at(0);
    // The letter has to be upper-cased below, as the patterns in forEspeak() match only a capital
    // S or U.
    QString what;
    if (c >= QLatin1Char('1') && c <= QLatin1Char('9'))
        what = QStringLiteral("het cijfer ") + numberWord(c.digitValue());
    else if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')))
        what = QStringLiteral("de letter ") + c.toUpper();
    else
        return {};
    return QStringLiteral("Hoeveel keer zie je ") + what + QStringLiteral(" in de gele vakjes?");
}

QString right()
{
    return QStringLiteral("Goed zo!");
}

QString wrong(int count)
{
    if (count == 0)
        return QStringLiteral("Jammer, er waren er geen.");
    // One needs the singular "was", so it cannot use the general sentence below.
    if (count == 1)
        return QStringLiteral("Jammer, er was er maar één.");
    return QStringLiteral("Jammer, er waren er ") + numberWord(count) + QLatin1Char('.');
}

QString forEspeak(const QString& sentence)
{
    // Each hint checked with espeak-ng's phoneme output (espeak-ng -v nl -x).
    // Built per call: the speech worker thread calls this, and a few small
    // patterns cost microseconds.
    const std::pair<QRegularExpression, QString> hints[] = {
        {QRegularExpression(QStringLiteral("\\bgele\\b")), QStringLiteral("geele")},
        {QRegularExpression(QStringLiteral("\\bletter S\\b")), QStringLiteral("letter es")},
        {QRegularExpression(QStringLiteral("\\bletter U\\b")), QStringLiteral("letter uu")},
    };
    // The hints work in turn on this copy. Their \b marks limit them to whole words, so "gele"
    // inside a longer word is left alone.
    QString text = sentence;
    for (const auto& [pattern, replacement] : hints)
        text.replace(pattern, replacement);
    return text;
}

} // namespace kwolte::SpokenTexts
