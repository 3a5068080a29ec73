/*
 * Turns exercises into semicolon-separated rows for a spreadsheet, ended by CR LF and preceded by
 * a UTF-8 byte-order mark. An ExerciseRecord is first laid out as the same thirteen values that a
 * raw row holds, so both take one path through the converters for each column. A value that does
 * not fit its column becomes an empty cell and does not stop the export. To write piece by piece,
 * call beginning once and then line for each row, with the same Numbers throughout so that the
 * series numbering carries on.
 */
#include "HistoryCsv.h"

#include <QStringDecoder>
#include <QStringList>

#include <cmath>
#include <limits>

namespace kwolte {

namespace {

const QLatin1Char Separator(';');
const QLatin1String LineEnd("\r\n");

bool hasControl(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// A spreadsheet skips leading white space before it looks for a formula.
bool looksLikeFormula(const QString& text)
{
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        // The first character that is not a space decides: " =1+1" looks like a formula, "a=1"
        // does not.
        return c == QLatin1Char('=') || c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('@');
    }
    return false;
}

QString numberText(double value)
{
    // Shortest text that reads back as the same double, so 0.1 stays 0.1; infinity and NaN give an
    // empty cell.
    return std::isfinite(value) ? QString::number(value, 'g', QLocale::FloatingPointShortest) : QString();
}

// What a value is as text: a blob only when it is whole UTF-8.
QString textOf(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        // Stateless makes a character cut off at the end of the bytes an error, where a stateful
        // decoder would wait for the rest.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(bytes);
        return utf8.hasError() ? QString() : text;
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

// A number as it is; anything else an empty cell.
QString numberCell(const QVariant& value)
{
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        // Whole numbers are tried first, so that long ones keep all their digits instead of being
        // rounded through a double. " 007 " becomes 7; "2.50" fails here and becomes 2.5 below.
        const qlonglong whole = text.toLongLong(&ok);
        if (ok)
            return QString::number(whole);
        const double real = text.toDouble(&ok);
        return ok ? numberText(real) : QString();
    }
    default:
        return QString();
    }
}

QDateTime timeOf(const QVariant& value)
{
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    if (value.isNull() || value.metaType().id() != QMetaType::QString)
        return QDateTime();
    // Text that is not an ISO date and time gives an invalid time, which leaves both time columns
    // empty.
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
}

QString kindCell(const QVariant& value)
{
    const QString kind = value.metaType().id() == QMetaType::QString ? value.toString() : QString();
    if (kind == QLatin1String("letters"))
        return QStringLiteral("letters");
    if (kind == QLatin1String("digits"))
        return QStringLiteral("cijfers");
    return QString();
}

QString rightCell(const QVariant& value)
{
    // Through numberCell, a stored 1, true and "1" all become "ja"; another number, such as 2,
    // leaves the cell empty.
    const QString number = numberCell(value);
    if (number == QLatin1String("1"))
        return QStringLiteral("ja");
    if (number == QLatin1String("0"))
        return QStringLiteral("nee");
    return QString();
}

// The offset of local time from UTC at that moment. Asking the system for it
// reads the zone's file each time; an export asks for every row, and rows
// close in time share it: it changes only at a transition, and transitions
// fall on a quarter of an hour.
int localOffset(const QDateTime& time)
{
    // One cached quarter per thread, so no lock is needed. The starting value matches no quarter a
    // real time can give, which forces the first lookup.
    thread_local qint64 quarter = std::numeric_limits<qint64>::min();
    thread_local int offset = 0;
    const qint64 secs = time.toSecsSinceEpoch();
    // Rounds down before 1970 too: second -1 falls in quarter -1. Plain division would put it in
    // quarter 0 together with second 1, across a possible transition.
    const qint64 q = secs >= 0 ? secs / 900 : (secs - 899) / 900;
    if (q != quarter) {
        offset = time.toLocalTime().offsetFromUtc();
        quarter = q;
    }
    return offset;
}

} // namespace

QString HistoryCsv::textField(const QString& text)
{
    // Tabs and line breaks are control characters as well, so such a text is dropped whole and
    // cannot split a row.
    if (hasControl(text))
        return QString();
    QString field = text;
    // The apostrophe goes on before the quoting, so that it ends up inside the quotes: =A;B
    // becomes "'=A;B". Number columns do not pass through here, so negative points stay numbers.
    if (looksLikeFormula(field))
        field.prepend(QLatin1Char('\''));
    if (field.contains(Separator) || field.contains(QLatin1Char('"'))) {
        // Inner quotes are doubled before the outer pair is added, or that pair would be doubled
        // too.
        field.replace(QLatin1Char('"'), QLatin1String("\"\""));
        field = QLatin1Char('"') + field + QLatin1Char('"');
    }
    return field;
}

