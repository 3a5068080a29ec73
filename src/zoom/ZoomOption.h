#pragma once

#include <QSize>
#include <QString>

#include <optional>

namespace kwolte {

// How big the game is drawn. Every window is designed around an 800 by 560
// play area; one factor scales all of them, their fonts and their pictures
// alike. "auto" lets the play area fill the screen; a number fixes the factor,
// and 1 is the design's own size.
struct Zoom {
    bool fit = true;     // fill the screen
    double factor = 1;   // used when fit is false

    static constexpr double Smallest = 1;
    static constexpr double Largest = 4;

    // "auto", or a number from Smallest to Largest ("2", "1.5", "1,5").
    static std::optional<Zoom> parse(const QString& text);
};

// The play area every window's design is drawn around, in design pixels.
constexpr QSize DesignPlayArea(800, 560);

// Room a window manager takes above a window for its title bar, in the
// screen's pixels; a maximised window's client area is that much lower than
// the available screen.
constexpr int TitleBarAllowance = 40;

// The largest factor, in steps of 0.05, at which the play area and a title
// bar fit inside the available part of the screen; never below 1 (a screen
// smaller than the design shows the design as it is) nor above Zoom::Largest.
double fittingZoom(const QSize& available);

// The factor the program is drawn at on a screen with that much room: the
// fitting one for "auto"; an asked-for factor as it is, unless the play area
// would not fit at it (the last grid row, "Juist ?" and the exit icon cut
// off), then the fitting one. A screen of unknown size takes the factor asked.
double zoomFor(const Zoom& zoom, const QSize& available);

} // namespace kwolte
