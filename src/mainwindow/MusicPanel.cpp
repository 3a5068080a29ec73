/*
 * Turns clicks on the music controls into signals: choosing an option sends the tag of its tune,
 * and closing hides the frame before it tells that the choice is made. The icon that opens the
 * frame stays disabled while the frame is open.
 */
#include "MusicPanel.h"

#include "MainWindowLayout.h"

#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace kwolte {

namespace L = MainWindowLayout;

MusicPanel::MusicPanel(const ControlSet& controls, QObject* parent) : QObject(parent), m_c(controls)
{
    connect(m_c.get<QToolButton>(QStringLiteral("imgMuziek2")), &QToolButton::clicked, this,
            &MusicPanel::open);
    connect(m_c.get<QPushButton>(QStringLiteral("cmdMuziekKeuze")), &QPushButton::clicked, this,
            &MusicPanel::close);
    for (const auto& option : L::tuneOptions()) {
        const int index = option.index;
        // clicked also comes when the option is already checked, so picking the same tune again
        // sends tuneChosen again.
        connect(m_c.get<QRadioButton>(QStringLiteral("optMuziek%1").arg(index)), &QRadioButton::clicked, this,
                [this, index] { choose(index); });
    }
}

void MusicPanel::open()
{
    m_c[QStringLiteral("imgMuziek2")]->setEnabled(false);
    m_c[QStringLiteral("fraMuziek")]->show();
}

void MusicPanel::choose(int index)
{
    m_c.get<QRadioButton>(QStringLiteral("optMuziek%1").arg(index))->setChecked(true);
    // The index serves as name suffix and as array position, so each entry of tuneOptions() must
    // stand at its own index.
    Q_EMIT tuneChosen(QString::fromLatin1(L::tuneOptions()[index].tag));
}

void MusicPanel::close()
{
    m_c[QStringLiteral("fraMuziek")]->hide();
    m_c[QStringLiteral("imgMuziek2")]->setEnabled(true);
    Q_EMIT choiceMade();
}

} // namespace kwolte
#include "moc_MusicPanel.cpp"
