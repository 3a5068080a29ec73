/*
 * Describes the exercise screen as data: a table of control rows with place, colours, font,
 * caption and parent frame, plus the lists of cells, icons and tunes that go with it. The main
 * window hands rows() to buildControls() and then calls stack() on the result, which fixes what
 * lies in front of what. Later it looks controls up by the same names, so a name changed here must
 * change there too. The tables are built on their first use and shared from then on. The design
 * pictures must be registered before an icon path is loaded.
 */
#include "MainWindowLayout.h"

// Resources compiled into a static library must be pulled in by name, from
// outside any namespace.
static void initAssets() { Q_INIT_RESOURCE(assets); }

namespace kwolte::MainWindowLayout {

namespace {

using namespace Colours;

constexpr FontSpec Arial15b{"Arial", 15.75, true};
constexpr FontSpec Arial15bu{"Arial", 15.75, true, true};
constexpr FontSpec Arial18b{"Arial", 18, true};
constexpr FontSpec Arial27b{"Arial", 27.75, true};
constexpr FontSpec FrameCaption{"Arial", 14.25};
constexpr FontSpec SansSerif12{"MS Sans Serif", 12};

// Row by row: the cell number at each place, left to right, top to bottom.
constexpr int CellMap[10][5] = {
    {29, 28, 27, 26, 25}, {34, 33, 32, 31, 30}, {39, 38, 37, 36, 35}, {44, 43, 42, 41, 40},
    {49, 48, 47, 46, 45}, {17, 1, 2, 3, 4},     {9, 8, 7, 6, 5},      {14, 13, 12, 11, 10},
    {19, 18, 0, 16, 15},  {24, 23, 22, 21, 20},
};

// The position in this list is the cell number: makeRows(), cellName() and stack() all index it
// that way, so entry 17 has to stay "txtTeken17".
const char* const CellNames[50] = {
    "txtTeken0",  "txtTeken1",  "txtTeken2",  "txtTeken3",  "txtTeken4",  "txtTeken5",  "txtTeken6",
    "txtTeken7",  "txtTeken8",  "txtTeken9",  "txtTeken10", "txtTeken11", "txtTeken12", "txtTeken13",
    "txtTeken14", "txtTeken15", "txtTeken16", "txtTeken17", "txtTeken18", "txtTeken19", "txtTeken20",
    "txtTeken21", "txtTeken22", "txtTeken23", "txtTeken24", "txtTeken25", "txtTeken26", "txtTeken27",
    "txtTeken28", "txtTeken29", "txtTeken30", "txtTeken31", "txtTeken32", "txtTeken33", "txtTeken34",
    "txtTeken35", "txtTeken36", "txtTeken37", "txtTeken38", "txtTeken39", "txtTeken40", "txtTeken41",
    "txtTeken42", "txtTeken43", "txtTeken44", "txtTeken45", "txtTeken46", "txtTeken47", "txtTeken48",
    "txtTeken49",
};

// Indexed by a tune's own index, not by its place on the panel.
const char* const TuneNames[7] = {"optMuziek0", "optMuziek1", "optMuziek2", "optMuziek3",
                                  "optMuziek4", "optMuziek5", "optMuziek6"};

// Builds the fixed rows first, then appends the tune options, the music panel's button and the
// fifty cells from their own tables. Each frame's row comes before the rows that name it as their
// parent.
std::vector<ControlSpec> makeRows()
{
    using K = Kind;
    // Places and sizes are in twips, 15 to a design pixel: an icon of 630 is 42 pixels wide. The
    // numbers of a control inside a frame count from that frame, so opt1 at 120, 360 lies near the
    // top left of fraInstellen2, not of the window.
    std::vector<ControlSpec> r = {
        // Pictures, exercise area and buttons.
        {"img01", K::Image, 0, 0, 12015, 8415, NoColour, NoColour, {}, "", Stretch | Border},
        {"img02", K::Image, 3960, 120, 7815, 5175, NoColour, NoColour, {}, "", Stretch | Border},
        {"img03", K::Image, 240, 120, 3495, 3615, NoColour, NoColour, {}, "", Stretch},
        {"cmdStarten", K::Button, 4920, 120, 1575, 735, Black, Yellow, Arial18b, "Starten"},
        {"lblOpdracht", K::Label, 3960, 5520, 2820, 360, Navy, NoColour, Arial15bu, "Hoeveel keer zie je",
         AutoSize | Transparent | Hidden},
        {"lblKwolte", K::Link, 6840, 5350, 495, 615, DarkRed, NoColour, {"Arial", 24, true}, "",
         Centred | Transparent},
        {"lblOpdracht2", K::Label, 7440, 5520, 2820, 360, Navy, NoColour, Arial15bu, "in de gele vakjes ?",
         AutoSize | Transparent | Hidden},
        {"lblOpdracht3", K::Label, 3960, 6120, 3510, 360, Navy, NoColour, Arial15bu, "Tik hier je antwoord in :",
         AutoSize | Transparent | Hidden},
        {"txtAntwoord", K::TextBox, 7560, 6000, 495, 495, Navy, LightYellow, Arial15b, "", Centred, nullptr,
         nullptr, 2},
        {"prgBar1", K::Progress, 8280, 6000, 3495, 495},
        {"cmdControleer", K::Button, 6960, 6600, 1695, 735, Black, Yellow, Arial18b, "Juist ?"},
        {"cmdOpnieuw", K::Button, 6840, 6600, 1935, 735, Black, Green, Arial18b, "Nog eens", Hidden},
        {"imgControle", K::Image, 6240, 7440, 735, 735, NoColour, NoColour, {}, "", Stretch},
        {"lbl1", K::Label, 7200, 7440, 1935, 375, Blue, NoColour, Arial15b, "Je punten :", Transparent | Hidden},
        {"lblScore", K::Label, 9120, 7200, 615, 615, DarkRed, NoColour, Arial27b, "0", Transparent | Hidden},
        {"lbl2", K::Label, 7200, 7920, 1815, 375, Blue, NoColour, Arial15b, "Oefening :", Transparent | Hidden},
        {"lblMaxScore", K::Label, 9120, 7680, 735, 615, DarkRed, NoColour, Arial27b, "0", Transparent | Hidden},
        {"imgAnimGif0", K::Image, 10080, 6600, 1305, 1680, NoColour, NoColour, {}, "", Stretch},

        // Icon bar: a light-yellow strip with six icons at their own size.
        {"shp1", K::Rectangle, 240, 7440, 4455, 855, NoColour, LightYellow},
        {"imgInfo", K::Icon, 360, 7560, 630, 630, NoColour, NoColour, {}, "", 0, "Over ZELMOT"},
        {"imgMuziek", K::Icon, 1080, 7560, 630, 630, NoColour, NoColour, {}, "", 0, "MUZIEK : aan / uit"},
        {"imgMuziek2", K::Icon, 1800, 7560, 630, 630, NoColour, NoColour, {}, "", 0,
         "ACHTERGRONDMUZIEK : maak je keuze"},
        {"imgHelp", K::Icon, 2520, 7560, 630, 630, NoColour, NoColour, {}, "", 0, "HELP : Uitleg"},
        {"imgInstellen", K::Icon, 3240, 7560, 630, 630, NoColour, NoColour, {}, "", 0, "INSTELLINGEN"},
        {"imgSluiten", K::Icon, 3960, 7560, 630, 630, NoColour, NoColour, {}, "", 0, "AFSLUITEN"},

        // The two grey lines that frame the play area.
        {"Line1", K::Line, 0, 8400 - 15, 12000, 30, NoColour, Grey},
        {"Line2", K::Line, 12000 - 15, 0, 30, 8400, NoColour, Grey},

        // Settings panels.
        {"fraInstellen2", K::Frame, 1800, 2400, 2895, 1335, DarkBlue, LightYellow, FrameCaption,
         "soort oefeningen ? ", Hidden},
        {"opt1", K::Option, 120, 360, 2535, 390, DarkRed, LightYellow, Arial15b, "cijfers", Selected, nullptr,
         "fraInstellen2"},
        {"opt2", K::Option, 120, 840, 2295, 390, DarkRed, LightYellow, Arial15b, "letters", 0, nullptr,
         "fraInstellen2"},
        {"fraInstellen3", K::Frame, 1800, 3720, 2895, 1335, DarkBlue, LightYellow, FrameCaption, "kwolte vakjes ? ",
         Hidden},
        {"opt3", K::Option, 120, 360, 2535, 390, DarkRed, LightYellow, Arial15b, "25", Selected, nullptr,
         "fraInstellen3"},
        {"opt4", K::Option, 120, 840, 2295, 390, DarkRed, LightYellow, Arial15b, "50", 0, nullptr, "fraInstellen3"},
        {"fraInstellen4", K::Frame, 1800, 5040, 2895, 855, DarkBlue, LightYellow, FrameCaption, "tegen de tijd ?",
         Hidden},
        {"opt5", K::Option, 120, 360, 855, 390, DarkRed, LightYellow, Arial15b, "ja", Selected, nullptr,
         "fraInstellen4"},
        {"opt6", K::Option, 1320, 360, 1215, 390, DarkRed, LightYellow, Arial15b, "neen", 0, nullptr,
         "fraInstellen4"},
        {"fraInstellen", K::Frame, 1800, 5880, 2895, 1455, DarkBlue, LightYellow, FrameCaption, "geluiden ?",
         Hidden},
        {"chkGeluid", K::Check, 120, 480, 1575, 255, DarkRed, LightYellow, Arial15b, "aan / uit", Selected, nullptr,
         "fraInstellen"},
        {"cmdInstellen", K::Button, 960, 840, 1095, 495, Black, Green, {"Arial", 15.75}, "Sluiten", 0,
         nullptr, "fraInstellen"},

        // Music panel.
        {"fraMuziek", K::Frame, 240, 3840, 2295, 3495, Navy, LightYellow, {"Arial", 12, true},
         " Kies de muziek :", Hidden},
    };

    // The tune options stand from top to bottom as 0, 1, 2, 3, 4, 6, 5.
    static const int TuneTops[7] = {360, 720, 1080, 1440, 1800, 2520, 2160};
    // Indexed like TuneTops, by tune and not from top to bottom.
    static const int TuneWidths[7] = {1935, 1815, 1935, 1815, 1815, 1815, 1815};
    // Name, top and width are all looked up through t.index, so the order of tuneOptions() does
    // not decide where an option stands: tune 5 lands at 2520, below tune 6 at 2160.
    for (const TuneOption& t : tuneOptions()) {
        r.push_back({TuneNames[t.index], K::Option, 120, TuneTops[t.index], TuneWidths[t.index], 345, NoColour,
                     LightYellow, SansSerif12, t.caption, 0, nullptr, "fraMuziek"});
    }
    // The lowest option ends at 2520 + 345 = 2865, so the button at 3000 stays clear of it. A
    // further option would need this button moved and the frame made taller.
    r.push_back({"cmdMuziekKeuze", K::Button, 720, 3000, 855, 375, NoColour, NoColour, SansSerif12, "O.K.", 0,
                 nullptr, "fraMuziek"});

    // Grid cells: light yellow, navy, centred. They only show their symbol:
    // what the child sees is always what the count is made of.
    for (int i = 0; i < 50; ++i) {
        // The place comes from the cell number, not from the order of creation. The "p" is only a
        // filler: the cells start hidden, and the window sets a cell's symbol before it shows it.
        const CellPlace& c = cellPlaces()[i];
        r.push_back({CellNames[i], K::Label, c.left, c.top, 615, 585, Navy, LightYellow, Arial18b, "p",
                     Centred | Hidden});
    }

    // Nothing hidden below the play area: the values kept there (the count,
    // the target, the series' length, the animated picture's path, the right
    // and wrong marks) are kept by the series and the window themselves.
    return r;
}

} // namespace

// Turns CellMap round: from the place of each number to the number's place. Cells 0 to 24 all lie
// in the lower five rows, which is why a 25-cell series can simply show the first 25 numbers. Cell
// 29 is the top left corner, from which the window counts columns and rows: cell 0 is column 3,
// row 9 of the full grid, or row 4 when only the lower half shows.
const std::array<CellPlace, 50>& cellPlaces()
{
    static const std::array<CellPlace, 50> places = [] {
        // CellMap holds every number from 0 to 49 once, so each entry gets filled; a number
        // entered twice would leave another cell at 0, 0.
        std::array<CellPlace, 50> p{};
        for (int row = 0; row < 10; ++row)
            for (int col = 0; col < 5; ++col)
                p[CellMap[row][col]] = {240 + CellStep * col, 240 + CellStep * row};
        return p;
    }();
    return places;
}

// The index must be from 0 to 49; it is not checked.
QString cellName(int index) { return QString::fromLatin1(CellNames[index]); }

// Pairs each icon's control name with its picture in the compiled-in resources. The window also
// goes through this list to gather the icons for their touch halo, so a new icon needs an entry
// here as well as a row.
const std::array<std::pair<const char*, const char*>, 6>& iconPictures()
{
    static const std::array<std::pair<const char*, const char*>, 6> icons = {{
        {"imgInfo", ":/assets/info.png"},   {"imgMuziek", ":/assets/muziek.png"},
        {"imgMuziek2", ":/assets/muziek2.png"}, {"imgHelp", ":/assets/help.png"},
        {"imgInstellen", ":/assets/instellen.png"}, {"imgSluiten", ":/assets/sluiten.png"},
    }};
    return icons;
}

// The first number picks the option button, while the last string is a separate code that often
// differs from it: "Iers deuntje 2" is button 3 but carries "7". The two cannot be swapped.
const std::array<TuneOption, 7>& tuneOptions()
{
    static const std::array<TuneOption, 7> options = {{
        {0, "even dansen ?", "5"},
        {1, "Iers deuntje 1", "1"},
        {2, "kleine symfonie", "2"},
        {3, "Iers deuntje 2", "7"},
        {4, "piano-muziek", "4"},
        {5, "Iers deuntje 3", "3"},
        {6, "regendansje", "6"},
    }};
    return options;
}

const std::vector<ControlSpec>& rows()
{
    static const std::vector<ControlSpec> all = makeRows();
    return all;
}

void registerDesignPictures()
{
    // The comma expression runs initAssets() and yields true; as the start value of a static it
    // runs on the first call only, so calling this again does no harm.
    static const bool done = (initAssets(), true);
    Q_UNUSED(done);
}

// The window relies on fraInstellen4 being the rearmost of the five panels: it slips the cell
// marks right under it, so that they cover the cells but no panel. Controls inside a frame are not
// listed, as they move with their frame.
void stack(const ControlSet& controls)
{
    // Images, labels, the rectangle and the lines lie behind everything else.
    stackFrontToBack(controls, {"imgAnimGif0", "img03", "img02", "lblKwolte", "lblOpdracht3", "lblOpdracht2",
                                "imgInfo", "imgInstellen", "imgMuziek", "imgHelp", "imgMuziek2", "imgSluiten",
                                "shp1", "img01", "lbl2", "Line1", "Line2", "lblScore", "lblMaxScore", "lbl1",
                                "imgControle", "lblOpdracht"});
    // Raised after the first group, so every one of them lies in front of it.
    std::vector<const char*> front = {"fraMuziek",     "fraInstellen",  "fraInstellen2", "fraInstellen3",
                                      "fraInstellen4", "cmdControleer", "txtAntwoord"};
    for (int i = 49; i >= 0; --i)
        front.push_back(CellNames[i]);
    // Last in the list, so behind the cells, yet still in front of img01, which would otherwise
    // cover "Starten".
    for (const char* n : {"cmdStarten", "cmdOpnieuw", "prgBar1"})
        front.push_back(n);
    // Each raise() puts a widget on top of its siblings, so going backwards leaves the first name,
    // fraMuziek, in front. A name without a control is skipped.
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        if (QWidget* w = controls[QString::fromLatin1(*it)])
            w->raise();
}

} // namespace kwolte::MainWindowLayout
