/*
 * Builds the form for the settings a game starts with and keeps the settings file in step with it.
 * The constructor makes the widgets, fills them from the file through display(), and then connects
 * their toggles to save(). From then on a toggle has save() collect the whole form through
 * chosen() and write it, with the class fields taken over from the file. m_showing holds save()
 * back while display() changes widgets, so a caller of display() that wants the result stored has
 * to call save() itself.
 */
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

// A named choice of two, as in the game's panels; the options are made inside
// their box (see ParentsWindow on why).
QGroupBox* pair(QGroupBox* box, const QString& title, QRadioButton* a, QRadioButton* b)
{
    box->setTitle(title);
    auto* row = new QHBoxLayout(box);
    row->addWidget(a);
    row->addWidget(b);
    row->addStretch();
    // An option's own text can be too short to stand alone for a screen reader, so the title goes
    // in front: "25" is announced as "Aantal gele vakjes 25".
    for (QRadioButton* option : {a, b})
        option->setAccessibleName(title + QLatin1Char(' ') + option->text());
    return box;
}

QRadioButton* option(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QRadioButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QCheckBox(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(text);
    return b;
}

} // namespace

StartSettingsPage::StartSettingsPage(const QString& file, QWidget* parent)
    : QWidget(parent), m_file(file)
{
    setObjectName(QStringLiteral("startSettings"));
    auto* intro = new QLabel(QStringLiteral("Zo begint het spel voortaan. Het kind kan alles nog veranderen in het "
                                            "spel, voor dat ene spel."),
                             this);
    intro->setWordWrap(true);

    // Each question needs a box of its own as the parent of its options: Qt lets radio buttons
    // with the same parent exclude one another, so under one shared parent choosing "50" would
    // clear the time limit choice.
    auto* timeBox = new QGroupBox(this);
    m_timed = option(timeBox, "startTimed", QStringLiteral("ja: 7 seconden bij 25 vakjes, 15 bij 50"));
    m_untimed = option(timeBox, "startUntimed", QStringLiteral("nee, zonder tijdslimiet"));
    auto* cellsBox = new QGroupBox(this);
    m_cells25 = option(cellsBox, "startCells25", QStringLiteral("25"));
    m_cells50 = option(cellsBox, "startCells50", QStringLiteral("50"));
    auto* kindBox = new QGroupBox(this);
    m_digits = option(kindBox, "startDigits", QStringLiteral("cijfers"));
    m_letters = option(kindBox, "startLetters", QStringLiteral("letters"));
    auto* onOff = new QGroupBox(QStringLiteral("Aan of uit"), this);
    m_sounds = check(onOff, "startSounds", QStringLiteral("geluiden"));
    m_music = check(onOff, "startMusic", QStringLiteral("muziek"));
    m_voice = check(onOff, "startVoice", QStringLiteral("de vraag voorlezen"));
    // Without sounds the game says nothing, the question included.
    m_voiceWhy = new QLabel(QStringLiteral("Voorlezen kan alleen met de geluiden aan."), onOff);
    m_voiceWhy->setObjectName(QStringLiteral("startVoiceWhy"));
    m_voiceWhy->setWordWrap(true);
    auto* padBox = new QGroupBox(QStringLiteral("Cijfers intikken met knoppen op het scherm"), this);
    m_padAuto = option(padBox, "startPadAuto", QStringLiteral("vanzelf, bij een aanraakscherm"));
    m_padOn = option(padBox, "startPadOn", QStringLiteral("altijd"));
    m_padOff = option(padBox, "startPadOff", QStringLiteral("nooit"));
    // Three options do not fit pair(), so this box gets its accessible names and its row by hand.
    for (QRadioButton* o : {m_padAuto, m_padOn, m_padOff})
        o->setAccessibleName(padBox->title() + QLatin1Char(' ') + o->text());
    m_status = new QLabel(this);

    auto* grid = new QGridLayout;
    grid->addWidget(pair(timeBox, QStringLiteral("Tijdslimiet per oefening"), m_timed, m_untimed), 0, 0);
    grid->addWidget(pair(cellsBox, QStringLiteral("Aantal gele vakjes"), m_cells25, m_cells50), 0, 1);
    grid->addWidget(pair(kindBox, QStringLiteral("Soort oefeningen"), m_digits, m_letters), 1, 0);
    auto* column = new QVBoxLayout(onOff);
    for (QCheckBox* c : {m_sounds, m_music, m_voice})
        column->addWidget(c);
    column->addWidget(m_voiceWhy);
    grid->addWidget(onOff, 1, 1);
    auto* padRow = new QHBoxLayout(padBox);
    for (QRadioButton* o : {m_padAuto, m_padOn, m_padOff})
        padRow->addWidget(o);
    padRow->addStretch();
    // Row 2, column 0, one row high and two columns wide: the box runs under both columns.
    grid->addWidget(padBox, 2, 0, 1, 2);

    auto* defaults = new QPushButton(QStringLiteral("Stan&daard herstellen"), this);
    defaults->setObjectName(QStringLiteral("startDefaults"));
    defaults->setAccessibleName(QStringLiteral("Terug naar hoe het spel uit zichzelf begint (standaard)"));
    m_status->setObjectName(QStringLiteral("startStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Set after the interaction flags, because setting those can change the focus policy too. The
    // text can be selected with the mouse, but the Tab key passes it by.
    m_status->setFocusPolicy(Qt::NoFocus);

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
    // The list type is spelled out because radio buttons and check boxes are different pointer
    // types, from which no common element type is deduced.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{m_timed, m_untimed, m_cells25, m_cells50,
                                                                      m_digits, m_letters, m_sounds, m_music, m_voice,
                                                                      m_padAuto, m_padOn, m_padOff})
        connect(b, &QAbstractButton::toggled, this, &StartSettingsPage::save);
    connect(m_sounds, &QAbstractButton::toggled, this, &StartSettingsPage::showVoiceChoice);
    // The form was filled before the sounds box was connected, so the state of the voice box is
    // worked out once here.
    showVoiceChoice();
    // save() is held back during display(), so the defaults reach the file in one write after all
    // the widgets are set.
    connect(defaults, &QPushButton::clicked, this, [this] {
        display(StartSettings());
        save();
    });
}

