"""End-to-end driver: runs APIDemo.exe (or another program, such as MultiWindowProbe.exe from
tests/support or the example ToDo.exe) as its own process in the Wine desktop and uses it as a
person does, through real input on the X display, checking what the screen and the windows show.

    e2e.py --emulator <wine-run> <prefix> --bin <folder> [--exe <name>=<path>]... [--shots <folder>]
           <scenario>...
    e2e.py --list

It expects the environment that scripts/test and scripts/demo prepare (Xvfb, the prefix's
wineserver and desktop; its display from wine-run --display) and starts nothing but the program,
which it always ends.
Input goes through xdotool only (mouse clicks at screen positions, keys to Wine's active window);
positions and state come from WindowSurvey.exe, which lists the program's windows, and from
screenshots taken with ImageMagick's import. Every wait has a bound. A failure prints what was
expected and what was found, the window listing of that moment, and keeps the screenshot of that
moment in the shots folder, where the scenarios also leave the pictures they take on purpose (the
README's and the docs', which scripts/screenshots copies into docs/).

Only Python's standard library is used.
"""

import argparse
import os
import re
import signal
import struct
import subprocess
import sys
import time
import zlib

# --- failures and waiting -------------------------------------------------------------------


class CheckFailed(Exception):
    """A check that did not hold: what was checked, what was expected and what was found.
    image is the screenshot that was judged, when the check read pixels."""

    def __init__(self, what, expected, found, image=None):
        super().__init__(what)
        self.what = what
        self.expected = expected
        self.found = found
        self.image = image


def check(what, expected, found, image=None):
    if expected != found:
        raise CheckFailed(what, expected, found, image)


def check_table(what, rows, image=None):
    """rows: (name, expected, found) triples; fails listing every row that does not match."""
    bad = [(n, e, f) for n, e, f in rows if e != f]
    if bad:
        raise CheckFailed(what, Found("\n".join("%s: %s" % (n, fmt(e)) for n, e, _ in bad)),
                          Found("\n".join("%s: %s" % (n, fmt(f)) for n, _, f in bad)), image)


def wait_until(what, probe, timeout=5.0, expected="true", interval=0.1):
    """Calls probe() until it returns (True, value) and returns value; after timeout seconds
    fails with the last value found. probe may raise CheckFailed to stop at once."""
    deadline = time.monotonic() + timeout
    while True:
        ok, found = probe()
        if ok:
            return found
        if time.monotonic() >= deadline:
            image = getattr(found, "image", None)
            raise CheckFailed(what, Found("%s within %.1f s" % (expected, timeout)), found, image)
        time.sleep(interval)


def fmt(value):
    """A value as a failure prints it: texts quoted (blanks and control characters show)."""
    if isinstance(value, Found):
        return str(value)
    if isinstance(value, str):
        return value if "\n" in value else repr(value)
    return str(value)


def step(text):
    print("  - " + text, flush=True)


# --- geometry and colours ---------------------------------------------------------------------


