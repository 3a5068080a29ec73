#pragma once

#include <QString>

namespace kwolte {

// The texts of the answer check's message boxes. Lines are joined with "\n",
// which the message box shows as one line break each.
namespace AnswerTexts {

inline const QString RightTitle = QStringLiteral("PRIMA !");
inline const QString WrongTitle = QStringLiteral("OEPS ! FOUT !");
inline const QString EndTitle = QStringLiteral("EINDE VAN DE OEFENING !");

QString right();
QString wrong(bool timeUp, const QString& symbol, const QString& count);
QString end(const QString& exercisesPerSeries);

} // namespace AnswerTexts
} // namespace kwolte
