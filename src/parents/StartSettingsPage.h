#pragma once

#include "StartSettings.h"

#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace kwolte {

// "Bij het starten": the settings the game starts with, as the game's own
// panels name them, the music, the voice and the number pad. Every change is written to
// the settings file at once; a new game reads it when it starts.
class StartSettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit StartSettingsPage(const QString& file, QWidget* parent = nullptr);

    StartSettings chosen() const;

private:
    void display(const StartSettings& settings);
    void save();
    void showVoiceChoice();

    QString m_file;
    QRadioButton* m_timed = nullptr;
    QRadioButton* m_untimed = nullptr;
    QRadioButton* m_cells25 = nullptr;
    QRadioButton* m_cells50 = nullptr;
    QRadioButton* m_digits = nullptr;
    QRadioButton* m_letters = nullptr;
    QCheckBox* m_sounds = nullptr;
    QCheckBox* m_music = nullptr;
    QCheckBox* m_voice = nullptr;
    QLabel* m_voiceWhy = nullptr;
    QRadioButton* m_padAuto = nullptr;
    QRadioButton* m_padOn = nullptr;
    QRadioButton* m_padOff = nullptr;
    QLabel* m_status = nullptr;
    bool m_showing = false;
};

} // namespace kwolte
