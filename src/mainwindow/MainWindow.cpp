#include "MainWindow.h"

#include "AnimGif.h"
#include "AnswerTexts.h"
#include "DesktopClose.h"
#include "Dialogs.h"
#include "FatalError.h"
#include "ImageBox.h"
#include "MainWindowLayout.h"
#include "RandomSource.h"
#include "Scoring.h"
#include "TickGuard.h"
#include "Twips.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

namespace kwolte {

namespace L = MainWindowLayout;

namespace {

const char* const SettingsFrames[4] = {"fraInstellen", "fraInstellen2", "fraInstellen3", "fraInstellen4"};

} // namespace

MainWindow::MainWindow(const AppPaths& paths, Dialogs& dialogs, RandomSource& random, MainWindowHooks hooks,
                       QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_paths(paths), m_dialogs(dialogs), m_random(random), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("frmKwolte"));
    setWindowTitle(QStringLiteral("- "));
    setBackColour(this, L::BackColour);
    resize(pxSize(L::DesignWidth, L::DesignHeight));

    m_c = buildControls(this, L::rows());
    L::stack(m_c);

    m_txtAntwoord = control<QLineEdit>("txtAntwoord");
    m_txtKwolte = control<QLineEdit>("txtKwolte");
    m_txtOpdracht = control<QLineEdit>("txtOpdracht");
    m_txtOpdracht2 = control<QLineEdit>("txtOpdracht2");
    m_txtKwolteOef = control<QLineEdit>("txtKwolteOef");
    m_txtAnimGif = control<QLineEdit>("txtAnimGif");
    m_lblKwolte = control<QLabel>("lblKwolte");
    m_lblScore = control<QLabel>("lblScore");
    m_lblMaxScore = control<QLabel>("lblMaxScore");
    m_cmdStarten = control<QPushButton>("cmdStarten");
    m_cmdControleer = control<QPushButton>("cmdControleer");
    m_cmdOpnieuw = control<QPushButton>("cmdOpnieuw");
    m_prgBar1 = control<QProgressBar>("prgBar1");
    m_img01 = control<ImageBox>("img01");
    m_img02 = control<ImageBox>("img02");
    m_img03 = control<ImageBox>("img03");
    m_imgControle = control<ImageBox>("imgControle");
    for (int i = 0; i < 50; ++i)
        m_txtTeken[i] = m_c.get<QLineEdit>(L::cellName(i));

    m_prgBar1->setRange(0, 7);
    m_prgBar1->setValue(0);
    m_lblKwolte->setAlignment(Qt::AlignCenter);

    m_tmrTitel.setInterval(600);
    m_tmrTijd2.setInterval(1000);
    connect(&m_tmrTitel, &QTimer::timeout, this, &MainWindow::tmrTitelTick);
    connect(&m_tmrTijd2, &QTimer::timeout, this, &MainWindow::tmrTijd2Tick);

    loadDesignPictures();
    connectControls();
    m_animGif = std::make_unique<AnimGif>(control<ImageBox>("imgAnimGif0"), m_dialogs, AnimGif::pendingEventsPump());
    m_tmrTitel.start();
    load();
}

MainWindow::~MainWindow() = default;

// The pictures the design itself holds, compiled into the program: the six
// icons (shown at their own 42 by 42 size) and the right and wrong marks.
void MainWindow::loadDesignPictures()
{
    L::registerDesignPictures();
    const std::pair<const char*, const char*> pictures[] = {
        {"imgInfo", ":/assets/info.png"},           {"imgMuziek", ":/assets/muziek.png"},
        {"imgMuziek2", ":/assets/muziek2.png"},     {"imgHelp", ":/assets/help.png"},
        {"imgInstellen", ":/assets/instellen.png"}, {"imgSluiten", ":/assets/sluiten.png"},
        {"imgGoed", ":/assets/goed.png"},           {"imgFout", ":/assets/fout.png"},
    };
    for (const auto& [name, file] : pictures)
        control<ImageBox>(name)->setPicture(QPixmap(QString::fromLatin1(file)));
}

