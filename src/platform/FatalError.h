#pragma once

#include <QString>

#include <stdexcept>

namespace kwolte {

// An error no routine handles: a missing picture or a missing help file. It is
// thrown where it happens and caught once, by the application, which names it in
// a message box and ends the program.
class FatalError : public std::runtime_error {
public:
    explicit FatalError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

    static FatalError fileNotFound(const QString& path);

private:
    QString m_message;
};

} // namespace kwolte
