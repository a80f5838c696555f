"""What a person does with ValueForm.exe (tests/value_form.cpp, the common controls page's
example): drags the track bar's thumb and moves it by keys, steps the up-down by its arrows and by
the Up key in its text box, changes the date picker's fields by keys. Each label shows what its
control's OnChange saw; the labels, the text box and the picker's text are read from outside
(WindowSurvey.exe), the input is real (xdotool)."""

import re
import time

from driver import check, check_table, scenario, step, wait_until
from scenarios import Running

FORM = "ValueForm"


class Form(Running):
    """One ValueForm.exe started for a scenario, its controls and where its thumb starts."""

    def __init__(self, session):
        super().__init__(session, FORM + ".exe", FORM)
        m = self.main
        self.bar = m.find_one("msctls_trackbar32")
        self.arrows = m.find_one("msctls_updown32")
        self.buddy = m.find_one("Edit")
        self.picker = m.find_one("SysDateTimePick32")
        self.thumb = wait_until("the thumb's place in ValueForm's output", self._thumb,
                                expected="a line 'thumb <x> <y>'")

    def _thumb(self):
        m = re.search(r"^thumb (\d+) (\d+)", self.program.output(), re.M)
        return (True, (int(m.group(1)), int(m.group(2)))) if m else (False, self.program.output())

    def units(self, n):
        """n 96-DPI units in pixels at the program's DPI."""
        return (n * self.dpi + 48) // 96

    def texts(self, snap):
        """The labels' texts by their first word, and the text box's and the picker's texts."""
        m = snap.tops(FORM)[0]
        seen = {w.text.split(":")[0]: w.text for w in m.find("Static")}
        seen["box"] = m.find_one("Edit").text
        seen["picker"] = m.find_one("SysDateTimePick32").text
        return seen

    def expect(self, what, **want):
        """Waits until each text named in want (Volume, Copies, Due, box, picker) is as given."""
        snap = self.wait(what, lambda s: all(self.texts(s).get(k) == v for k, v in want.items()))
        seen = self.texts(snap)
        check_table(what, [(k, v, seen.get(k)) for k, v in want.items()])
        return seen


@scenario
def value_track_bar(session):
    """The track bar's thumb dragged to the right: its label shows the position OnChange saw,
    above 0; Right moves it one on, PgUp five back, End to the end (20), each shown at once."""
    f = Form(session)
    f.expect("at the start", Volume="Volume: 0")
    x, y = f.thumb
    step("drag the thumb from (%d,%d) to the right" % (x, y))
    f.desktop.xdotool("mousemove", x, y, "mousedown", 1)
    for dx in (10, 25, 40, 60):
        time.sleep(0.1)
        f.desktop.xdotool("mousemove", x + f.units(dx), y)
    time.sleep(0.1)
    f.desktop.xdotool("mouseup", 1)
    snap = f.wait("the label after the drag", lambda s: f.texts(s)["Volume"] != "Volume: 0")
    moved = int(f.texts(snap)["Volume"].split()[1])
    check("the position after a drag of 60 units over 200 for 0 to 20", True, 2 <= moved <= 12)
    f.key("Right")
    f.expect("after Right", Volume="Volume: %d" % (moved + 1))
    f.key("Prior")
    f.expect("after PgUp", Volume="Volume: %d" % max(moved + 1 - 5, 0))
    f.key("End")
    f.expect("after End", Volume="Volume: 20")
    f.click_close_box()
    f.check_ends("closed by its close box")
    session.end()


@scenario
def value_up_down(session):
    """The up-down's upper arrow clicked: its text box and its label show 2; the Up key in the
    text box: 3; the lower arrow: 2 again."""
    f = Form(session)
    f.expect("at the start", Copies="Copies: 1", box="1")
    a = f.arrows.rect
    f.click(a.l + a.width // 2, a.t + a.height // 4, "the up arrow")
    f.expect("after a click on the up arrow", Copies="Copies: 2", box="2")
    b = f.buddy.rect
    f.click(b.l + b.width // 2, b.t + b.height // 2, "the text box")
    # Up before the focus has moved would reach the track bar, which had it.
    f.wait("the focus in the text box after a click on it",
           lambda s: s.gui.get("focus") == f.buddy.hwnd)
    f.key("Up")
    f.expect("after Up in the text box", Copies="Copies: 3", box="3")
    f.click(a.l + a.width // 2, a.t + a.height * 3 // 4, "the down arrow")
    f.expect("after a click on the down arrow", Copies="Copies: 2", box="2")
    f.click_close_box()
    f.check_ends("closed by its close box")
    session.end()


@scenario
def value_date_picker(session):
    """The date picker's year clicked and moved up by the Up key, then its month (Right, Down):
    the picker and the label show each new date."""
    f = Form(session)
    f.expect("at the start", Due="Due: 2024-03-10", picker="2024-03-10")
    p = f.picker.rect
    f.click(p.l + f.units(10), p.t + p.height // 2, "the year in the date picker")
    f.key("Up")
    f.expect("after Up on the year", Due="Due: 2025-03-10", picker="2025-03-10")
    f.key("Right")
    f.key("Down")
    f.expect("after Right and Down: the month", Due="Due: 2025-02-10", picker="2025-02-10")
    f.click_close_box()
    f.check_ends("closed by its close box")
    session.end()
