#pragma once

#include <QString>

namespace kwolte {

// An advisory lock (flock) on a lock file, held while the object lives. Two
// copies of the program that read, change and replace the same file hold it
// from the read to the rename, so neither writes over what the other has
// just saved.
//
// The lock file is made when missing (its folder too, as a save would make
// it) and is never removed: removing it would let a third copy lock a new
// file while the old one is still held.
class FileLock {
  public:
    enum class State {
        Held,       // ours until the object goes
        Busy,       // someone else held it for the whole wait
        Unavailable // no lock file to be had (a read-only folder, a link or a FIFO in its place)
    };

    // Tries for at most waitMs (0: once).
    FileLock(const QString& path, int waitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return m_state; }

  private:
    int m_fd = -1;
    State m_state = State::Unavailable;
};

} // namespace kwolte
