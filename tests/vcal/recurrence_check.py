#!/usr/bin/env python3
"""The occurrences of many generated repeating events, listed by the
component (vcal_list_occurrences) and by an independent expansion
(python3-dateutil), must be the same.

Rules of every frequency and part are drawn from a fixed seed, in both
grammars: a vCalendar 1.0 rule goes to dateutil as the iCalendar rule it
means. The start is always the first occurrence and counts towards COUNT;
dateutil leaves out a start its rule does not give, so there it is added
and its COUNT lowered by one.

    recurrence_check.py VCAL_LIST_OCCURRENCES [CASES]
"""

import datetime
import random
import signal
import subprocess
import sys
import warnings

from dateutil import rrule as du

MAX = 20
WALL = "%Y%m%dT%H%M%S"
DAYS = ["MO", "TU", "WE", "TH", "FR", "SA", "SU"]
FREQS = ["SECONDLY", "MINUTELY", "HOURLY", "DAILY", "WEEKLY", "MONTHLY", "YEARLY"]
ADDED_DATES = True


def some(rng, values, most):
    return sorted(rng.sample(values, rng.randint(1, most)))


def joined(values):
    return ",".join(str(v) for v in values)


def icalendar_rule(rng, start, is_date):
    """A random RFC 5545 rule whose parts its frequency allows."""
    freq = rng.choices(FREQS, weights=[0 if is_date else 1, 0 if is_date else 2,
                                       0 if is_date else 2, 4, 4, 5, 5])[0]
    sub_daily = FREQS.index(freq) < 3
    parts = ["FREQ=" + freq]
    if rng.random() < 0.4:
        parts.append("INTERVAL=%d" % rng.choice([2, 3, 4, 5, 7, 13, 40] if not sub_daily
                                                 else [2, 3, 5, 7, 25, 90, 1000]))
    by = []
    if rng.random() < 0.35:
        by.append("BYMONTH=" + joined(some(rng, list(range(1, 13)), 4)))
    if freq == "YEARLY" and rng.random() < 0.2:
        by.append("BYWEEKNO=" + joined(some(rng, list(range(1, 54)) + [-1], 3)))
    if freq in ("YEARLY", "SECONDLY", "MINUTELY", "HOURLY") and rng.random() < 0.2:
        by.append("BYYEARDAY=" + joined(some(rng, list(range(1, 367)) + list(range(-366, 0)), 3)))
    if freq != "WEEKLY" and rng.random() < 0.35:
        by.append("BYMONTHDAY=" + joined(some(rng, list(range(1, 32)) + list(range(-31, 0)), 4)))
    if rng.random() < 0.5:
        ordinals = freq in ("MONTHLY", "YEARLY") and not any(b.startswith("BYWEEKNO") for b in by)
        in_month = freq == "MONTHLY" or any(b.startswith("BYMONTH=") for b in by)
        # Ordinal and plain weekdays apart: dateutil takes a BYDAY of both
        # as the days that are both, where RFC 5545 means either.
        ordinals = ordinals and rng.random() < 0.5
        days = []
        for d in some(rng, DAYS, 4):
            if ordinals:
                n = rng.randint(1, 5 if in_month else 53)
                days.append("%d%s" % (n if rng.random() < 0.6 else -n, d))
            else:
                days.append(d)
        by.append("BYDAY=" + ",".join(days))
    if not is_date:
        if rng.random() < (0.2 if sub_daily else 0.3):
            by.append("BYHOUR=" + joined(some(rng, list(range(24)), 3)))
        if rng.random() < (0.2 if sub_daily else 0.2):
            by.append("BYMINUTE=" + joined(some(rng, list(range(0, 60, 5)), 3)))
        if rng.random() < (0.3 if freq == "SECONDLY" else 0.1):
            by.append("BYSECOND=" + joined(some(rng, list(range(0, 60, 10)), 2)))
    # dateutil cuts the first week short of the start's days before
    # BYSETPOS, where RFC 5545 counts the whole week.
    if by and freq != "WEEKLY" and rng.random() < 0.3:
        by.append("BYSETPOS=" + joined(some(rng, [1, 2, 3, -1, -2, -3, 5], 2)))
    if rng.random() < 0.2:
        parts.append("WKST=" + rng.choice(DAYS))
    end = rng.random()
    if end < 0.4:
        parts.append("COUNT=%d" % rng.randint(1, 25))
    elif end < 0.7:
        until = start + datetime.timedelta(days=rng.randint(0, 1500) if not sub_daily else
                                           rng.uniform(0, 3))
        parts.append("UNTIL=" + (until.strftime("%Y%m%d") if is_date else until.strftime(WALL)))
    rng.shuffle(by)
    return ";".join(parts + by)


