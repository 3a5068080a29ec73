#include "StartSettings.h"

#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>

namespace kwolte {

namespace {

Q_LOGGING_CATEGORY(lcStartSettings, "kwolte.settings", QtWarningMsg)

const QString Group = QStringLiteral("start");
const QString ClassGroup = QStringLiteral("klas");
const QString Yes = QStringLiteral("true");
const QString No = QStringLiteral("false");

// Why a file is not read at all; empty when its text was read (or it is not there).
struct FileText {
    QByteArray bytes;
    QString refused;
};

FileText readSmall(const QString& file)
{
    const QByteArray name = QFile::encodeName(file);
    // Never waits for a writer on a FIFO. A link is followed: parents who keep
    // their settings files elsewhere link them into ~/.config, and only what
    // it leads to being a small regular file counts.
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        return {{}, QStringLiteral("het kan niet gelezen worden (%1)")
                        .arg(QString::fromLocal8Bit(std::strerror(errno)))};
    }
    FileText text;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        text.refused = QStringLiteral("het is geen gewoon bestand");
    } else if (st.st_size > StartSettings::MaxFileBytes) {
        text.refused = QStringLiteral("het is %1 bytes groot, meer dan %2")
                           .arg(st.st_size)
                           .arg(StartSettings::MaxFileBytes);
    } else {
        // One byte more than allowed tells a file that grew since fstat.
        text.bytes.resize(StartSettings::MaxFileBytes + 1);
        qsizetype done = 0;
        while (done < text.bytes.size()) {
            const ssize_t n = ::read(fd, text.bytes.data() + done, size_t(text.bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                text.refused = QStringLiteral("het kan niet gelezen worden (%1)")
                                   .arg(QString::fromLocal8Bit(std::strerror(errno)));
                break;
            }
            if (n == 0)
                break;
            done += n;
        }
        text.bytes.truncate(done);
        if (text.refused.isEmpty() && done > StartSettings::MaxFileBytes)
            text.refused = QStringLiteral("het is groter dan %1 bytes").arg(StartSettings::MaxFileBytes);
    }
    ::close(fd);
    if (!text.refused.isEmpty())
        text.bytes.clear();
    return text;
}

// A value as the parents' window writes it: plain words, or a quoted text
// without quotes inside. QSettings would turn "@..." into a variant or a byte
// array and a comma into a list; such a value is no one's setting.
std::optional<QString> plainValue(const QString& raw)
{
    if (raw.startsWith(QLatin1Char('@')))
        return std::nullopt;
    if (raw.startsWith(QLatin1Char('"'))) {
        if (raw.size() < 2 || !raw.endsWith(QLatin1Char('"')) || raw.count(QLatin1Char('"')) != 2)
            return std::nullopt;
        return raw.mid(1, raw.size() - 2).trimmed();
    }
    if (raw.contains(QLatin1Char(',')) || raw.contains(QLatin1Char('"')))
        return std::nullopt;
    return raw;
}

// The values of the [start] group (lower case) and of the [klas] group (as
// written, under "klas/<key>"); nothing when a line holds a value of another
// type (*badLine says which).
std::optional<QHash<QString, QString>> parse(const QByteArray& bytes, int* badLine)
{
    QHash<QString, QString> values;
    QString group;
    const QByteArray bom("\xEF\xBB\xBF");
    int number = 0;
    for (qsizetype from = bytes.startsWith(bom) ? bom.size() : 0, end = 0; from <= bytes.size(); from = end + 1) {
        end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        ++number;
        const QString line = QString::fromUtf8(bytes.constData() + from, end - from).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            group = close > 0 ? line.mid(1, close - 1).trimmed() : QString();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0)
            continue;
        const std::optional<QString> value = plainValue(line.mid(equals + 1).trimmed());
        if (!value) {
            *badLine = number;
            return std::nullopt;
        }
        if (group == Group)
            values.insert(line.left(equals).trimmed(), value->toLower());
        else if (group == ClassGroup)
            values.insert(ClassGroup + QLatin1Char('/') + line.left(equals).trimmed(), *value);
    }
    return values;
}

// A value that is there and reads as one of the two; else the default.
bool choice(const QHash<QString, QString>& values, const char* key, const QString& yes, const QString& no,
            bool otherwise)
{
    const QString value = values.value(QString::fromLatin1(key));
    if (value == yes)
        return true;
    if (value == no)
        return false;
    return otherwise;
}

