#pragma once

#include <QColor>
#include <QHash>
#include <QString>
#include <QWidget>

class QLabel;

#include <initializer_list>
#include <vector>

namespace kwolte {

// Window designs are written as tables of these rows; buildControls() turns a
// table into widgets named after the rows, so code and tests find them by name
// (findChild<QLabel*>("lblScore")). Places and sizes are in twips.

enum class Kind {
    Label,      // QLabel
    Link,       // ClickableLabel: a label that reports clicks
    Button,     // QPushButton; a back colour paints the face
    TextBox,    // QLineEdit
    TextArea,   // QPlainTextEdit, multi-line with a vertical scroll bar
    Image,      // ImageBox
    Icon,       // QToolButton showing a picture at its own size; its tool tip names it
    Frame,      // QGroupBox
    Option,     // QRadioButton; one selected per parent
    Check,      // QCheckBox
    Progress,   // QProgressBar
    Rectangle,  // filled QFrame with a thin black border
    Line,       // filled QFrame standing in for a 2-pixel line
    Panel,      // plain QWidget used as a container
};

enum Flag : unsigned {
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Centred = 1u << 2,
    AutoSize = 1u << 3,
    Transparent = 1u << 4,
    WordWrap = 1u << 5,
    Stretch = 1u << 6,
    Border = 1u << 7,
    Selected = 1u << 8,  // option selected, check box ticked
    ReadOnly = 1u << 9,
};

struct FontSpec {
    const char* face = nullptr;  // nullptr: the toolkit's default font
    double points = 0;
    bool bold = false;
    bool underline = false;
};

constexpr QRgb NoColour = 0x01000000u;  // "leave the toolkit's colour"

// The colours the window designs use.
namespace Colours {
constexpr QRgb Black = 0xFF000000u;
constexpr QRgb White = 0xFFFFFFFFu;
constexpr QRgb Red = 0xFFFF0000u;
constexpr QRgb DarkRed = 0xFFC00000u;
constexpr QRgb Blue = 0xFF0000FFu;
constexpr QRgb DarkBlue = 0xFF0000C0u;
constexpr QRgb Navy = 0xFF000080u;
constexpr QRgb Green = 0xFF00FF00u;
constexpr QRgb Yellow = 0xFFFFFF00u;
constexpr QRgb LightYellow = 0xFFFFFFC0u;
constexpr QRgb LightCyan = 0xFFC0FFFFu;
constexpr QRgb Cyan = 0xFF00FFFFu;
constexpr QRgb LightGrey = 0xFFE0E0E0u;
constexpr QRgb Grey = 0xFF808080u;
} // namespace Colours

// The frame around the button that has the keyboard focus.
constexpr QRgb FocusFrame = Colours::DarkBlue;

// Fills the window's own surface with its design back colour.
void setBackColour(QWidget* window, QRgb colour);

struct ControlSpec {
    const char* name;
    Kind kind;
    int left, top, width, height;  // twips, relative to the parent
    QRgb fore = NoColour;
    QRgb back = NoColour;
    FontSpec font = {};
    const char* text = "";  // UTF-8
    unsigned flags = 0;
    const char* toolTip = nullptr;
    const char* parent = nullptr;  // name of an earlier row, or the window
    int maxLength = 0;             // text boxes; 0 means no limit
};

QFont makeFont(const FontSpec& wanted);

class ControlSet {
public:
    QWidget* operator[](const QString& name) const { return m_byName.value(name); }
    template <class T>
    T* get(const QString& name) const { return qobject_cast<T*>(m_byName.value(name)); }
    void insert(const QString& name, QWidget* w) { m_byName.insert(name, w); }

private:
    QHash<QString, QWidget*> m_byName;
};

// The point size the design asked for, kept on every button, option and check
// box whose caption buildControls() may have set smaller to fit.
constexpr const char* DesignedPointsProperty = "designedPoints";

// Builds every row in order; a row's parent must come before it. A caption that
// would be cut off at its designed size gets the largest quarter-point size at
// which it fits; the options of one panel share the smallest of theirs.
ControlSet buildControls(QWidget* window, const std::vector<ControlSpec>& rows);

// The size a label of plain lines needs so that none of them is cut off, in
// the font the screen really draws. At a zoom that is no whole number that
// font can come out a little taller and wider than the sizes the toolkit
// rounds it to, and a label sized by those loses the foot of its last line.
QSize screenTextSize(const QLabel* label);

// Stacks the named widgets: the first lies in front of the second, and so on.
void stackFrontToBack(const ControlSet& controls, std::initializer_list<const char*> names);

} // namespace kwolte