// The voice choice is kept while sounds are off, greyed with the reason.
void StartSettingsPage::showVoiceChoice()
{
    const bool sounds = m_sounds->isChecked();
    m_voice->setEnabled(sounds);
    // Gives a screen reader the same reason that the label shows on the screen, and takes it away
    // once the box can be used.
    m_voice->setAccessibleDescription(sounds ? QString() : m_voiceWhy->text());
    m_voiceWhy->setVisible(!sounds);
}

// One option of a pair is enough to read, as the other is its opposite. The number pad has three:
// when neither "altijd" nor "nooit" is checked the answer is Auto. The class fields are not filled
// in here.
StartSettings StartSettingsPage::chosen() const
{
    StartSettings s;
    s.game.timed = m_timed->isChecked();
    s.game.cells50 = m_cells50->isChecked();
    s.game.symbols = m_letters->isChecked() ? Symbols::Letters : Symbols::Digits;
    s.game.sounds = m_sounds->isChecked();
    s.music = m_music->isChecked();
    s.voice = m_voice->isChecked();
    s.pad = m_padOn->isChecked() ? PadChoice::On : m_padOff->isChecked() ? PadChoice::Off : PadChoice::Auto;
    return s;
}

// Checks the option that applies and leaves it to Qt to clear the others in its box. Without
// m_showing, the first change would make save() write a mix of new and old choices. Signals are
// not blocked, since showVoiceChoice() must still follow the sounds box.
void StartSettingsPage::display(const StartSettings& s)
{
    m_showing = true;
    (s.game.timed ? m_timed : m_untimed)->setChecked(true);
    (s.game.cells50 ? m_cells50 : m_cells25)->setChecked(true);
    (s.game.symbols == Symbols::Letters ? m_letters : m_digits)->setChecked(true);
    m_sounds->setChecked(s.game.sounds);
    m_music->setChecked(s.music);
    m_voice->setChecked(s.voice);
    (s.pad == PadChoice::On ? m_padOn : s.pad == PadChoice::Off ? m_padOff : m_padAuto)->setChecked(true);
    m_showing = false;
}

void StartSettingsPage::save()
{
    // A pair of options toggles twice for one click; both write the same.
    if (m_showing)
        return;
    const QString where = QDir::toNativeSeparators(m_file);
    // The class is the "Klas" page's, not a start setting: kept as the file
    // holds it now, also by "Standaard".
    StartSettings s = chosen();
    const StartSettings now = StartSettings::read(m_file);
    s.classService = now.classService;
    s.className = now.className;
    // A failed write leaves the form as the user set it. Because the whole form is written each
    // time, the next toggle tries again with everything, not just with its own change.
    if (s.write(m_file))
        m_status->setText(QStringLiteral("Bewaard in %1").arg(where));
    else
        m_status->setText(QStringLiteral("Kon niet bewaren in %1.").arg(where));
}

} // namespace kwolte
#include "moc_StartSettingsPage.cpp"
