#pragma once

#include <QString>
#include <QStringList>

#include <array>

namespace kwolte {

// The ten best scores in memory: slots 1 (best) to 10; slot 0 is never used.
// A slot never filled holds an empty name, score 0 and level 0.
class ScoreTable {
  public:
    static constexpr int Slots = 10;
    // The name stored for a player who typed none.
    static const QString DefaultName;

    QString name(int slot) const { return m_names.at(slot); }
    double score(int slot) const { return m_scores.at(slot); }
    double level(int slot) const { return m_levels.at(slot); }
    void set(int slot, const QString& name, double score, double level);

    // Enters a score when it beats slot 10: below every entry with the same score,
    // pushing the old slot 10 out. An empty playerName becomes DefaultName first,
    // also when the score does not enter. Returns the slot taken, or 0. A score or
    // level that is not a finite number never enters: it could not be written back.
    int insert(QString& playerName, double score, double level);
    // Takes a slot out: the slots below it move up one and slot 10 becomes empty.
    void remove(int slot);

    // The list line of one slot: "3. Name<padding to 25>  score    level".
    QString line(int slot) const;
    // The ten list lines, slot 1 first.
    QStringList lines() const;

    // Plain decimal digits, never an exponent, a fraction with "."; the fewest
    // digits that read back as exactly the same number (so 1e20 is written as
    // "100000000000000000000" and 2.5 as "2.5"). The table never holds a value
    // that is not finite; should one come here anyway it is written as "0".
    static QString numberText(double value);

  private:
    std::array<QString, Slots + 1> m_names;
    std::array<double, Slots + 1> m_scores{};
    std::array<double, Slots + 1> m_levels{};
};

} // namespace kwolte
