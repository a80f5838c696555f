"""What a person does with the tree view and tab form (TreeTabForm.exe, tests/tree_tab_form.cpp)
and what they should see: a node's children appear when it first opens (by a click on its button
and by the keys), the keyboard moves the selection (the status line below the tab says so), and
the tabs switch pages by a click and by Ctrl+Tab and Ctrl+Shift+Tab, each page's controls shown
and the others' hidden. The status line and the controls' visibility are read from outside
(WindowSurvey.exe), the input is real (xdotool)."""

from driver import check, scenario, wait_until
from scenarios import Running

FORM = "TreeTabForm"
TREE, TAB = "SysTreeView32", "SysTabControl32"
# The controls each page shows: (class, text).
PAGES = {"Files": [(TREE, "")],
         "Options": [("Button", "Show hidden"), ("Edit", "*.txt")],
         "About": [("Static", "Trees and tabs")]}


class Form(Running):
    """TreeTabForm.exe started for a scenario, with the places it wrote at start."""

    def __init__(self, session):
        super().__init__(session, FORM + ".exe", FORM)
        self.places = wait_until("the places TreeTabForm.exe writes at start", self._places,
                                 expected="3 tabs and 2 buttons")
        self.wait_status("after start", "selected: Fruit")

    def _places(self):
        places = {}
        for line in self.program.output().splitlines():
            f = line.split()
            if len(f) == 3 and f[0] in ("tab", "button"):
                x, y = f[2].split(",")
                places[(f[0], f[1])] = (int(x), int(y))
        return len(places) == 5, places

    def status(self, snap):
        """The status line: the label below the tab (the one label not on a page)."""
        labels = [w for w in snap.tops(FORM)[0].find("Static") if w.text != "Trees and tabs"]
        check("status labels", 1, len(labels))
        return labels[0].text

    def wait_status(self, what, text):
        self.wait("%s: the status line %r" % (what, text), lambda s: self.status(s) == text)

    def wait_page(self, what, page):
        """Waits until page's controls are shown and every other page's are hidden."""
        def shown(snap):
            main = snap.tops(FORM)[0]
            seen = {}
            for name, controls in PAGES.items():
                for cls, text in controls:
                    found = [w for w in main.find(cls) if w.text == text]
                    seen[(name, cls, text)] = bool(found) and found[0].visible
            return all(v == (name == page) for (name, _, _), v in seen.items())

        self.wait("%s: the page %s shown, the others hidden" % (what, page), shown)

    def click_at(self, kind, name):
        self.click(*self.places[(kind, name)], what="%s %s" % (kind, name))


@scenario
def tree_children_by_click(session):
    """A click on a top node's button opens it: its children come from OnExpanding the first
    time, and the keyboard then walks into them."""
    form = Form(session)
    form.click_at("button", "Vegetables")
    form.wait_status("after a click on the button of Vegetables", "Vegetables: Leek, Kale, Bean")
    form.click_at("button", "Fruit")
    form.wait_status("after a click on the button of Fruit", "Fruit: Apple, Pear, Plum")
    # The selection is still on Fruit: Down goes to its first child, now in the tree.
    form.key("Down")
    form.wait_status("Down after Fruit opened", "selected: Apple")


@scenario
def tree_children_by_keys(session):
    """Right and + open the selected node, the children coming the first time; Up, Down and Left
    move the selection, which the form's OnSelChange shows in its status line."""
    form = Form(session)
    for keys, status in [("Right", "Fruit: Apple, Pear, Plum"),
                         ("Down", "selected: Apple"),
                         ("Down", "selected: Pear"),
                         ("Left", "selected: Fruit"),
                         ("Left", "selected: Fruit"),  # closes it: no change of selection
                         ("Down", "selected: Vegetables"),
                         ("KP_Add", "Vegetables: Leek, Kale, Bean"),
                         ("Down", "selected: Leek"),
                         ("Up", "selected: Vegetables"),
                         ("Up", "selected: Fruit"),
                         ("Right", "selected: Fruit"),  # opens again: asks for no children
                         ("Down", "selected: Apple")]:
        form.key(keys)
        form.wait_status("after %s" % keys, status)


@scenario
def tab_pages(session):
    """A click on a tab and Ctrl+Tab / Ctrl+Shift+Tab (wrapping round) switch pages: the page's
    controls shown, the others hidden, OnPageChange in the status line."""
    form = Form(session)
    form.wait_page("after start", "Files")
    form.click_at("tab", "Options")
    form.wait_page("after a click on Options", "Options")
    form.wait_status("after a click on Options", "page: Options")
    for keys, page in [("ctrl+Tab", "About"), ("ctrl+Tab", "Files"), ("ctrl+shift+Tab", "About"),
                       ("ctrl+shift+Tab", "Options"), ("ctrl+shift+Tab", "Files")]:
        form.key(keys)
        form.wait_page("after %s" % keys, page)
        form.wait_status("after %s" % keys, "page: " + page)
    form.click_at("tab", "About")
    form.wait_page("after a click on About", "About")
