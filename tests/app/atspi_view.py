#!/usr/bin/python3
"""What a screen reader is told about the running game, read from the AT-SPI
tree (pyatspi). Prints what it finds and ends with status 1 when something is
not as a screen-reader user needs it.

    atspi_view.py start                 only wakes the accessibility bus
    atspi_view.py exercise <zoom>       the main window during an exercise
    atspi_view.py verdict <fout|goed>   the verdict picture after an answer
    atspi_view.py window <title>        a window of the game named so
"""
import re
import sys

import pyatspi

problems = []


def problem(text):
    problems.append(text)
    print("PROBLEM: " + text)


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def game():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "kwolte":
            return app
    problem("the game is not on the accessibility bus")
    return None


def windows(app):
    return [app.getChildAtIndex(i) for i in range(app.childCount)]


def showing(app):
    return [n for w in windows(app) if "showing" in states(w) for n in walk(w) if "showing" in states(n)]


def design_point(window, x, y, zoom):
    """Where a point of the design lies on the screen, as the stage keeps it."""
    wx, wy, ww, wh = extents(window)
    ox = oy = 0
    if zoom != 1:
        w, h = int(ww / zoom), int(wh / zoom)  # Qt rounds the window down to its own pixels
        ox, oy = max(0, (w - 800) // 2), max(0, (h - 560) // 2)
    return wx + int((ox + x) * zoom + 0.5), wy + int((oy + y) * zoom + 0.5)


def near(a, b, slack=1):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


def exercise(zoom):
    app = game()
    if app is None:
        return
    main = [w for w in windows(app) if w.name == "KWOLTE"]
    if not main:
        problem("no window named KWOLTE: %s" % [(w.getRoleName(), w.name) for w in windows(app)])
        return
    main = main[0]
    print("main window: [%s] '%s' at %s" % (main.getRoleName(), main.name, extents(main)))
    if main.getRole() != pyatspi.ROLE_FRAME:
        problem("the main window is a %s, not a window" % main.getRoleName())
    nodes = showing(app)

    cells = [n for n in nodes if re.fullmatch(r"vakje [1-5], rij ([1-9]|10): .", n.name or "")]
    print("%d cells, the first: [%s] '%s' at %s %s" % (len(cells), cells[0].getRoleName(), cells[0].name,
                                                       extents(cells[0]), sorted(states(cells[0]))) if cells
          else "no cells")
    if len(cells) not in (25, 50):
        problem("%d cells named by place and symbol" % len(cells))
    for cell in cells:
        if cell.getRole() != pyatspi.ROLE_LABEL or "editable" in states(cell) or "focusable" in states(cell):
            problem("cell '%s' is a %s %s" % (cell.name, cell.getRoleName(), sorted(states(cell))))
    # The top left cell of the grid as shown; 25 cells fill the lower five rows.
    first = [c for c in cells if c.name.startswith("vakje 1, rij 1:")]
    top = 256 if len(cells) == 25 else 16
    if first:
        x, y = design_point(main, 16, top, zoom)
        expected = (x, y, int(41 * zoom + 0.5), int(39 * zoom + 0.5))
        print("cell 'vakje 1, rij 1' at %s, drawn at %s" % (extents(first[0]), expected))
        if not near(extents(first[0]), expected):
            problem("the first cell is said to be at %s, drawn at %s" % (extents(first[0]), expected))

    symbol = [n for n in nodes if (n.name or "").startswith("Hoeveel keer zie je ")]
    if not symbol or symbol[0].getRole() != pyatspi.ROLE_PUSH_BUTTON:
        problem("the red symbol is no button named by the question: %s"
                % [(n.getRoleName(), n.name) for n in symbol])
    else:
        action = symbol[0].queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        print("red symbol: [%s] '%s', actions %s" % (symbol[0].getRoleName(), symbol[0].name, names))
        if "Press" not in names and "press" not in names:
            problem("the red symbol cannot be pressed: %s" % names)

    icons = [n for n in nodes if n.name in ("Over ZELMOT", "MUZIEK : aan / uit", "ACHTERGRONDMUZIEK : maak je keuze",
                                            "HELP : Uitleg", "INSTELLINGEN", "AFSLUITEN")]
    if len(icons) != 6:
        problem("%d of the 6 icons found" % len(icons))
    for icon in icons:
        if icon.description:
            problem("icon '%s' is described as '%s'" % (icon.name, icon.description))


def verdict(expected):
    app = game()
    if app is None:
        return
    found = [n for n in showing(app) if n.getRole() == pyatspi.ROLE_IMAGE and n.name in ("goed", "fout")]
    print("verdict picture: %s" % [(n.getRoleName(), n.name) for n in found])
    if [n.name for n in found] != [expected]:
        problem("the verdict picture is not named '%s'" % expected)


def window(title):
    app = game()
    if app is None:
        return
    found = [w for w in windows(app) if w.name == title and "showing" in states(w)]
    print("windows: %s" % [(w.getRoleName(), w.name) for w in windows(app) if "showing" in states(w)])
    if not found or found[0].getRole() != pyatspi.ROLE_FRAME:
        problem("no window named '%s'" % title)


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "start":
        pyatspi.Registry.getDesktop(0)
    elif what == "exercise":
        exercise(float(sys.argv[2]))
    elif what == "verdict":
        verdict(sys.argv[2])
    elif what == "window":
        window(sys.argv[2])
    sys.exit(1 if problems else 0)
