#pragma once

#include "ControlTable.h"

#include <QObject>

namespace kwolte {

// The music panel of frmKwolte: the frame fraMuziek with its tune options,
// opened by the second music icon and closed by "O.K.". It only says what was
// chosen; the music host plays it.
class MusicPanel : public QObject {
    Q_OBJECT
  public:
    explicit MusicPanel(const ControlSet& controls, QObject* parent = nullptr);

  Q_SIGNALS:
    void tuneChosen(const QString& tag); // an option: the tune's number
    void choiceMade();                   // "O.K."

  private:
    void open();
    void close();
    void choose(int index);

    const ControlSet& m_c;
};

} // namespace kwolte
