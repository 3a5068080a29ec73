#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QStringList>

#include <functional>

class QPainter;

namespace kwolte {

// The scroll of the help window without the window: the hidden buffers, the
// text and its offset, and the composition of one frame per tick.
//
// picBackBuffer holds the gradient, painted once per pass; picBuffer is where a
// frame is composed (gradient, then the lines); the finished frame is copied in
// one piece into the image the view picEinde shows, so the view never shows a
// half-drawn frame.
class HelpScroller {
public:
    // picBuffer and picEinde: 8415 x 4215 twips.
    static constexpr int ViewWidth = 561;
    static constexpr int ViewHeight = 281;
    // picBackBuffer keeps twips as its scale unit, so its gradient is laid out in twips.
    static constexpr int BackWidthTwips = 8415;
    static constexpr int BackHeightTwips = 4215;
    static constexpr int TwipsPerPixel = 15;
    // The font of picBuffer is Arial 12 bold; a line is the font size plus 6 pixels high.
    static constexpr int FontPoints = 12;
    static constexpr int LineStep = FontPoints + 6;
    // A pass ends once the top of the last line is above this row.
    static constexpr int PassEndTop = -25;

    HelpScroller();

    // Screen pixels per design pixel. Above 1 (a zoomed game, a high-DPI
    // screen) every buffer holds that many more pixels and the text is drawn
    // sharp at that size; the scroll itself still counts in design pixels.
    // Starts the buffers afresh.
    void setScale(double scale);

    // The steps of the window's opening sequence that concern the buffers, in its order.
    void clearBuffer();                 // picBuffer: text white, back black, which clears it
    void setLines(const QStringList& lines);
    void resetOffset();                 // the first line waits 18 pixels below the view
    void paintBackground();             // the gradient into picBackBuffer

    // One tick. When the top of the last line is above PassEndTop, restart runs in
    // the middle of the tick, before that line is written, as the window's opening
    // sequence does; the tick then finishes on whatever restart left in the buffer.
    void tick(const std::function<void()>& restart);

    const QImage& frame() const { return m_view; }  // what picEinde shows
    int lineCount() const { return int(m_lines.size()); }

    // TekenVerloop on picBackBuffer: bright blue at the top to black at the bottom.
    static QImage gradient();
    // The colour of a line whose top is at row top of the view.
    static QRgb lineColour(int top);
    // Arial 12 bold at 96 dots per inch.
    static QFont bufferFont();

private:
    void writeLine(QPainter& painter, const QString& text, int top);

    QStringList m_lines;   // strRegels
    int m_offset = 0;      // lngVerschuiving
    QRgb m_textColour;     // picBuffer's text colour
    QImage m_backBuffer;   // picBackBuffer
    QImage m_buffer;       // picBuffer
    QImage m_view;         // picEinde
    QFont m_font;
    QFontMetrics m_metrics;
    double m_scale = 1;

    QImage blackBox() const;
};

} // namespace kwolte