void MainWindow::connectControls()
{
    connect(m_cmdStarten, &QPushButton::clicked, this, &MainWindow::cmdStartenClick);
    connect(m_cmdOpnieuw, &QPushButton::clicked, this, &MainWindow::cmdOpnieuwClick);
    connect(m_cmdControleer, &QPushButton::clicked, this, &MainWindow::cmdControleerClick);
    connect(control<QPushButton>("cmdInstellen"), &QPushButton::clicked, this, &MainWindow::cmdInstellenClick);
    connect(control<QPushButton>("cmdMuziekKeuze"), &QPushButton::clicked, this,
            &MainWindow::cmdMuziekKeuzeClick);
    connect(control<ImageBox>("imgInstellen"), &ImageBox::clicked, this, &MainWindow::imgInstellenClick);
    connect(control<ImageBox>("imgMuziek2"), &ImageBox::clicked, this, &MainWindow::imgMuziek2Click);
    connect(control<ImageBox>("imgInfo"), &ImageBox::clicked, this, &MainWindow::imgInfoClicked);
    connect(control<ImageBox>("imgHelp"), &ImageBox::clicked, this, &MainWindow::imgHelpClicked);
    connect(control<ImageBox>("imgSluiten"), &ImageBox::clicked, this, &MainWindow::imgSluitenClicked);
    connect(control<ImageBox>("imgMuziek"), &ImageBox::clicked, this, [this] {
        if (m_hooks.wisselMuziek)
            m_hooks.wisselMuziek();
    });
    for (const auto& option : L::tuneOptions()) {
        auto* button = m_c.get<QRadioButton>(QStringLiteral("optMuziek%1").arg(option.index));
        const int index = option.index;
        connect(button, &QRadioButton::clicked, this, [this, index] { optMuziekClick(index); });
    }
    // Enter in the answer box does what "Juist ?" does, while that button can be pressed.
    connect(m_txtAntwoord, &QLineEdit::returnPressed, this, [this] {
        if (m_cmdControleer->isVisible() && m_cmdControleer->isEnabled())
            cmdControleerClick();
    });
}

QPixmap MainWindow::picture(const QString& file) const
{
    const QString path = m_paths.dataFile(QStringLiteral("Beeld"), file);
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull())
        throw FatalError::fileNotFound(path);
    return QPixmap::fromImage(image);
}

bool MainWindow::isSelected(const char* option) const
{
    return m_c.get<QAbstractButton>(QString::fromLatin1(option))->isChecked();
}

void MainWindow::load()
{
    m_marquee.reset(AppTitle);

    m_random.reseed();
    m_intWinter = m_random.draw(8);
    m_img01->setPicture(picture(QStringLiteral("winter%1.jpg").arg(m_intWinter)));
    m_img01->show();

    m_img03->setPicture(picture(QStringLiteral("winter0.gif")));
    m_img02->hide();
    m_img03->hide();

    m_txtAnimGif->setText(QStringLiteral("Beeld") + QDir::separator() + QStringLiteral("sneeuwman.gif"));
    m_animGif->laadAnimGif(QDir(m_paths.dataPath).filePath(m_txtAnimGif->text()));  // found in the data folder

    m_intOefeningen = 0;
    m_lblMaxScore->setText(QStringLiteral("0"));
    m_intScore = 0;
    m_lblScore->setText(QStringLiteral("0"));

    verbergOefening();

    m_strGoedWav = m_hooks.laadGeluid ? m_hooks.laadGeluid(QStringLiteral("goed.wav")) : QByteArray();
    m_strFoutWav = m_hooks.laadGeluid ? m_hooks.laadGeluid(QStringLiteral("fout.wav")) : QByteArray();

    if (isSelected("opt3"))
        m_intNiveau = 1;
    if (isSelected("opt4"))
        m_intNiveau = 2;

    m_random.reseed();
    m_intSneeuw = m_random.draw(9);

    m_tmrTijd2.stop();

    m_cmdStarten->show();
    m_cmdStarten->setEnabled(true);
}

