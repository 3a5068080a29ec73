/*
 * Reduces an image to a small palette and to one palette index per pixel. medianCutPalette()
 * counts the distinct colours, keeps cutting the box with the widest spread in two, and averages
 * each box into a palette colour. PaletteMatcher finds the closest palette entry and remembers it,
 * and indexPixels() asks it for every pixel, with or without spreading the error to the
 * neighbours. Ties are broken in a fixed way, so the same input gives the same result.
 */
#include "ColourQuantiser.h"

#include <algorithm>
#include <array>
#include <climits>

namespace kwolte::picturegen {

namespace {

// A distinct colour and the number of pixels that have it.
struct Entry {
    std::array<int, 3> rgb;
    qint64 count;
};

// A half-open run [begin, end) of the entries; the boxes together cover the entries without
// overlap.
struct Box {
    int begin;
    int end;
    int widestChannel = 0;
    int range = 0;
};

void measure(const QVector<Entry>& entries, Box& box)
{
    std::array<int, 3> low{255, 255, 255};
    std::array<int, 3> high{0, 0, 0};
    for (int i = box.begin; i < box.end; ++i)
        for (int c = 0; c < 3; ++c) {
            low[c] = std::min(low[c], entries[i].rgb[c]);
            high[c] = std::max(high[c], entries[i].rgb[c]);
        }
    // Starting below zero lets red win when no channel varies. On equal spreads the earlier
    // channel stays.
    box.range = -1;
    for (int c = 0; c < 3; ++c)
        if (high[c] - low[c] > box.range) {
            box.range = high[c] - low[c];
            box.widestChannel = c;
        }
    // A range of 0 marks a box that cannot be split. Entries are distinct, so a box with two or
    // more has a larger range.
    if (box.end - box.begin < 2)
        box.range = 0;
}

} // namespace

QVector<QRgb> medianCutPalette(const QVector<QRgb>& pixels, int maxColours)
{
    QHash<QRgb, qint64> histogram;
    // Alpha is masked off, so pixels that differ only in alpha count as one colour.
    for (QRgb px : pixels)
        ++histogram[px & 0xffffff];
    QVector<Entry> entries;
    entries.reserve(histogram.size());
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        entries.append({{qRed(it.key()), qGreen(it.key()), qBlue(it.key())}, it.value()});
    // A fixed order, so that the palette never depends on how the hash iterates.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rgb < b.rgb; });

    QVector<Box> boxes;
    if (!entries.isEmpty()) {
        Box all{0, int(entries.size())};
        measure(entries, all);
        boxes.append(all);
    }
    // Each round adds one box. With fewer distinct colours than maxColours it stops early and the
    // palette is shorter.
    while (boxes.size() < maxColours) {
        int pick = -1;
        for (int i = 0; i < boxes.size(); ++i)
            if (boxes[i].range > 0 && (pick < 0 || boxes[i].range > boxes[pick].range))
                pick = i;
        if (pick < 0)
            break;
        Box box = boxes[pick];
        const int c = box.widestChannel;
        // Sorts only this box's run, so other boxes keep their entries. Comparing the full colour
        // on ties leaves no two entries equal and the order fixed.
        std::sort(entries.begin() + box.begin, entries.begin() + box.end,
                  [c](const Entry& a, const Entry& b) { return a.rgb[c] < b.rgb[c] || (a.rgb[c] == b.rgb[c] && a.rgb < b.rgb); });
        qint64 total = 0;
        for (int i = box.begin; i < box.end; ++i)
            total += entries[i].count;
        qint64 running = 0;
        int split = box.begin + 1;
        // Cuts where half the pixels, not half the colours, are reached: counts 5, 1, 1, 1 split
        // after the first entry, as 5 * 2 >= 8. Stopping before the last entry keeps the upper box
        // from being empty, as with 1, 1, 1, 5, which splits after the third.
        for (int i = box.begin; i < box.end - 1; ++i) {
            running += entries[i].count;
            split = i + 1;
            if (running * 2 >= total)
                break;
        }
        Box low{box.begin, split};
        Box high{split, box.end};
        measure(entries, low);
        measure(entries, high);
        boxes[pick] = low;
        boxes.append(high);
    }

    QVector<QRgb> palette;
    for (const Box& box : boxes) {
        qint64 sum[3] = {0, 0, 0};
        qint64 n = 0;
        for (int i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += qint64(entries[i].rgb[c]) * entries[i].count;
            n += entries[i].count;
        }
        // The mean weighted by pixel count, rounded: red 10 three times and 20 once gives (50 + 2)
        // / 4 = 13. No box is empty, so n is at least 1.
        palette.append(qRgb(int((sum[0] + n / 2) / n), int((sum[1] + n / 2) / n), int((sum[2] + n / 2) / n)));
    }
    return palette;
}

// Looks the colour up among earlier answers before searching; those hold only while m_palette
// stays the same. Of equally near entries the first wins.
int PaletteMatcher::nearest(QRgb colour)
{
    colour &= 0xffffff;
    const auto known = m_known.constFind(colour);
    if (known != m_known.cend())
        return known.value();
    int best = 0;
    int bestDistance = INT_MAX;
    for (int i = 0; i < m_palette.size(); ++i) {
        const int dr = qRed(colour) - qRed(m_palette[i]);
        const int dg = qGreen(colour) - qGreen(m_palette[i]);
        const int db = qBlue(colour) - qBlue(m_palette[i]);
        // Green weighs most for the eye, blue least.
        const int distance = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    m_known.insert(colour, best);
    return best;
}

QByteArray indexPixels(const QImage& source, PaletteMatcher& matcher, bool dither)
{
    // This format has 32 bits per pixel, so a scan line can be read as QRgb.
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const int w = image.width();
    const int h = image.height();
    // One byte per pixel, row by row without padding, so the palette may have at most 256 entries.
    QByteArray indices(w * h, 0);
    if (!dither) {
        for (int y = 0; y < h; ++y) {
            const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = 0; x < w; ++x)
                indices[y * w + x] = char(matcher.nearest(line[x]));
        }
        return indices;
    }
    // Error rows in sixteenths, for this row and the next.
    QVector<std::array<int, 3>> current(w + 2, {0, 0, 0});
    // Pixel x has slot x + 1. The spare slot at each end takes the error pushed past the edges, so
    // the loop needs no edge checks.
    QVector<std::array<int, 3>> next(w + 2, {0, 0, 0});
    for (int y = 0; y < h; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // After the swap this row still holds errors that were already used.
        std::fill(next.begin(), next.end(), std::array<int, 3>{0, 0, 0});
        for (int x = 0; x < w; ++x) {
            int want[3] = {qRed(line[x]), qGreen(line[x]), qBlue(line[x])};
            // Errors are summed undivided and divided by 16 only here, so small shares are not
            // lost one by one. The clamp keeps the wanted colour valid and stops the error from
            // building up without limit.
            for (int c = 0; c < 3; ++c)
                want[c] = std::clamp(want[c] + current[x + 1][c] / 16, 0, 255);
            const QRgb wanted = qRgb(want[0], want[1], want[2]);
            const int index = matcher.nearest(wanted);
            indices[y * w + x] = char(index);
            const QRgb got = matcher.colour(index);
            const int err[3] = {want[0] - qRed(got), want[1] - qGreen(got), want[2] - qBlue(got)};
            // Floyd-Steinberg weights, 16 in total: an error of 16 passes 7 to the right, 3 below
            // left, 5 below and 1 below right.
            for (int c = 0; c < 3; ++c) {
                current[x + 2][c] += err[c] * 7;
                next[x][c] += err[c] * 3;
                next[x + 1][c] += err[c] * 5;
                next[x + 2][c] += err[c];
            }
        }
        // The errors gathered for the row below become the current ones.
        std::swap(current, next);
    }
    return indices;
}

} // namespace kwolte::picturegen
