#include "HelpScroller.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace kwolte {

namespace {

constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Black = 0xFF000000u;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// A colour value to the nearest whole number, halves to the even one, as the
// drawing functions take it; at most 255.
int channel(double value)
{
    return int(std::clamp(std::nearbyint(value), 0.0, 255.0));
}

// The pixel a coordinate in twips falls on: the nearest one. A whole number of
// twips is never half-way between two pixels, so there is no tie to settle.
int nearestPixel(int twips)
{
    return int(floorDiv(2 * qint64(twips) + HelpScroller::TwipsPerPixel, 2 * HelpScroller::TwipsPerPixel));
}

void copyPixels(const QImage& from, QImage& to)
{
    std::memcpy(to.bits(), from.constBits(), size_t(to.sizeInBytes()));
}

QImage designBox()
{
    QImage image(HelpScroller::ViewWidth, HelpScroller::ViewHeight, QImage::Format_RGB32);
    image.fill(Black);
    return image;
}

} // namespace

QImage HelpScroller::blackBox() const
{
    if (m_scale == 1)
        return designBox();
    QImage image(int(std::ceil(ViewWidth * m_scale)), int(std::ceil(ViewHeight * m_scale)), QImage::Format_RGB32);
    image.setDevicePixelRatio(m_scale);
    image.fill(Black);
    return image;
}

void HelpScroller::setScale(double scale)
{
    m_scale = scale > 1 ? scale : 1;
    m_backBuffer = blackBox();
    m_buffer = blackBox();
    m_view = blackBox();
}

HelpScroller::HelpScroller()
    : m_textColour(White), m_backBuffer(blackBox()), m_buffer(blackBox()), m_view(blackBox()),
      m_font(bufferFont()), m_metrics(m_font)
{
}

void HelpScroller::clearBuffer()
{
    m_textColour = White;
    m_buffer.fill(Black);
}

void HelpScroller::setLines(const QStringList& lines)
{
    m_lines = lines;
}

void HelpScroller::resetOffset()
{
    m_offset = ViewHeight;
}

void HelpScroller::paintBackground()
{
    if (m_scale == 1) {
        m_backBuffer = gradient();
        return;
    }
    // The bands are whole rows: each design row becomes as many screen rows.
    m_backBuffer = gradient().scaled(m_backBuffer.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    m_backBuffer.setDevicePixelRatio(m_scale);
}

void HelpScroller::tick(const std::function<void()>& restart)
{
    copyPixels(m_backBuffer, m_buffer);

    const int count = lineCount();
    if (count > 0) {
        // A line wholly outside the view changes no pixel, so only the lines whose
        // top lies within a line's height or two of the view are written; that keeps
        // a tick as quick for 3000 lines as for 30.
        const qint64 offset = m_offset;
        const qint64 aboveView = -2 * m_metrics.height();
        const qint64 belowView = ViewHeight + m_metrics.height();
        const qint64 first = std::max<qint64>(1, floorDiv(aboveView - offset, LineStep) + 1);
        const qint64 last = std::min<qint64>(count - 1, -floorDiv(offset - belowView, LineStep) - 1);
        if (first <= last) {
            QPainter painter(&m_buffer);
            painter.setFont(m_font);
            for (qint64 i = first; i <= last; ++i) {
                const int top = int(LineStep * i + offset);
                m_textColour = lineColour(top);
                writeLine(painter, m_lines.at(int(i) - 1), top);
            }
        }

        // The last line decides the end of the pass. The restart clears the buffer
        // and makes the text colour white again, so this tick shows the black buffer
        // with the last line alone (which lies above the view by then).
        const QString lastLine = m_lines.last();
        const int top = int(LineStep * qint64(count) + offset);
        m_textColour = lineColour(top);
        if (top < PassEndTop)
            restart();
        if (top > aboveView && top < belowView) {
            QPainter painter(&m_buffer);
            painter.setFont(m_font);
            writeLine(painter, lastLine, top);
        }
    }

    copyPixels(m_buffer, m_view);
    // An empty text never ends its pass; after years of ticks the offset stays put.
    if (m_offset > INT_MIN)
        --m_offset;
}

void HelpScroller::writeLine(QPainter& painter, const QString& text, int top)
{
    // Centred: half the width of the view less half the width of the text, to the
    // nearest pixel. No background of its own: the gradient shows between the letters.
    const double left = ViewWidth / 2.0 - m_metrics.horizontalAdvance(text) / 2.0;
    painter.setPen(QColor::fromRgb(m_textColour));
    painter.drawText(int(std::floor(left + 0.5)), top + m_metrics.ascent(), text);
}

QImage HelpScroller::gradient()
{
    QImage image = designBox();
    // Worked out in the box's own scale unit, twips, with the precisions of the
    // drawing routine: sizes and band position in 16 bits, blue and its step in
    // single precision.
    const qint16 width = BackWidthTwips;
    const qint16 height = BackHeightTwips;
    const float step = float(-1275.0 / double(height));
    float blue = 255.0f;
    for (qint16 y = 0; y <= height; y = qint16(y + 5)) {
        // The band is the box from (-1, y - 1) to (width, y + 5) in twips. In pixels
        // each corner falls on its nearest pixel and the box covers the rows from
        // its top corner to its bottom corner, both included: one row, or two when
        // a row boundary runs through it. Its left and right corners lie at or past
        // the image's edges, so a band paints whole rows, and a row keeps the blue
        // of the last band painted over it.
        const int topRow = std::max(nearestPixel(y - 1), 0);
        const int bottomRow = std::min(nearestPixel(y + 5), ViewHeight - 1);
        const int left = std::max(nearestPixel(-1), 0);
        const int right = std::min(nearestPixel(width), ViewWidth - 1);
        const QRgb colour = qRgb(0, 0, channel(blue));
        for (int row = topRow; row <= bottomRow; ++row) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
            std::fill(line + left, line + right + 1, colour);
        }
        blue += step;
    }
    return image;
}

QRgb HelpScroller::lineColour(int top)
{
    if (top >= 245)
        return White;
    if (top > 30) {
        // White to blue on the way up: blue stays 255 here, red and green fall to 34.
        const int redGreen = channel(255.0 / 235.0 * top);
        return qRgb(redGreen, redGreen, channel(255.0 / 25.0 * top));
    }
    return Black;
}

QFont HelpScroller::bufferFont()
{
    // 12 points at 96 dots per inch; set in pixels so the frame is the same on any screen.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(FontPoints * 96 / 72);
    font.setBold(true);
    return font;
}

} // namespace kwolte
