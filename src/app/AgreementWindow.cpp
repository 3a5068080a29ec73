/*
 * Shows the agreement text with a mail link, a site link and a button. rows() describes the
 * controls; the constructor builds them on a Stage, finds them again by name and fills in what the
 * table leaves empty. A click on a link goes to the Desktop object. The button and the close
 * handler both work through the akkoordClicked signal, and the window leaves the next step to
 * whoever listens.
 */
#include "AgreementWindow.h"

#include "ClickableLabel.h"
#include "Desktop.h"
#include "DesktopClose.h"
#include "GameWindow.h"
#include "ImageBox.h"
#include "Pictures.h"
#include "Stage.h"
#include "Twips.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>

#ifndef KWOLTE_MAKER_EMAIL
#define KWOLTE_MAKER_EMAIL "info@zelmot.be"
#endif
#ifndef KWOLTE_MAKER_WEBSITE
#define KWOLTE_MAKER_WEBSITE "https://www.zelmot.be"
#endif

namespace kwolte {

namespace {

using namespace Colours;

const QString MailSubject = QStringLiteral("Een bedenking, een vraagje, ... voor ZELMOT.");

// The constructor looks up six of these by name and widget type, so a name or kind changed here
// must be changed there too.
std::vector<ControlSpec> rows()
{
    return {
        {"imgZelmot", Kind::Image, 360, 240, 3240, 2220, NoColour, NoColour, {}, "", Stretch},
        {"lblEmail", Kind::Label, 3840, 240, 1095, 375, Blue, NoColour, {"Arial", 12, true}, "E-mail : ",
         Transparent},
        {"lblMail", Kind::Link, 5760, 240, 3255, 375, Blue, NoColour, {"Arial", 12, true, true}, "", Transparent},
        {"lblWebsite", Kind::Label, 3840, 1680, 1455, 375, Blue, NoColour, {"Arial", 12, true}, "Website : ",
         Transparent},
        {"lblURL", Kind::Link, 5760, 1680, 3735, 375, Blue, NoColour, {"Arial", 12, true, true}, "", Transparent},
        {"lblGebruik", Kind::Label, 360, 2760, 4455, 495, Red, NoColour, {"Arial", 14.25, true, true},
         "GEBRUIKSOVEREENKOMST", Transparent},
        {"Text2", Kind::TextArea, 360, 3360, 11535, 3735, NoColour, LightYellow, {}, "", ReadOnly},
        {"cmdSluit", Kind::Button, 4680, 7440, 3375, 615, NoColour, NoColour, {"Arial", 9.75, true},
         "Ik heb de overeenkomst gelezen en ga &akkoord"},
        {"curHand", Kind::Image, 2400, 8640, 465, 480, NoColour, NoColour, {}, "", Hidden},
    };
}

} // namespace

MakerAddresses MakerAddresses::fromBuild()
{
    return {QStringLiteral(KWOLTE_MAKER_EMAIL), QStringLiteral(KWOLTE_MAKER_WEBSITE)};
}

QUrl MakerAddresses::mailLink() const
{
    // The @ stays as it is, while the subject's spaces and commas are encoded: "Een bedenking,"
    // becomes Een%20bedenking%2C. fromEncoded takes the bytes as finished; encoding them again
    // would turn %20 into %2520.
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(email, "@") + "?subject=" +
                               QUrl::toPercentEncoding(MailSubject);
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

QUrl MakerAddresses::siteLink() const { return QUrl::fromUserInput(website); }

QString AgreementWindow::agreementText()
{
    // The text is empty when the resource cannot be opened; the window still comes up, with
    // nothing in its text area.
    QFile file(QStringLiteral(":/assets/gebruiksovereenkomst.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The desktop is kept by reference and used at each click on a link, so it must outlive the
// window; the addresses are copied.
AgreementWindow::AgreementWindow(Desktop& desktop, const MakerAddresses& maker, QWidget* parent)
    : QWidget(parent, GameWindowFlags), m_desktop(desktop), m_maker(maker)
{
    setUpGameWindow(this, QStringLiteral("frmGebruik"),
                    QStringLiteral("   ZELMOT - Uw partner in educatieve software"), LightGrey, 16020, 10110);

    m_c = buildControls(new Stage(this), rows());
    m_c.get<ImageBox>(QStringLiteral("imgZelmot"))->setPicture(readSharpestPicture(QStringLiteral(":/assets/logo.png")));
    // The table hides this control: it holds the picture for the links' cursor, whose hot spot is
    // 13 pixels right and 5 down from the corner.
    auto* hand = m_c.get<ImageBox>(QStringLiteral("curHand"));
    hand->setPicture(QPixmap(QStringLiteral(":/assets/hand.png")));

    auto* mail = m_c.get<ClickableLabel>(QStringLiteral("lblMail"));
    auto* url = m_c.get<ClickableLabel>(QStringLiteral("lblURL"));
    mail->setText(m_maker.email);
    url->setText(m_maker.website);
    // The hand shows while the mouse is over either link.
    const QCursor handCursor(hand->picture(), 13, 5);
    mail->setCursor(handCursor);
    url->setCursor(handCursor);
    connect(mail, &ClickableLabel::clicked, this, [this] { m_desktop.openLink(m_maker.mailLink()); });
    connect(url, &ClickableLabel::clicked, this, [this] { m_desktop.openLink(m_maker.siteLink()); });

    m_c.get<QPlainTextEdit>(QStringLiteral("Text2"))->setPlainText(agreementText());
    connect(m_c.get<QPushButton>(QStringLiteral("cmdSluit")), &QPushButton::clicked, this,
            &AgreementWindow::akkoordClicked);
}

void AgreementWindow::closeEvent(QCloseEvent* event)
{
    // The base class gets the event only when divertDesktopClose returns false.
    if (!divertDesktopClose(event, [this] { Q_EMIT akkoordClicked(); }))
        QWidget::closeEvent(event);
}

} // namespace kwolte
#include "moc_AgreementWindow.cpp"
