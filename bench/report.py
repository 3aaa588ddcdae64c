#!/usr/bin/env python3
"""Prints the table of performance targets from the results of scripts/bench.

    report.py DIR    DIR holds the inputs and DIR/results the measurements
"""
import json
import os
import re
import sys

d = sys.argv[1]
res = os.path.join(d, "results")


def load(name):
    path = os.path.join(res, name)
    if not os.path.exists(path):
        return None
    with open(path) as f:
        return json.load(f)


def medians(name):  # hyperfine: command name -> median seconds
    data = load(name)
    return {r["command"]: r["median"] for r in data["results"]} if data else {}


def gb_median(name, bench):  # Google Benchmark: median real time in ms
    data = load(name)
    for b in data["benchmarks"] if data else []:
        if b["name"] == bench + "_median":
            return b["real_time"]
    return None


def size(name):
    return os.path.getsize(os.path.join(d, name))


def peak_kb(name):
    path = os.path.join(res, "peak_%s.txt" % name)
    return int(open(path).read().split()[-1]) if os.path.exists(path) else None


rows = []


def row(target, measured, goal, met=None):  # met None: shown for reference only
    rows.append((target, measured, goal, "-" if met is None else "yes" if met else "NO"))


def missing(target, goal, why):
    rows.append((target, why, goal, "not measured"))


p = medians("processes.json")
ratio = p["load50"] / p["splitter50"]
row("1 read 50 MB: load+touch / memchr splitter (process)", "%.2f" % ratio, "<= 1.5",
    ratio <= 1.5)
mem = peak_kb("load50") * 1024 / size("cal50.ics")
row("1 read 50 MB: peak memory / file size", "%.2f" % mem, "<= 2", mem <= 2)


def linear(target, big, small, big_file, small_file):
    # Each time less that of the same program on a tiny calendar (starting the
    # process), per byte of input.
    start = p["load0"]
    r = ((p[small] - start) / size(small_file)) / ((p[big] - start) / size(big_file))
    row(target, "%.2f" % r, "0.8 .. 1.2", 0.8 <= r <= 1.2)


linear("1 linear: 5 MB vs 50 MB calendar, per byte", "load50", "load5", "cal50.ics", "cal5.ics")
linear("1 linear: 5 MB vs 50 MB single line, per byte", "line50", "line5", "line50.txt",
       "line5.txt")
linear("1 linear: 1 MB vs 10 MB description, per byte", "desc10", "desc1", "desc10.ics",
       "desc1.ics")

lp = medians("libical_process.json")
if lp:
    r = lp["libical50"] / lp["load50"]
    row("1 libical / load+touch, 50 MB (process)", "%.2f" % r, ">= 5", r >= 5)
    m = peak_kb("libical50") * 1024 / size("cal50.ics")
    row("  libical peak memory / file size (for reference)", "%.2f" % m, "-")
    lib = open(os.path.join(res, "libical.txt")).read()
    r = float(re.search(r"ratio libical/evlora: ([0-9.]+)", lib).group(1))
    row("1 libical / our reader, same bytes in one process", "%.2f" % r, ">= 5", r >= 5)
else:
    missing("1 libical / load+touch, 50 MB", ">= 5", "libical missing")

w = gb_median("writer.json", "Writer/SaveToStream/memory")
s = gb_median("writer.json", "Splitter/file")
row("2 write 50 MB: SaveToStream / memchr splitter", "%.2f" % (w / s), "<= 1.0", w / s <= 1.0)

q = medians("quiet.json")
if q:
    r = q["evlora"] / q["empty"]
    row("3 quiet conversion / empty process (%.1f ms / %.1f ms)"
        % (q["evlora"] * 1e3, q["empty"] * 1e3), "%.2f" % r, "<= 1.5", r <= 1.5)
    # What each kind of input adds; the nb_NO pair runs with its own empty process.
    ql = medians("quiet_locale.json")
    for target, name, runs in (("nb_NO dates (generated table)", "evlora_nb", ql),
                               ("UTC times (C library's local zone)", "evlora_utc", q),
                               ("times in a named zone (date/tz module)", "evlora_zone", q)):
        r = runs[name] / runs["empty"]
        row("3   the same with %s (%.1f ms)" % (target, runs[name] * 1e3), "%.2f" % r,
            "<= 1.5", r <= 1.5)
    r = q["icu_date"] / q["empty"]
    row("  ICU formatting one date / empty (for reference)", "%.2f" % r, "-")
    qt = int(open(os.path.join(res, "qt_libs.txt")).read().strip() or 0)
    row("3 Qt libraries loaded by a quiet conversion", str(qt), "0", qt == 0)
    b = medians("batch.json")["batch"]
    row("4 batch: 1000 small calendars, xargs -P2", "%.0f files/s" % (1000 / b), "reported")
else:
    missing("3 quiet conversion / empty process", "<= 1.5", "no evlora executable")
    missing("4 batch: 1000 small calendars", "reported", "no evlora executable")

row("  splitter peak memory / file size (for reference)",
    "%.2f" % (peak_kb("splitter50") * 1024 / size("cal50.ics")), "-")
row("  reader peak memory / file size, 50 MB single line",
    "%.2f" % (peak_kb("line50") * 1024 / size("line50.txt")), "-")
r = gb_median("reader.json", "Reader/LoadFromFile") / gb_median("reader.json", "Splitter/file")
row("  in-process LoadFromFile / splitter (for reference)", "%.2f" % r, "-")

head = ("target", "measured", "goal", "met")
widths = [max(len(str(x[i])) for x in rows + [head]) for i in range(4)]
line = lambda cells: "| " + " | ".join(str(c).ljust(w) for c, w in zip(cells, widths)) + " |"
print(line(head))
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print(line(r))
