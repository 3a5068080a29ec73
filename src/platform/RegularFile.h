#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kwolte {

// Opens a file for reading only when it is a regular file: a FIFO is never
// waited on and a device never read. Links are followed (a data file may be
// one). A descriptor for the caller to close, or -1.
int openRegularFile(const QString& path);
// The whole file, when it is a regular file of at most maxBytes that reads
// without error; nothing otherwise.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);
// Writes all of bytes to fd, going on after a signal or a short write; false
// when the file takes no more (a full disk, a size limit).
bool writeWhole(int fd, const QByteArray& bytes);

} // namespace kwolte
