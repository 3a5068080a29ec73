#pragma once

#include "ControlTable.h"

#include <array>
#include <utility>
#include <vector>

namespace kwolte::MainWindowLayout {

// The window's design client size in twips.
constexpr int DesignWidth = 19080;
constexpr int DesignHeight = 12120;
constexpr QRgb BackColour = Colours::LightGrey;

// The screen place of every cell: cells 0..24 fill the lower five rows,
// 25..49 the upper five.
struct CellPlace {
    int left;
    int top;
};
constexpr int CellStep = 720;  // from one column or row to the next
const std::array<CellPlace, 50>& cellPlaces();

// All controls, in creation order; frames before what they hold.
const std::vector<ControlSpec>& rows();

// The names of the grid cells, "txtTeken0" .. "txtTeken49".
QString cellName(int index);

// The seven tune options of the music panel: index, caption, tune number.
struct TuneOption {
    int index;
    const char* caption;
    const char* tag;
};
const std::array<TuneOption, 7>& tuneOptions();

// The six icons of the icon bar and the pictures they show.
const std::array<std::pair<const char*, const char*>, 6>& iconPictures();

// Makes the pictures compiled into the program (":/assets/...") available: the
// icons, the marks, the logo and the hand pointer. Safe to call more than once.
void registerDesignPictures();

// Applies the designed stacking order to the built controls.
void stack(const ControlSet& controls);

} // namespace kwolte::MainWindowLayout
