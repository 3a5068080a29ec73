#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QVector>

namespace kwolte::picturegen {

// Median cut: at most maxColours colours that stand for all the given pixels
// (alpha is ignored). Fewer different colours than that are kept exactly.
QVector<QRgb> medianCutPalette(const QVector<QRgb>& pixels, int maxColours);

// Nearest palette colour, remembered per colour: the same colour always maps to
// the same index, which keeps unchanged pixels of an animation identical.
class PaletteMatcher {
public:
    explicit PaletteMatcher(const QVector<QRgb>& palette) : m_palette(palette) {}
    int nearest(QRgb colour);
    QRgb colour(int index) const { return m_palette.value(index); }

private:
    QVector<QRgb> m_palette;
    QHash<QRgb, int> m_known;
};

// One palette index per pixel, row by row; dithering spreads the rounding
// error (Floyd-Steinberg) so that soft skies keep no visible bands.
QByteArray indexPixels(const QImage& image, PaletteMatcher& matcher, bool dither);

} // namespace kwolte::picturegen
