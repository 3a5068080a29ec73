/*
 * Shows the score table in a fixed-size window that takes no input except to be closed. The
 * constructor builds the controls from the design table, puts the list into the disabled panel,
 * centres the window and fills the list from the store. The button, Enter and a diverted desktop
 * close all lead to closeClicked(), and whoever listens to it decides what happens to the window.
 * Later refills through setLines() change only the list, not m_table.
 */
#include "TopTenWindow.h"

#include "AppInfo.h"
#include "ControlTable.h"
#include "DesktopClose.h"
#include "ScoreStore.h"
#include "Twips.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace kwolte {

namespace {

using namespace Colours;

const FontSpec HeadingFont{"Arial", 15.75, false, true};
const FontSpec KeyFont{"Arial", 12, true, false};
const FontSpec ListFont{"Courier New", 12, true, false};

// The constructor looks up "picDisabled" and "cmdSluiten" by these names, so a renamed row must be
// renamed there too.
const std::vector<ControlSpec>& design()
{
    static const std::vector<ControlSpec> rows = {
        {"Label3", Kind::Label, 600, 120, 1935, 375, Navy, NoColour, HeadingFont, "Gebruikers :", Transparent},
        {"Label5", Kind::Label, 4800, 120, 255, 375, Navy, NoColour, HeadingFont, "S", Transparent},
        {"Label6", Kind::Label, 5520, 120, 495, 375, Navy, NoColour, HeadingFont, "N", Transparent},
        // Disabled, so nothing inside takes a click or the keyboard focus.
        {"picDisabled", Kind::Panel, 240, 600, 5895, 2775, NoColour, NoColour, {}, "", Disabled},
        {"Label2", Kind::Label, 360, 3480, 2055, 375, Black, NoColour, KeyFont, "S = Score", Transparent},
        {"Label4", Kind::Label, 360, 3840, 2775, 375, Black, NoColour, KeyFont, "N = Niveau", Transparent},
        {"cmdSluiten", Kind::Button, 3240, 3600, 1455, 585, NoColour, LightCyan, {"Arial", 18, false, false},
         "Sluiten"},
    };
    return rows;
}

QListWidget* makeList(QWidget* container)
{
    auto* list = new QListWidget(container);
    list->setObjectName(QStringLiteral("lstScores"));
    list->setFont(makeFont(ListFont));
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setFocusPolicy(Qt::NoFocus);
    list->setUniformItemSizes(true);
    // A scroll bar would hide the tenth line; a long line is cut off at the edge.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setTextElideMode(Qt::ElideNone);

    // The container is disabled, which would grey the text: keep the colours in
    // every state.
    QPalette pal = list->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(group, QPalette::Base, QColor(LightYellow));
        pal.setColor(group, QPalette::Text, QColor(DarkBlue));
    }
    list->setPalette(pal);

    // Exactly ten lines of the font plus the border, as the design's height meant.
    list->addItem(QStringLiteral("0"));
    // The row height can only be asked of a row that exists, hence the temporary item, added after
    // the font was set. A row of 18 pixels and a frame of 1 give 10 * 18 + 2 * 1 = 182.
    const int height = 10 * list->sizeHintForRow(0) + 2 * list->frameWidth();
    list->clear();
    list->setGeometry(0, 0, px(5895), height);
    // A child is clipped to its parent, so a panel too short for ten lines of the actual font
    // grows with the list; it is never made smaller.
    if (container->height() < height)
        container->resize(container->width(), height);
    return list;
}

} // namespace

TopTenWindow::TopTenWindow(const ScoreStore& store, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmScores1"));
    setFixedSize(pxSize(6435, 4305));
    setBackColour(this, LightGrey);

    const ControlSet controls = buildControls(this, design());
    m_list = makeList(controls["picDisabled"]);
    m_close = controls.get<QPushButton>(QStringLiteral("cmdSluiten"));
    m_close->setDefault(true);
    connect(m_close, &QPushButton::clicked, this, &TopTenWindow::closeClicked);

    // Needs the fixed size set above. On an area 1920 wide starting at 0, a window 400 wide goes
    // to 959 - 199 = 760, leaving 760 on both sides.
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());

    setWindowTitle(QStringLiteral("  ") + AppTitle + QStringLiteral("  -  DE TOP 10."));
    store.load(m_table);
    setLines(m_table.lines());
}

void TopTenWindow::setLines(const QStringList& lines)
{
    // Without this the new lines would be added below the old ones.
    m_list->clear();
    m_list->addItems(lines);
}

void TopTenWindow::keyPressEvent(QKeyEvent* event)
{
    // "Sluiten" is the default button: Enter presses it wherever the focus is.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Qt presses a default button by itself only inside a QDialog, and this is a plain
        // QWidget. click() takes the same route as the mouse, through the connection to
        // closeClicked().
        m_close->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TopTenWindow::closeEvent(QCloseEvent* event)
{
    if (!divertDesktopClose(event, [this] { Q_EMIT closeClicked(); }))
        QWidget::closeEvent(event);
}

} // namespace kwolte
#include "moc_TopTenWindow.cpp"