def vcalendar_rule(rng, start):
    """A random vCalendar 1.0 rule and the RFC 5545 rule it means."""
    kind = rng.choice(["D", "W", "MP", "MD", "YM", "YD"])
    n = rng.choice([1, 1, 2, 3])
    words, parts = ["%s%d" % (kind, n)], ["FREQ=" + {"D": "DAILY", "W": "WEEKLY", "MP": "MONTHLY",
                                                      "MD": "MONTHLY", "YM": "YEARLY",
                                                      "YD": "YEARLY"}[kind]]
    if n > 1:
        parts.append("INTERVAL=%d" % n)
    if kind == "W":
        days = some(rng, DAYS, 3)
        words += days
        parts.append("BYDAY=" + ",".join(days))
    elif kind == "MP":
        days = []
        for _ in range(rng.randint(1, 2)):
            k = rng.randint(1, 5)
            sign = rng.choice(["+", "-"])
            ds = some(rng, DAYS, 2)
            words += ["%d%s" % (k, sign)] + ds
            days += ["%d%s" % (k if sign == "+" else -k, d) for d in ds]
        parts.append("BYDAY=" + ",".join(days))
    elif kind == "MD":
        values = []
        for _ in range(rng.randint(1, 3)):
            k = rng.randint(1, 31)
            form = rng.random()
            if form < 0.15:
                words.append("LD")
                values.append(-1)
            elif form < 0.35:
                words.append("%d-" % k)
                values.append(-k)
            else:
                words.append(str(k))
                values.append(k)
        parts.append("BYMONTHDAY=" + joined(values))
    elif kind == "YM":
        months = some(rng, list(range(1, 13)), 3)
        words += [str(m) for m in months]
        parts.append("BYMONTH=" + joined(months))
    elif kind == "YD":
        days = some(rng, list(range(1, 367)), 3)
        words += [str(d) for d in days]
        parts.append("BYYEARDAY=" + joined(days))
    end = rng.random()
    if end < 0.5:
        count = rng.randint(0, 12)
        words.append("#%d" % count)
        if count:
            parts.append("COUNT=%d" % count)
    elif end < 0.8:
        until = start + datetime.timedelta(days=rng.randint(0, 900))
        words.append(until.strftime(WALL))
        parts.append("UNTIL=" + until.strftime(WALL))
    else:
        parts.append("COUNT=2")  # no end: twice
    return " ".join(words), ";".join(parts)


def capped(rule, cap):
    """The rule ending by cap at the latest: dateutil walks a rule that never
    matches to the year 9999, which takes it long."""
    until = rule._until
    with warnings.catch_warnings():
        warnings.simplefilter("ignore")
        return rule.replace(until=min(until, cap) if until else cap)


def cap_of(start, rule_text):
    if "SECONDLY" in rule_text:
        return start + datetime.timedelta(hours=2)
    if "MINUTELY" in rule_text or "HOURLY" in rule_text:
        return start + datetime.timedelta(days=2)
    return start + datetime.timedelta(days=40 * 366)


