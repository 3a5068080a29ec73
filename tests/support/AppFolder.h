#pragma once

#include "AppInfo.h"

#include <QTemporaryDir>

// A program folder in a temporary directory with small stand-ins for the
// pictures the windows load: Beeld/winter0.gif, winter1..8.jpg, sneeuw1..9.jpg,
// and a two-frame Beeld/sneeuwman.gif.
class AppFolder {
public:
    AppFolder();
    bool isValid() const { return m_dir.isValid(); }
    kwolte::AppPaths paths() const { return {m_dir.path(), m_dir.path()}; }
    QString path(const QString& relative = QString()) const;

private:
    QTemporaryDir m_dir;
};
