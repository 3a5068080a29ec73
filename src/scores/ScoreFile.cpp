#include "ScoreFile.h"

#include "ScoreTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>

#include <unistd.h>

namespace kwolte {

namespace {

const char* const CodePage = "windows-1252";

QString decode(const QByteArray& bytes)
{
    QStringDecoder decoder(CodePage);
    if (!decoder.isValid())  // a Qt built without ICU: Latin-1 is the nearest
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

QByteArray encode(const QString& text)
{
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

bool isFieldEnd(QChar c) { return c == u',' || c == u'\r' || c == u'\n'; }
bool isLineEnd(QChar c) { return c == u'\r' || c == u'\n'; }

// Reads fields the way the file was always read: separated by commas or line
// ends, a field that starts with a double quote runs to the next double quote.
class FieldReader {
public:
    explicit FieldReader(const QString& text) : m_text(text) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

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

void ScoreFile::parse(const QByteArray& bytes, ScoreTable& table)
{
    const QString text = decode(bytes);
    FieldReader reader(text);
    int slot = 0;
    while (slot < ScoreTable::Slots) {
        reader.skipBlankLines();
        if (reader.atEnd())
            break;
        ++slot;
        QString name, scoreField, levelField;
        if (!reader.next(name) || !reader.next(scoreField) || !reader.next(levelField))
            return;  // cut short by the end of the file
        double score = 0, level = 0;
        if (toNumber(scoreField, score) && toNumber(levelField, level))
            table.set(slot, name, score, level);
    }
}

QByteArray ScoreFile::format(const ScoreTable& table)
{
    QByteArray out;
    for (int i = 1; i <= ScoreTable::Slots; ++i) {
        out += '"' + encode(storable(table.name(i))) + '"';
        out += ',' + ScoreTable::numberText(table.score(i)).toLatin1();
        out += ',' + ScoreTable::numberText(table.level(i)).toLatin1();
        out += "\r\n";
    }
    return out;
}

bool ScoreFile::read(const QString& path, ScoreTable& table)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    parse(file.read(MaxBytes), table);
    return true;
}

bool ScoreFile::write(const QString& path, const ScoreTable& table)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = format(table);
    // Flush and sync before commit(): Qt 6.4's commit() ignores a flush that
    // fails (a full disk) and renames the cut-short file over the old one.
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace kwolte
