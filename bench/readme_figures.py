#!/usr/bin/env python3
"""The README's headline figures and the benchmark report's, made from bench/results.json.

Two files hold a part between the lines <!-- bench:begin --> and <!-- bench:end --> that this
script writes from the results; nothing in either is copied by hand:
  - the README: the short table of headline figures;
  - the report, docs/benchmark.md: the size limit, the tables and the paragraphs of figures.

  readme_figures.py write [--results FILE] [--readme FILE] [--report FILE] [--dlls FILE]
      rewrites those parts of both files (scripts/bench does, after a run)
  readme_figures.py check [--results FILE] [--readme FILE] [--report FILE] [--dlls FILE]
                          [--size-limit BYTES] [--size-limit-resources BYTES]
      makes both anew and compares them with the files: exits 1 and prints the difference
      when they disagree; with --size-limit (without resources) and --size-limit-resources, also
      when the results' size targets have other limits

Defaults: bench/results.json, README.md, docs/benchmark.md and cmake/SystemDlls.txt of this
checkout. Numbers are rounded as the benchmark's printed table rounds them. Python 3 standard
library only.
"""

import argparse
import difflib
import json
import os
import re
import sys
import textwrap

BEGIN = "<!-- bench:begin -->"
END = "<!-- bench:end -->"
WIDTH = 100
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE_TARGET = "APIDemo.exe i686 release without resources (KiB) <="
SIZE_TARGET_RESOURCES = "APIDemo.exe i686 release with resources (KiB) <="


class FiguresError(Exception):
    pass


def fixed(value, decimals):
    """value with that many decimals, rounded as the benchmark's own table (printf) rounds."""
    return f"{value:.{decimals}f}"


def wrapped(text):
    """text in lines of at most WIDTH characters; a number keeps its unit on its line."""
    text = re.sub(r"(\d) (B|KiB|MiB|ms|us)\b", "\\1\u00a0\\2", text)
    lines = textwrap.wrap(text, WIDTH, break_long_words=False, break_on_hyphens=False)
    return [line.replace("\u00a0", " ") for line in lines]


def code_names(text):
    """Message names such as WM_COMMAND in code type."""
    return " ".join(f"`{w}`" if w.startswith("WM_") else w for w in text.split(" "))


def dll_order(path):
    with open(path, encoding="utf-8") as f:
        names = [line.split("#")[0].strip().lower() for line in f]
    return [n for n in names if n]


def dll_list(names):
    """KERNEL32.dll, msvcrt.dll -> `KERNEL32` and `msvcrt`."""
    quoted = [f"`{n[:-4] if n.lower().endswith('.dll') else n}`" for n in names]
    if len(quoted) <= 1:
        return "".join(quoted)
    return ", ".join(quoted[:-1]) + " and " + quoted[-1]


def sorted_dlls(names, order):
    """In the order of the allowed list (cmake/SystemDlls.txt), others after them by name."""
    rank = {n: i for i, n in enumerate(order)}
    return sorted(names, key=lambda n: (rank.get(n.lower(), len(order)), n.lower()))


def need(results, *keys):
    value = results
    for key in keys:
        try:
            value = value[key]
        except (KeyError, IndexError, TypeError):
            raise FiguresError("results have no " + "/".join(str(k) for k in keys)) from None
    return value


def size_limit_kib(results, name=SIZE_TARGET):
    for t in need(results, "targets"):
        if t.get("name") == name:
            return t["limit"]
    raise FiguresError(f"results have no target '{name}'")


