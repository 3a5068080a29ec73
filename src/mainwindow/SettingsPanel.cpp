/*
 * Keeps a shared Settings object equal to a set of option controls. The start values go into the
 * controls, and from then on a toggle rereads all the controls into the object at once, without
 * waiting for the panel to close.
 */
#include "SettingsPanel.h"

#include "Speaker.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kwolte {

namespace {

const char* const Frames[4] = {"fraInstellen", "fraInstellen2", "fraInstellen3", "fraInstellen4"};
const char* const Options[7] = {"opt1", "opt2", "opt3", "opt4", "opt5", "opt6", "chkGeluid"};

template <class T = QWidget> T* control(const ControlSet& c, const char* name)
{
    return c.get<T>(QString::fromLatin1(name));
}

} // namespace

SettingsPanel::SettingsPanel(const ControlSet& controls, Settings& settings, Speaker& speaker,
                             const Settings& start, QObject* parent)
    : QObject(parent), m_c(controls), m_settings(settings), m_speaker(speaker)
{
    // The options are set before toggled is connected, so no half-set state is read back. If start
    // and settings were one object, an earlier connection would overwrite values not yet applied.
    setOptions(start);
    readSettings();
    connect(control<QPushButton>(m_c, "cmdInstellen"), &QPushButton::clicked, this, &SettingsPanel::close);
    connect(control<QToolButton>(m_c, "imgInstellen"), &QToolButton::clicked, this, &SettingsPanel::open);
    // Changing a radio pair toggles two buttons and so reads twice, which does no harm as each
    // pass reads everything.
    for (const char* name : Options)
        connect(control<QAbstractButton>(m_c, name), &QAbstractButton::toggled, this,
                &SettingsPanel::readSettings);
}

// Checks one button of each pair and relies on the pair being exclusive to clear the other;
// readSettings() looks at just one of the two.
void SettingsPanel::setOptions(const Settings& start)
{
    control<QRadioButton>(m_c, start.symbols == Symbols::Letters ? "opt2" : "opt1")->setChecked(true);
    control<QRadioButton>(m_c, start.cells50 ? "opt4" : "opt3")->setChecked(true);
    control<QRadioButton>(m_c, start.timed ? "opt5" : "opt6")->setChecked(true);
    control<QCheckBox>(m_c, "chkGeluid")->setChecked(start.sounds);
}

void SettingsPanel::readSettings()
{
    if (!control<QCheckBox>(m_c, "chkGeluid")->isChecked())
        m_speaker.stop();
    m_settings.symbols = control<QRadioButton>(m_c, "opt2")->isChecked() ? Symbols::Letters : Symbols::Digits;
    m_settings.cells50 = control<QRadioButton>(m_c, "opt4")->isChecked();
    m_settings.timed = control<QRadioButton>(m_c, "opt5")->isChecked();
    m_settings.sounds = control<QCheckBox>(m_c, "chkGeluid")->isChecked();
}

void SettingsPanel::open()
{
    // Sent before the frames show, so directly connected slots finish first; closed() comes after
    // the hiding.
    Q_EMIT opening();
    for (const char* frame : Frames)
        control(m_c, frame)->show();
}

void SettingsPanel::close()
{
    for (const char* frame : Frames)
        control(m_c, frame)->hide();
    Q_EMIT closed();
}

} // namespace kwolte
#include "moc_SettingsPanel.cpp"
