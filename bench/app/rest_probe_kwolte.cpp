// The program's own start-up through to the main window at rest: it answers
// the name box, and says on its output when the intro's timer fired, when the
// main window and the name box came on screen (ms since start) and when the
// main window is at rest. idle_bench runs it.
#include "CommandLine.h"
#include "KwolteApplication.h"
#include "ProbeFolders.h"
#include "RunKwolte.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QTimer>
#include <QWindow>

#include <cstdio>

namespace {

class StartWatch : public QObject {
public:
    StartWatch() { m_clock.start(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer && !m_introTimer) {
            // The intro's timer is the one of 3000 ms (a member, so it has no parent to tell it by).
            auto* timer = qobject_cast<QTimer*>(watched);
            if (timer && timer->interval() == 3000) {
                m_introTimer = true;
                say("intro-timer");
            }
        }
        if (event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)
            && static_cast<QWindow*>(watched)->isExposed())
            exposed(static_cast<QWindow*>(watched));
        return false;
    }

private:
    void exposed(QWindow* window)
    {
        if (!m_main && window->objectName().startsWith(QLatin1String("frmKwolte"))) {
            m_main = true;
            say("main-window");
        }
        if (m_name)
            return;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QInputDialog*>(w);
            if (box && box->isVisible() && box->windowHandle() == window) {
                m_name = true;
                say("name-box");
                QTimer::singleShot(0, box, [box] {
                    box->setTextValue(QStringLiteral("Bench"));
                    box->accept();
                    QTimer::singleShot(0, [] { std::printf("at-rest\n"); std::fflush(stdout); });
                });
            }
        }
    }

    void say(const char* what)
    {
        std::printf("%s %.1f\n", what, double(m_clock.nsecsElapsed()) / 1e6);
        std::fflush(stdout);
    }

    QElapsedTimer m_clock;
    bool m_introTimer = false;
    bool m_main = false;
    bool m_name = false;
};

} // namespace

int main(int argc, char** argv)
{
    kwolte::KwolteApplication app(argc, argv);
    StartWatch watch;
    app.installEventFilter(&watch);
    // As the program: KWOLTE_ZOOM and KWOLTE_SPEECH from the environment.
    const kwolte::Options options = kwolte::parseCommandLine({}, QProcessEnvironment::systemEnvironment()).options;
    return kwolte::runKwolte(app, options, probePaths(), probeModuleFolder());
}
