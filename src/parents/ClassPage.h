#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace kwolte {

// "Klas": at school, this computer's exercises also go to the class server.
// The page holds the libpq service that reaches the server and the class's
// name, written to the settings file beside the start settings (never a
// password: that stays in ~/.pgpass), and "Verbinding testen", which tries
// the server on a thread of its own and says in plain Dutch what is wrong.
class ClassPage : public QWidget {
    Q_OBJECT
public:
    ClassPage(const QString& settingsFile, const QString& historyFile, QWidget* parent = nullptr);
    ~ClassPage() override;

    struct Trial;

private:
    bool save();
    void testConnection();
    void collect();

    QString m_file;
    QString m_history;
    QLineEdit* m_service = nullptr;
    QLineEdit* m_class = nullptr;
    QPushButton* m_test = nullptr;
    QLabel* m_status = nullptr;
    QTimer* m_poll = nullptr;
    std::shared_ptr<Trial> m_trial;  // the connection test under way
};

} // namespace kwolte