def expected(start, rule_text, exdates, rdates, is_date):
    """dateutil's occurrences up to the cap, the start first and counted."""
    cap = cap_of(start, rule_text)
    parts = dict(p.split("=", 1) for p in rule_text.split(";"))
    count = int(parts.pop("COUNT", 0))
    until = parts.get("UNTIL")
    if until and len(until) == 8 and not is_date:
        parts["UNTIL"] = until + "T235959"
    base = ";".join("%s=%s" % kv for kv in parts.items())
    first = next(iter(capped(du.rrulestr(base, dtstart=start), cap)), None)
    matched = first == start
    rules = du.rruleset()
    rules.rdate(start)
    left = count - (0 if matched else 1) if count else None
    if left != 0:
        rules.rrule(capped(du.rrulestr(base + (";COUNT=%d" % left if left else ""),
                                       dtstart=start), cap))
    for d in rdates:
        rules.rdate(d)
    for d in exdates:
        rules.exdate(d)
    out = []
    for t in rules:
        if t > cap:
            break
        out.append(t.strftime("%Y%m%d" if is_date else WALL))
        if len(out) >= MAX:
            break
    return " ".join(out)


class Slow(Exception):
    """dateutil took too long on a case."""


def on_alarm(signum, frame):
    raise Slow()


def within(seconds, work):
    """work(), or None when dateutil looks for a start longer than that (it
    walks a rule that never matches day by day to the year 9999) or refuses
    the rule."""
    signal.setitimer(signal.ITIMER_REAL, seconds)
    try:
        return work()
    except (Slow, ValueError):  # a set dateutil refuses as never matching
        return None
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)


def main():
    signal.signal(signal.SIGALRM, on_alarm)
    driver = sys.argv[1]
    cases = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    rng = random.Random(5545)
    lines, checks = [], []
    for _ in range(cases):
        is_date = rng.random() < 0.15
        start = datetime.datetime(rng.randint(1995, 2030), rng.randint(1, 12), rng.randint(1, 28))
        if rng.random() < 0.1:  # the end of a month
            late = start.replace(day=1) + datetime.timedelta(days=rng.choice([28, 29, 30]))
            start = late if late.month == start.month else start
        if not is_date:
            start = start.replace(hour=rng.randint(0, 23), minute=rng.choice([0, 15, 30, 45]))
        if rng.random() < 0.3 and not is_date:
            written, meant = vcalendar_rule(rng, start)
        else:
            written = meant = icalendar_rule(rng, start, is_date)
        form = "%Y%m%d" if is_date else WALL
        exdates, rdates = [], []
        if rng.random() < 0.3:
            some_starts = within(0.1, lambda: list(
                capped(du.rrulestr(meant, dtstart=start), cap_of(start, meant))[:8])) or []
            exdates = rng.sample(some_starts, min(len(some_starts), rng.randint(1, 2)))
            if rng.random() < 0.3:
                exdates.append(start)
        if ADDED_DATES and rng.random() < 0.2:
            rdates = [start + datetime.timedelta(days=rng.randint(1, 60), hours=0 if is_date
                                                 else rng.randint(0, 5)) for _ in range(2)]
        lines.append("\t".join([start.strftime(form), written,
                                ",".join(d.strftime(form) for d in exdates),
                                ",".join(d.strftime(form) for d in rdates)]))
        checks.append((start, written, meant, exdates, rdates, is_date))
    run = subprocess.run([driver, str(MAX)], input="\n".join(lines) + "\n", capture_output=True,
                         text=True, check=True)
    failures = skipped = 0
    for (start, written, meant, exdates, rdates, is_date), got in zip(checks,
                                                                       run.stdout.splitlines()):
        text, _, occurrences = got.partition("\t")
        cap = cap_of(start, meant).strftime(WALL)
        occurrences = " ".join(t for t in occurrences.split() if t <= cap)
        want = within(0.2, lambda: expected(start, meant, exdates, rdates, is_date))
        if want is None:
            skipped += 1
            continue
        if text == "-" or occurrences != want:
            failures += 1
            if failures <= 10:
                print("DTSTART %s RRULE %s (%s) EXDATE %s RDATE %s\n  got  %s\n  want %s" % (
                    start, written, text, [str(d) for d in exdates], [str(d) for d in rdates],
                    occurrences, want))
    print("%d of %d rules differ; %d too slow for dateutil" % (failures, len(checks), skipped))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
