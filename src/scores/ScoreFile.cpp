#include "ScoreFile.h"

#include "AtomicSave.h"
#include "ScoreTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kwolte {

namespace {

const char* const CodePage = "windows-1252";

// A file from a modern editor may be UTF-8 with a byte-order mark; everything
// this program ever wrote is Windows-1252. Without the mark the bytes are taken
// as Windows-1252 even when they would also be valid UTF-8: guessing from the
// bytes would read some names this program wrote itself ("Ã«") as other names
// ("ë"), so the file would change under a plain read and save.
const QByteArray Bom("\xEF\xBB\xBF");

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith(Bom))
        return QString::fromUtf8(bytes.mid(Bom.size()));

    QStringDecoder decoder(CodePage);
    if (!decoder.isValid()) // a Qt built without ICU: Latin-1 is the nearest
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encode(const QString& text, ScoreFile::Encoding encoding)
{
    if (encoding == ScoreFile::Encoding::Utf8WithBom)
        return text.toUtf8();
    QStringEncoder encoder(CodePage);
    QByteArray out;
    // One character at a time, so a character the code page lacks can be told
    // apart: the encoder gives 0x1A for it, Windows gives "?".
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        QByteArray b = encoder.isValid() ? QByteArray(encoder.encode(one)) : one.toLatin1();
        if (b.size() != 1 || (b == "\x1A" && c != 0x1A) || (!encoder.isValid() && c > 0xFF))
            b = "?";
        out += b;
    }
    return out;
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}
bool isFieldEnd(QChar c)
{
    return c == u',' || isLineEnd(c);
}

// Reads fields the way the file was always read: separated by commas or line
// ends, a field that starts with a double quote runs to the next double quote.
class FieldReader {
  public:
    explicit FieldReader(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }
    qsizetype pos() const { return m_pos; }

    // Moves to the start of the line after the one that holds `from`.
    void nextLineAfter(qsizetype from)
    {
        m_pos = from;
        while (!atEnd() && !isLineEnd(m_text[m_pos]))
            ++m_pos;
        skipSeparator();
    }

    // Blank lines between records, or after the last one, hold no record.
    void skipBlankLines()
    {
        while (!atEnd() && (m_text[m_pos].isSpace()))
            ++m_pos;
    }

    // False when the text ends before the field begins.
    bool next(QString& field)
    {
        while (!atEnd() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t'))
            ++m_pos;
        if (atEnd())
            return false;
        if (m_text[m_pos] == u'"') {
            qsizetype close = m_text.indexOf(u'"', m_pos + 1);
            if (close < 0)
                close = m_text.size();
            field = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            // Whatever stands between the closing quote and the separator is dropped.
            while (!atEnd() && !isFieldEnd(m_text[m_pos]))
                ++m_pos;
        } else {
            const qsizetype start = m_pos;
            while (!atEnd() && !isFieldEnd(m_text[m_pos]))
                ++m_pos;
            field = m_text.mid(start, m_pos - start).trimmed();
        }
        skipSeparator();
        return true;
    }

  private:
    void skipSeparator()
    {
        if (atEnd())
            return;
        if (m_text[m_pos] == u',') {
            ++m_pos;
            return;
        }
        // CR LF, or a lone CR or LF, is one line end.
        if (m_text[m_pos] == u'\r')
            ++m_pos;
        if (!atEnd() && m_text[m_pos] == u'\n')
            ++m_pos;
    }

    const QString& m_text;
    qsizetype m_pos = 0;
};

bool toNumber(const QString& field, double& value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(field, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString storable(QString name)
{
    name.replace(u'"', u'\'');
    for (QChar& c : name) {
        if (isLineEnd(c))
            c = u' ';
    }
    return name;
}

} // namespace

ScoreFile::Encoding ScoreFile::parse(const QByteArray& bytes, ScoreTable& table)
{
    const Encoding encoding = bytes.startsWith(Bom) ? Encoding::Utf8WithBom : Encoding::Windows1252;
    const QString text = decode(bytes);
    FieldReader reader(text);
    int slot = 0;
    while (slot < ScoreTable::Slots) {
        reader.skipBlankLines();
        if (reader.atEnd())
            break;
        const qsizetype start = reader.pos();
        QString name, scoreField, levelField;
        if (!reader.next(name) || !reader.next(scoreField) || !reader.next(levelField))
            break; // cut short by the end of the file
        double score = 0, level = 0;
        const bool whole = toNumber(scoreField, score) && toNumber(levelField, level) &&
                           std::none_of(name.begin(), name.end(), isLineEnd);
        if (whole) {
            table.set(++slot, name, score, level);
        } else {
            // Dropped without taking a slot: kept as an empty slot it would sit
            // among the scores as a 0 and every new score would go in above it.
            // The fields may have run out of line (a missing field, a quote
            // never closed), so reading goes on at the next line.
            reader.nextLineAfter(start);
        }
    }
    return encoding;
}

QByteArray ScoreFile::format(const ScoreTable& table, Encoding encoding)
{
    QByteArray out = encoding == Encoding::Utf8WithBom ? Bom : QByteArray();
    for (int i = 1; i <= ScoreTable::Slots; ++i) {
        out += '"' + encode(storable(table.name(i)), encoding) + '"';
        out += ',' + ScoreTable::numberText(table.score(i)).toLatin1();
        out += ',' + ScoreTable::numberText(table.level(i)).toLatin1();
        out += "\r\n";
    }
    return out;
}

ScoreFile::Status ScoreFile::load(const QString& path, ScoreTable& table, Encoding* encoding, QString* why)
{
    const auto unreadable = [why](const QString& reason) {
        if (why)
            *why = reason;
        return Status::Unreadable;
    };
    // Non-blocking and only a regular file: a FIFO or a device put in its place
    // must not hang the program or feed it endless bytes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return Status::Missing;
        return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    }
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISREG(st.st_mode))
        return unreadable(QStringLiteral("geen gewoon bestand"));

    QByteArray bytes;
    char buffer[16384];
    while (bytes.size() < MaxBytes) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
        if (n == 0)
            break;
        bytes.append(buffer, n);
    }
    const Encoding found = parse(bytes.left(MaxBytes), table);
    if (encoding)
        *encoding = found;
    return Status::Read;
}

bool ScoreFile::read(const QString& path, ScoreTable& table)
{
    return load(path, table) == Status::Read;
}

bool ScoreFile::write(const QString& path, const ScoreTable& table, Encoding encoding)
{
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    return AtomicSave(info.absolutePath(), info.fileName()).save(format(table, encoding));
}

} // namespace kwolte
