#pragma once

#include "ControlTable.h"
#include "Settings.h"

#include <QObject>

namespace kwolte {

class Speaker;

// The settings panel of frmKwolte: the four frames fraInstellen ..
// fraInstellen4, opened by the settings icon and closed together by
// "Sluiten". It keeps the settings in step with its option buttons.
class SettingsPanel : public QObject {
    Q_OBJECT
  public:
    // The option buttons start as `start` says; `settings` follows them from then on.
    SettingsPanel(const ControlSet& controls, Settings& settings, Speaker& speaker, const Settings& start,
                  QObject* parent = nullptr);

  Q_SIGNALS:
    void opening(); // the icon was clicked; the frames show next
    void closed();  // "Sluiten": the frames are hidden

  private:
    void setOptions(const Settings& start);
    void readSettings();
    void open();
    void close();

    const ControlSet& m_c;
    Settings& m_settings;
    Speaker& m_speaker;
};

} // namespace kwolte
