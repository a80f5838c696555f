"""What a person sees of the status bar and the tooltips of the common controls page's form
(tests/status_form.cpp, in StatusFormProbe.exe): the bar along the bottom edge, full width, at
every size of the window, its parts (the last one taking the rest), the anchored controls above
it, and a control's tip shown while the mouse rests on it."""

from driver import Found, check_table, scenario, step, wait_until
from scenarios import Running, drag_corner, scale

FORM = "StatusFormProbe"  # the main window's class; its caption is "Status form"
STATUS_CLASS = "msctls_statusbar32"
TOOLTIP_CLASS = "tooltips_class32"
PARTS = (160, 90)  # the fixed parts' widths in 96-DPI units; the third takes the rest
TIPS = (("Button", "Add", "Adds the line to the list"), ("ListBox", None, "The lines so far"),
        ("Edit", None, "A new line"))


class Form(Running):
    """One StatusFormProbe.exe: its main window, the status bar and the controls above it."""

    def __init__(self, session):
        super().__init__(session, FORM + ".exe", FORM)
        self.main_hwnd = self.main.hwnd

    def parts(self):
        """The snapshot, the main window and its status bar, read anew."""
        snap = self.snap()
        main = snap.window(self.main_hwnd)
        self.main = main  # its close box moves with its size
        return snap, main, main.find_one(STATUS_CLASS)

    def separators(self, bar):
        """The x of each line between two parts, from the bar's left edge: the columns of the
        bar's upper half (below its top line) that differ from the face colour in every row.
        The texts sit lower and are no full columns; the size grip sits in the lower corner."""
        image = self.desktop.screenshot()
        face = self.colors["btnface"]
        rows = range(bar.rect.t + 2, bar.rect.t + bar.rect.height // 2)
        columns = [x for x in range(bar.rect.l, bar.rect.r)
                   if all(image.pixel(x, y) != face for y in rows)]
        return [x - bar.rect.l for x in columns], image


@scenario
def status_bar_resize(session):
    """The status bar keeps to the bottom edge, full width, as the window is sized by its corner
    larger and smaller; its fixed parts keep their widths (96-DPI units at the screen's DPI) and
    the last one reaches the right end; the list, the text box and the Add button, anchored,
    stay above the bar at their distances."""
    form = Form(session)
    dpi = form.dpi
    edges = [scale(sum(PARTS[:i + 1]), dpi) for i in range(len(PARTS))]
    first = None
    for dx, dy in ((0, 0), (140, 90), (-80, -50)):
        if dx or dy:
            drag_corner(form.desktop, form.snap, form.main_hwnd, dx, dy)
        snap, main, bar = form.parts()
        client = main.client
        add, edit = main.find_one("Button", "Add"), main.find_one("Edit")
        lst = main.find_one("ListBox")
        separators, image = form.separators(bar)
        gaps = [separators[i + 1] - separators[i] for i in range(len(separators) - 1)]
        step("client %dx%d; bar %s; separators at %s" % (client.width, client.height, bar.rect,
                                                       separators))
        if first is None:
            first = {"height": bar.rect.height, "client": client, "add": add.rect,
                     "edit": edit.rect, "list": lst.rect, "separators": separators}
            session.picture("status-form%s.png" % ("" if dpi == 96 else "-%d" % dpi),
                            image.crop(main.rect))
        dw, dh = client.width - first["client"].width, client.height - first["client"].height
        fa, fe, fl = first["add"], first["edit"], first["list"]
        check_table("the status bar and the controls above it in a client area of %dx%d" %
                    (client.width, client.height), [
            ("the bar: bottom edge, full width, as high as at first",
             (client.l, client.b - first["height"], client.r, client.b), tuple(bar.rect)),
            ("the bar's first part text", "Ready", bar.text),
            ("lines between the parts, one for each fixed part", len(PARTS), len(separators)),
            ("the second part's width between its lines", [edges[1] - edges[0]], gaps),
            ("the first line at the first part's right edge (within 3 pixels)", True,
             bool(separators) and 0 <= edges[0] - separators[0] <= 3),
            ("the lines where they were at first (the fixed parts keep their widths)",
             first["separators"], separators),
            ("Add: kept to the bottom right, above the bar",
             (fa.l + dw, fa.t + dh, fa.r + dw, fa.b + dh), tuple(add.rect)),
            ("the text box: wider, kept to the bottom, above the bar",
             (fe.l, fe.t + dh, fe.r + dw, fe.b + dh), tuple(edit.rect)),
            ("the list: grown with the window", (fl.l, fl.t, fl.r + dw, fl.b + dh),
             tuple(lst.rect)),
            ("Add's bottom at or above the bar's top", True, add.rect.b <= bar.rect.t),
        ], image)


def tip_shown(form, text):
    """Waits until the form's tooltip window is shown with text."""
    def probe():
        snap = form.snap()
        tips = snap.tops(TOOLTIP_CLASS)
        if not tips:
            return False, Found("no tooltip window shown")
        return tips[0].text == text, Found("tip %r" % tips[0].text)
    return wait_until("a tooltip window shown with %r" % text, probe, timeout=8.0,
                      expected="the tip %r" % text)


@scenario
def status_tooltips(session):
    """The mouse resting on the Add button, the list and the text box shows each one's tip in
    the one tooltip window of the form, owned by its main window."""
    form = Form(session)
    main = form.first.window(form.main_hwnd)
    owners = set()
    for cls, text, tip in TIPS:
        control = main.find_one(cls, text)
        x, y = control.rect.centre
        step("rest the mouse on %s at (%d,%d)" % (control, x, y))
        form.desktop.xdotool("mousemove", x - 5, y)
        form.desktop.xdotool("mousemove", x, y)
        tip_shown(form, tip)
        owners.update(w.owner for w in form.snap().tops(TOOLTIP_CLASS, visible=False))
    snap = form.snap()
    check_table("the tooltip window", [
        ("tooltip windows of the form", 1, len(snap.tops(TOOLTIP_CLASS, visible=False))),
        ("its owner", {form.main_hwnd}, owners),
    ])