// The time in local time; none for a year a spreadsheet cannot take.
static QDateTime localTime(const QDateTime& time)
{
    if (!time.isValid())
        return QDateTime();
    // The fixed offset stays with the result, so timeField and offsetField describe the same
    // moment. When clocks go back and an hour repeats, the offset column tells its two passes
    // apart.
    const QDateTime local = time.toOffsetFromUtc(localOffset(time));
    if (local.date().year() < 1 || local.date().year() > 9999)
        return QDateTime();
    return local;
}

QString HistoryCsv::timeField(const QDateTime& time)
{
    const QDateTime local = localTime(time);
    return local.isValid() ? local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

// Text that no spreadsheet takes for a number or a time of day.
QString HistoryCsv::offsetField(const QDateTime& time)
{
    const QDateTime local = localTime(time);
    if (!local.isValid())
        return QString();
    const int offset = local.offsetFromUtc();
    // The sign is written separately: an offset of -12600 seconds is 210 minutes and gives
    // UTC-03:30.
    const int minutes = qAbs(offset) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

int HistoryCsv::Numbers::of(const QString& child, const QString& series)
{
    // Series count from 1 for each child, in the order they first appear. The size is read before
    // the insert, so a child's first series gets 0 + 1.
    QHash<QString, int>& ofChild = m_numbers[child];
    auto found = ofChild.constFind(series);
    if (found == ofChild.constEnd())
        found = ofChild.insert(series, int(ofChild.size()) + 1);
    return *found;
}

QString HistoryCsv::header()
{
    return QStringLiteral("naam;tijdstip;utc;reeks;oefening;soort;vakjes;tijdslimiet_s;teken;aantal;antwoord;juist;"
                          "punten;bedenktijd_ms");
}

QByteArray HistoryCsv::beginning() { return QByteArrayLiteral("\xEF\xBB\xBF") + (header() + LineEnd).toUtf8(); }

QString HistoryCsv::row(const QVariantList& fields, Numbers* numbers)
{
    // An index past the end of a short list reads as a null value.
    const auto at = [&](int i) { return fields.value(i); };
    const QDateTime time = timeOf(at(1));
    // The finished cell is also the key for numbering, so children whose names both come out empty
    // share one count.
    const QString name = textField(textOf(at(0)));
    // The order must match the names in header.
    const QStringList cells = {
        name,                   // naam
        timeField(time),        // tijdstip
        offsetField(time),      // utc
        numbers ? QString::number(numbers->of(name, textOf(at(2))))
                : textField(textOf(at(2))),  // reeks
        numberCell(at(3)),         // oefening
        kindCell(at(4)),           // soort
        numberCell(at(5)),         // vakjes
        numberCell(at(6)),         // tijdslimiet_s
        textField(textOf(at(7))),  // teken
        numberCell(at(8)),         // aantal
        textField(textOf(at(9))),  // antwoord
        rightCell(at(10)),         // juist
        numberCell(at(11)),        // punten
        numberCell(at(12)),        // bedenktijd_ms
    };
    return cells.join(Separator);
}

QByteArray HistoryCsv::line(const QVariantList& fields, Numbers* numbers)
{
    return (row(fields, numbers) + LineEnd).toUtf8();
}

QString HistoryCsv::row(const ExerciseRecord& e, Numbers* numbers)
{
    // The order must match the positions that the other row reads, 0 to 12.
    return row(QVariantList{
        e.child,
        e.playedAt,
        e.series,
        e.number,
        e.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("digits"),
        e.cells,
        e.timeLimit,
        e.symbol,
        e.trueCount,
        e.answer ? QVariant(*e.answer) : QVariant(),
        e.right ? 1 : 0,
        e.points,
        e.tookMs,
    }, numbers);
}

QByteArray HistoryCsv::format(const QList<ExerciseRecord>& exercises)
{
    QString text = header() + LineEnd;
    Numbers numbers;
    for (const ExerciseRecord& e : exercises)
        text += row(e, &numbers) + LineEnd;
    // Gives the same bytes as beginning followed by line for each exercise with one Numbers.
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

} // namespace kwolte
