/*
 * Fills a temporary program folder with small pictures for tests to load. The constructor makes
 * the subfolders first, because neither QFile nor QImage::save() creates them, then writes the
 * GIFs from byte arrays and draws the JPEGs. It places each file through path(), which tests can
 * use to find the same files. The folder is removed along with the object.
 */
#include "AppFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>

// Qt reads GIF but cannot write it: a 1 by 1 light-blue GIF89a.
static const unsigned char TinyGif[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xA0, 0xD0, 0xFF, 0xFF, 0xFF, 0xFF,
    0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

// Two frames, each begun by a Graphic Control Extension after a 0x00.
static const unsigned char TinyAnimation[] = {
    'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xA0, 0xD0, 0xFF, 0, 0, 0,
    0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00,
    0x21, 0xF9, 4, 0, 20, 0, 0, 0, 0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};

AppFolder::AppFolder()
{
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("Beeld"));
    root.mkpath(QStringLiteral("Geluid"));
    root.mkpath(QStringLiteral("Data"));
    QFile gif(path(QStringLiteral("Beeld/winter0.gif")));
    if (gif.open(QIODevice::WriteOnly))
        gif.write(reinterpret_cast<const char*>(TinyGif), sizeof TinyGif);
    gif.close();
    QFile animation(path(QStringLiteral("Beeld/sneeuwman.gif")));
    if (animation.open(QIODevice::WriteOnly))
        animation.write(reinterpret_cast<const char*>(TinyAnimation), sizeof TinyAnimation);
    animation.close();
    QImage image(16, 16, QImage::Format_RGB32);
    // Round 0 saves nothing, rounds 1 to 8 save a winter and a sneeuw picture, and round 9 only
    // sneeuw9. The hue is 36 times i, so each number has its own colour.
    for (int i = 0; i <= 9; ++i) {
        image.fill(QColor::fromHsv(i * 36, 200, 230));
        if (i >= 1 && i <= 8)
            image.save(path(QStringLiteral("Beeld/winter%1.jpg").arg(i)));
        if (i >= 1)
            image.save(path(QStringLiteral("Beeld/sneeuw%1.jpg").arg(i)));
    }
}

QString AppFolder::path(const QString& relative) const
{
    return relative.isEmpty() ? m_dir.path() : m_dir.filePath(relative);
}
