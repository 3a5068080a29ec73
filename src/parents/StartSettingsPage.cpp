#include "StartSettingsPage.h"

#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kwolte {

namespace {

// A named choice of two, as in the game's panels.
QGroupBox* pair(const QString& title, QRadioButton* a, QRadioButton* b)
{
    auto* box = new QGroupBox(title);
    auto* row = new QHBoxLayout(box);
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    for (QRadioButton* option : {a, b})
        option->setAccessibleName(title + QLatin1Char(' ') + option->text());
    return box;
}

QRadioButton* option(const char* name, const QString& text)
{
    auto* b = new QRadioButton(text);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox* check(const char* name, const QString& text)
{
    auto* b = new QCheckBox(text);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    return b;
}

} // namespace

StartSettingsPage::StartSettingsPage(const QString& file, QWidget* parent)
    : QWidget(parent), m_file(file),
      m_timed(option("startTimed", QStringLiteral("ja"))), m_untimed(option("startUntimed", QStringLiteral("neen"))),
      m_cells25(option("startCells25", QStringLiteral("25"))), m_cells50(option("startCells50", QStringLiteral("50"))),
      m_digits(option("startDigits", QStringLiteral("cijfers"))),
      m_letters(option("startLetters", QStringLiteral("letters"))),
      m_sounds(check("startSounds", QStringLiteral("geluiden"))),
      m_music(check("startMusic", QStringLiteral("muziek"))),
      m_voice(check("startVoice", QStringLiteral("de vraag voorlezen"))), m_status(new QLabel)
{
    setObjectName(QStringLiteral("startSettings"));
    auto* intro = new QLabel(QStringLiteral("Zo begint het spel voortaan. Het kind kan alles nog veranderen in het "
                                            "spel, voor dat ene spel."));
    intro->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(pair(QStringLiteral("tegen de tijd ?"), m_timed, m_untimed), 0, 0);
    grid->addWidget(pair(QStringLiteral("kwolte vakjes ?"), m_cells25, m_cells50), 0, 1);
    grid->addWidget(pair(QStringLiteral("soort oefeningen ?"), m_digits, m_letters), 1, 0);
    auto* onOff = new QGroupBox(QStringLiteral("aan / uit"));
    auto* column = new QVBoxLayout(onOff);
    for (QCheckBox* c : {m_sounds, m_music, m_voice})
        column->addWidget(c);
    grid->addWidget(onOff, 1, 1);

    auto* defaults = new QPushButton(QStringLiteral("Stan&daard herstellen"));
    defaults->setObjectName(QStringLiteral("startDefaults"));
    defaults->setAccessibleName(QStringLiteral("Terug naar hoe het spel uit zichzelf begint (standaard)"));
    m_status->setObjectName(QStringLiteral("startStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* page = new QVBoxLayout(this);
    page->addWidget(intro);
    page->addLayout(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(defaults);
    row->addStretch();
    page->addLayout(row);
    page->addWidget(m_status);
    page->addStretch();

    display(StartSettings::read(m_file));
    m_status->setText(QStringLiteral("Het spel leest dit bij het starten uit %1.").arg(QDir::toNativeSeparators(m_file)));
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_timed, m_untimed, m_cells25, m_cells50,
                                                                      m_digits, m_letters, m_sounds, m_music, m_voice})
        connect(b, &QAbstractButton::toggled, this, &StartSettingsPage::save);
    connect(defaults, &QPushButton::clicked, this, [this] {
        display(StartSettings());
        save();
    });
}

StartSettings StartSettingsPage::chosen() const
{
    StartSettings s;
    s.game.timed = m_timed->isChecked();
    s.game.cells50 = m_cells50->isChecked();
    s.game.symbols = m_letters->isChecked() ? Symbols::Letters : Symbols::Digits;
    s.game.sounds = m_sounds->isChecked();
    s.music = m_music->isChecked();
    s.voice = m_voice->isChecked();
    return s;
}

void StartSettingsPage::display(const StartSettings& s)
{
    m_showing = true;
    (s.game.timed ? m_timed : m_untimed)->setChecked(true);
    (s.game.cells50 ? m_cells50 : m_cells25)->setChecked(true);
    (s.game.symbols == Symbols::Letters ? m_letters : m_digits)->setChecked(true);
    m_sounds->setChecked(s.game.sounds);
    m_music->setChecked(s.music);
    m_voice->setChecked(s.voice);
    m_showing = false;
}

void StartSettingsPage::save()
{
    // A pair of options toggles twice for one click; both write the same.
    if (m_showing)
        return;
    const QString where = QDir::toNativeSeparators(m_file);
    if (chosen().write(m_file))
        m_status->setText(QStringLiteral("Bewaard in %1").arg(where));
    else
        m_status->setText(QStringLiteral("Kon niet bewaren in %1.").arg(where));
}

} // namespace kwolte
