"""What a person does with the example LogView.exe (examples/logview) and what they should see;
each scenario makes its files in the shots folder and starts its own program. What the window
shows (the list's rows on screen, its selection, the columns' titles and sort arrows, the status
bar's parts) is read from outside by LogViewProbe.exe (tests/support), which also reads the
settings file and the clipboard and hands a drop to LogViewDropHost.exe; the input is real
(xdotool)."""

import os
import subprocess
import time

from driver import CheckFailed, check, step, wait_until
from scenarios import Running, drag_corner
from todo_scenarios import todo_scenario as logview_scenario, windows_path

CAPTION = "LogView"


def probe(session, *args, codes=(0,)):
    """Runs LogViewProbe.exe with args; answers its output (UTF-8), failing on an exit code
    outside codes."""
    desktop = session.desktop
    for attempt in (1, 2):
        r = subprocess.run(desktop.emulator + [desktop.exe("LogViewProbe.exe")] + list(args),
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        if r.returncode != 1 or r.stdout:
            break
    if r.returncode not in codes:
        raise CheckFailed("LogViewProbe.exe %s" % " ".join(args), "exit code in %s" % (codes,),
                          "%d: %s" % (r.returncode, r.stderr.decode(errors="replace")[-500:]))
    return r.stdout.decode("utf-8", errors="replace")


def read_view(session):
    """The window as LogViewProbe reads it: rows, top, page, focused, selected (a list), columns
    (title, arrow), cells (row -> list of texts), status (a list of the parts' texts)."""
    view = {"selected": [], "columns": [], "cells": {}, "status": []}
    for line in probe(session, "view").split("\n"):
        word, _, rest = line.partition(" ")
        if word in ("rows", "top", "page", "focused", "rowtop", "rowheight"):
            view[word] = int(rest)
        elif word == "selected":
            view["selected"] = [int(n) for n in rest.split()]
        elif word == "column":
            _, arrow, title = rest.split(" ", 2)
            view["columns"].append((title, arrow))
        elif word == "cell":
            row, _, cells = rest.partition(" ")
            view["cells"][int(row)] = cells.split("\t")
        elif word == "status":
            view["status"].append(rest.partition(" ")[2])
    return view


def write_file(session, name, data):
    path = os.path.join(session.shots, name)
    with open(path, "wb") as f:
        f.write(data)
    return path


class Viewer(Running):
    """One LogView.exe (or LogViewDropHost.exe) started with args, a first run unless fresh is
    False; its filter and find boxes and its list."""

    def __init__(self, session, args=(), fresh=True, exe="LogView.exe"):
        if fresh:
            step("LogViewProbe settings-clear: a first run")
            probe(session, "settings-clear")
        self.session = session
        self.exe_args = list(args)
        super().__init__(session, exe, CAPTION)
        edits = self.main.find("Edit")
        check("text boxes on the window (filter, find)", 2, len(edits))
        self.filter, self.find = edits
        self.list = self.main.find_one("SysListView32")

    def expect(self, what, test, timeout=10.0):
        """Waits until test(view) holds for the window as read from outside; answers the view."""
        step("expect " + what)

        def look():
            view = read_view(self.session)
            return test(view), {k: view[k] for k in ("rows", "selected", "status") if k in view}
        wait_until(what, look, timeout=timeout, expected="as said")
        return read_view(self.session)

    def click_row(self, view, row, what, *modifiers):
        """A click on the visible row (its first row is at the top) with modifiers held."""
        height = view["rowheight"]
        y = self.list.client.t + view["rowtop"] + (row - view["top"]) * height + height // 2
        x = self.list.client.l + 120
        step("click %s at (%d,%d)" % (what, x, y))
        args = []
        for m in modifiers:
            args += ["keydown", m]
        args += ["mousemove", x, y, "click", 1]
        for m in modifiers:
            args += ["keyup", m]
        self.desktop.xdotool(*args)

    def click_header(self, left_units, what):
        header = self.list.find_one("SysHeader32").rect
        x = header.l + (left_units * self.dpi + 48) // 96
        self.click(x, (header.t + header.b) // 2, what)

    def type_into(self, box, text, what):
        self.click(box.rect.l + 10, (box.rect.t + box.rect.b) // 2, what)
        step("type %r" % text)
        self.desktop.type(text)


def started(session, args):
    """Running's start takes no arguments: it goes through the session with them."""
    start = session.start

    def with_args(exe="LogView.exe", inspect_name=None, args=()):
        return start(exe, inspect_name, tuple(args) or tuple(session.logview_args))
    session.logview_args = args
    session.start = with_args


def log_lines(count):
    return b"".join(b"2026-12-26 10:00:%02d.%03d INFO worker-%d request %d done\n" % (
        i // 1000 % 60, i % 1000, i % 8, i) for i in range(count))


@logview_scenario
def logview_open_and_filter(session):
    """A log of 200,000 lines named on the command line: its first rows show with their line
    numbers, the status bar counts every line; a filter typed in its box leaves the matching lines
    (the count shown follows), emptied it shows them all again."""
    path = write_file(session, "logview-open.log", log_lines(200000))
    started(session, [windows_path(path)])
    app = Viewer(session)
    view = app.expect("the first rows and every line counted", lambda v: v.get("rows") == 200000
                      and v["status"][:2] == ["200000 lines", "200000 shown"])
    check("the columns", [("Line", "none"), ("Text", "none")], view["columns"])
    check("the first row", ["1", "2026-12-26 10:00:00.000 INFO worker-0 request 0 done"],
          view["cells"].get(0))
    app.type_into(app.filter, "request 1999", "the filter box")
    # request 1999 and 19990..19999 and 199900..199999: 1 + 10 + 100.
    view = app.expect("the matching lines", lambda v: v.get("rows") == 111
                      and v["status"][1] == "111 shown")
    check("the first match", ["2000", "2026-12-26 10:00:01.999 INFO worker-7 request 1999 done"],
          view["cells"].get(0))
    app.key("End", "shift+Home", "BackSpace")
    app.expect("every line again", lambda v: v.get("rows") == 200000
               and v["status"][1] == "200000 shown")


@logview_scenario
def logview_find_next(session):
    """F3 selects the next row holding the find box's text, from the focused row on, wrapping at
    the end; a text found nowhere says so in the status bar."""
    lines = [b"start", b"error one", b"fine", b"ERROR two", b"fine", b"end"]
    path = write_file(session, "logview-find.log", b"\r\n".join(lines))
    started(session, [windows_path(path)])
    app = Viewer(session)
    app.expect("the file's lines", lambda v: v.get("rows") == 6)
    app.type_into(app.find, "error", "the find box")
    app.key("F3")
    app.expect("F3: the first match selected", lambda v: v["selected"] == [1])
    app.key("F3")
    app.expect("F3 again: the next one, whatever its case", lambda v: v["selected"] == [3])
    app.key("F3")
    app.expect("F3 at the last match: back to the first", lambda v: v["selected"] == [1])
    app.key("End", "shift+Home")
    app.desktop.type("nowhere")
    app.key("Return")
    app.expect("a text found nowhere", lambda v: v["status"][3] == "Not found: nowhere"
               and v["selected"] == [1])


@logview_scenario
def logview_sort_and_copy(session):
    """A CSV log: a column per field named by its first line; a click on a header orders the rows
    by that column (numbers as numbers) with its arrow up, a second click the other way; rows
    selected with Shift go to the clipboard with Ctrl+C, tab-separated, a line each."""
    rows = [b"id,level,message", b"10,WARN,\"disk, almost full\"", b"9,ERROR,\"said \"\"no\"\"\"",
            b"100,INFO,started"]
    path = write_file(session, "logview-sort.csv", b"\n".join(rows) + b"\n")
    started(session, [windows_path(path)])
    app = Viewer(session)
    view = app.expect("the file's lines", lambda v: v.get("rows") == 4)
    check("the columns named by the first line",
          [("Line", "none"), ("id", "none"), ("level", "none"), ("message", "none")],
          view["columns"])
    check("the quoted fields", ["3", "9", "ERROR", "said \"no\""], view["cells"].get(2))
    # The id column: right of the line number's 64 units, 120 wide.
    app.click_header(64 + 60, "the header of id")
    view = app.expect("ordered by id", lambda v: v["columns"][1][1] == "up"
                      and [v["cells"][r][0] for r in range(4)] == ["3", "2", "4", "1"])
    time.sleep(0.6)  # two clicks, not a double click
    app.click_header(64 + 60, "the header of id")
    view = app.expect("ordered by id the other way", lambda v: v["columns"][1][1] == "down"
                      and [v["cells"][r][0] for r in range(4)] == ["1", "4", "2", "3"])
    app.click_row(view, 1, "the second row (line 4)")
    app.click_row(view, 2, "the third row (line 2)", "shift")
    app.expect("two rows selected", lambda v: v["selected"] == [1, 2]
               and v["status"][2] == "2 selected")
    app.key("ctrl+c")
    wait_until("the rows on the clipboard", lambda: (
        probe(session, "clipboard", codes=(0, 2)) == "100\tINFO\tstarted\r\n10\tWARN\tdisk, almost full\r\n",
        probe(session, "clipboard", codes=(0, 2))), expected="the two rows")


@logview_scenario
def logview_drop_and_open(session):
    """A file dropped on the window opens in place of the one shown: its own columns, lines and
    caption; then File, Open (Ctrl+O) opens another through the open dialog. The drop is a real
    HDROP made in the viewer's process (LogViewDropHost.exe)."""
    path = write_file(session, "logview-drop.tsv", b"when\twhat\n1\tone\n2\ttwo\n")
    other = write_file(session, "logview-open.txt", b"alpha\r\nbeta\r\n")
    started(session, [])
    app = Viewer(session, exe="LogViewDropHost.exe")
    app.expect("an empty window", lambda v: v.get("rows") == 0)
    step("drop %s" % path)
    probe(session, "drop", windows_path(path))
    view = app.expect("the dropped file's lines", lambda v: v.get("rows") == 3)
    check("its columns", [("Line", "none"), ("when", "none"), ("what", "none")], view["columns"])
    check("its last row", ["3", "2", "two"], view["cells"].get(2))
    check("the caption", windows_path(path) + " - LogView",
          app.snap().window(app.main.hwnd).text)
    app.key("ctrl+o")
    wait_until("the open dialog", lambda: (bool(app.snap().tops("#32770")), None), 10)
    step("type %s" % windows_path(other))
    app.desktop.type(windows_path(other))
    app.key("Return")
    wait_until("the open dialog closed", lambda: (
        not app.snap().tops("#32770"), "a dialog still open"), 10, expected="none")
    view = app.expect("the chosen file's lines", lambda v: v.get("rows") == 2)
    check("its columns", [("Line", "none"), ("Text", "none")], view["columns"])
    check("its rows", [["1", "alpha"], ["2", "beta"]], [view["cells"].get(r) for r in (0, 1)])


@logview_scenario
def logview_window_place(session):
    """The window's place is kept across runs: sized by its corner and closed, the next run opens
    with that rectangle."""
    started(session, [])
    app = Viewer(session)
    before = app.snap().window(app.main.hwnd).rect
    snap = drag_corner(app.desktop, app.snap, app.main.hwnd, 90, 60)
    app.main = snap.window(app.main.hwnd)
    sized = app.main.rect
    if sized.size == before.size:
        raise CheckFailed("the window after the drag", "another size", sized)
    app.click_close_box()
    check("LogView.exe's exit code", 0, app.program.wait_exit(10))
    saved = [l for l in probe(session, "settings").splitlines() if l.startswith("window=")]
    check("the place in the settings file", ["window=%d %d %d %d %d 0" % (sized + (snap.dpi,))],
          saved)
    app = Viewer(session, fresh=False)
    check("the window's rectangle in the second run", sized, app.snap().window(app.main.hwnd).rect)