def message_table(results, key="messages", heading="per message (ns, median)"):
    rows = [
        f"| {heading} | layer | floor | raw | layer/floor | layer/raw |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for m in need(results, key):
        cells = [code_names(m["name"]), fixed(m["layer_ns"], 0), fixed(m["floor_ns"], 0),
                 fixed(m["raw_ns"], 0), fixed(m["layer_per_floor"], 3),
                 fixed(m["layer_per_raw"], 1)]
        rows.append("| " + " | ".join(cells) + " |")
    return rows


def growth_table(results):
    cases = need(results, "growth", "cases")
    per_route = need(results, "growth", "per_route_ns")
    heads, clicks, walks, routes = [], [], [], []
    for i, c in enumerate(cases):
        n, w = c["controls"], c["windows"]
        heads.append(str(n) if w == 1 else f"{n} on {w} windows")
        clicks.append(fixed(c["click_ns"] / 1000, 1))
        walks.append(fixed(c["walk_ns"] / 1000, 2))
        key = f"at_{n}" if w == 1 else f"at_{n}_over_{w}_windows"
        routes.append("" if i == 0 else fixed(need(per_route, key), 1))

    def row(name, cells):
        return "| " + name + " | " + " | ".join(cells) + " |"

    return [
        row("routed click", heads),
        "|---|" + "---:|" * len(cases),
        row("sent to the parent (us)", clicks),
        row("registry walk alone (us)", walks),
        # An empty first cell renders as "| |", as a table row with nothing in it.
        row("per route (ns)", routes).replace("|  |", "| |"),
    ]


def footprint_table(results):
    rows = [
        "| footprint | APIDemo.exe | of it resources | without them | RawBaseline.exe | ratio |",
        "|---|---:|---:|---:|---:|---:|",
    ]
    for f in need(results, "footprint"):
        rsrc = need(f, "demo_resource_bytes")
        rows.append(f"| {f['arch']} release, stripped | {f['demo_bytes']} B | {rsrc} B"
                    f" | {f['demo_bytes'] - rsrc} B | {f['raw_bytes']} B"
                    f" | {fixed(f['ratio'], 2)} |")
    return rows


def consumer_sentence(results):
    """The consumer program's sizes, once the results have them."""
    c = results.get("consumer")
    if not c:
        return ""
    return (
        " The consumer project's program (`tests/consumer`, a window with a list box and a"
        " button), built with `apiobjects_add_program` against the installed package, weighs"
        f" {c['installed_bytes']} B; the same `main.cpp` built inside the project"
        f" {c['project_bytes']} B (ratio {fixed(c['ratio'], 3)})."
    )


def imports_sentence(results, order):
    footprints = need(results, "footprint")
    demo = {tuple(sorted(f["demo_imports"])) for f in footprints}
    raw = {tuple(sorted(f["raw_imports"])) for f in footprints}
    if len(demo) != 1 or len(raw) != 1:
        parts = [f"{f['arch']}: APIDemo {dll_list(sorted_dlls(f['demo_imports'], order))},"
                 f" RawBaseline {dll_list(sorted_dlls(f['raw_imports'], order))}"
                 for f in footprints]
        return "The programs import (" + "; ".join(parts) + ")."
    demo_dlls, raw_dlls = list(demo.pop()), list(raw.pop())
    lower_raw = {d.lower() for d in raw_dlls}
    both = sorted_dlls([d for d in demo_dlls if d.lower() in lower_raw], order)
    extra = sorted_dlls([d for d in demo_dlls if d.lower() not in lower_raw], order)
    text = f"Both programs import only {dll_list(both)}"
    if extra:
        text += f", and APIDemo also {dll_list(extra)}"
    only_raw = [d for d in raw_dlls if d.lower() not in {x.lower() for x in demo_dlls}]
    if only_raw:
        text += f", and RawBaseline also {dll_list(sorted_dlls(only_raw, order))}"
    return text + "."


def figures_paragraph(results, order):
    heap = need(results, "heap")
    start = need(results, "startup")
    steps = need(results, "startup_in_process")
    growth_allocs = heap["growth_allocs"]
    per_message = heap["allocs_per_message"]
    layer_share = steps["layer_ms"] - steps["raw_with_contents_ms"]
    text = (
        f"{imports_sentence(results, order)}{consumer_sentence(results)} Heap per object: main window"
        f" {heap['window_object_bytes']} B (a {heap['window_object_size']}-byte object, its"
        f" title, its two handler lists), modeless dialog {heap['dialog_object_bytes']} B, button"
        f" {fixed(heap['button_object_bytes'], 0)} B (a {heap['button_object_size']}-byte object"
        f" and its share of the registry's lists). Heap allocations per delivered message:"
        f" {per_message:g} (of {heap['messages']}, and"
        f" {'none' if growth_allocs == 0 else growth_allocs} in the growth cases); the registry"
        " allocates only when it refreshes its copy of the routes after they changed. Start-up to"
        f" the first paint: APIDemo {fixed(start['demo_ms'], 0)} ms, RawBaseline"
        f" {fixed(start['raw_ms'], 0)} ms, RawContents {fixed(start['contents_ms'], 0)} ms;"
        f" APIDemo/RawBaseline {fixed(start['ratio'], 3)} as the median of the ratios within each"
        " set of runs. These process figures move by several per cent from run to run on a"
        " shared machine; the in-process ones are steadier: a bare raw window takes"
        f" {fixed(steps['bare_raw_ms'], 1)} ms, one with APIDemo's contents"
        f" {fixed(steps['raw_with_contents_ms'], 1)} ms and the program's `CreateMainWindow`"
        f" {fixed(steps['layer_ms'], 1)} ms. The layer's share, about {fixed(layer_share, 1)} ms,"
        " is mostly the property reads it makes for every message of start-up (some 90 sent"
        " messages, one read each for a window, two for a control); the rest is the platform's"
        " work on APIDemo's contents (menu bar, two controls, sizing and centring), which"
        " RawContents pays as well."
    )
    return wrapped(text)


def items_paragraph(results):
    """The fill of a list box, once the results have it."""
    items = results.get("items")
    if not items:
        return []
    text = (
        f"Filling a list box with {items['count']:,} items: `AddItem` on a layer list box takes"
        f" {fixed(items['additem_us'], 1)} us per item, the same `LB_ADDSTRING` messages sent to"
        f" that list box {fixed(items['addstring_us'], 1)} us"
        f" ({fixed(items['additem_per_addstring'], 3)} as the median of the per-round ratios, over"
        f" {items['rounds']} fills each), and a plain list box without the layer's"
        f" procedure {fixed(items['plain_us'], 1)} us: the difference is the two property reads"
        " the control's procedure makes for every message. The item and text calls allocated"
        f" {'nothing' if items['allocs'] == 0 else str(items['allocs']) + ' layer blocks'}."
    )
    return [""] + wrapped(text)


def list_views_paragraph(results):
    """The list view rows, once the results have them."""
    lists = results.get("list_views")
    if not lists:
        return []
    text = (
        f"Adding {lists['rows']:,} rows to a report list view: `AddRow` takes"
        f" {fixed(lists['add_layer_us'], 2)} us per row, the same `LVM_INSERTITEMW` messages sent"
        f" to that list view {fixed(lists['add_floor_us'], 2)} us"
        f" ({fixed(lists['add_per_floor'], 3)} as the median of the per-round ratios, over"
        f" {lists['rounds']} fills each), and a plain list view on a plain parent"
        f" {fixed(lists['add_raw_us'], 2)} us. A virtual list view of"
        f" {lists['virtual_rows']:,} rows scrolled from top to bottom ({lists['painted_per_pass']:,}"
        f" rows painted per pass): {fixed(lists['scroll_layer_us'], 2)} us per row painted, against"
        f" {fixed(lists['scroll_floor_us'], 2)} us for a list whose procedures make the same"
        " platform calls (the property reads of the router and of the control's procedure, the"
        f" same text conversion; {fixed(lists['scroll_per_floor'], 3)}) and"
        f" {fixed(lists['scroll_raw_us'], 2)} us for raw C. With the in-process binding:"
        f" {fixed(lists['add_in_process_layer_us'], 2)} us per row added against"
        f" {fixed(lists['add_in_process_raw_us'], 2)} us for raw C"
        f" ({fixed(lists['add_in_process_per_raw'], 3)}), and"
        f" {fixed(lists['scroll_in_process_layer_us'], 2)} us per row painted against"
        f" {fixed(lists['scroll_in_process_raw_us'], 2)} us"
        f" ({fixed(lists['scroll_in_process_per_raw'], 3)})."
    )
    return [""] + wrapped(text)


def layout_table(results):
    """A resize with anchored controls, once the results have it."""
    lay = results.get("layout")
    if not lay:
        return []
    n = lay["controls"]

    def ms(us):
        return fixed(us / 1000, 1)

    def per(us):
        return fixed((us - lay["unanchored_us"]) / n, 0)

    rows = [
        "",
        f"| a resize with {n} buttons ({lay['rounds']} each, median) | ms | per button (us) |",
        "|---|---:|---:|",
        f"| every button anchored (one `DeferWindowPos` batch) | {ms(lay['anchored_us'])}"
        f" | {fixed(lay['per_control_us'], 0)} |",
        f"| the same buttons moved by a `WM_SIZE` handler of the program's | {ms(lay['by_hand_us'])}"
        f" | {per(lay['by_hand_us'])} |",
        f"| plain buttons moved by a raw window's own batch | {ms(lay['raw_us'])}"
        f" | {fixed(lay['raw_per_control_us'], 0)} |",
        f"| no button moved (the window alone) | {ms(lay['unanchored_us'])} | |",
    ]
    text = (
        f"Per button is the difference to the window alone, divided by {n}; the window's client"
        " area goes between 600 x 400 and 640 x 440. The layout's own work is the difference of"
        " the first two rows, whose windows are set up alike (`WS_CLIPCHILDREN`, no full redraw):"
        f" {fixed(lay['layout_per_control_us'], 0)} us per button. The rest is the platform moving"
        " the button and, above the raw row, the layer's control procedure hearing the moves. The"
        " resizes allocated"
        f" {'nothing' if lay['allocs'] == 0 else str(lay['allocs']) + ' layer blocks'}."
    )
    return rows + [""] + wrapped(text)
def files_paragraph(results):
    """The list file saved and read, once the results have it."""
    files = results.get("files")
    if not files:
        return []
    text = (
        f"Saving and reading a list file of {files['count']:,} items"
        f" ({files['bytes']:,} bytes; a priority, a done mark and a text each) takes"
        f" {fixed(files['layer_ms'], 1)} ms through the layer (`TListWriter`, `SaveFile`,"
        f" `TListReader::Load`: formatting {fixed(files['format_ms'], 1)} ms, the save with its"
        f" temporary file, flush and replace {fixed(files['save_ms'], 1)} ms, reading and"
        f" parsing {fixed(files['load_ms'], 1)} ms), against {fixed(files['raw_ms'], 1)} ms for"
        " plain C (`bench/RawFiles.c`) that formats the same bytes, writes them with the same"
        " flush and replace, reads them and splits them into fields:"
        f" {fixed(files['layer_per_raw'], 3)} as the median of the per-round ratios, over"
        f" {files['rounds']} rounds each. That C writing and reading the finished bytes alone"
        f" takes {fixed(files['raw_io_ms'], 1)} ms ({fixed(files['layer_per_raw_io'], 3)}): on"
        " this machine the flush is cheap and fresh memory is not (each new page costs a few"
        " microseconds under Wine), so the formatting and the checked parsing (UTF-8, escapes,"
        " line lengths) are most of the time."
    )
    if "fill_us_per_item" in files:
        text += (
            f" Showing the items read in a layer list box (`AddItem`, redraw off while filling, as"
            f" the to-do example does) takes {fixed(files['fill_us_per_item'], 1)} us per item,"
            " reported apart: it is the platform's list box at work."
        )
    return [""] + wrapped(text)


def mib(value):
    return fixed(value / 1048576, 1)


def logged_ms(value, decimals):
    """A time the viewer logs; 0 when no run logged it."""
    return f"{fixed(value, decimals)} ms" if value > 0 else "not logged"


def log_view_paragraph(results):
    """The log viewer's figures, once the results have them."""
    log = results.get("log_view")
    if not log:
        return []
    text = (
        f"The log viewer (`examples/logview`) on the bench's CSV log of {log['lines']:,} lines"
        f" ({mib(log['bytes'])} MiB; a timestamp, a level, a source and a message of varied"
        " length each, made once in the build folder), each figure the median of"
        f" {log['runs']} runs of each program in turn, the file in the cache."
    )
    if log["viewer"]:
        text += (
            f" Opening it takes {fixed(log['loaded_ms'], 0)} ms to the last row available, against"
            f" {fixed(log['raw_loaded_ms'], 0)} ms for plain C (`bench/RawLogScan.c`) that maps"
            f" the file and records its line starts in an array ({fixed(log['loaded_per_raw'], 3)}"
            " as the median of the per-run ratios; the target is 1.5). Its peak of private bytes"
            f" is {mib(log['peak_bytes'])} MiB, {fixed(log['peak_per_file'], 3)} times the file's"
            f" size (target 1.3; plain C's {mib(log['raw_peak_bytes'])} MiB). The first rows"
            f" are answered {logged_ms(log['small_first_row_ms'], 1)} after the file is chosen"
            f" for a file of {log['small_lines']:,} lines ({mib(log['small_bytes'])} MiB) and"
            f" {logged_ms(log['first_row_ms'], 1)} for the large one (target 100 ms each)."
            f" Filtering the {log['lines']:,} lines by \"{log['filter']}\""
            f" ({log['matches']:,} lines hold it) takes {fixed(log['filter_ms'], 0)} ms, against"
            f" {fixed(log['raw_filter_ms'], 0)} ms for plain C's scan of the same bytes, line by"
            f" line, ASCII letters without case as the viewer matches"
            f" ({fixed(log['filter_per_raw'], 3)}; target 2)."
        )
    text += (
        f" Its virtual list scrolled from top to bottom ({log['painted_per_pass']:,} rows painted"
        " per pass, the line number and the four fields from the mapped file):"
        f" {fixed(log['scroll_layer_us'], 2)} us per row painted with the layer's list view"
        f" (`OnGetCell`), against {fixed(log['scroll_floor_us'], 2)} us for the same"
        " `LVN_GETDISPINFO` answers from a raw window procedure making the layer's platform calls"
        f" ({fixed(log['scroll_per_floor'], 3)}; target 1.1) and"
        f" {fixed(log['scroll_raw_us'], 2)} us for raw C ({fixed(log['scroll_per_raw'], 3)});"
        f" with the in-process binding {fixed(log['scroll_in_process_layer_us'], 2)} us against"
        f" {fixed(log['scroll_in_process_raw_us'], 2)} us"
        f" ({fixed(log['scroll_in_process_per_raw'], 3)})."
    )
    return [""] + wrapped(text)


def section(results, order):
    """The report's lines between the markers."""
    limit = size_limit_kib(results)
    with_resources = size_limit_kib(results, SIZE_TARGET_RESOURCES)
    ctest = (
        "CTest runs `bench_smoke` (everything, a few rounds, in every preset) and, for the 32-bit"
        " release, `check_size`, which fails when `APIDemo.exe` grows beyond"
        f" {limit:g} KiB without its resources (manifest, version information, icon) or beyond"
        f" {with_resources:g} KiB with them."
    )
    lines = wrapped(ctest)
    lines += ["", f"Measured on the development machine ({need(results, 'arch')}, Wine 8.0,"
              " Debian 12), from `bench/results.json`:", ""]
    lines += message_table(results) + [""]
    lines += ["With the in-process binding (`UseInProcessBinding`, on a thread of its own in the same"
              " run) the layer reads no property, so its floor is raw C itself:", ""]
    lines += message_table(results, "messages_in_process",
                           "in process: per message (ns, median)") + [""]
    lines += growth_table(results) + [""]
    lines += footprint_table(results) + [""]
    lines += figures_paragraph(results, order)
    lines += items_paragraph(results)
    lines += list_views_paragraph(results)
    lines += layout_table(results)
    lines += files_paragraph(results)
    lines += log_view_paragraph(results)
    return lines


def headline_table(results):
    """The README's short table: a few figures, each beside what it is measured against."""
    def message(path):
        for m in need(results, "messages"):
            if m.get("path") == path:
                return m
        raise FiguresError(f"results have no message path '{path}'")

    click = message("routed_click")
    fast = need(results, "messages_in_process")
    fast_click = next((m for m in fast if m.get("path") == "routed_click"), None)
    if fast_click is None:
        raise FiguresError("results have no in-process path 'routed_click'")
    size = need(results, "footprint", 0)
    start = need(results, "startup")
    items = need(results, "items")
    files = need(results, "files")
    heap = need(results, "heap")
    rows = [
        f"| headline ({need(results, 'arch')}, Wine 8.0) | APIObjects | against | ratio |",
        "|---|---:|---:|---:|",
        f"| `APIDemo.exe`, {size['arch']} release, stripped; against `RawBaseline.exe`, one"
        f" raw window | {size['demo_bytes']} B | {size['raw_bytes']} B"
        f" | {fixed(size['ratio'], 2)} |",
        f"| a routed `WM_COMMAND` click; against the platform calls the layer must make"
        f" | {fixed(click['layer_ns'], 0)} ns | {fixed(click['floor_ns'], 0)} ns"
        f" | {fixed(click['layer_per_floor'], 3)} |",
        f"| the same click with the in-process binding; against raw C"
        f" | {fixed(fast_click['layer_ns'], 0)} ns | {fixed(fast_click['raw_ns'], 0)} ns"
        f" | {fixed(fast_click['layer_per_raw'], 2)} |",
        f"| start-up to the first paint; against `RawBaseline.exe`"
        f" | {fixed(start['demo_ms'], 0)} ms | {fixed(start['raw_ms'], 0)} ms"
        f" | {fixed(start['ratio'], 3)} |",
        f"| `AddItem` to a list box; against `LB_ADDSTRING` to the same"
        f" | {fixed(items['additem_us'], 1)} us | {fixed(items['addstring_us'], 1)} us"
        f" | {fixed(items['additem_per_addstring'], 3)} |",
        f"| a list file of {files['count']:,} items saved and read; against plain C"
        f" | {fixed(files['layer_ms'], 1)} ms | {fixed(files['raw_ms'], 1)} ms"
        f" | {fixed(files['layer_per_raw'], 3)} |",
    ]
    lists = results.get("list_views")
    if lists:
        rows += [
            f"| `AddRow` to a list view, per row; against `LVM_INSERTITEMW` to the same"
            f" | {fixed(lists['add_layer_us'], 2)} us | {fixed(lists['add_floor_us'], 2)} us"
            f" | {fixed(lists['add_per_floor'], 3)} |",
            f"| a virtual list view of {lists['virtual_rows']:,} rows scrolled, per row painted;"
            f" against the same platform calls | {fixed(lists['scroll_layer_us'], 2)} us"
            f" | {fixed(lists['scroll_floor_us'], 2)} us | {fixed(lists['scroll_per_floor'], 3)} |",
            f"| the same scroll with the in-process binding; against raw C"
            f" | {fixed(lists['scroll_in_process_layer_us'], 2)} us"
            f" | {fixed(lists['scroll_in_process_raw_us'], 2)} us"
            f" | {fixed(lists['scroll_in_process_per_raw'], 3)} |",
        ]
    log = results.get("log_view")
    if log and log["viewer"]:
        rows += [
            f"| the log viewer opens {log['lines']:,} lines ({mib(log['bytes'])} MiB), to the last"
            f" row; against plain C finding the line starts | {fixed(log['loaded_ms'], 0)} ms"
            f" | {fixed(log['raw_loaded_ms'], 0)} ms | {fixed(log['loaded_per_raw'], 3)} |",
            f"| its peak private bytes; against the file's size | {mib(log['peak_bytes'])} MiB"
            f" | {mib(log['bytes'])} MiB | {fixed(log['peak_per_file'], 3)} |",
            f"| its first rows, {mib(log['small_bytes'])} MiB and {mib(log['bytes'])} MiB files"
            f" | {logged_ms(log['small_first_row_ms'], 1)}, {logged_ms(log['first_row_ms'], 1)}"
            " | | |",
            f"| its filter of the {log['lines']:,} lines by a substring; against plain C's scan"
            f" | {fixed(log['filter_ms'], 0)} ms | {fixed(log['raw_filter_ms'], 0)} ms"
            f" | {fixed(log['filter_per_raw'], 3)} |",
            f"| its virtual list scrolled, per row painted; against the same platform calls"
            f" | {fixed(log['scroll_layer_us'], 2)} us | {fixed(log['scroll_floor_us'], 2)} us"
            f" | {fixed(log['scroll_per_floor'], 3)} |",
        ]
    rows += [
        f"| heap allocations per delivered message | {heap['allocs_per_message']:g} | | |",
    ]
    return rows


def rewritten(text, lines, what):
    """The file's text with the part between the markers replaced by lines."""
    head, sep, rest = text.partition(BEGIN + "\n")
    if not sep:
        raise FiguresError(f"{what} has no line {BEGIN}")
    _, sep, tail = rest.partition(END + "\n")
    if not sep:
        raise FiguresError(f"{what} has no line {END} after {BEGIN}")
    return head + BEGIN + "\n" + "\n".join(lines) + "\n" + END + "\n" + tail


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("action", choices=["write", "check"])
    parser.add_argument("--results", default=os.path.join(ROOT, "bench", "results.json"))
    parser.add_argument("--readme", default=os.path.join(ROOT, "README.md"))
    parser.add_argument("--report", default=os.path.join(ROOT, "docs", "benchmark.md"))
    parser.add_argument("--dlls", default=os.path.join(ROOT, "cmake", "SystemDlls.txt"))
    parser.add_argument("--size-limit", type=int,
                        help="check: the build's limit in bytes, without the resources")
    parser.add_argument("--size-limit-resources", type=int,
                        help="check: the build's limit in bytes, with the resources")
    args = parser.parse_args(argv)

    # (path, its text now, its text made from the results) for the README, then the report.
    files = []
    try:
        with open(args.results, encoding="utf-8") as f:
            results = json.load(f)
        for path, what, lines in (
                (args.readme, "the README", lambda: headline_table(results)),
                (args.report, "the report", lambda: section(results, dll_order(args.dlls)))):
            with open(path, encoding="utf-8") as f:
                current = f.read()
            files.append((path, current, rewritten(current, lines(), what)))
    except (OSError, ValueError, FiguresError) as e:
        print(f"readme_figures: {e}", file=sys.stderr)
        return 2

    if args.action == "write":
        for path, current, made in files:
            if made != current:
                with open(path, "w", encoding="utf-8") as f:
                    f.write(made)
            print(f"readme_figures: {path} has the figures of {args.results}")
        return 0

    status = 0
    for path, current, made in files:
        if made != current:
            sys.stdout.writelines(difflib.unified_diff(
                current.splitlines(True), made.splitlines(True), path, "made from the results"))
            print(f"readme_figures: {path} disagrees with {args.results};"
                  " bench/readme_figures.py write brings it in line")
            status = 1
    for wanted, name in ((args.size_limit, SIZE_TARGET),
                         (args.size_limit_resources, SIZE_TARGET_RESOURCES)):
        if wanted is None:
            continue
        try:
            limit = size_limit_kib(results, name)
        except FiguresError as e:
            print(f"readme_figures: {e}", file=sys.stderr)
            return 2
        if limit * 1024 != wanted:
            print(f"readme_figures: the build's size limit is {wanted} bytes, the results'"
                  f" {limit:g} KiB: scripts/bench measures again with the build's")
            status = 1
    if status == 0:
        print(f"readme_figures: {args.readme} and {args.report} agree with {args.results}")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
