#include "KwolteApplication.h"
#include "SingleWindow.h"
#include "TickGuard.h"
#include "Twips.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

using namespace kwolte;

class TestServices : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standardButtonsAreDutch();
    void twips_data();
    void twips();
    void tickIsNeverReentered();
    void windowsExistOnce();
};

void TestServices::standardButtonsAreDutch()
{
    QTranslator dutch;
    installDutchTranslations(dutch);
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
    QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nee"));
    QCOMPARE(box.button(QMessageBox::Ok)->text(), QStringLiteral("OK"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Annuleren"));
    QCoreApplication::removeTranslator(&dutch);
}

void TestServices::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    QTest::newRow("a cell") << 615 << 41;
    QTest::newRow("play area") << 12015 << 801;
    QTest::newRow("rounds down below half") << 5350 << 357;  // 356.67
    QTest::newRow("negative") << -15 << -1;
}

void TestServices::twips()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(px(twips), pixels);
}

void TestServices::tickIsNeverReentered()
{
    // A modal box inside a tick runs a nested loop in which the timer fires again.
    bool busy = false;
    int entered = 0;
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        TickGuard guard(busy);
        if (!guard)
            return;
        ++entered;
        QEventLoop nested;
        QTimer::singleShot(30, &nested, &QEventLoop::quit);
        nested.exec();
        timer.stop();
    });
    timer.start();
    QTRY_VERIFY(!timer.isActive());
    QCOMPARE(entered, 1);
    QVERIFY(!busy);
}

void TestServices::windowsExistOnce()
{
    int made = 0;
    SingleWindow<QWidget> window([&] {
        ++made;
        return new QWidget;
    });
    QVERIFY(!window.isOpen());
    QWidget* first = window.show();
    QCOMPARE(window.show(), first);  // an open window comes to the front
    window.hide();
    QVERIFY(window.isOpen() && !first->isVisible());
    QCOMPARE(window.get(), first);  // hidden, it keeps its state
    QPointer<QWidget> gone = first;
    window.close();
    QVERIFY(!window.isOpen());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(gone.isNull());
    QVERIFY(window.show() != nullptr);  // loaded afresh
    QCOMPARE(made, 2);
}

QTEST_MAIN(TestServices)
#include "tst_services.moc"