class Rect(tuple):
    """left, top, right, bottom (right and bottom exclusive), screen pixels unless said."""

    def __new__(cls, l, t, r, b):
        return super().__new__(cls, (l, t, r, b))

    l = property(lambda s: s[0])
    t = property(lambda s: s[1])
    r = property(lambda s: s[2])
    b = property(lambda s: s[3])
    width = property(lambda s: s[2] - s[0])
    height = property(lambda s: s[3] - s[1])
    size = property(lambda s: (s.width, s.height))
    centre = property(lambda s: ((s[0] + s[2]) // 2, (s[1] + s[3]) // 2))

    def relative_to(self, origin):
        """x, y, width, height relative to the point origin (for example a client origin)."""
        return (self.l - origin[0], self.t - origin[1], self.width, self.height)

    def __repr__(self):
        return "(%d,%d)-(%d,%d)" % self


def colour_name(colorref):
    return "0x%06X" % colorref


def rgb_of(colorref):
    return bytes((colorref & 0xFF, (colorref >> 8) & 0xFF, (colorref >> 16) & 0xFF))


def colorref_of(rgb):
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16)


# --- screenshots ----------------------------------------------------------------------------


class Image:
    """An RGB picture, 8 bits per channel, rows top-down."""

    def __init__(self, width, height, data):
        self.width, self.height, self.data = width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return colorref_of(self.data[i:i + 3])

    def row(self, y, x0, x1):
        return self.data[(y * self.width + x0) * 3:(y * self.width + x1) * 3]

    def crop(self, rect):
        rows = [self.row(y, rect.l, rect.r) for y in range(rect.t, rect.b)]
        return Image(rect.width, rect.height, b"".join(rows))

    def png(self):
        raw = b"".join(b"\x00" + self.row(y, 0, self.width) for y in range(self.height))

        def chunk(kind, body):
            head = struct.pack(">I", len(body)) + kind + body
            return head + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        return (b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))

    def mismatches(self, rect, colorref, exclude=()):
        """Pixels in rect, outside the rectangles in exclude, that are not colorref:
        {colour found: [how many, (x, y) of the first]}."""
        want = rgb_of(colorref)
        found = {}
        rect = Rect(max(rect.l, 0), max(rect.t, 0),
                    min(rect.r, self.width), min(rect.b, self.height))
        for y in range(rect.t, rect.b):
            spans = [(rect.l, rect.r)]
            for e in exclude:
                if e.t <= y < e.b:
                    spans = [s for a, b in spans
                             for s in ((a, min(b, e.l)), (max(a, e.r), b)) if s[0] < s[1]]
            for a, b in spans:
                row = self.row(y, a, b)
                if row == want * (b - a):
                    continue
                for x in range(a, b):
                    if row[(x - a) * 3:(x - a) * 3 + 3] != want:
                        entry = found.setdefault(self.pixel(x, y), [0, (x, y)])
                        entry[0] += 1
        return found


class Found:
    """What a check found, as printed in a failure; image is the screenshot it judged."""

    def __init__(self, text, image=None):
        self.text, self.image = text, image

    def __str__(self):
        return self.text


def colour_found(found, image):
    """What a colour check found (Image.mismatches): the other colours, most frequent first."""
    if not found:
        return Found("every pixel", image)
    total = sum(n for n, _ in found.values())
    top = sorted(found.items(), key=lambda i: -i[1][0])[:4]
    return Found("%d pixels differ: %s%s" % (
        total, ", ".join("%s in %d (first at %d,%d)" % ((colour_name(c), n) + xy)
                         for c, (n, xy) in top), ", ..." if len(found) > 4 else ""), image)


def write_png(path, image):
    """Writes image as PNG unless the file already holds exactly these bytes."""
    data = image.png()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)
    return True


# --- the window listing -----------------------------------------------------------------------

FIELD = re.compile(r'(\w+)=("(?:[^"\\]|\\.)*"|\S+)')
ESCAPE = re.compile(r'\\(x[0-9a-fA-F]{2}|.)')


def unquote(s):
    if not s.startswith('"'):
        return s
    simple = {"r": "\r", "n": "\n", "t": "\t"}
    return ESCAPE.sub(lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                      else simple.get(m.group(1), m.group(1)), s[1:-1])


def fields(line):
    return {k: unquote(v) for k, v in FIELD.findall(line)}


def rect_field(v):
    return Rect(*(int(n) for n in v.split(",")))


