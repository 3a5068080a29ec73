#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

namespace kwolte {

// One answer check as the top ten takes it: the series' running score.
struct ScoreCheck {
    QString player;
    double score = 0;
    int level = 0;
    int series = 0; // counts the series of one run of the program
};

// The entry a series last wrote to the top ten: found again by its name,
// score and level, counted among identical entries from the top.
struct OwnEntry {
    QString name;
    double score = 0;
    double level = 0;
    int occurrence = 0; // 1 for the topmost identical entry; 0: none
};

// Checks a run could not save before it ended (another copy held the top
// ten's lock, or the top ten could not be read), kept beside the top ten in a
// file of that run's own, "scores1.dat.pending-<ms>-<pid>-<random>", mode 0600.
// The next copy that saves the top ten enters them as the run would have done
// (from the entry it had last written, in order) and removes the file once
// that save succeeded, under the top ten's lock, so it goes in exactly once.
class PendingChecks {
  public:
    // A file of another program's making is never read whole.
    static constexpr qint64 MaxBytes = 1 << 20;

    OwnEntry own;
    int ownSeries = 0;
    std::vector<ScoreCheck> checks;

    QByteArray toBytes() const;
    // False (and nothing changed) for bytes this program did not write.
    static bool fromBytes(const QByteArray& bytes, PendingChecks& pending);

    // Writes them to a new file beside the top ten; its path, or empty when it
    // could not be written.
    QString keep(const QString& topTenFile) const;

    struct Kept;
    // The readable pending files beside the top ten, oldest first. A file
    // that is no regular file or does not read as one is left alone.
    static std::vector<Kept> find(const QString& topTenFile);
    // Removes every pending file beside the top ten.
    static void removeAll(const QString& topTenFile);
    // True for a name keep() gives a file beside fileName.
    static bool isPendingName(const QString& entry, const QString& fileName);
};

struct PendingChecks::Kept {
    QString path;
    PendingChecks checks;
};

} // namespace kwolte
