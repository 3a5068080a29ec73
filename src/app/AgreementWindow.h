#pragma once

#include "ControlTable.h"

#include <QUrl>
#include <QWidget>

namespace kwolte {

class Desktop;

// The maker's addresses, from the build settings.
struct MakerAddresses {
    QString email;
    QString website;

    static MakerAddresses fromBuild();
    // "mailto:" + address + the subject, percent-encoded so the mail program
    // receives exactly "Een bedenking, een vraagje, ... voor ZELMOT.".
    QUrl mailLink() const;
    QUrl siteLink() const;
};

// frmGebruik: the usage agreement with the maker's links. "akkoord" asks the
// flow to bring the main window back.
class AgreementWindow : public QWidget {
    Q_OBJECT
public:
    AgreementWindow(Desktop& desktop, const MakerAddresses& maker, QWidget* parent = nullptr);

    const ControlSet& controls() const { return m_c; }
    static QString agreementText();

Q_SIGNALS:
    void akkoordClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Desktop& m_desktop;
    MakerAddresses m_maker;
    ControlSet m_c;
};

} // namespace kwolte
