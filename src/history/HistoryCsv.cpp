#include "HistoryCsv.h"

#include <QStringList>

namespace kwolte {

namespace {

const QLatin1Char Separator(';');
const QLatin1String LineEnd("\r\n");

} // namespace

QString HistoryCsv::textField(const QString& text)
{
    QString field = text;
    if (!field.isEmpty() && QStringLiteral("=+-@\t\r").contains(field.front()))
        field.prepend(QLatin1Char('\''));
    if (field.contains(Separator) || field.contains(QLatin1Char('"')) || field.contains(QLatin1Char('\n')) ||
        field.contains(QLatin1Char('\r'))) {
        field.replace(QLatin1Char('"'), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

QString HistoryCsv::timeField(const QDateTime& time)
{
    const QDateTime local = time.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString HistoryCsv::header()
{
    return QStringLiteral("naam;tijdstip;reeks;oefening;soort;vakjes;tijdslimiet_s;teken;aantal;antwoord;juist;"
                          "punten;bedenktijd_ms");
}

QString HistoryCsv::row(const ExerciseRecord& e)
{
    const QStringList fields = {
        textField(e.child),
        timeField(e.playedAt),
        textField(e.series),
        QString::number(e.number),
        e.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("cijfers"),
        QString::number(e.cells),
        QString::number(e.timeLimit),
        textField(e.symbol),
        QString::number(e.trueCount),
        e.answer ? textField(*e.answer) : QString(),
        e.right ? QStringLiteral("ja") : QStringLiteral("nee"),
        QString::number(e.points),
        QString::number(e.tookMs),
    };
    return fields.join(Separator);
}

QByteArray HistoryCsv::format(const QList<ExerciseRecord>& exercises)
{
    QString text = header() + LineEnd;
    for (const ExerciseRecord& e : exercises)
        text += row(e) + LineEnd;
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace kwolte
