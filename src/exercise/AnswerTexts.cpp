/*
 * Composes the Dutch message-box bodies for a right answer, a wrong one and the end of a series,
 * each as a list of lines in which an empty string becomes a blank line.
 */
#include "AnswerTexts.h"

#include <QStringList>

namespace kwolte::AnswerTexts {

static QString lines(const QStringList& l) { return l.join(QLatin1Char('\n')); }

QString right()
{
    return lines({QStringLiteral("Je hebt het KWOLTE JUIST ingetikt."), QString(),
                  QStringLiteral("Probeer het volgende KWOLTE eens te vinden.")});
}

QString wrong(bool timeUp, const QString& symbol, const QString& count)
{
    QStringList l;
    if (timeUp)
        l << QStringLiteral("Je tijd is om !") << QString();
    // The + operators bind tighter than <<, so symbol and count are joined into one line before it
    // is appended to the list.
    l << QStringLiteral("Je hebt het KWOLTE NIET JUIST ingetikt.") << QString()
      << QStringLiteral("Het juiste KWOLTE van  ") + symbol + QStringLiteral("  was ") + count +
             QStringLiteral(".")
      << QString() << QStringLiteral("Probeer het volgende KWOLTE eens te vinden.");
    return lines(l);
}

QString end(const QString& exercisesPerSeries)
{
    return lines({QStringLiteral("Je hebt ") + exercisesPerSeries + QStringLiteral(" oefeningen gemaakt."),
                  QString(), QStringLiteral("Klik op 'Nog eens' of sluit af.")});
}

} // namespace kwolte::AnswerTexts