class Window:
    def __init__(self, f, depth):
        self.hwnd = int(f["hwnd"], 16)
        self.parent = int(f["parent"], 16)
        self.owner = int(f["owner"], 16)
        self.cls = f["class"]
        self.text = f["text"]
        self.id = int(f["id"]) if "id" in f else None
        self.menu = int(f["menu"], 16) if "menu" in f else None
        self.style = int(f["style"], 16)
        self.exstyle = int(f["exstyle"], 16)
        self.visible = f["visible"] == "1"
        self.enabled = f["enabled"] == "1"
        self.rect = rect_field(f["rect"])
        self.client = rect_field(f["client"])
        self.check = int(f["check"]) if "check" in f else None
        self.items = int(f["items"]) if "items" in f else None
        self.selected = int(f["selected"]) if "selected" in f else None
        self.item_texts = []  # a list box's or combo box's items, as it shows them
        self.depth = depth
        self.children = []

    def descendants(self):
        for c in self.children:
            yield c
            yield from c.descendants()

    def find(self, cls, text=None):
        """The descendants of class cls (and text, when given), in listing order."""
        return [w for w in self.descendants()
                if w.cls.lower() == cls.lower() and (text is None or w.text == text)]

    def find_one(self, cls, text=None):
        found = self.find(cls, text)
        check("number of %s windows%s in %r" % (cls, "" if text is None else " %r" % text,
                                                self.text), 1, len(found))
        return found[0]

    def placement(self, parent):
        """x, y, width, height in parent's client coordinates."""
        return self.rect.relative_to((parent.client.l, parent.client.t))

    def __repr__(self):
        return "%s %r 0x%x" % (self.cls, self.text, self.hwnd)


class Snapshot:
    """One listing of the windows of the process that owns a window of the given name."""

    def __init__(self, text):
        self.text = text
        self.metrics, self.colors, self.processes = {}, {}, []
        self.dpi = 96  # the prefix's, as the screen line gives it
        stack = []
        for line in text.splitlines():
            if not line.strip():
                continue
            depth = (len(line) - len(line.lstrip(" "))) // 2
            kind = line.split()[0]
            f = fields(line)
            if kind == "screen":
                self.screen = (int(f["width"]), int(f["height"]))
                self.dpi = int(f.get("dpi", 96))
            elif kind == "metrics":
                self.metrics = {k: tuple(int(n) for n in v.split(",")) if "," in v else int(v)
                                for k, v in f.items()}
            elif kind == "colors":
                self.colors = {k: int(v, 16) for k, v in f.items()}
            elif kind == "process":
                self.processes.append({"pid": int(f["pid"]), "gui": {}, "windows": []})
            elif kind == "gui":
                self.processes[-1]["gui"] = {k: int(v, 16) if v.startswith("0x") else int(v)
                                             for k, v in f.items()}
            elif kind == "item":
                stack[depth - 2].item_texts.append(f["text"])
            elif kind == "window":
                w = Window(f, depth)
                del stack[depth - 1:]
                if depth == 1:
                    self.processes[-1]["windows"].append(w)
                else:
                    stack[-1].children.append(w)
                stack.append(w)

    @property
    def gui(self):
        return self.processes[0]["gui"]

    def tops(self, cls=None, visible=True):
        """Top-level windows (topmost first) of class cls, visible ones only unless told."""
        return [w for w in self.processes[0]["windows"]
                if (cls is None or w.cls == cls) and (w.visible or not visible)]

    def window(self, hwnd):
        for top in self.processes[0]["windows"]:
            for w in [top] + list(top.descendants()):
                if w.hwnd == hwnd:
                    return w
        return None

    def name_of(self, hwnd):
        w = self.window(hwnd) if hwnd else None
        return "none" if not hwnd else (repr(w) if w else "0x%x (not listed)" % hwnd)


# --- the desktop: programs, inspection, input -----------------------------------------------


