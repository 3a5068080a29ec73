#pragma once

#include "GridBuilder.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kwolte {

// One judged exercise as the play history keeps it.
struct ExerciseRecord {
    QString child;           // the player's name as the game knows it
    QDateTime playedAt;      // when it was judged (kept in UTC)
    QString series;          // the series it belongs to, unique across copies of the game
    int number = 0;          // 1..10 within the series
    Symbols symbols = Symbols::Digits;
    int cells = 25;          // 25 or 50
    int timeLimit = 0;       // seconds; 0: no time limit
    QString symbol;          // the digit or letter counted
    int trueCount = 0;
    std::optional<QString> answer;  // none: the time ran out before anything was typed
    bool right = false;
    int points = 0;
    int tookMs = 0;          // from the question asked (on screen, or said to its end) to the check
    QString id;              // made when it is judged (a UUID): a class server knows it by this alone
    QString klass;           // the class it is also sent to; empty: this computer's history only

    bool operator==(const ExerciseRecord& o) const
    {
        return child == o.child && playedAt == o.playedAt && series == o.series && number == o.number &&
               symbols == o.symbols && cells == o.cells && timeLimit == o.timeLimit && symbol == o.symbol &&
               trueCount == o.trueCount && answer == o.answer && right == o.right && points == o.points &&
               tookMs == o.tookMs && id == o.id && klass == o.klass;
    }
};

} // namespace kwolte