void ignore(const QString& file, const QString& why)
{
    qCWarning(lcStartSettings, "kwolte: de instellingen bij het starten in %s worden genegeerd: %s; het spel start "
                               "zoals gewoonlijk",
              qUtf8Printable(QDir::toNativeSeparators(file)), qUtf8Printable(why));
}

} // namespace

QString StartSettings::defaultFile()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::home().filePath(QStringLiteral(".config"));
    return QDir(folder).filePath(QStringLiteral("kwolte/kwolte.conf"));
}

StartSettings StartSettings::read(const QString& file)
{
    const StartSettings d;
    const FileText text = readSmall(file);
    if (!text.refused.isEmpty()) {
        ignore(file, text.refused);
        return d;
    }
    int badLine = 0;
    const std::optional<QHash<QString, QString>> values = parse(text.bytes, &badLine);
    if (!values) {
        ignore(file, QStringLiteral("regel %1 houdt een waarde van een ander soort dan het venster voor de ouders "
                                    "schrijft")
                         .arg(badLine));
        return d;
    }
    StartSettings result;
    result.game.timed = choice(*values, "timed", Yes, No, d.game.timed);
    result.game.cells50 = choice(*values, "cells", QStringLiteral("50"), QStringLiteral("25"), d.game.cells50);
    result.game.symbols = choice(*values, "symbols", QStringLiteral("letters"), QStringLiteral("digits"),
                                 d.game.symbols == Symbols::Letters)
                              ? Symbols::Letters
                              : Symbols::Digits;
    result.game.sounds = choice(*values, "sounds", Yes, No, d.game.sounds);
    result.music = choice(*values, "music", Yes, No, d.music);
    result.voice = choice(*values, "voice", Yes, No, d.voice);
    result.pad = parsePadChoice(values->value(QStringLiteral("pad"))).value_or(d.pad);
    const QString service = values->value(QStringLiteral("klas/service"));
    const QString klass = values->value(QStringLiteral("klas/class"));
    if (!service.isEmpty() || !klass.isEmpty()) {
        if (validClassService(service) && validClassName(klass)) {
            result.classService = service;
            result.className = klass;
        } else {
            qCWarning(lcStartSettings, "kwolte: de klas in %s wordt genegeerd: de dienst of de naam van de klas is "
                                       "niet zoals het venster voor de ouders ze schrijft",
                      qUtf8Printable(QDir::toNativeSeparators(file)));
        }
    }
    return result;
}

bool StartSettings::validClassService(const QString& service)
{
    if (service.isEmpty() || service.size() > 63)
        return false;
    return std::all_of(service.begin(), service.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
               (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_') || c == QLatin1Char('-') ||
               c == QLatin1Char('.');
    });
}

bool StartSettings::validClassName(const QString& name)
{
    if (name.isEmpty() || name.size() > 64 || name != name.trimmed())
        return false;
    return std::none_of(name.begin(), name.end(), [](QChar c) { return c == QLatin1Char('"') || c.category() == QChar::Other_Control; });
}

bool StartSettings::write(const QString& file) const
{
    // A link to a regular file keeps being a link: its file is replaced.
    QString target = file;
    const QFileInfo place(file);
    if (place.isSymLink()) {
        const QString linked = place.canonicalFilePath();
        if (!linked.isEmpty() && QFileInfo(linked).isFile())
            target = linked;
    }
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    // The keys in QSettings' order, so a file written by an earlier version
    // reads the same.
    const auto line = [](const char* key, const QString& value) {
        return QByteArray(key) + '=' + value.toUtf8() + '\n';
    };
    const QByteArray text =
        "[start]\n" + line("cells", game.cells50 ? QStringLiteral("50") : QStringLiteral("25")) +
        line("music", music ? Yes : No) + line("pad", padChoiceName(pad)) + line("sounds", game.sounds ? Yes : No) +
        line("symbols", game.symbols == Symbols::Letters ? QStringLiteral("letters") : QStringLiteral("digits")) +
        line("timed", game.timed ? Yes : No) + line("voice", voice ? Yes : No) +
        (inAClass() ? "[klas]\n" + line("class", QLatin1Char('"') + className + QLatin1Char('"')) +
                          line("service", classService)
                    : QByteArray());

    // A new file beside the old one, renamed over it: a reader sees the old
    // file or the new one; anything else at the name (a FIFO, a link to no
    // regular file) is replaced, never written through.
    const QByteArray name = QFile::encodeName(target);
    QByteArray temporary = name + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool written = ::fchmod(fd, 0644) == 0 && writeWhole(fd, text) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    if (written && ::rename(temporary.constData(), name.constData()) == 0)
        return true;
    ::unlink(temporary.constData());
    return false;
}

} // namespace kwolte
