#include "StartSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace kwolte {

namespace {

const QString Group = QStringLiteral("start");

// A value that is there and reads as one of the two; else the default.
bool choice(const QSettings& s, const char* key, const QString& yes, const QString& no, bool otherwise)
{
    const QString value = s.value(QString::fromLatin1(key)).toString().trimmed().toLower();
    if (value == yes)
        return true;
    if (value == no)
        return false;
    return otherwise;
}

const QString Yes = QStringLiteral("true");
const QString No = QStringLiteral("false");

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
    StartSettings result;
    if (!QFileInfo(file).isFile())
        return result;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(Group);
    const StartSettings d;
    result.game.timed = choice(s, "timed", Yes, No, d.game.timed);
    result.game.cells50 = choice(s, "cells", QStringLiteral("50"), QStringLiteral("25"), d.game.cells50);
    result.game.symbols = choice(s, "symbols", QStringLiteral("letters"), QStringLiteral("digits"),
                                 d.game.symbols == Symbols::Letters)
                              ? Symbols::Letters
                              : Symbols::Digits;
    result.game.sounds = choice(s, "sounds", Yes, No, d.game.sounds);
    result.music = choice(s, "music", Yes, No, d.music);
    result.voice = choice(s, "voice", Yes, No, d.voice);
    result.pad = parsePadChoice(s.value(QStringLiteral("pad")).toString().trimmed().toLower()).value_or(d.pad);
    return result;
}

bool StartSettings::write(const QString& file) const
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings s(file, QSettings::IniFormat);
    s.beginGroup(Group);
    s.setValue(QStringLiteral("timed"), game.timed ? Yes : No);
    s.setValue(QStringLiteral("cells"), game.cells50 ? QStringLiteral("50") : QStringLiteral("25"));
    s.setValue(QStringLiteral("symbols"), game.symbols == Symbols::Letters ? QStringLiteral("letters")
                                                                           : QStringLiteral("digits"));
    s.setValue(QStringLiteral("sounds"), game.sounds ? Yes : No);
    s.setValue(QStringLiteral("music"), music ? Yes : No);
    s.setValue(QStringLiteral("voice"), voice ? Yes : No);
    s.setValue(QStringLiteral("pad"), padChoiceName(pad));
    s.endGroup();
    s.sync();
    return s.status() == QSettings::NoError;
}

} // namespace kwolte
