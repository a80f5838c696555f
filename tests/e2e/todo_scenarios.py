"""What a person does with the example ToDo.exe (examples/todo) and what they should see; each
scenario starts its own program. The list's lines, the label, the combo box's items and the focus
are read from outside (WindowSurvey.exe), the input is real (xdotool). ToDo.exe keeps its window's
place and its last file in the test prefix's settings file, which ToDoProbe.exe (tests/support)
deletes before each start unless a scenario continues the run before (fresh=False); the probe also
reads that file and the clipboard, and drops files on the window as the shell does."""

import functools
import os
import re
import subprocess
import time

from driver import CheckFailed, Found, check, check_table, scenario, step, wait_until
from scenarios import drag_corner, restore_keyboard

CAPTION = "To-do"
WS_DISABLED = 0x08000000
PRIORITIES = ["Low", "Normal", "High"]


def line(text, priority="Normal", done=False):
    """A task's line in the list, as the program shows it."""
    return "[%s] (%s) %s" % ("x" if done else " ", priority, text)


def probe(session, *args, codes=(0,)):
    """Runs ToDoProbe.exe with args in the test's prefix; answers its exit code and output (UTF-8),
    failing on an exit code outside codes. Ended at its start (see Program.ended_at_start), it
    runs once more."""
    desktop = session.desktop
    for attempt in (1, 2):
        r = subprocess.run(desktop.emulator + [desktop.exe("ToDoProbe.exe")] + list(args),
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        if r.returncode != 1 or r.stdout:
            break
    out = r.stdout.decode("utf-8", errors="replace")
    if r.returncode not in codes:
        raise CheckFailed("ToDoProbe.exe %s" % " ".join(args), "exit code in %s" % (codes,),
                          "%d: %s" % (r.returncode, r.stderr.decode(errors="replace")[-500:]))
    return r.returncode, out


def settings_text(session):
    """The lines of the to-do's settings file, None when there is none."""
    lines = probe(session, "settings")[1].splitlines()[1:]
    return None if lines == ["missing"] else lines


def todo_scenario(fn):
    """Registers a scenario of ToDo.exe. Under Wine, once ToDo.exe has ended, the next program's
    first keys reach no one until a window is clicked (seen with APIDemo's Alt+T right after its
    start): each scenario ends with the remedy restore_keyboard applies after a kill."""
    @functools.wraps(fn)
    def run(session):
        try:
            fn(session)
        finally:
            session.end()
        restore_keyboard(session)
    return scenario(run)


class ToDo:
    """One ToDo.exe started for a scenario, its main window (it never moves) and its controls."""

    def __init__(self, session, args=(), wait_active=True, start_time=30, fresh=True,
                 exe="ToDo.exe"):
        self.session = session
        self.desktop = session.desktop
        session.inspect_name = CAPTION
        if fresh:
            step("ToDoProbe settings-clear: a first run")
            probe(session, "settings-clear")
        wait_until("windows of another ToDo.exe before the start",
                   lambda: (self.desktop.inspect(CAPTION) is None, "a window 'To-do'"),
                   expected="none")
        # A program that shows a message at start (a file it cannot open) is not active itself.
        self.program, snap = session.start_until(
            exe, "the main window 'To-do' shown%s" % (" and active" if wait_active else ""),
            lambda program: self._main_active(program, wait_active), start_time, args=args)
        self.first = snap
        self.main = snap.tops(CAPTION)[0]
        self.desktop.point_at_caption(self.main)
        self.metrics = snap.metrics
        self.program.close = self.click_close_box
        m = self.main
        self.edit, self.add = m.find_one("Edit"), m.find_one("Button", "Add")
        self.delete = m.find_one("Button", "Delete")
        self.done, self.combo = m.find_one("Button", "Done"), m.find_one("ComboBox")
        self.label = m.find_one("Static")
        self._find_list(m)

    def _find_list(self, main):
        """The list shown: an open fills the hidden spare one, which then is shown instead."""
        shown = [w for w in main.find("ListBox") if w.visible]
        check("number of visible ListBox windows", 1, len(shown))
        self.list = shown[0]
        # Every control that takes the focus, in the order Tab visits them.
        self.tab_order = [self.edit, self.add, self.list, self.delete, self.done, self.combo]

    def _main_active(self, program, active=True):
        if not program.running():
            raise CheckFailed("ToDo.exe starting", "running",
                              "ended with exit code %s" % program.proc.returncode)
        snap = self.desktop.inspect(CAPTION)
        if snap is None or not snap.tops(CAPTION):
            return False, "no visible window 'To-do'"
        if not snap.tops(CAPTION)[0].text:
            # Its title is read through the program: still busy (opening a large file, say).
            return False, "the window 'To-do' not answering yet"
        if active and snap.gui.get("active") != snap.tops(CAPTION)[0].hwnd:
            return False, "active window: %s" % snap.name_of(snap.gui.get("active"))
        # An open at the start (the last file, a file named) ends by the lists changing places:
        # a listing taken meanwhile may show none or both.
        shown = [w for w in snap.tops(CAPTION)[0].find("ListBox") if w.visible]
        if len(shown) != 1:
            return False, "%d lists shown" % len(shown)
        return True, snap

    # --- reading -----------------------------------------------------------------------------

    def snap(self):
        if not self.program.running():
            raise CheckFailed("ToDo.exe running", "running",
                              "ended with exit code %s" % self.program.proc.returncode)
        def listing():
            snap = self.desktop.inspect_present(CAPTION)
            main = snap.window(self.main.hwnd)
            shown = snap.window(self.list.hwnd)
            if main is None or (shown is not None and shown.visible):
                return True, snap
            # A listing taken while the lists change places may show none or both.
            lists = [w for w in main.find("ListBox") if w.visible]
            if len(lists) != 1:
                return False, "%d lists shown" % len(lists)
            self._find_list(main)
            return True, snap

        return wait_until("one list shown", listing, expected="1")

    def state(self, snap):
        """What a person sees of the form: the list's lines and selection, the label, the text
        box, the check box, the combo box's choice, which buttons work, and the focus."""
        w = snap.window
        focus = snap.gui.get("focus")
        lst = w(self.list.hwnd)
        return {
            "lines": lst.item_texts,
            "selected": lst.selected,
            "count": w(self.label.hwnd).text,
            "text box": w(self.edit.hwnd).text,
            "done": w(self.done.hwnd).check,
            "priority": w(self.combo.hwnd).text,
            "enabled": [c.text for c in (w(self.delete.hwnd), w(self.done.hwnd)) if c.enabled],
            "focus": next((c.cls + " " + c.text for c in self.tab_order if c.hwnd == focus),
                          snap.name_of(focus)),
        }

    def expect(self, what, **want):
        """Waits until every field of state() named in want has its value."""
        last = {}

        def probe():
            last.update(self.state(self.snap()))
            return all(last[k] == v for k, v in want.items()), None

        step("expect %s" % what)
        try:
            wait_until(what, probe)
        except CheckFailed:
            check_table(what, [(k, v, last[k]) for k, v in want.items()])
        return last

    def focus_name(self, control):
        return control.cls + " " + control.text

    # --- acting ------------------------------------------------------------------------------

    def click(self, control, what, at=None):
        x, y = at or control.rect.centre
        step("click %s at (%d,%d)" % (what, x, y))
        self.desktop.click(x, y)

    def right_click(self, what, at):
        step("right click %s at (%d,%d)" % ((what,) + at))
        self.desktop.xdotool("mousemove", at[0], at[1], "click", 3)

    def context_menu(self, opened=True):
        """The program's open context menu (a #32768 window) once it shows (opened), or None
        once none shows any more."""
        def probe():
            menus = self.snap().tops("#32768")
            if opened:
                return bool(menus), menus[0] if menus else "no menu window"
            return not menus, None if not menus else "%d menu windows" % len(menus)
        return wait_until("the context menu %s" % ("open" if opened else "closed"), probe,
                          expected="open" if opened else "closed")

    def click_first_line(self):
        self.click(self.list, "the first line", (self.list.client.l + 30, self.list.client.t + 5))

    def key(self, *keys):
        step("keys " + " ".join(keys))
        self.desktop.key(*keys)

    def type(self, text):
        step("type %r" % text)
        self.desktop.type(text)

    def type_text(self, text, what="the typed text in the text box"):
        """Types text into the text box, which has the focus, and waits until the box holds
        exactly that. xdotool lends each character the keyboard lacks a spare key for a moment,
        and on a busy machine a character can go while that key changes: then the box is emptied
        (End, Shift+Home, BackSpace) and the text typed again, at most three times in all. What
        the box holds is still what real keys typed."""
        for _ in range(2):
            self.type(text)
            seen = {}

            def probe():
                seen.update(self.state(self.snap()))
                return seen["text box"] == text, None

            try:
                wait_until(what, probe, timeout=3.0)
                return
            except CheckFailed:
                step("the box holds %r: emptied, typed again" % seen.get("text box"))
                self.key("End", "shift+Home", "BackSpace")
        self.type(text)
        self.expect(what, **{"text box": text})

    def add_by_enter(self, text):
        """Types text into the text box, which has the focus, and presses Enter."""
        self.type(text)
        self.expect("%r in the text box" % text, **{"text box": text})
        self.key("Return")

    def click_close_box(self):
        """Clicks the close box; a question about unsaved changes is answered No."""
        r, f, c = self.main.rect, self.metrics["frame"], self.metrics["caption"]
        self.click(self.main, "the close box", (r.r - f[0] - c // 2, r.t + f[1] + c // 2))
        if self.wait_question(3) is not None:
            self.key("n")

    # --- the window's title, questions and files ----------------------------------------------

    def title(self):
        return self.snap().window(self.main.hwnd).text

    def expect_title(self, title, timeout=5.0):
        step("expect the title %r" % title)
        wait_until("the title", lambda: (self.title() == title, self.title()), timeout,
                   expected=title)

    def question(self, snap):
        """The message box the program shows now (a top-level dialog of its own), or None."""
        boxes = [w for w in snap.tops("#32770") if w.find("Static")]
        return boxes[0] if boxes else None

    def wait_question(self, timeout):
        """The message box once the program shows one; None when the program ends first or none
        comes within timeout seconds."""
        def probe():
            if not self.program.running():
                return True, None
            snap = self.desktop.inspect(CAPTION)
            box = snap and self.question(snap)
            return box is not None, box
        try:
            return wait_until("a question", probe, timeout)
        except CheckFailed:
            return None

    def question_text(self, box):
        return " ".join(w.text for w in box.find("Static") if w.text)

    def expect_question(self, what, text, timeout=5):
        """Waits for the program's message box (what it comes after) and checks its text."""
        box = self.wait_question(timeout)
        if box is None:
            raise CheckFailed("the question %s" % what, "a message box", "none")
        check("the question %s" % what, text, self.question_text(box))

    def cancel_question(self):
        """Esc on the program's message box, until it is gone."""
        self.key("Escape")
        wait_until("the question answered", lambda: (
            self.question(self.snap()) is None, "still shown"), expected="gone")

    def file_dialog(self, keys, path):
        """Opens a file dialog by keys, types path into its file name field and presses Enter."""
        self.key(keys)
        snap = wait_until("the file dialog", lambda: (
            bool(self.snap().tops("#32770")), None), 10)
        del snap
        self.type(path)
        self.key("Return")
        wait_until("the file dialog closed", lambda: (
            not self.snap().tops("#32770"), "a dialog still open"), 10, expected="none")


@todo_scenario
def todo_add_and_delete(session):
    """The form after start; Add by a click and by Enter in the text box (the default button);
    an empty text adds nothing; the count follows; select and delete down to an empty list."""
    app = ToDo(session)
    m = app.main
    check_table("the to-do window after start", [
        ("caption", "Untitled - " + CAPTION, m.text),
        ("combo box items", PRIORITIES, app.combo.item_texts),
        ("Add is the default button (BS_DEFPUSHBUTTON)", 1, app.add.style & 0x0F),
        ("the label", "0 items", app.label.text),
        ("no line", [], app.list.item_texts),
    ])
    app.expect("the empty form, the focus in the text box", lines=[], count="0 items",
               priority="Normal", enabled=[], focus=app.focus_name(app.edit))

    app.type("Buy milk")
    app.expect("the typed text", **{"text box": "Buy milk"})
    app.click(app.add, "Add")
    app.expect("one task after Add, the text box empty and focused again",
               lines=[line("Buy milk")], count="1 item", **{"text box": ""},
               focus=app.focus_name(app.edit))
    app.add_by_enter("Call Bob")
    app.expect("a second task after Enter in the text box",
               lines=[line("Buy milk"), line("Call Bob")], count="2 items", **{"text box": ""})
    app.key("Return")
    app.key("space", "BackSpace", "Return")  # a blank typed and taken back: still empty
    app.add_by_enter("Walk")
    app.expect("Enter in the empty text box adds nothing",
               lines=[line("Buy milk"), line("Call Bob"), line("Walk")], count="3 items")

    app.click_first_line()
    app.expect("the first task selected, Delete and Done working", selected=0,
               enabled=["Delete", "Done"], focus=app.focus_name(app.list))
    app.click(app.delete, "Delete")
    app.expect("the first task deleted, the next one selected",
               lines=[line("Call Bob"), line("Walk")], count="2 items", selected=0,
               focus=app.focus_name(app.list))
    app.key("End")
    app.expect("the last task selected by End", selected=1)
    app.key("Delete")
    app.expect("the last task deleted by the Del key, the one before selected",
               lines=[line("Call Bob")], count="1 item", selected=0)
    app.key("alt+e", "d")
    app.expect("the list empty after Edit, Delete; Delete and Done disabled, the focus back in "
               "the text box",
               lines=[], count="0 items", selected=-1, enabled=[], done=0,
               focus=app.focus_name(app.edit))


@todo_scenario
def todo_done_and_priority(session):
    """Done marks the selected task (click and Space), the combo box changes its priority by the
    keyboard; a new task takes the priority shown. The guide's picture is taken here."""
    app = ToDo(session)
    for text in ("Buy milk", "Call Bob", "Water the plants"):
        app.add_by_enter(text)
    app.expect("three tasks", count="3 items",
               lines=[line("Buy milk"), line("Call Bob"), line("Water the plants")])
    app.click_first_line()
    app.click(app.done, "Done", (app.done.rect.l + 7, app.done.rect.centre[1]))
    app.expect("the first task done", done=1, selected=0, focus=app.focus_name(app.done),
               lines=[line("Buy milk", done=True), line("Call Bob"), line("Water the plants")])
    app.key("space")
    app.expect("Space takes the mark away again", done=0,
               lines=[line("Buy milk"), line("Call Bob"), line("Water the plants")])
    app.key("space")
    app.expect("and Space sets it", done=1, lines=[line("Buy milk", done=True), line("Call Bob"),
                                                   line("Water the plants")])

    app.key("Tab")
    app.expect("the focus on the combo box", focus=app.focus_name(app.combo))
    for keys, priority in ((("Down",), "High"), (("Home",), "Low"), (("Down",), "Normal"),
                           (("alt+Down", "Down", "Return"), "High")):
        app.key(*keys)
        app.expect("priority %s after %s" % (priority, ", ".join(keys)), priority=priority,
                   selected=0, done=1, lines=[line("Buy milk", priority, True), line("Call Bob"),
                                              line("Water the plants")])

    app.click_first_line()
    app.key("Down")
    app.expect("the second task selected by Down: its state shown", selected=1, done=0,
               priority="Normal")
    app.click(app.edit, "the text box")
    app.add_by_enter("Pay rent")
    app.expect("a new task with the priority shown", count="4 items",
               lines=[line("Buy milk", "High", True), line("Call Bob"),
                      line("Water the plants"), line("Pay rent")])
    snap = app.snap()
    image = app.desktop.screenshot()
    session.picture("screenshot-todo.png", image.crop(snap.window(app.main.hwnd).rect))


@todo_scenario
def todo_tab_order(session):
    """Tab visits every control in order and wraps; Shift+Tab goes back."""
    app = ToDo(session)
    app.add_by_enter("Buy milk")
    app.click_first_line()
    app.expect("a task selected: every control takes the focus", enabled=["Delete", "Done"])
    app.click(app.edit, "the text box")
    order = app.tab_order
    for i in range(len(order)):
        target = order[(i + 1) % len(order)]
        app.key("Tab")
        app.expect("the focus on %s after Tab" % app.focus_name(target),
                   focus=app.focus_name(target))
    for target in reversed(order):
        app.key("shift+Tab")
        app.expect("the focus on %s after Shift+Tab" % app.focus_name(target),
                   focus=app.focus_name(target))


# Characters outside the ANSI code page (1252): Latin ones it has, and CJK ones it lacks.
NON_ASCII = "Größe 価格"


@todo_scenario
def todo_non_ascii(session):
    """Text typed outside the ANSI code page reaches the text box whole and is added: the list
    keeps its bytes (UTF-8). The list box is an ANSI window, so without the UTF-8 code page (a
    manifest) it shows those bytes read as code page 1252."""
    app = ToDo(session)
    app.type_text(NON_ASCII, "the typed text in the text box, exactly")
    app.key("Return")
    shown = app.expect("one task", count="1 item")["lines"]
    exact = line(NON_ASCII)
    as_1252 = exact.encode("utf-8").decode("cp1252", errors="replace")
    step("the list shows %r" % shown)
    if shown != [exact] and shown != [as_1252]:
        raise CheckFailed("the task's line, every byte kept", Found(
            "%r (UTF-8 code page) or %r (code page 1252)" % (exact, as_1252)), shown)


def windows_path(path):
    """The Wine path of a host path (drive Z: is the host's root)."""
    return "Z:" + path.replace("/", "\\")


@todo_scenario
def todo_resize(session):
    """Dragging the window's corner: the list grows with the window, the text box with its width,
    the buttons keep to the right edge and the count to the bottom; it never gets smaller than
    its first size."""
    app = ToDo(session)
    first = app.snap().window(app.main.hwnd)
    before = {c.hwnd: c.rect for c in first.descendants()}
    client = first.client

    def drag(dx, dy):
        return drag_corner(app.desktop, app.snap, app.main.hwnd, dx, dy)

    snap = drag(120, 80)
    now = snap.window(app.main.hwnd)
    dw, dh = now.client.width - client.width, now.client.height - client.height
    step("the client area grew by (%d,%d)" % (dw, dh))
    if dw <= 0 or dh <= 0:
        raise CheckFailed("the client area after the drag", "larger", now.client)

    def moved(rect, dl, dt, dr, db):
        return (rect.l + dl, rect.t + dt, rect.r + dr, rect.b + db)

    rows = []
    for control, name, shift in (
            (app.edit, "the text box", (0, 0, dw, 0)), (app.add, "Add", (dw, 0, dw, 0)),
            (app.list, "the list", (0, 0, dw, dh)), (app.delete, "Delete", (dw, 0, dw, 0)),
            (app.done, "Done", (dw, 0, dw, 0)), (app.combo, "the combo box", (dw, 0, dw, 0)),
            (app.label, "the count", (0, dh, 0, dh))):
        rows.append((name, moved(before[control.hwnd], *shift),
                     tuple(snap.window(control.hwnd).rect)))
    check_table("the controls after the window grew", rows)

    snap = drag(-400, -400)
    now = snap.window(app.main.hwnd)
    check("the client area after a drag far smaller", client.size, now.client.size)
    check_table("the controls back where they were", [
        (c.cls + " " + c.text, tuple(before[c.hwnd]), tuple(snap.window(c.hwnd).rect))
        for c in first.descendants()])


@todo_scenario
def todo_save_and_open(session):
    """Ctrl+S saves the list through the save dialog: the file holds every task byte for byte
    (UTF-8, one a line); a fresh program opens it with Ctrl+O, another from its command line."""
    path = os.path.join(session.shots, "todo-save.todo")
    if os.path.exists(path):
        os.remove(path)
    app = ToDo(session)
    app.expect_title("Untitled - To-do")
    app.add_by_enter("Buy milk")
    app.expect_title("*Untitled - To-do")
    app.type_text(NON_ASCII)
    app.key("Return")
    app.click_first_line()
    app.click(app.done, "Done", (app.done.rect.l + 7, app.done.rect.centre[1]))
    app.expect("the first task done", done=1, selected=0)
    app.file_dialog("ctrl+s", windows_path(path))
    app.expect_title("todo-save.todo - To-do")
    want = "[x]\tNormal\tBuy milk\r\n[ ]\tNormal\t%s\r\n" % NON_ASCII
    with open(path, "rb") as f:
        check("the file's bytes", want.encode("utf-8"), f.read())
    lines = [line("Buy milk", done=True), line(NON_ASCII)]
    shown = app.expect("the list as saved", count="2 items")["lines"]
    app.click_close_box()
    check("ToDo.exe's exit code after a saved list", 0, app.program.wait_exit(10))

    app = ToDo(session)
    app.file_dialog("ctrl+o", windows_path(path))
    app.expect_title("todo-save.todo - To-do")
    app.expect("every task back", count="2 items", lines=shown)
    app.click_close_box()
    check("ToDo.exe's exit code", 0, app.program.wait_exit(10))

    app = ToDo(session, args=[windows_path(path)])
    app.expect("every task back from the file on the command line", count="2 items", lines=shown)
    app.expect_title("todo-save.todo - To-do")
    if shown != lines:
        step("the list box shows the UTF-8 bytes in the ANSI code page: %r" % shown)


@todo_scenario
def todo_unsaved_changes(session):
    """Closing with unsaved changes asks first: Cancel keeps the program and its list, No ends
    it without saving."""
    app = ToDo(session)
    app.add_by_enter("Buy milk")
    app.expect("one task", count="1 item")
    r, f, c = app.main.rect, app.metrics["frame"], app.metrics["caption"]
    app.click(app.main, "the close box", (r.r - f[0] - c // 2, r.t + f[1] + c // 2))
    app.expect_question("before closing", "Save the changes to Untitled?")
    app.cancel_question()
    app.expect("the list kept after Cancel", count="1 item", lines=[line("Buy milk")])
    app.key("ctrl+n")
    box = app.wait_question(5)
    if box is None:
        raise CheckFailed("the question before New", "a message box", "none")
    app.key("n")
    app.expect("an empty list after New, its changes not saved", count="0 items", lines=[])
    app.expect_title("Untitled - To-do")
    app.add_by_enter("Call Bob")
    app.expect_title("*Untitled - To-do")
    app.click_close_box()
    check("ToDo.exe's exit code after No", 0, app.program.wait_exit(10))


@todo_scenario
def todo_bad_files(session):
    """Files the program cannot take give a message box and lose nothing: invalid UTF-8 and a
    line over the limit are not opened, a read-only file is not replaced; a file of 100,000
    tasks opens whole."""
    folder = session.shots

    def write(name, data):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            os.chmod(path, 0o644)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def answer_error(app, what, words):
        box = app.wait_question(10)
        if box is None:
            raise CheckFailed(what, "a message box", "none")
        text = app.question_text(box)
        step("the message: %r" % text)
        for w in words:
            if w not in text:
                raise CheckFailed(what, Found("a message with %r" % w), text)
        app.key("Return")
        wait_until("the message answered", lambda: (
            app.question(app.snap()) is None, "still shown"), expected="gone")

    for name, data, words in (
            ("bad-utf8.todo", b"[ ]\tNormal\tBuy \xff milk\r\n", ["Could not open", "line 1"]),
            ("too-long.todo", b"[ ]\tNormal\t" + b"x" * (1 << 20) + b"\r\n",
             ["Could not open", "line 1"])):
        app = ToDo(session, args=[windows_path(write(name, data))], wait_active=False)
        answer_error(app, "the message about %s" % name, words)
        app.expect("an empty list after %s" % name, count="0 items", lines=[])
        app.expect_title("Untitled - To-do")
        app.click_close_box()
        check("ToDo.exe's exit code", 0, app.program.wait_exit(10))

    saved = b"[ ]\tHigh\tKeep me\r\n"
    path = write("read-only.todo", saved)
    os.chmod(path, 0o444)
    app = ToDo(session, args=[windows_path(path)])
    app.expect("the read-only file opened", count="1 item", lines=[line("Keep me", "High")])
    app.add_by_enter("Lost?")
    app.expect_title("*read-only.todo - To-do")
    app.key("ctrl+s")
    answer_error(app, "the message about the read-only file", ["Could not save", "read-only"])
    app.expect_title("*read-only.todo - To-do")
    with open(path, "rb") as f:
        check("the read-only file's bytes after the save", saved, f.read())
    app.click_close_box()
    check("ToDo.exe's exit code", 0, app.program.wait_exit(10))
    os.chmod(path, 0o644)

    many = b"".join(b"[ ]\tLow\tTask %d\r\n" % i for i in range(100000))
    app = ToDo(session, args=[windows_path(write("many.todo", many))], start_time=90)
    app.expect_title("many.todo - To-do", 60)
    snap = app.expect("100,000 tasks", count="100000 items")
    check("the list's items", 100000, app.snap().window(app.list.hwnd).items)
    check("its first lines", [line("Task %d" % i, "Low") for i in range(3)], snap["lines"][:3])
    app.click_close_box()
    start = time.monotonic()
    check("ToDo.exe's exit code after 100,000 tasks", 0, app.program.wait_exit(60))
    step("it ended %.1f s after the close box" % (time.monotonic() - start))


@todo_scenario
def todo_context_menu(session):
    """The list's context menu (TPopupMenu): a right click on a task selects it and opens the
    menu with its corner at the pointer, Done marks the task; Shift+F10 opens it under the
    selected task and Delete deletes that; the menu key opens it too and Esc closes it."""
    app = ToDo(session)
    for text in ("Buy milk", "Call Bob", "Walk"):
        app.add_by_enter(text)
    app.expect("three tasks", count="3 items", selected=-1)
    client = app.list.client
    at = (client.l + 30, client.t + 5)
    app.right_click("the first line", at)
    menu = app.context_menu()
    check("the menu's top left corner", at, (menu.rect.l, menu.rect.t))
    app.expect("the task under the pointer selected", selected=0, done=0)
    app.key("d")
    app.context_menu(opened=False)
    app.expect("the first task done by the menu's Done", done=1, selected=0,
               lines=[line("Buy milk", done=True), line("Call Bob"), line("Walk")])

    app.click_first_line()
    app.key("Down")
    app.expect("the second task selected in the focused list", selected=1, done=0,
               focus=app.focus_name(app.list))
    app.key("shift+F10")
    menu = app.context_menu()
    step("the menu at (%d,%d), the list's client area %s" % (menu.rect.l, menu.rect.t, client))
    check_table("the menu opened by Shift+F10, under the selected (second) task", [
        ("its left edge: the list's", client.l, menu.rect.l),
        ("its top: below the first line, within the list", True,
         at[1] < menu.rect.t <= client.b),
    ])
    app.key("l")
    app.context_menu(opened=False)
    app.expect("the second task deleted by the menu's Delete, the next one selected",
               lines=[line("Buy milk", done=True), line("Walk")], count="2 items", selected=1)

    app.key("Menu")
    menu = app.context_menu()
    check("the menu key's menu: its left edge the list's", client.l, menu.rect.l)
    app.key("Escape")
    app.context_menu(opened=False)
    app.expect("Esc closed the menu, nothing changed", count="2 items", selected=1,
               lines=[line("Buy milk", done=True), line("Walk")])


@todo_scenario
def todo_exit_by_menu(session):
    """File, Exit goes the close box's way (Close sends WM_CLOSE): with unsaved changes it asks
    first; Cancel keeps the program and its list, No ends it with exit code 0."""
    app = ToDo(session)
    app.add_by_enter("Buy milk")
    app.expect("one task", count="1 item")
    app.key("alt+f", "x")
    app.expect_question("after File, Exit", "Save the changes to Untitled?")
    app.cancel_question()
    app.expect("the program and its list kept after Cancel", count="1 item",
               lines=[line("Buy milk")])
    app.key("alt+f", "x")
    app.expect_question("after File, Exit again", "Save the changes to Untitled?")
    app.key("n")
    check("ToDo.exe's exit code after File, Exit and No", 0, app.program.wait_exit(10))


@todo_scenario
def todo_window_place(session):
    """The window's place is kept across runs: sized by its corner and closed, the next run opens
    it with that rectangle; the settings file holds it as "window=l t r b dpi 0"."""
    app = ToDo(session)
    before = app.snap().window(app.main.hwnd).rect
    snap = drag_corner(app.desktop, app.snap, app.main.hwnd, 90, 60)
    app.main = snap.window(app.main.hwnd)  # where the close box is now
    sized = app.main.rect
    step("the window from %s to %s" % (before, sized))
    if sized.size == before.size:
        raise CheckFailed("the window after the drag", "another size", sized)
    app.click_close_box()
    check("ToDo.exe's exit code", 0, app.program.wait_exit(10))
    saved = [l for l in settings_text(session) or [] if l.startswith("window=")]
    check("the place in the settings file", ["window=%d %d %d %d %d 0" % (
        sized + (snap.dpi,))], saved)

    app = ToDo(session, fresh=False)
    check("the window's rectangle in the second run", sized, app.snap().window(app.main.hwnd).rect)
    app.expect_title("Untitled - To-do")
    app.click_close_box()
    check("ToDo.exe's exit code", 0, app.program.wait_exit(10))


@todo_scenario
def todo_last_file(session):
    """The list's file is kept across runs: a run that ends with a file open makes the next run,
    started without one, open it again; a run that ends untitled (File, New) leaves none."""
    path = os.path.join(session.shots, "todo-last.todo")
    with open(path, "wb") as f:
        f.write(("[ ]\tHigh\tPay rent\r\n[x]\tLow\t%s\r\n" % NON_ASCII).encode("utf-8"))
    app = ToDo(session, args=[windows_path(path)])
    app.expect_title("todo-last.todo - To-do")
    shown = app.expect("the file's tasks", count="2 items")["lines"]
    app.click_close_box()
    check("ToDo.exe's exit code", 0, app.program.wait_exit(10))
    check("the last file in the settings", ["last file=" + windows_path(path).replace(
        "\\", "\\\\")], [l for l in settings_text(session) or [] if l.startswith("last file=")])

    app = ToDo(session, fresh=False)
    app.expect_title("todo-last.todo - To-do")
    app.expect("the last file's tasks again", count="2 items", lines=shown)
    app.key("ctrl+n")
    app.expect_title("Untitled - To-do")
    app.click_close_box()
    check("ToDo.exe's exit code", 0, app.program.wait_exit(10))

    app = ToDo(session, fresh=False)
    app.expect("no file after a run that ended untitled", count="0 items", lines=[])
    app.expect_title("Untitled - To-do")


@todo_scenario
def todo_copy(session):
    """Ctrl+C in the list puts the selected task's text (not its line) on the clipboard, UTF-8
    kept; without a selected task it changes nothing; Ctrl+C in the text box stays the edit's."""
    app = ToDo(session)
    app.add_by_enter("Buy milk")
    app.type_text(NON_ASCII)
    app.key("Return")
    app.expect("two tasks", count="2 items")
    app.type("Old")
    app.key("shift+Home", "ctrl+c")
    wait_until("the text box's Ctrl+C", lambda: (
        probe(session, "clipboard", codes=(0, 2))[1] == "Old", None), expected="'Old'")
    app.key("Tab", "Tab")
    app.expect("the focus in the list, no task selected", focus=app.focus_name(app.list),
               selected=-1)
    app.key("ctrl+c")
    time.sleep(0.5)
    check("the clipboard after Ctrl+C without a selected task", "Old",
          probe(session, "clipboard", codes=(0, 2))[1])
    app.click_first_line()
    app.key("ctrl+c")
    wait_until("the first task's text on the clipboard", lambda: (
        probe(session, "clipboard")[1] == "Buy milk",
        probe(session, "clipboard", codes=(0, 2))[1]), expected="'Buy milk'")
    app.key("Down", "ctrl+c")
    wait_until("the second task's text on the clipboard", lambda: (
        probe(session, "clipboard")[1] == NON_ASCII,
        probe(session, "clipboard", codes=(0, 2))[1]), expected=repr(NON_ASCII))
    app.expect("the list as it was", count="2 items", selected=1, **{"text box": "Old"})


@todo_scenario
def todo_drop(session):
    """A file dropped on the window opens, after the question about unsaved changes; a file it
    cannot read gives a message and keeps the list. The drop is a real HDROP, a DROPFILES block
    in global memory as the shell makes it in the target's process, posted as WM_DROPFILES: the
    example's window runs in ToDoDropHost.exe (tests/support), which makes the block from the
    paths ToDoProbe.exe sends it (Wine cannot drag from outside)."""
    path = os.path.join(session.shots, "todo-drop.todo")
    with open(path, "wb") as f:
        f.write(b"[ ]\tHigh\tPay rent\r\n[x]\tLow\tWalk\r\n")
    app = ToDo(session, exe="ToDoDropHost.exe")
    app.add_by_enter("Buy milk")
    app.expect_title("*Untitled - To-do")
    step("drop %s" % path)
    probe(session, "drop", "40", "60", windows_path(path))
    app.expect_question("before the drop opens", "Save the changes to Untitled?")
    app.key("n")
    app.expect_title("todo-drop.todo - To-do")
    app.expect("the dropped file's tasks", count="2 items",
               lines=[line("Pay rent", "High"), line("Walk", "Low", True)])

    bad = os.path.join(session.shots, "todo-drop-bad.todo")
    with open(bad, "wb") as f:
        f.write(b"not a task\r\n")
    probe(session, "drop", "40", "60", windows_path(bad))
    box = app.wait_question(5)
    if box is None:
        raise CheckFailed("the message about the bad file", "a message box", "none")
    text = app.question_text(box)
    if "Could not open" not in text or "line 1" not in text:
        raise CheckFailed("the message about the bad file", "'Could not open ... line 1'", text)
    app.key("Return")
    app.expect_title("todo-drop.todo - To-do")
    app.expect("the list kept", count="2 items",
               lines=[line("Pay rent", "High"), line("Walk", "Low", True)])


@todo_scenario
def todo_open_in_background(session):
    """A file of 100,000 tasks opens while the window answers: ToDoProbe.exe sends WM_NULL to it
    from outside every 20 ms and keeps the longest wait for an answer, at most 100 ms; the status
    bar shows how far the open is, and the tasks shown before stay until the new list is complete.
    Esc during an open leaves the list, the file and the title as they were. Run alone (CTest's
    RUN_SERIAL): the figure is the window's, not the machine's other work."""
    many = os.path.join(session.shots, "background-many.todo")
    if not os.path.exists(many):  # made once per build tree
        with open(many + ".part", "wb") as f:
            f.write(b"".join(b"[%s]\t%s\tTask %d\r\n" % (
                b"x" if i % 7 == 0 else b" ", PRIORITIES[i % 3].encode(), i)
                for i in range(100000)))
        os.replace(many + ".part", many)
    old = os.path.join(session.shots, "background-old.todo")
    with open(old, "wb") as f:
        f.write(b"[ ]\tHigh\tPay rent\r\n[x]\tLow\tWalk\r\n")
    old_lines = [line("Pay rent", "High"), line("Walk", "Low", True)]
    app = ToDo(session, args=[windows_path(old)])
    app.expect("the old tasks", count="2 items", lines=old_lines)
    app.expect_title("background-old.todo - To-do")

    def status():
        bars = app.snap().window(app.main.hwnd).find("msctls_statusbar32")
        return bars[0].text if bars else None

    desktop = session.desktop

    def start_open():
        """Chooses the large file in File, Open and returns once the status bar says it opens,
        as ToDoProbe.exe sees it from before the file is chosen (a listing of the windows reads
        every line of the list being filled: too slow to catch the open)."""
        app.key("ctrl+o")
        wait_until("the file dialog", lambda: (bool(app.snap().tops("#32770")), None), 10)
        app.type(windows_path(many))
        waiting = subprocess.Popen(
            desktop.emulator + [desktop.exe("ToDoProbe.exe"), "wait-opening", "20"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            time.sleep(0.5)  # the probe running
            app.key("Return")
            code = waiting.wait(30)
        finally:
            if waiting.poll() is None:
                waiting.kill()
        check("ToDoProbe wait-opening's exit code (0: the status bar said Opening)", 0, code)

    # Esc during an open.
    start_open()
    app.key("Escape")
    wait_until("the status bar after Esc", lambda: (status() == "Open cancelled", status()),
               expected="'Open cancelled'")
    time.sleep(1.0)  # an open not stopped would have gone on meanwhile
    app.expect("the old tasks after Esc", count="2 items", lines=old_lines)
    app.expect_title("background-old.todo - To-do")

    out = os.path.join(session.shots, "todo_open_in_background-ping.txt")
    with open(out, "wb") as f:
        ping = subprocess.Popen(desktop.emulator + [
            desktop.exe("ToDoProbe.exe"), "ping", "100000", "60"],
            stdin=subprocess.DEVNULL, stdout=f, stderr=subprocess.STDOUT)
    try:
        time.sleep(0.5)  # pinging before the open starts
        app.file_dialog("ctrl+o", windows_path(many))
        code = ping.wait(90)
    finally:
        if ping.poll() is None:
            ping.kill()
    with open(out, "rb") as f:
        report = f.read().decode("utf-8", errors="replace").splitlines()
    step("ToDoProbe ping: %s" % " / ".join(report))
    check("ToDoProbe ping's exit code (0: the list complete in time)", 0, code)
    figures = re.match(r"longest (\d+) ms while opening, \d+ ms in all; \d+ pings, (\d+) while "
                       r"opening, (\d+) of them", report[0])
    if not figures:
        raise CheckFailed("ToDoProbe ping's report", "its figures", report[0])
    longest, while_opening, other = (int(n) for n in figures.groups())
    if longest > 100:
        raise CheckFailed("the longest wait for an answer while 100,000 tasks open",
                          "at most 100 ms", "%d ms" % longest)
    if while_opening < 10:
        raise CheckFailed("pings answered while the status bar said Opening", "10 or more",
                          while_opening)
    check("pings that saw another list than the old one while the file opened", 0, other)
    check("the list's lines, first and last", ["100000 lines", line("Task 0", "Low", True),
                                               line("Task 99999", "Low")], report[1:4])
    app.expect_title("background-many.todo - To-do", 20)
    app.expect("the opened list", count="100000 items")
    wait_until("the status bar after the open", lambda: (status() == "", status()),
               expected="''")

    # A task added while a file opens is not lost unasked: the question comes before the new
    # list replaces it.
    app.key("ctrl+n")
    app.expect("a new list", count="0 items", lines=[])
    app.click(app.edit, "the text box")
    app.key("ctrl+o")
    wait_until("the file dialog", lambda: (bool(app.snap().tops("#32770")), None), 10)
    app.type(windows_path(old))
    app.key("Return")
    app.expect("the old tasks again", count="2 items", lines=old_lines)
    start_open()
    app.type("Extra")
    app.key("Return")
    app.expect_question("at the end of the open", "Save the changes to background-old.todo?", 20)
    app.key("n")
    app.expect_title("background-many.todo - To-do", 20)
    app.expect("the opened list", count="100000 items")