class Desktop:
    def __init__(self, emulator, bindir, exes=None):
        self.emulator = emulator  # [wine-run, prefix]: win32, win64, or either with -dpi144
        self.bindir = bindir
        self.exes = exes or {}  # programs outside bindir: file name -> path
        # The display of the prefix, or of the desktop CTest gave this test.
        r = subprocess.run([emulator[0], "--display", emulator[1]], stdout=subprocess.PIPE,
                           stdin=subprocess.DEVNULL, universal_newlines=True, timeout=30)
        self.display = r.stdout.strip()
        if r.returncode != 0 or not self.display:
            sys.exit("driver: no display for %s: run it through scripts/test" % emulator[1])
        self.xenv = dict(os.environ, DISPLAY=self.display)
        self._images = {}
        self.helper_errors = ""

    def exe(self, name):
        return self.exes.get(name) or os.path.join(self.bindir, name)

    def run_helper(self, *args):
        # WindowSurvey prints texts as UTF-8.
        for attempt in (1, 2):
            r = subprocess.run(self.emulator + [self.exe("WindowSurvey.exe")] + list(args),
                               stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
            # Ended at its start (see Program.ended_at_start): once more.
            if r.returncode != 1 or r.stdout:
                break
        # What it or Wine said on a failure, for the report.
        self.helper_errors = r.stderr.decode("utf-8", errors="replace")[-2000:]
        return r.returncode, r.stdout.decode("utf-8", errors="replace")

    def inspect(self, name):
        """The listing of the process that owns a top-level window named name; None if none."""
        code, out = self.run_helper("windows", name)
        if code == 1:
            return None
        if code != 0:
            raise CheckFailed("WindowSurvey.exe windows %s" % name, "exit code 0", code)
        return Snapshot(out)

    def inspect_present(self, name, timeout=5.0):
        """As inspect, for a window that should be there: a listing can miss it for a moment
        (the survey program racing the desktop), so it is looked for again for up to timeout
        seconds before that counts as a failure."""
        def listing():
            snap = self.inspect(name)
            return (True, snap) if snap is not None else (False, "none")

        return wait_until("the windows of %r" % name, listing, timeout,
                          expected="a window %r" % name)

    def text_image(self, text):
        """The dark pixels of text drawn in the menu font, as rows of '#' and '.'."""
        if text not in self._images:
            code, out = self.run_helper("text-image", text)
            check("WindowSurvey.exe text-image %r" % text, 0,
                  code if code == 0 else "%d: %s" % (code, self.helper_errors.strip()))
            self._images[text] = [unquote(l.split(None, 1)[1]) for l in out.splitlines()
                                  if l.strip().startswith("row ")]
        return self._images[text]

    def screenshot(self):
        r = subprocess.run(["import", "-window", "root", "-depth", "8", "ppm:-"], env=self.xenv,
                           stdin=subprocess.DEVNULL, capture_output=True, timeout=30)
        if r.returncode != 0:
            raise CheckFailed("screenshot (import)", "exit code 0",
                              "%d: %s" % (r.returncode, r.stderr.decode(errors="replace")))
        m = re.match(rb"P6\s+(\d+)\s+(\d+)\s+255\s", r.stdout)
        if not m:
            raise CheckFailed("screenshot (import)", "a binary PPM picture", r.stdout[:20])
        w, h = int(m.group(1)), int(m.group(2))
        return Image(w, h, r.stdout[m.end():m.end() + w * h * 3])

    def xdotool(self, *args):
        subprocess.run(["xdotool"] + [str(a) for a in args], env=self.xenv, check=True,
                       stdin=subprocess.DEVNULL, timeout=30)

    def click(self, x, y):
        self.xdotool("mousemove", x, y, "click", 1)

    def point_at_caption(self, window):
        """Puts the mouse pointer on window's caption. Xvfb has no window manager, so keys go
        to the X window under the pointer: a program gets them only while the pointer is on one
        of its windows, wherever the test before left it."""
        self.xdotool("mousemove", (window.rect.l + window.rect.r) // 2,
                     window.rect.t + (window.client.t - window.rect.t) // 2)

    def key(self, *keys):
        self.xdotool("key", *keys)

    def type(self, text):
        """Types text as keystrokes (xdotool maps a character the keyboard lacks to a spare key)."""
        self.xdotool("type", "--delay", 60, "--", text)


class Program:
    """A program (APIDemo.exe unless told) running in the Wine desktop, its output in log_path.
    close, once set, closes it as a user would; stop() uses it and ends the program by its PID
    if that does not do."""

    def __init__(self, desktop, log_path, name="APIDemo.exe", args=()):
        self.desktop = desktop
        self.close = None
        self.log_path = log_path
        self.log = open(log_path, "wb")
        exe = desktop.exe(name)
        if not os.path.isfile(exe):
            raise CheckFailed("the program to start", "a file %s" % exe, "none")
        self.proc = subprocess.Popen(desktop.emulator + [exe] + list(args),
                                     stdin=subprocess.DEVNULL, stdout=self.log,
                                     stderr=subprocess.STDOUT)

    def running(self):
        return self.proc.poll() is None

    def ended_at_start(self):
        """Whether it has ended with exit code 1, as a program does whose window the platform
        refused. Under Wine that happens now and then at a program's start, in the 64-bit prefix,
        to APIDemo.exe and WindowSurvey.exe alike (WindowSurvey never exits with 1 itself), so a
        scenario starts such a program once more, saying so; a second time fails it."""
        return not self.running() and self.proc.returncode == 1

    def output(self):
        """What the program has written to its standard output and error so far."""
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def wait_exit(self, timeout):
        """The exit code, or None if it still runs after timeout seconds."""
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def stop(self):
        """Ends the program if it still runs; True when it had to be killed."""
        if self.running() and self.close:
            try:
                self.close()
            except (CheckFailed, OSError, subprocess.SubprocessError) as e:
                print("  (closing it failed: %s)" % e, flush=True)
            self.wait_exit(5)
        killed = self.running()
        if killed:
            self.proc.terminate()
            if self.wait_exit(5) is None:
                self.proc.kill()
                self.wait_exit(5)
        self.log.close()
        return killed


# --- running scenarios ------------------------------------------------------------------------

SCENARIOS = {}
UNLISTED = set()


def scenario(fn):
    """Registers a scenario under its function name; it receives a Session."""
    SCENARIOS[fn.__name__] = fn
    return fn


def unlisted(fn):
    """Registers a scenario that --list leaves out (so it is no CTest entry): a run for a
    person, such as scripts/demo's."""
    UNLISTED.add(fn.__name__)
    return scenario(fn)


class Session:
    """What one scenario works with: the desktop, the program(s) it started, output folders."""

    def __init__(self, desktop, name, shots, inspect_name, after_kill=None):
        self.desktop, self.name, self.shots = desktop, name, shots
        self.inspect_name = inspect_name  # the windows a failure report lists
        self.after_kill = after_kill  # called with the session when a program had to be killed
        self.programs = []
        self.started = 0

    def start(self, exe="APIDemo.exe", inspect_name=None, args=()):
        """Starts exe with the command line arguments args; its output goes to
        <shots>/<scenario>-<n>.log. inspect_name, when given, names the windows that a failure
        report lists from now on."""
        self.started += 1
        if inspect_name:
            self.inspect_name = inspect_name
        log = os.path.join(self.shots, "%s-%d.log" % (self.name, self.started))
        p = Program(self.desktop, log, exe, args)
        self.programs.append(p)
        return p

    def start_until(self, exe, what, probe, timeout, inspect_name=None, args=()):
        """Starts exe, then waits as wait_until does until probe(program) answers (True, value);
        returns (program, value). A program that ended at its start (Program.ended_at_start)
        is started once more, and the report says so; a second time fails."""
        for attempt in (1, 2):
            program = self.start(exe, inspect_name, args)
            step("started " + exe)
            try:
                return program, wait_until(what, lambda: probe(program), timeout)
            except CheckFailed:
                if attempt == 2 or not program.ended_at_start():
                    raise
                step("%s ended at its start with exit code 1: once more" % exe)

    def picture(self, file_name, image):
        """Keeps a picture in the shots folder (a picture for the docs, or scripts/demo's)."""
        path = os.path.join(self.shots, file_name)
        step("%s %s" % ("wrote" if write_png(path, image) else "unchanged:", path))

    def end(self):
        """Ends every program the scenario started that still runs."""
        killed = False
        for p in self.programs:
            killed = p.stop() or killed
        self.programs = []
        if killed and self.after_kill:
            hook, self.after_kill = self.after_kill, None
            try:
                hook(self)
            except CheckFailed as e:
                print("  (after the kill: %s: found %s)" % (e.what, e.found), flush=True)
            finally:
                self.end()
                self.after_kill = hook


def run_scenario(desktop, name, shots, inspect_name, after_kill):
    print("scenario %s" % name, flush=True)
    session = Session(desktop, name, shots, inspect_name, after_kill)
    start = time.monotonic()
    try:
        SCENARIOS[name](session)
        print("PASS %s (%.1f s)" % (name, time.monotonic() - start), flush=True)
        return True
    except CheckFailed as e:
        report(desktop, session, e)
        return False
    finally:
        session.end()


def report(desktop, session, e):
    """Prints the failed check, the windows of that moment, and keeps the screenshot."""
    print("FAIL %s: %s" % (session.name, e.what))
    print("  expected: " + fmt(e.expected).replace("\n", "\n            "))
    print("  found:    " + fmt(e.found).replace("\n", "\n            "))
    image = e.image
    try:
        if image is None:
            image = desktop.screenshot()
        path = os.path.join(session.shots, "%s-failure.png" % session.name)
        write_png(path, image)
        print("  screenshot: " + path)
    except (CheckFailed, OSError, subprocess.SubprocessError) as err:
        print("  no screenshot: %s" % err)
    try:
        snap = desktop.inspect(session.inspect_name)
        print("  windows now:")
        print("    " + (snap.text.rstrip().replace("\n", "\n    ") if snap else "(none)"))
    except (CheckFailed, subprocess.SubprocessError) as err:
        print("  no window listing: %s" % err)
    sys.stdout.flush()


def main(inspect_name, after_kill=None):
    """The command line of e2e.py; the scenarios have registered themselves by then.
    inspect_name names the program's windows for failure reports (a scenario that starts
    another program names its own); after_kill(session) runs
    when a program had to be killed."""
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--emulator", nargs=2, metavar=("WINE_RUN", "PREFIX"))
    ap.add_argument("--bin", help="folder with APIDemo.exe and WindowSurvey.exe")
    ap.add_argument("--exe", action="append", default=[], metavar="NAME=PATH",
                    help="where a program that is not in --bin is (for example ToDo.exe)")
    ap.add_argument("--shots", help="folder for failure screenshots and logs")
    ap.add_argument("--list", action="store_true", help="list the scenarios")
    ap.add_argument("scenario", nargs="*")
    args = ap.parse_args()
    if args.list:
        print("\n".join(s for s in SCENARIOS if s not in UNLISTED))
        return 0
    if not args.emulator or not args.bin or not args.scenario:
        ap.error("--emulator, --bin and at least one scenario are needed")
    unknown = [s for s in args.scenario if s not in SCENARIOS]
    if unknown:
        ap.error("unknown scenarios: %s (known: %s)" % (" ".join(unknown), " ".join(SCENARIOS)))

    # A signal ends the run through the finally clauses, which end the program.
    def stop(signum, _frame):
        raise SystemExit(128 + signum)
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, stop)

    shots = os.path.abspath(args.shots or ".")
    os.makedirs(shots, exist_ok=True)
    exes = dict(e.split("=", 1) for e in args.exe)
    desktop = Desktop(list(args.emulator), os.path.abspath(args.bin), exes)
    results = [run_scenario(desktop, s, shots, inspect_name, after_kill)
               for s in args.scenario]
    return 0 if all(results) else 1
