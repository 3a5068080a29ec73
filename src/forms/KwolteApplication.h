#pragma once

#include <QApplication>
#include <QTranslator>

namespace kwolte {

// The application object: loads Qt's own Dutch texts for the standard buttons,
// maps the Windows font names onto the fonts this desktop has, and catches the
// errors no routine handles.
class KwolteApplication : public QApplication {
public:
    KwolteApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the message box naming the error; the program ends after it.
    static void reportFatal(const QString& what);

private:
    QTranslator m_qtDutch;
};

class Dialogs;

// The box naming an error no routine handles: the exclamation icon, like every
// other error the player sees.
void reportFatal(Dialogs& dialogs, const QString& what);

// Usable without an application object of our own (tests).
void installDutchTranslations(QTranslator& translator);
void installFontSubstitutes();

} // namespace kwolte
