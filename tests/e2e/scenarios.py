"""What a person does with APIDemo.exe (and with MultiWindowProbe.exe, a main window and two
modeless dialogs of the layer) and what they should see; each scenario starts its own program.
The harness (input, window listings, screenshots, waits) is driver.py."""

from driver import (CheckFailed, Found, Rect, Snapshot, check, check_table, colour_found,
                    colour_name, scenario, step, unlisted, wait_until)

CAPTION = "APIDemo"  # also the main window's class: the layer names the class after the title
DIALOG_CLASS = "ModelessDLG"
POPUP_MENU_CLASS = "#32768"
MESSAGE_BOX_CLASS = "#32770"

MENU_BAR = ("&File", "&Test!", "&Help")
# The radio items of the colour dialog, top to bottom, with the COLORREF each paints.
COLOURS = (("&Red", 0x0000FF), ("&Green", 0x008000), ("&Blue", 0xFF0000),
           ("&Aqua", 0xFFFF00), ("&Lime", 0x00FF00))
ABOUT_CAPTION = "About ..."
ABOUT_TEXT = ("OBJECT TRAVEN API PROGRAM \r\r"
              "Windows, dialogs and controls as objects,\r\r"
              "over the Win32 API.\r\r")

WS_TABSTOP = 0x00010000
WS_OVERLAPPEDWINDOW = 0x00CF0000
WS_EX_TOOLWINDOW = 0x00000080
BS_TYPEMASK = 0x0F
BS_PUSHBUTTON, BS_RADIOBUTTON, BS_GROUPBOX = 0, 4, 7

# Geometry in 96-DPI units, as the program gives it; the windows show it scaled to the DPI.
# Where the colour dialog's window sits relative to the main window's client origin, and its
# controls in its own client coordinates: x, y, width, height.
MAIN_CLIENT = (360, 260)
LIST_BOX = (10, 10, 150, 100)
TEST_FOCUS = (10, 120, 150, 30)
DIALOG_OFFSET = (200, 5)
DIALOG_CLIENT = (130, 230)
GROUP_BOX = (10, 10, 100, 170)
RADIO_GROUP = (25, 30, 80, 140)  # five items in a column, 2 apart
CLOSE_BUTTON = (10, 190, 100, 30)