void MainWindow::verbergOefening()
{
    m_imgControle->hide();
    m_prgBar1->hide();
    for (QLineEdit* cell : m_txtTeken)
        cell->hide();
    for (const char* name : {"lblOpdracht", "lblOpdracht2", "lblOpdracht3", "lblKwolte"})
        control(name)->hide();
    m_txtAntwoord->hide();
    m_txtAntwoord->setEnabled(false);
    for (const char* name : {"lbl1", "lbl2", "lblScore", "lblMaxScore"})
        control(name)->hide();
    m_cmdControleer->hide();
    m_cmdControleer->setEnabled(false);
    m_cmdOpnieuw->hide();
    m_cmdOpnieuw->setEnabled(false);
}

void MainWindow::toonOefening()
{
    for (const char* name : {"lblOpdracht", "lblOpdracht2", "lblOpdracht3", "lblKwolte"})
        control(name)->show();
    m_txtAntwoord->show();
    m_txtAntwoord->setEnabled(true);
    for (const char* name : {"lbl1", "lbl2", "lblScore", "lblMaxScore"})
        control(name)->show();
    if (isSelected("opt3"))
        m_img03->show();
    if (isSelected("opt4"))
        m_img03->hide();
}

void MainWindow::cmdStartenClick()
{
    m_cmdStarten->hide();
    m_cmdStarten->setEnabled(false);
    m_img01->hide();
    toonOefening();
    volgendeOefening();
}

void MainWindow::cmdOpnieuwClick() { load(); }

void MainWindow::imgInstellenClick()
{
    m_tmrTijd2.stop();
    for (const char* frame : SettingsFrames)
        control(frame)->show();
}

void MainWindow::cmdInstellenClick()
{
    for (const char* frame : SettingsFrames)
        control(frame)->hide();
    load();
}

void MainWindow::volgendeOefening()
{
    m_cmdControleer->show();
    m_cmdControleer->setEnabled(true);

    m_lblKwolte->clear();
    m_txtAntwoord->clear();
    m_imgControle->hide();

    m_intSneeuw = nextSneeuw(m_intSneeuw);
    m_img02->setPicture(picture(QStringLiteral("sneeuw%1.jpg").arg(m_intSneeuw)));
    m_img02->show();

    const Countdown::Bar bar = Countdown::barFor(isSelected("opt3"));
    m_prgBar1->setMaximum(bar.max);
    m_prgBar1->resize(px(bar.widthTwips), m_prgBar1->height());
    const bool timed = isSelected("opt5");
    m_countdown.setUp(bar.max, timed);
    if (timed) {
        m_prgBar1->setValue(m_prgBar1->minimum());
        m_prgBar1->show();
        m_tmrTijd2.start();
    }

    const int cellCount = isSelected("opt3") ? 25 : isSelected("opt4") ? 50 : 0;
    if (isSelected("opt1"))
        showGrid(GridBuilder::build(m_random, Symbols::Digits, cellCount), cellCount);
    if (isSelected("opt2"))
        showGrid(GridBuilder::build(m_random, Symbols::Letters, cellCount), cellCount);

    m_txtAntwoord->setEnabled(true);
    m_txtAntwoord->setFocus();
}

void MainWindow::showGrid(const Grid& grid, int cellCount)
{
    for (int vak = 0; vak < cellCount; ++vak) {
        m_txtTeken[vak]->setText(grid.cells.at(vak));
        m_txtTeken[vak]->show();
    }
    m_txtKwolte->setText(grid.txtKwolte);
    m_txtOpdracht->setText(grid.txtOpdracht);
    if (!grid.txtOpdracht2.isEmpty())
        m_txtOpdracht2->setText(grid.txtOpdracht2);
    m_lblKwolte->setText(grid.lblKwolte);
}

