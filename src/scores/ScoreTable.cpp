#include "ScoreTable.h"

#include <QLocale>

#include <cmath>

namespace kwolte {

const QString ScoreTable::DefaultName = QStringLiteral("vriendje");

void ScoreTable::set(int slot, const QString& name, double score, double level)
{
    m_names.at(slot) = name;
    m_scores.at(slot) = score;
    m_levels.at(slot) = level;
}

int ScoreTable::insert(QString& playerName, double score, double level)
{
    if (playerName.isEmpty())
        playerName = DefaultName;

    if (!std::isfinite(score) || !std::isfinite(level))
        return 0;
    // Equal to slot 10 is not enough; so a 0 never enters while empty slots hold 0.
    if (!(score > m_scores[Slots]))
        return 0;

    int p = 1;
    while (p < Slots && !(m_scores[p] < score))
        ++p;

    for (int i = Slots; i > p; --i) {
        m_names[i] = m_names[i - 1];
        m_scores[i] = m_scores[i - 1];
        m_levels[i] = m_levels[i - 1];
    }
    set(p, playerName, score, level);
    return p;
}

void ScoreTable::remove(int slot)
{
    for (int i = slot; i < Slots; ++i)
        set(i, m_names.at(i + 1), m_scores.at(i + 1), m_levels.at(i + 1));
    set(Slots, QString(), 0, 0);
}

QString ScoreTable::line(int slot) const
{
    const QString& name = m_names.at(slot);
    // "10." has no space so every name starts in the fourth character.
    QString text = QString::number(slot) + (slot < 10 ? QStringLiteral(". ") : QStringLiteral("."));
    text += name;
    const qsizetype padding = 25 - name.size();
    if (padding >= 1)
        text += QString(padding, QLatin1Char(' '));
    text += QStringLiteral("  ") + numberText(m_scores.at(slot));
    text += QStringLiteral("    ") + numberText(m_levels.at(slot));
    return text;
}

QStringList ScoreTable::lines() const
{
    QStringList result;
    for (int i = 1; i <= Slots; ++i)
        result << line(i);
    return result;
}

QString ScoreTable::numberText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return QStringLiteral("0"); // never "-0", "inf" or "nan"
    // 'g' would switch to "1e+20" from 1e15 on, and 15 digits would round
    // 1.7976931348623157e308 up to a number that overflows when read back.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

} // namespace kwolte
