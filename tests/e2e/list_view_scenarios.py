"""What a person does with the list view form (tests/list_view_form.cpp, ListViewForm.exe) and
what they should see: a report list sorted by clicks on its header, rows selected by the keyboard
and opened by Enter, and a virtual list of a million lines scrolled by keys and by the thumb. The
form's status lines say what each list did and shows; they are read from outside
(WindowSurvey.exe), the input is real (xdotool). The columns' places are the form's 96-DPI units
scaled to the prefix's DPI, so the header clicks land only where the columns really are."""

import time

from driver import check, step, wait_until
from scenarios import Running
# Registers a scenario and ends it as the to-do scenarios end theirs: the program ended, then
# the remedy for the keys of the next program.
from todo_scenarios import todo_scenario as list_view_scenario

CAPTION = "List views"
LINES = 1000000
# The report list's columns, left to right: their widths in 96-DPI units.
COLUMNS = (("Name", 120), ("Size", 80), ("Kind", 90))
# The files in the order the form adds them, with their kinds.
FILES = (("notes.txt", "Note"), ("photo.jpg", "Picture"), ("budget.xls", "Sheet"),
         ("app.exe", "Program"), ("readme.md", "Text"), ("song.mp3", "Sound"))


class Form(Running):
    """One ListViewForm.exe: its two lists (the files, then the lines), their headers and
    status lines."""

    def __init__(self, session):
        super().__init__(session, "ListViewForm.exe", CAPTION)
        lists = self.main.find("SysListView32")
        check("list views on the form", 2, len(lists))
        self.files, self.lines = lists
        self.header = self.files.find_one("SysHeader32")
        statics = self.main.find("Static")
        check("status lines on the form", 2, len(statics))
        self.file_status, self.line_status = statics

    def scale(self, units):
        return (units * self.dpi + 48) // 96

    def status(self, which):
        return self.snap().window(which.hwnd).text

    def expect(self, what, which, want, timeout=5.0):
        """Waits until the status line which reads want (a string, or a test of the text), at
        most timeout seconds."""
        step("expect %s" % what)
        test = want if callable(want) else (lambda text: text == want)

        def probe():
            text = self.status(which)
            return test(text), text
        return wait_until(what, probe, timeout=timeout,
                          expected=want if isinstance(want, str) else "as said")

    def click_column(self, index):
        """A click on the header of column index, in its middle as the units place it."""
        left = sum(w for _, w in COLUMNS[:index])
        x = self.header.rect.l + self.scale(left + COLUMNS[index][1] // 2)
        self.click(x, (self.header.rect.t + self.header.rect.b) // 2,
                   "the header of %s" % COLUMNS[index][0])

    def lines_shown(self):
        """The virtual list's status: first and last row shown, and the focused row."""
        words = self.status(self.line_status).split()
        first, last = (int(n) for n in words[1].split("-"))
        return first, last, int(words[3])


def order(names):
    return "order " + " ".join(names)


@list_view_scenario
def list_view_sort(session):
    """A click on the Name header sorts the files by name with the arrow up; a second click
    reverses the order and turns the arrow down; a click on Kind, placed in scaled units, sorts by
    kind and moves the arrow there."""
    form = Form(session)
    names = sorted(n for n, _ in FILES)
    form.expect("the files as added", form.file_status,
                "ready; %s; arrow -1 none" % order(n for n, _ in FILES))
    form.click_column(0)
    form.expect("sorted by name", form.file_status, "sorted; %s; arrow 0 up" % order(names))
    # Apart by more than the double-click time: two clicks, not a double click (which the header
    # reports as one click and a double click).
    time.sleep(0.6)
    form.click_column(0)
    form.expect("sorted by name the other way", form.file_status,
                "sorted; %s; arrow 0 down" % order(reversed(names)))
    time.sleep(0.6)
    form.click_column(2)
    by_kind = [n for n, _ in sorted(FILES, key=lambda f: f[1])]
    form.expect("sorted by kind", form.file_status, "sorted; %s; arrow 2 up" % order(by_kind))


@list_view_scenario
def list_view_keys(session):
    """A click on the first row selects it; Home, Down and Down select by the keyboard, and Enter
    opens the row selected."""
    form = Form(session)
    added = [n for n, _ in FILES]
    rows = order(added) + "; arrow -1 none"
    form.click(form.files.client.l + 30, form.header.rect.b + form.scale(8), "the first row")
    form.expect("the first row selected", form.file_status, "selected %s; %s" % (added[0], rows))
    form.key("End")
    form.expect("End selects the last row", form.file_status,
                "selected %s; %s" % (added[-1], rows))
    form.key("Home", "Down", "Down")
    form.expect("Home, Down, Down: the third row", form.file_status,
                "selected %s; %s" % (added[2], rows))
    form.key("Return")
    form.expect("Enter opens it", form.file_status, "opened %s; %s" % (added[2], rows))


# A jump across the million lines repaints the whole list; on a machine busy with other tests'
# windows its status can take longer than the usual 5 s to be read back.
JUMP_WAIT = 15.0


@list_view_scenario
def list_view_million(session):
    """The virtual list of a million lines: Ctrl+End shows the last line, Ctrl+Home the first,
    PgDn moves a page down, and the scroll bar's thumb dragged to the bottom shows the last
    lines."""
    form = Form(session)
    header = form.lines.find_one("SysHeader32")
    form.click(form.lines.client.l + 30, header.rect.b + form.scale(5), "the first line")
    form.expect("the first line focused, the top shown", form.line_status,
                lambda t: t.startswith("rows 0-") and t.endswith(" focus 0"))
    first, last, focus = form.lines_shown()
    page = last - first + 1
    check("rows the list shows at once (more than one)", True, page > 1)
    form.key("ctrl+End")
    form.expect("Ctrl+End: the last line shown and focused", form.line_status,
                "rows %d-%d focus %d" % (LINES - page, LINES - 1, LINES - 1), timeout=JUMP_WAIT)
    form.key("ctrl+Home")
    form.expect("Ctrl+Home: the first line again", form.line_status,
                "rows 0-%d focus 0" % (page - 1), timeout=JUMP_WAIT)
    # The first PgDn goes to the page's last row, the next a page further, scrolling.
    form.key("Next")
    form.expect("PgDn: the page's last row focused", form.line_status,
                "rows 0-%d focus %d" % (page - 1, page - 1), timeout=JUMP_WAIT)
    form.key("Next")
    form.expect("PgDn again: a page further", form.line_status,
                "rows %d-%d focus %d" % (page - 1, 2 * page - 2, 2 * page - 2),
                timeout=JUMP_WAIT)
    # The thumb: at the top of the vertical scroll bar, right of the client area, below its
    # arrow; dragged down to the bar's bottom arrow.
    r, c = form.lines.rect, form.lines.client
    bar = r.r - 2 - c.r  # the bar's width, also its arrows' height
    x = c.r + bar // 2
    top, bottom = r.t + 2 + bar + 3, c.b - bar - 1
    step("drag the thumb from (%d,%d) to (%d,%d)" % (x, top, x, bottom))
    form.desktop.xdotool("mousemove", x, top, "mousedown", 1)
    for y in range(top + 20, bottom, 20):
        form.desktop.xdotool("mousemove", x, y)
    form.desktop.xdotool("mousemove", x, bottom, "mouseup", 1)
    form.expect("the thumb at the bottom: the last lines shown", form.line_status,
                lambda t: t.startswith("rows %d-%d " % (LINES - page, LINES - 1)))
