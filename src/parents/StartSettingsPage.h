#pragma once

#include "StartSettings.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace kwolte {

// "Bij het starten": the settings the game starts with, as the game's own
// panels name them, and the music and the voice. Every change is written to
// the settings file at once; a new game reads it when it starts.
class StartSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit StartSettingsPage(const QString& file, QWidget* parent = nullptr);

    StartSettings chosen() const;

private:
    void display(const StartSettings& settings);
    void save();

    QString m_file;
    QRadioButton* m_timed;
    QRadioButton* m_untimed;
    QRadioButton* m_cells25;
    QRadioButton* m_cells50;
    QRadioButton* m_digits;
    QRadioButton* m_letters;
    QCheckBox* m_sounds;
    QCheckBox* m_music;
    QCheckBox* m_voice;
    QLabel* m_status;
    bool m_showing = false;
};

} // namespace kwolte
