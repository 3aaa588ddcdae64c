#!/usr/bin/env python3
"""Prints the table of performance targets from the results of scripts/bench.

    report.py DIR    DIR holds the inputs and DIR/results the measurements

Every figure is a median over the runs with its interquartile range in
brackets. A ratio is taken run by run (the commands of one round, or the
k-th repetitions of two benchmarks) before the median, so that both sides
of each ratio met the same load of the machine.
"""
import json
import os
import re
import statistics
import sys

d = sys.argv[1]
res = os.path.join(d, "results")


def load(name):
    path = os.path.join(res, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def size(name):
    return os.path.getsize(os.path.join(d, name))


class Runs:
    """Per-run values of named commands: wall (or real) and CPU seconds, peak KB."""

    def __init__(self, table):
        self.table = table  # name -> {"wall": [...], "cpu": [...], "maxrss_kb": [...]}

    def __bool__(self):
        return bool(self.table)

    def __contains__(self, name):
        return name in self.table

    def per_run(self, measure, f, *names):
        """f applied to the names' values of each run, run by run."""
        columns = [self.table[n][measure] for n in names]
        return [f(*values) for values in zip(*columns)]


def processes(name):  # interleave.py results
    data = load(name)
    return Runs({r["command"]: r for r in data["results"]} if data else {})


def benchmarks(name):  # Google Benchmark repetitions, in ms
    data = load(name)
    table = {}
    for b in data["benchmarks"] if data else []:
        if b.get("run_type") == "iteration":
            t = table.setdefault(b["run_name"], {"wall": [], "cpu": []})
            t["wall"].append(b["real_time"])
            t["cpu"].append(b["cpu_time"])
    return Runs(table)


def libical_in_process():  # bench_libical_compare's timed runs, in seconds
    path = os.path.join(res, "libical.txt")
    table = {}
    if os.path.exists(path):
        for m in re.finditer(r"^run \d+ (\w+) (\S+) (\S+)$", open(path).read(), re.M):
            t = table.setdefault(m.group(1), {"wall": [], "cpu": []})
            t["wall"].append(float(m.group(2)))
            t["cpu"].append(float(m.group(3)))
    return Runs(table if {"evlora", "libical"} <= table.keys() else {})


def instructions(name):  # callgrind's count inside the measured function, or None
    path = os.path.join(res, "callgrind.%s.log" % name)
    if not os.path.exists(path):
        return None
    m = re.search(r"Collected : (\d+)", open(path).read())
    return int(m.group(1)) if m else None


def spread(values, fmt):
    if len(values) < 2:
        return fmt % values[0]
    q1, median, q3 = statistics.quantiles(values, n=4, method="inclusive")
    return "%s (%s-%s)" % (fmt % median, fmt % q1, fmt % q3)


rows = []


def row(target, goal, measured, cpu="-", met="-"):
    rows.append((target, goal, measured, cpu, met))


def verdict(ok_wall, ok_cpu=None):
    if ok_cpu is None or ok_wall == ok_cpu:
        return "yes" if ok_wall else "NO"
    return "wall only" if ok_wall else "CPU only"


def compare(target, runs, f, names, goal=None, fmt="%.2f"):
    """A row of f over the named runs, wall and CPU; goal (text, test) or None."""
    wall = runs.per_run("wall", f, *names)
    cpu = runs.per_run("cpu", f, *names)
    if goal is None:
        row(target, "-", spread(wall, fmt), spread(cpu, fmt))
        return
    text, ok = goal
    row(target, text, spread(wall, fmt), spread(cpu, fmt),
        verdict(ok(statistics.median(wall)), ok(statistics.median(cpu))))


def ratio(a, b):
    return a / b


def at_most(x):
    return ("<= %.1f" % x, lambda v: v <= x)


def at_least(x):
    return (">= %.0f" % x, lambda v: v >= x)


def ms(x):
    return x * 1e3


# --- reading ---------------------------------------------------------------------
# Instructions (callgrind) on the 5 MB calendar: the same on every machine.
per_byte_of_cal5 = lambda n: n / size("cal5.ics")
ins = {name: instructions(name) for name in ("reader", "splitter", "libical")}
if ins["reader"]:
    ipb = per_byte_of_cal5(ins["reader"])
    row("read 5 MB: LoadFromFile instructions per byte (callgrind, primary)", "<= 8",
        "%.1f" % ipb, met=verdict(ipb <= 8))
else:
    row("read 5 MB: LoadFromFile instructions per byte", "<= 8", "valgrind missing",
        met="not measured")
for name, what in (("splitter", "splitter (its whole main)"),
                   ("libical", "libical (icalparser_parse_string)")):
    if ins[name]:
        row("  %s instructions per byte" % what, "-", "%.1f" % per_byte_of_cal5(ins[name]))
for name, what in (("lines2", "line layer, two passes (LineSplitter, Utf8Validator)"),
                   ("lines1", "line layer, one pass (Utf8LineSplitter)")):
    n = instructions(name)
    if n:
        row("  %s instructions per byte" % what, "-", "%.2f" % per_byte_of_cal5(n))
if ins["reader"] and ins["libical"]:
    r = ins["libical"] / ins["reader"]
    row("libical / our reader, instructions", ">= 25", "%.1f" % r, met=verdict(r >= 25))

# bench_recurrence_compare: one line per rule, the best run of each side.
recurrence = os.path.join(res, "recurrence.txt")
if os.path.exists(recurrence):
    with open(recurrence) as f:
        for line in f.read().splitlines()[1:]:
            m = re.match(r"(.+?)\s+([\d.]+)\s+([\d.]+)\s+([\d.]+)\s+\S+$", line)
            if m:
                r = float(m.group(4))
                row("occurrences, %s: ours / libical's iterator" % m.group(1), "<= 1.0",
                    "%.2f" % r, met=verdict(r <= 1.0))

reader = benchmarks("reader.json")
compare("read 50 MB in one process, both warm: LoadFromFile / splitter (primary)", reader,
        ratio, ("Reader/LoadFromFile/warm", "Splitter/warm"), at_most(2.5))
compare("  splitter, warm buffers, ms", reader, lambda a: a, ("Splitter/warm",), fmt="%.0f")
compare("  LoadFromFile, warm heap, ms", reader, lambda a: a, ("Reader/LoadFromFile/warm",),
        fmt="%.0f")
compare("  cold, buffers faulted afresh: LoadFromFile / splitter", reader, ratio,
        ("Reader/LoadFromFile", "Splitter/file"))

p = processes("processes.json")
compare("read 50 MB as a process: load+touch / splitter", p, ratio, ("load50", "splitter50"),
        at_most(1.5))
compare("  splitter process, ms", p, ms, ("splitter50",), fmt="%.0f")
mem = p.per_run("maxrss_kb", lambda kb: kb * 1024 / size("cal50.ics"), "load50")
row("read 50 MB: peak memory / file size", "<= 1.3", spread(mem, "%.2f"),
    met=verdict(statistics.median(mem) <= 1.3))


def per_byte(big_file, small_file):
    # Each time less that of the same program on a tiny calendar (starting the
    # process), per byte of input: the small file's cost per byte over the big one's.
    return lambda big, small, start: ((small - start) / size(small_file)) / (
        (big - start) / size(big_file))


linear = ("0.8 .. 1.2", lambda v: 0.8 <= v <= 1.2)
for target, big, small, big_file, small_file in (
        ("linear: 5 MB vs 50 MB calendar, per byte", "load50", "load5", "cal50.ics", "cal5.ics"),
        ("linear: 5 MB vs 50 MB single line, per byte", "line50", "line5", "line50.txt",
         "line5.txt"),
        ("linear: 1 MB vs 10 MB description, per byte", "desc10", "desc1", "desc10.ics",
         "desc1.ics")):
    compare(target, p, per_byte(big_file, small_file), (big, small, "load0"), linear)

lib = libical_in_process()
if lib and "libical50" in p:
    compare("libical / our reader, same bytes, warm, each in its own process", lib, ratio,
            ("libical", "evlora"), at_least(10))
    compare("libical / load+touch, 50 MB as processes", p, ratio, ("libical50", "load50"),
            at_least(5))
    m = p.per_run("maxrss_kb", lambda kb: kb * 1024 / size("cal50.ics"), "libical50")
    row("  libical peak memory / file size", "-", spread(m, "%.2f"))
else:
    row("libical / our reader", ">= 5", "libical missing", met="not measured")

# --- writing ---------------------------------------------------------------------
writer = benchmarks("writer.json")
compare("write 50 MB in one process: SaveToStream / splitter", writer, ratio,
        ("Writer/SaveToStream/memory", "Splitter/file"), at_most(1.0))

# --- the quiet conversion ---------------------------------------------------------
q = processes("quiet.json")
if q:
    compare("empty process, ms", q, ms, ("empty",))
    for name, what in (
            ("floating", "quiet conversion, floating times, C locale"),
            ("locale", "  the same in the nb_NO locale"),
            ("utc", "  UTC times"),
            ("iana", "  times in an IANA zone"),
            ("windows", "  times in a Windows zone"),
            ("cp1252", "  a Windows-1252 file, its own VTIMEZONE"),
            ("qp_charset", "  quoted-printable, CHARSET=ISO-8859-1"),
            ("qp_cp1252", "  quoted-printable Windows-1252, no CHARSET")):
        ms_wall = ms(statistics.median(q.table[name]["wall"]))
        compare("%s / empty (%.1f ms)" % (what, ms_wall), q, ratio, (name, "empty"), at_most(1.5))
    compare("  ICU formatting one date / empty (for comparison)", q, ratio, ("icu_date", "empty"))
    m = processes("many.json")
    if m:
        first_ms = ms(statistics.median(m.table["first8000"]["wall"]))
        compare("8,000 events: -Event:All / first event (%.0f ms)" % first_ms, m, ratio,
                ("all8000", "first8000"), at_most(3))
        compare("  -List:Yes / first event", m, ratio, ("list8000", "first8000"), at_most(2))
        compare("  -Event:All, 8,000 / 800 events", m, ratio, ("all8000", "all800"), at_most(11))
        if "rows8000" in m.table:
            # What making the rows adds to the load, over showing the first event.
            compare("  the chooser's rows / first event", m,
                    lambda rows, loaded, first: (rows - loaded) / first,
                    ("rows8000", "loaded8000", "first8000"), at_most(1.2))
    if "invite_details" in q:
        compare("the detailed sheet (-Details:Yes) / the plain one, a Teams invitation", q, ratio,
                ("invite_details", "invite"), at_most(1.1))
    qt = int(open(os.path.join(res, "qt_libs.txt")).read().strip() or 0)
    row("Qt libraries loaded by a quiet conversion", "0", str(qt), met=verdict(qt == 0))
    b = processes("batch.json")
    row("batch: 1000 small calendars, find | xargs -0 -P(nproc), files/s", "reported",
        spread(b.per_run("wall", lambda t: 1000 / t, "batch"), "%.0f"),
        spread(b.per_run("cpu", lambda t: 1000 / t, "batch"), "%.0f"))
    if "batch_empty" in b.table:
        compare("  batch / 1000 empty processes the same way", b, ratio, ("batch", "batch_empty"))
else:
    row("quiet conversion / empty process", "<= 1.5", "no evlora executable", met="not measured")

# --- the converter on Windows, under Wine ------------------------------------------
w = processes("wine.json")
if w:
    compare("empty Windows program under Wine, ms", w, ms, ("empty_wine",))
    for name, what in (("floating_wine", "evlora.exe under Wine, floating times"),
                       ("windows_wine", "  times in a Windows zone")):
        ms_wall = ms(statistics.median(w.table[name]["wall"]))
        compare("%s / empty (%.0f ms)" % (what, ms_wall), w, ratio, (name, "empty_wine"),
                at_most(1.5))
else:
    row("evlora.exe under Wine / empty Windows program", "<= 1.5", "not run", met="not measured")

# --- for reference ---------------------------------------------------------------
for name, what, file in (("splitter50", "splitter", "cal50.ics"),
                         ("line50", "reader, 50 MB single line,", "line50.txt")):
    m = p.per_run("maxrss_kb", lambda kb: kb * 1024 / size(file), name)
    row("  %s peak memory / file size" % what, "-", spread(m, "%.2f"))

head = ("target", "goal", "real or wall", "CPU", "met")
widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(len(head))]
line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