def scale(units, dpi):
    """96-DPI units as pixels at dpi: MulDiv(units, dpi, 96), rounded to nearest, halves away
    from zero."""
    n = abs(units) * dpi
    return (1 if units >= 0 else -1) * ((n + 48) // 96)


def scaled(values, dpi):
    return tuple(scale(v, dpi) for v in values)


def radio_place(i, dpi):
    """Item i of the colour dialog's radio column: the group's bounds and spacing scaled, the
    layout made in pixels."""
    left, top, width, height = scaled(RADIO_GROUP, dpi)
    gap = scale(2, dpi)
    h = (height - 4 * gap) // 5
    return (left, top + i * (h + gap), width, h)


class Running:
    """One program of the layer started for a scenario (exe), whose windows are listed by the
    caption of its main window (also its class name), and what the driver has learnt about it:
    the main window (it never moves), the metrics and the colours. ready(snapshot) says when it
    has come up (default: its main window shown and active)."""

    def __init__(self, session, exe, caption, ready=None):
        self.session = session
        self.desktop = session.desktop
        self.exe, self.caption = exe, caption
        # The program of an earlier run or case may take a moment to disappear.
        wait_until("windows of another %s before the start" % exe, self._none_left,
                   expected="none")
        ready = ready or (lambda s: s.gui.get("active") == s.tops(caption)[0].hwnd)
        self.program, snap = session.start_until(
            exe, "the main window %r shown and ready" % caption,
            lambda program: self._started(program, ready), 30, inspect_name=caption)
        self.first = snap
        self.main = snap.tops(caption)[0]
        self.desktop.point_at_caption(self.main)
        self.metrics, self.colors, self.dpi = snap.metrics, snap.colors, snap.dpi
        self.program.close = self.click_close_box

    # --- reading -----------------------------------------------------------------------------

    def _started(self, program, ready):
        if not program.running():
            raise CheckFailed("%s starting" % self.exe, "running",
                              "ended with exit code %s" % program.proc.returncode)
        snap = self.desktop.inspect(self.caption)
        if snap is None:
            return False, "no window"
        if not snap.tops(self.caption):
            return False, "no visible window of class %s" % self.caption
        if not ready(snap):
            return False, describe_state(snap)
        return True, snap

    def _none_left(self):
        left = self.desktop.inspect(self.caption)
        return left is None, Found("none" if left is None else left.text)

    def snap(self):
        """The program's windows now; fails if it has ended."""
        if not self.program.running():
            raise CheckFailed("%s running" % self.exe, "running",
                              "ended with exit code %s" % self.program.proc.returncode)
        snap = self.desktop.inspect_present(self.caption)
        check("processes with a window %r" % self.caption, 1, len(snap.processes))
        return snap

    def wait(self, what, probe, timeout=5.0):
        """Waits until probe(snapshot) is true and returns that snapshot."""
        def attempt():
            snap = self.snap()
            return probe(snap), snap

        try:
            return wait_until(what, attempt, timeout)
        except CheckFailed as e:
            if isinstance(e.found, Snapshot):
                e.found = describe_state(e.found)
            raise

    # --- acting ------------------------------------------------------------------------------

    def click(self, x, y, what):
        step("click %s at (%d,%d)" % (what, x, y))
        self.desktop.click(x, y)

    def key(self, *keys):
        step("keys " + " ".join(keys))
        self.desktop.key(*keys)

    def click_close_box(self):
        # The caption buttons are drawn oddly here (no Marlett font), so only the close box's
        # place is used: the rightmost caption button.
        r, f, c = self.main.rect, self.metrics["frame"], self.metrics["caption"]
        self.click(r.r - f[0] - c // 2, r.t + f[1] + c // 2, "the close box")

    # --- checking ----------------------------------------------------------------------------

    def check_ends(self, what, timeout=10):
        code = self.program.wait_exit(timeout)
        check("%s: exit code of %s within %d s" % (what, self.exe, timeout), 0,
              "still running" if code is None else code)
        left = self.desktop.inspect(self.caption)
        check("%s: windows left" % what, "none", "none" if left is None else left.text)


class App(Running):
    """One APIDemo.exe started for a scenario, and also its controls and where the menu bar
    shows its texts."""

    def __init__(self, session):
        super().__init__(session, "APIDemo.exe", CAPTION)
        self.btnface = self.colors["btnface"]
        self.controls = [c.rect for c in self.main.children]
        texts = ", ".join(t.replace("&", "") for t in MENU_BAR)
        self.menu = wait_until("the menu bar", self._menu_bar,
                               expected="%s, left to right, as the menu font draws them" % texts)

    def _menu_bar(self):
        """Finds the three texts of the menu bar in a screenshot: the dark pixels of the band
        between caption and client area fall into groups, one per item, each of which must be
        exactly its text as the menu font draws it. Menus cannot be read from another process
        under Wine, so the screen is the one source, as it is for a person."""
        image = self.desktop.screenshot()
        bar = Rect(self.main.client.l, self.main.client.t - self.metrics["menu"],
                   self.main.client.r, self.main.client.t)
        groups = dark_groups(image, bar)
        found, places = [], {}
        for text, (rect, mask) in zip(MENU_BAR, groups):
            same = mask == trim(self.desktop.text_image(text))
            found.append("%s at x %d-%d%s" % (text.replace("&", ""), rect.l, rect.r - 1,
                                                "" if same else " (other pixels)"))
            if same:
                places[text] = rect
        found += ["more dark pixels at x %d-%d" % (r.l, r.r - 1) for r, _ in groups[len(MENU_BAR):]]
        ok = len(groups) == len(MENU_BAR) and len(places) == len(MENU_BAR)
        return ok, places if ok else Found("; ".join(found) or "no texts", image)

    # --- acting ------------------------------------------------------------------------------

    def click_menu(self, text):
        x, _ = self.menu[text].centre
        y = self.main.client.t - self.metrics["menu"] // 2
        self.click(x, y, "menu bar item %s" % text.replace("&", ""))

    def choose_from_popup(self, text, item):
        """Clicks text on the menu bar, waits for its popup menu and clicks its first item."""
        self.click_menu(text)
        snap = self.wait("the popup menu of %s open" % text.replace("&", ""),
                         lambda s: s.tops(POPUP_MENU_CLASS))
        popup = snap.tops(POPUP_MENU_CLASS)[0]
        # Each popup holds one item, filling it.
        self.click(*popup.client.centre, what="popup item %s" % item)

    def click_client(self):
        """A click on the main window where no control or dialog lies."""
        self.click(self.main.client.l + scale(80, self.dpi), self.main.client.t + scale(200, self.dpi),
                   "the main window")

    def open_dialog(self, how="menu"):
        """Test!, by the menu bar or Alt+T; returns (snapshot, the new dialog)."""
        before = {d.hwnd for d in self.snap().tops(DIALOG_CLASS)}
        if how == "menu":
            self.click_menu("&Test!")
        else:
            self.key("alt+t")
        snap = self.wait("a new SelectBkColor dialog open and active",
                         lambda s: new_dialog(s, before) and
                         s.gui.get("active") == new_dialog(s, before).hwnd)
        return snap, new_dialog(snap, before)

    def click_radio(self, dialog, index):
        r = radios(dialog)[index]
        # On the round box at its left, where a person aims.
        self.click(r.rect.l + 6, r.rect.centre[1], "%s in dialog 0x%x" % (r.text, dialog.hwnd))

    def click_close(self, dialog):
        b = dialog.find_one("Button", "&Close")
        self.click(*b.rect.centre, what="Close in dialog 0x%x" % dialog.hwnd)

    def drag_caption(self, window, left, top, steps=40, tries=3):
        """Drags window by its caption so that its top-left corner lands on (left, top);
        returns the snapshot that shows it there. Wine's move loop now and then moves a window
        twice as far as the mouse went (seen under load, with a raw C window too), so the mouse
        goes in short steps: after each one the window's place is read, and the next step aims
        at what is left, up to steps steps. Let go, the window must be there; otherwise, as a
        person would, drag it again from where it landed, a bounded number of times."""
        want = Rect(left, top, left + window.rect.width, top + window.rect.height)
        frame = self.metrics["dlgframe"][1]
        for attempt in range(tries):
            grab = (window.rect.l + 30, window.rect.t + frame + self.metrics["smcaption"] // 2)
            step("drag dialog 0x%x by its caption from (%d,%d) so that it lands at %r" %
                 ((window.hwnd,) + grab + (want,)))
            self.desktop.xdotool("mousemove", *grab)
            self.desktop.xdotool("mousedown", 1)
            try:
                snap = self.wait("dialog 0x%x being moved by the mouse" % window.hwnd,
                                 lambda s: s.gui.get("inmovesize") == 1)
                self.move_towards(window.hwnd, want, grab, snap, steps)
            finally:
                self.desktop.xdotool("mouseup", 1)
            snap = self.wait("dialog 0x%x let go" % window.hwnd,
                             lambda s: s.gui.get("inmovesize") == 0 and s.window(window.hwnd))
            window = snap.window(window.hwnd)
            if window.rect == want:
                return snap
            step("it landed at %r instead of %r" % (window.rect, want))
        raise CheckFailed("dialog 0x%x dragged by its caption, %d times" % (window.hwnd, tries),
                          want, window.rect)

    def move_towards(self, hwnd, want, mouse, snap, steps, longest=40):
        """In a move loop begun with the mouse at mouse: moves the mouse by at most longest
        pixels a step, each aimed at what is left between the window's place and want, until
        the window is there or steps steps are done."""
        at = snap.window(hwnd).rect
        for _ in range(steps):
            dx, dy = want.l - at.l, want.t - at.t
            if (dx, dy) == (0, 0):
                return
            mouse = (mouse[0] + max(-longest, min(longest, dx)),
                     mouse[1] + max(-longest, min(longest, dy)))
            self.desktop.xdotool("mousemove", *mouse)
            # The move loop follows the mouse a little later: the next step starts from the
            # place it took, or from where the window still is after a second.
            try:
                snap = self.wait("dialog 0x%x following the mouse" % hwnd,
                                 lambda s, before=at: s.window(hwnd).rect != before, 1.0)
            except CheckFailed:
                snap = self.snap()
            at = snap.window(hwnd).rect

    # --- checking ----------------------------------------------------------------------------

    def client_shows(self, colour, what, snap):
        """Waits until the main window's client area, outside its controls and the program's
        other windows (as in snap), shows colour in every pixel; returns that screenshot."""
        others = [w.rect for w in snap.tops() if w.hwnd != self.main.hwnd]

        def probe():
            image = self.desktop.screenshot()
            found = image.mismatches(self.main.client, colour, self.controls + others)
            return not found, colour_found(found, image)

        step("expect the main window's client area in %s (%s)" % (colour_name(colour), what))
        return wait_until("the main window's client area %s" % what, probe,
                          expected="every pixel %s" % colour_name(colour)).image

    def check_dialog(self, snap, dialog, checked):
        """The colour dialog as it must look, with item checked (index) checked."""
        origin = (self.main.client.l, self.main.client.t)
        dpi = self.dpi
        rows = [
            ("caption", "SelectBkColor", dialog.text),
            ("owner", self.main.hwnd, dialog.owner),
            ("tool window", WS_EX_TOOLWINDOW, dialog.exstyle & WS_EX_TOOLWINDOW),
            ("top-left corner from the main window's client origin", scaled(DIALOG_OFFSET, dpi),
             dialog.rect.relative_to(origin)[:2]),
            ("client size", scaled(DIALOG_CLIENT, dpi), dialog.client.size),
        ]
        box = dialog.find_one("Button", "SelectColor")
        rows += [("group box SelectColor at", scaled(GROUP_BOX, dpi), box.placement(dialog)),
                 ("group box style", BS_GROUPBOX, box.style & BS_TYPEMASK)]
        items = radios(dialog)
        rows.append(("radio items", [t for t, _ in COLOURS], [r.text for r in items]))
        for i, r in enumerate(items[:len(COLOURS)]):
            rows += [("%s at" % r.text, radio_place(i, dpi), r.placement(dialog)),
                     ("%s checked" % r.text, 1 if i == checked else 0, r.check),
                     ("%s visible and enabled" % r.text, (True, True), (r.visible, r.enabled))]
        close = dialog.find_one("Button", "&Close")
        rows += [("Close at", scaled(CLOSE_BUTTON, dpi), close.placement(dialog)),
                 ("Close is a push button", BS_PUSHBUTTON, close.style & BS_TYPEMASK)]
        check_table("the SelectBkColor dialog 0x%x" % dialog.hwnd, rows)

    def check_checked(self, dialog_hwnd, checked, what):
        """Waits until the dialog's radio items show exactly item checked (index) checked."""
        want = [1 if i == checked else 0 for i in range(len(COLOURS))]
        return self.wait("%s: check marks %s" % (what, want),
                         lambda s: s.window(dialog_hwnd) and
                         [r.check for r in radios(s.window(dialog_hwnd))] == want)


def new_dialog(snap, before):
    fresh = [d for d in snap.tops(DIALOG_CLASS) if d.hwnd not in before]
    return fresh[0] if len(fresh) == 1 else None


def radios(dialog):
    return [w for w in dialog.descendants()
            if w.cls.lower() == "button" and (w.style & BS_TYPEMASK) == BS_RADIOBUTTON]


def describe_state(snap):
    gui = snap.gui
    lines = ["active %s, focus %s" % (snap.name_of(gui.get("active")),
                                      snap.name_of(gui.get("focus")))]
    for w in snap.tops():
        lines.append("%r at %r" % (w, w.rect))
        lines += ["  %s check=%s" % (r.text, r.check) for r in radios(w)]
    return "\n".join(lines)


def trim(rows):
    """The rows of a '#'/'.' picture cut to the box around its '#' pixels."""
    rows = [r for r in rows]
    while rows and "#" not in rows[0]:
        rows.pop(0)
    while rows and "#" not in rows[-1]:
        rows.pop()
    if not rows:
        return []
    left = min(r.index("#") for r in rows if "#" in r)
    right = max(r.rindex("#") for r in rows if "#" in r) + 1
    return [r[left:right] for r in rows]


def dark_groups(image, band):
    """Groups of columns with dark pixels (text) in band, split at 4 or more light columns:
    [(their rectangle, their trimmed '#'/'.' picture)] left to right."""
    rows = []
    for y in range(band.t, band.b):
        row = image.row(y, band.l, band.r)
        rows.append("".join("#" if row[i] + row[i + 1] + row[i + 2] < 384 else "."
                            for i in range(0, len(row), 3)))
    columns = [x for x in range(band.width) if any(r[x] == "#" for r in rows)]
    spans = []
    for x in columns:
        if spans and x - spans[-1][1] <= 4:
            spans[-1][1] = x
        else:
            spans.append([x, x])
    groups = []
    for a, b in spans:
        picture = trim([r[a:b + 1] for r in rows])
        tops = [i for i, r in enumerate(rows) if "#" in r[a:b + 1]]
        groups.append((Rect(band.l + a, band.t + tops[0], band.l + b + 1, band.t + tops[-1] + 1),
                       picture))
    return groups


def window_state(snap):
    """What a person could see change in the windows of snap, but the focus (and the button
    styles that follow it)."""
    state = []
    for top in snap.tops(visible=False):
        for w in [top] + list(top.descendants()):
            state.append((w.hwnd, w.cls, w.text, w.visible, w.enabled, w.rect, w.client, w.check,
                          w.items))
    return state


def restore_keyboard(session):
    """Runs after a program had to be killed. Under Wine, a program killed right after one of
    its windows was dragged leaves the desktop giving keys to no one: the next program gets
    none until a window of it is clicked. One more program, clicked and closed by its close
    box, keeps that from failing the next scenario."""
    step("a program was killed: one more, clicked and closed, so that keys reach the next one")
    app = App(session)
    app.click_client()
    app.click_close_box()
    app.check_ends("the program started after a kill")


# --- the scenarios ----------------------------------------------------------------------------


@scenario
def startup(session):
    """Caption, size, place, menu bar, controls and colour of the main window after start."""
    app = App(session)
    snap, main = app.first, app.main
    sw, sh = snap.screen
    m = app.metrics
    rows = [
        ("caption", CAPTION, main.text),
        ("overlapped window with caption, system menu and frame", WS_OVERLAPPEDWINDOW,
         main.style & WS_OVERLAPPEDWINDOW),
        ("has a menu bar", True, main.menu != 0),
        ("client size", scaled(MAIN_CLIENT, app.dpi), main.client.size),
        ("client area right below caption and menu bar",
         m["frame"][1] + m["caption"] + m["menu"], main.client.t - main.rect.t),
        ("centred: left, top", ((sw - main.rect.width) // 2, (sh - main.rect.height) // 2),
         (main.rect.l, main.rect.t)),
    ]
    lists = main.find("ListBox")
    buttons = main.find("Button")
    rows += [("children", ["ListBox", "Button"], [c.cls for c in main.children])]
    if len(lists) == 1 and len(buttons) == 1:
        lb, tf = lists[0], buttons[0]
        rows += [
            ("list box at", scaled(LIST_BOX, app.dpi), lb.placement(main)),
            ("list box items", 0, lb.items),
            ("list box is a tab stop", WS_TABSTOP, lb.style & WS_TABSTOP),
            ("button text", "TestFocus", tf.text),
            ("button at", scaled(TEST_FOCUS, app.dpi), tf.placement(main)),
            ("button is a push button", BS_PUSHBUTTON, tf.style & BS_TYPEMASK),
            ("button is a tab stop", WS_TABSTOP, tf.style & WS_TABSTOP),
            ("both visible and enabled", [(True, True)] * 2,
             [(lb.visible, lb.enabled), (tf.visible, tf.enabled)]),
        ]
    check_table("the main window after start", rows)
    step("menu bar: %s" % ", ".join("%s at x %d" % (t.replace("&", ""), r.l)
                                     for t, r in sorted(app.menu.items(), key=lambda i: i[1].l)))
    image = app.client_shows(app.btnface, "the button-face colour after start", snap)
    # The empty list box shows the window colour inside its border.
    lb = lists[0]
    found = image.mismatches(lb.client, app.colors["window"])
    if found:
        raise CheckFailed("the empty list box's inside in the window colour %s" %
                          colour_name(app.colors["window"]), Found("every pixel"),
                          colour_found(found, image), image)
    session.picture("screenshot-main.png", image.crop(main.rect))


@scenario
def tab_and_esc(session):
    """Tab and Shift+Tab move the focus between list box and TestFocus; Esc changes nothing."""
    app = App(session)
    lb = app.main.find_one("ListBox")
    tf = app.main.find_one("Button", "TestFocus")
    app.click(*lb.client.centre, what="the list box")
    app.wait("focus on the list box after a click on it", lambda s: s.gui.get("focus") == lb.hwnd)
    for keys, target in (("Tab", tf), ("Tab", lb), ("shift+Tab", tf), ("shift+Tab", lb)):
        app.key(keys)
        app.wait("focus on %r after %s" % (target, keys),
                 lambda s, t=target: s.gui.get("focus") == t.hwnd and
                 s.gui.get("active") == app.main.hwnd)
    before = app.snap()
    # Tab after Esc: once the focus has moved, Esc has been handled too (input keeps its order).
    app.key("Escape", "Tab")
    after = app.wait("focus on TestFocus after Esc, Tab",
                     lambda s: s.gui.get("focus") == tf.hwnd)
    check("windows after Esc in the main window", window_state(before), window_state(after))
    check("active window after Esc", app.main.hwnd, after.gui.get("active"))
    app.client_shows(app.btnface, "unchanged after Esc", after)


@scenario
def test_menu(session):
    """Test! by the mouse on the menu bar, by Alt+T and by F10, T opens SelectBkColor at its
    place with Red checked and leaves the main window's colour alone."""
    for how in ("mouse", "Alt+T", "F10, T"):
        step("Test! by %s, in a program of its own" % how)
        app = App(session)
        before = {d.hwnd for d in app.snap().tops(DIALOG_CLASS)}
        if how == "mouse":
            app.click_menu("&Test!")
        elif how == "Alt+T":
            app.key("alt+t")
        else:
            app.key("F10")
            app.wait("menu bar in menu mode after F10", lambda s: s.gui.get("inmenu") == 1)
            app.key("t")
        snap = app.wait("SelectBkColor open and active after Test! by %s" % how,
                        lambda s: new_dialog(s, before) and
                        s.gui.get("active") == new_dialog(s, before).hwnd)
        dialog = new_dialog(snap, before)
        app.check_dialog(snap, dialog, checked=0)
        app.client_shows(app.btnface, "unchanged by opening the dialog", snap)
        session.end()


@scenario
def colours(session):
    """Each radio item, clicked, paints the main window's client area in its colour."""
    app = App(session)
    snap, dialog = app.open_dialog("keys")
    for index, (text, colour) in enumerate(COLOURS):
        app.click_radio(dialog, index)
        app.client_shows(colour, "after a click on %s" % text, snap)
        app.check_checked(dialog.hwnd, index, "after a click on %s" % text)


def text_height(image, rect, dpi):
    """The height of the dark pixels (a caption) inside rect, a border of 4 units left out."""
    inset = scale(4, dpi)
    rows = [y for y in range(rect.t + inset, rect.b - inset)
            if any(sum(image.row(y, x, x + 1)) < 384 for x in range(rect.l + inset, rect.r - inset))]
    return rows[-1] - rows[0] + 1 if rows else 0


# The TestFocus caption's height at 96 DPI, in pixels (the system font).
TEST_FOCUS_TEXT_96 = 10


@scenario
def dpi_picture(session):
    """The main window with the colour dialog open and Aqua chosen, the picture of
    docs/guide.md for the prefix's DPI: every place scaled from 96-DPI units, the captions taller
    with the DPI."""
    app = App(session)
    snap, dialog = app.open_dialog("menu")
    app.check_dialog(snap, dialog, checked=0)
    check("the main window's client size at %d DPI" % app.dpi, scaled(MAIN_CLIENT, app.dpi),
          app.main.client.size)
    aqua = 3
    app.click_radio(dialog, aqua)
    image = app.client_shows(COLOURS[aqua][1], "after Aqua", snap)
    tf = app.main.find_one("Button", "TestFocus")
    height = text_height(image, tf.rect, app.dpi)
    step("TestFocus caption %d pixels high at %d DPI" % (height, app.dpi))
    want = scale(TEST_FOCUS_TEXT_96, app.dpi)
    if not want - 1 <= height <= want + 1:
        raise CheckFailed("the TestFocus caption's height at %d DPI" % app.dpi,
                          Found("%d pixels, +-1" % want), Found("%d pixels" % height), image)
    session.picture("screenshot-%ddpi.png" % app.dpi, image.crop(app.main.rect))


@scenario
def close_and_reopen(session):
    """Close by mouse closes the dialog; Test! again opens one with the last colour checked;
    Esc in the active dialog closes it; the colour stays, and Tab works in the main window."""
    app = App(session)
    blue = 2
    snap, first = app.open_dialog("menu")
    app.click_radio(first, blue)
    app.client_shows(COLOURS[blue][1], "after Blue", snap)
    app.click_close(first)
    snap = app.wait("the dialog closed by Close", lambda s: not s.tops(DIALOG_CLASS))
    app.client_shows(COLOURS[blue][1], "still after Close", snap)
    snap, second = app.open_dialog("menu")
    check("a new dialog window after Test! again", True, second.hwnd != first.hwnd)
    app.check_dialog(snap, second, checked=blue)
    image = app.client_shows(COLOURS[blue][1], "under the reopened dialog", snap)
    session.picture("screenshot-colour-dialog.png", image.crop(app.main.rect))
    app.key("Escape")
    snap = app.wait("the active dialog closed by Esc, the main window active",
                    lambda s: not s.tops(DIALOG_CLASS) and s.gui.get("active") == app.main.hwnd)
    app.client_shows(COLOURS[blue][1], "still after Esc", snap)
    # The keyboard interface is the main window's again: Tab reaches its controls.
    controls = {c.hwnd for c in app.main.children}
    app.key("Tab")
    app.wait("focus on the list box or TestFocus after Tab in the main window",
             lambda s: s.gui.get("focus") in controls)


@scenario
def two_dialogs(session):
    """Two dialogs at once: the older one still paints; closing either one first leaves the
    other working."""
    aqua, lime, green = 3, 4, 1
    # first closed, then the colour clicked in the one left.
    for first_closed, survivor_colour in (("older", lime), ("newer", green)):
        step("two dialogs, the %s closed first, in a program of its own" % first_closed)
        app = App(session)
        _, older = app.open_dialog("menu")
        # Under Wine, activating the main window raises it over the dialogs it owns (Windows
        # keeps them above it), so each dialog is first dragged off the main window, as a
        # person who wants to see both would do; clicks then land where they aim.
        m = app.main.rect
        snap = app.drag_caption(older, m.l - 20 - older.rect.width, older.rect.t)
        snap, newer = app.open_dialog("menu")
        check("the newer dialog where the older one opened", older.rect, newer.rect)
        check("the newer dialog in front", newer.hwnd, snap.tops(DIALOG_CLASS)[0].hwnd)
        snap = app.drag_caption(newer, m.r + 20, newer.rect.t)
        older, newer = snap.window(older.hwnd), snap.window(newer.hwnd)

        app.click_radio(older, aqua)
        snap = app.check_checked(older.hwnd, aqua, "the older dialog after Aqua in it")
        app.client_shows(COLOURS[aqua][1], "Aqua clicked in the older dialog", snap)
        app.check_checked(newer.hwnd, 0, "the newer dialog keeps its own check")

        gone, left = (older, newer) if first_closed == "older" else (newer, older)
        app.click_close(gone)
        snap = app.wait("only the %s dialog closed" % first_closed,
                        lambda s: [d.hwnd for d in s.tops(DIALOG_CLASS)] == [left.hwnd])
        app.click_radio(left, survivor_colour)
        snap = app.check_checked(left.hwnd, survivor_colour, "the dialog left after a click")
        app.client_shows(COLOURS[survivor_colour][1], "clicked in the dialog left", snap)
        app.click_close(left)
        snap = app.wait("no dialog left", lambda s: not s.tops(DIALOG_CLASS))
        session.end()


@scenario
def about(session):
    """About.. from the Help menu, by mouse and by keys: the About box with its text, owned by
    the disabled main window; Enter closes it."""
    for how in ("mouse", "Alt+H, A"):
        step("About.. by %s, in a program of its own" % how)
        app = App(session)
        if how == "mouse":
            app.choose_from_popup("&Help", "About..")
        else:
            app.key("alt+h")
            app.wait("the Help popup open", lambda s: s.tops(POPUP_MENU_CLASS))
            app.key("a")
        snap = app.wait("the About box shown and active",
                        lambda s: any(b.text == ABOUT_CAPTION and s.gui.get("active") == b.hwnd
                                      for b in s.tops(MESSAGE_BOX_CLASS)))
        box = [b for b in snap.tops(MESSAGE_BOX_CLASS) if b.text == ABOUT_CAPTION][0]
        texts = [w.text for w in box.find("Static") if w.text]
        main = snap.window(app.main.hwnd)
        check_table("the About box", [
            ("owner", app.main.hwnd, box.owner),
            ("texts", [ABOUT_TEXT], texts),
            ("buttons", ["OK"], [b.text for b in box.find("Button")]),
            ("main window enabled while it is open", False, main.enabled),
        ])
        app.key("Return")
        app.wait("the About box closed by Enter, the main window enabled and active",
                 lambda s: not s.tops(MESSAGE_BOX_CLASS) and s.window(app.main.hwnd).enabled and
                 s.gui.get("active") == app.main.hwnd)
        session.end()


@scenario
def exit_program(session):
    """File, Exit with a dialog open, and the caption's close box, end the program with exit
    code 0 and leave no window."""
    for how in ("File, Exit by mouse with a dialog open", "Alt+F, X", "the close box"):
        step("%s, in a program of its own" % how)
        app = App(session)
        if how.startswith("File"):
            app.open_dialog("keys")
            app.choose_from_popup("&File", "Exit")
        elif how == "Alt+F, X":
            app.key("alt+f")
            app.wait("the File popup open", lambda s: s.tops(POPUP_MENU_CLASS))
            app.key("x")
        else:
            app.click_close_box()
        app.check_ends(how)
        session.end()


# --- several windows: MultiWindowProbe.exe -----------------------------------------------------

PROBE = "MultiWindowProbe"
# Its windows: the name its output gives each, the class, the buttons left to right.
PROBE_WINDOWS = (("main", PROBE, ("Main 1", "Main 2", "Main 3")),
                 ("A", "ProbeDialogA", ("A 1", "A 2")),
                 ("B", "ProbeDialogB", ("B 1", "B 2")))
IDCANCEL = 2


class Probe(Running):
    """MultiWindowProbe.exe: a main window and the two modeless dialogs it owns, each with its
    buttons, in RunWindowsLoop; it writes each WM_COMMAND its windows' hooks see."""

    def __init__(self, session):
        super().__init__(session, PROBE + ".exe", PROBE, ready=lambda s: all(
            len(s.tops(cls)) == 1 for _, cls, _ in PROBE_WINDOWS))
        snap = self.first
        self.windows = {name: snap.tops(cls)[0] for name, cls, _ in PROBE_WINDOWS}
        self.buttons = {t: self.windows[name].find_one("Button", t)
                        for name, _, texts in PROBE_WINDOWS for t in texts}
        tops = list(self.windows.values())
        check_table("MultiWindowProbe's windows after start", [
            ("dialogs owned by the main window", [self.main.hwnd] * 2,
             [self.windows[n].owner for n in ("A", "B")]),
            ("buttons that are tab stops", list(self.buttons),
             [t for t, b in self.buttons.items() if b.style & WS_TABSTOP]),
            ("windows not wholly on the screen", [],
             [repr(w) for w in tops if not (0 <= w.rect.l and w.rect.r <= snap.screen[0] and
                                            0 <= w.rect.t and w.rect.b <= snap.screen[1])]),
            ("windows overlapping another (the clicks rely on none)", [],
             [repr(a) for a in tops for b in tops if a is not b and overlap(a.rect, b.rect)]),
        ])

    def click_button(self, text):
        self.click(*self.buttons[text].rect.centre, what="button %s" % text)

    def click_empty(self, window):
        """A click in window's client area below its buttons, where no control lies."""
        c = self.windows[window].client
        self.click(c.l + c.width // 2, c.b - 15, "an empty place of window %s" % window)

    def expect_focus(self, what, window, text):
        """Waits until window is active and button text has the focus."""
        active, focus = self.windows[window].hwnd, self.buttons[text].hwnd
        return self.wait("%s: window %s active, the focus on %s" % (what, window, text),
                         lambda s: s.gui.get("active") == active and s.gui.get("focus") == focus)

    @staticmethod
    def next_button(window, text):
        """The button after text in window's tab order, wrapping."""
        texts = [t for name, _, ts in PROBE_WINDOWS if name == window for t in ts]
        return texts[(texts.index(text) + 1) % len(texts)]

    def commands(self):
        """The (window, id, code) of every WM_COMMAND the program has written so far."""
        return [(f[1], int(f[2][3:]), int(f[3][5:])) for f in
                (line.split() for line in self.program.output().splitlines())
                if len(f) == 4 and f[0] == "command"]


def overlap(a, b):
    return a.l < b.r and b.l < a.r and a.t < b.b and b.t < a.b


def drag_corner(desktop, snap, hwnd, dx, dy):
    """Drags the bottom right corner of the top-level window hwnd by (dx, dy), as a person sizes
    a window; snap() lists its program's windows. Answers the listing once the window is let go."""
    r = snap().window(hwnd).rect
    grab = (r.r - 2, r.b - 2)
    step("drag the bottom right corner from (%d,%d) by (%d,%d)" % (grab + (dx, dy)))
    desktop.xdotool("mousemove", *grab)
    desktop.xdotool("mousedown", 1)
    try:
        wait_until("the window being sized", lambda: (
            snap().gui.get("inmovesize") == 1, "not in the size loop"))
        desktop.xdotool("mousemove", grab[0] + dx, grab[1] + dy)
    finally:
        desktop.xdotool("mouseup", 1)
    return wait_until("the window let go", lambda: (
        snap().gui.get("inmovesize") == 0, None)) or snap()


@scenario
def several_windows(session):
    """A main window and two modeless dialogs in RunWindowsLoop, through clicks and keys: Tab
    and Shift+Tab go round the active window's buttons only; a window activated again by a
    click gets back the focus it had; Esc closes a dialog (IDCANCEL) and not the main window;
    closing the main window ends the program with exit code 0."""
    p = Probe(session)
    left_on = {}  # the button each window had the focus on when it was left
    for window, _, texts in PROBE_WINDOWS:
        p.click_button(texts[0])
        p.expect_focus("after a click on %s" % texts[0], window, texts[0])
        # Round once, then back over the wrap and one more, and forward again.
        for keys, text in ([("Tab", t) for t in texts[1:] + texts[:1]] +
                           [("shift+Tab", texts[-1]), ("shift+Tab", texts[-2]),
                            ("Tab", texts[-1])]):
            p.key(keys)
            p.expect_focus("after %s" % keys, window, text)
        left_on[window] = texts[-1]

    for window in ("main", "A", "B", "main"):
        p.click_empty(window)
        p.expect_focus("activated again by a click", window, left_on[window])
        after = p.next_button(window, left_on[window])
        p.key("Tab")
        p.expect_focus("Tab in the window activated again", window, after)
        left_on[window] = after

    p.click_empty("main")
    p.expect_focus("the main window activated again", "main", left_on["main"])
    before = p.commands()
    # Tab after Esc: once the focus has moved, Esc has been handled too (input keeps its order).
    p.key("Escape", "Tab")
    p.expect_focus("Tab after Esc in the main window", "main",
                   p.next_button("main", left_on["main"]))
    check("commands after Esc in the main window", [("main", IDCANCEL, 0)],
          p.commands()[len(before):])
    check("windows after Esc in the main window", [PROBE, "ProbeDialogA", "ProbeDialogB"],
          sorted(w.cls for w in p.snap().tops()))

    open_now = {"A", "B"}
    for window in ("A", "B"):
        p.click_empty(window)
        p.expect_focus("dialog %s activated again" % window, window, left_on[window])
        before = p.commands()
        p.key("Escape")
        open_now.discard(window)
        want = sorted([PROBE] + [cls for n, cls, _ in PROBE_WINDOWS if n in open_now])
        p.wait("dialog %s closed by Esc, the other windows open" % window,
               lambda s, w=want: sorted(t.cls for t in s.tops()) == w)
        check("commands after Esc in dialog %s" % window, [(window, IDCANCEL, 0)],
              p.commands()[len(before):])

    p.click_close_box()
    p.check_ends("the main window closed by its close box")


@unlisted
def demo(session):
    """scripts/demo without a display: APIDemo.exe shown, a picture of the screen, then closed
    by its close box as a user would; it must end with exit code 0."""
    app = App(session)
    image = app.client_shows(app.btnface, "the main window painted", app.first)
    session.picture("demo-screenshot.png", image)
    app.click_close_box()
    app.check_ends("closed by its close box")