void MainWindow::cmdControleerClick()
{
    m_cmdControleer->hide();
    m_cmdControleer->setEnabled(false);
    m_tmrTijd2.stop();
    m_txtAntwoord->setEnabled(false);

    ++m_intOefeningen;
    m_lblMaxScore->setText(QString::number(m_intOefeningen));

    const QString answer = m_txtAntwoord->text();
    judge(!answer.isEmpty() && answer == m_txtKwolte->text());

    if (m_txtKwolteOef->text().toInt() != m_intOefeningen) {
        volgendeOefening();
    } else {
        m_dialogs.message(this, AnswerTexts::end(m_txtKwolteOef->text()), AnswerTexts::EndTitle,
                          BoxIcon::Information);
        m_cmdOpnieuw->show();
        m_cmdOpnieuw->setEnabled(true);
    }

    if (m_hooks.toonScores)
        m_hooks.toonScores();
    if (m_hooks.voegScoreToe)
        m_hooks.voegScoreToe(m_lblScore->text().toDouble(), m_intNiveau);
    if (m_hooks.bewaarScores)
        m_hooks.bewaarScores();
    if (m_hooks.toonScores)
        m_hooks.toonScores();
}

void MainWindow::judge(bool right)
{
    const bool sounds = control<QCheckBox>("chkGeluid")->isChecked();
    const bool timed = isSelected("opt5");
    if (sounds && m_hooks.speelGeluid)
        m_hooks.speelGeluid(right ? m_strGoedWav : m_strFoutWav);

    if (right)
        m_intScore += pointsForRightAnswer(m_intNiveau, timed);
    m_lblScore->setText(QString::number(m_intScore));

    m_imgControle->show();
    m_imgControle->setPicture(control<ImageBox>(right ? "imgGoed" : "imgFout")->picture());

    if (right)
        m_dialogs.message(this, AnswerTexts::right(), AnswerTexts::RightTitle, BoxIcon::Information);
    else
        m_dialogs.message(this, AnswerTexts::wrong(timed, m_lblKwolte->text(), m_txtKwolte->text()),
                          AnswerTexts::WrongTitle, BoxIcon::Exclamation);
}

void MainWindow::tmrTijd2Tick()
{
    TickGuard guard(m_tijdBusy);
    if (!guard || !m_tmrTijd2.isActive())
        return;
    const Countdown::Tick result = m_countdown.tick();
    m_prgBar1->setValue(m_countdown.value());
    if (result == Countdown::Tick::TimeUp) {
        m_tmrTijd2.stop();
        m_prgBar1->setValue(m_prgBar1->minimum());
        cmdControleerClick();
    }
}

void MainWindow::tmrTitelTick()
{
    TickGuard guard(m_titelBusy);
    if (!guard)
        return;
    setWindowTitle(m_marquee.tick());
}

void MainWindow::imgMuziek2Click()
{
    control("imgMuziek2")->setEnabled(false);
    control("fraMuziek")->show();
}

void MainWindow::optMuziekClick(int index)
{
    const auto& option = L::tuneOptions()[index];
    m_c.get<QRadioButton>(QStringLiteral("optMuziek%1").arg(index))->setChecked(true);
    if (m_hooks.kiesMuziekOptie)
        m_hooks.kiesMuziekOptie(QString::fromLatin1(option.tag));
}

void MainWindow::cmdMuziekKeuzeClick()
{
    control("fraMuziek")->hide();
    control("imgMuziek2")->setEnabled(true);
    if (m_hooks.kiesMuziek)
        m_hooks.kiesMuziek();
}

void MainWindow::mousePressEvent(QMouseEvent* event)
{
    // Only a click on the window's own surface counts, not one on a control.
    if (event->button() == Qt::LeftButton && !childAt(event->position().toPoint()))
        Q_EMIT surfaceClicked();
    QWidget::mousePressEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!divertDesktopClose(event, [this] { Q_EMIT imgSluitenClicked(); }))
        QWidget::closeEvent(event);
}

} // namespace kwolte
