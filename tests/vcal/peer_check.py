#!/usr/bin/env python3
"""Every calendar of the real-world corpus, written as iCalendar 2.0 by the
component, read by an independent reader (python3-icalendar).

For each file, vcal_write_ics writes the 2.0 text and what the component
makes of the first event. The text must be valid 2.0 as a strict reader
sees it (CR LF lines of at most 75 octets, VERSION, PRODID, UID and DTSTAMP,
no quoted-printable, 2.0's keywords, every TZID with its VTIMEZONE), and the
peer must read the same title, place, description, instants and people.
Given the converter, every event's start and end as the peer reads them
must be what the converter's sheets show, for readers in two zones.

    peer_check.py VCAL_WRITE_ICS CORPUS_DIR [EVLORA]
"""

import datetime
import json
import os
import re
import subprocess
import sys
import tempfile

import icalendar
import pytz
from icalendar.timezone_cache import _timezone_cache

WALL = "%Y%m%dT%H%M%S"


def unfolded(data):
    """The logical lines of a 2.0 text; problems with its physical lines."""
    problems = []
    if not data.endswith(b"\r\n"):
        problems.append("the text does not end with CR LF")
    physical = data.split(b"\r\n")[:-1]
    logical = []
    for number, line in enumerate(physical, 1):
        if b"\r" in line or b"\n" in line:
            problems.append("line %d holds a lone CR or LF" % number)
        if len(line) > 75:
            problems.append("line %d has %d octets" % (number, len(line)))
        try:
            line.decode("utf-8")
        except UnicodeDecodeError:
            problems.append("line %d is cut inside a UTF-8 sequence" % number)
        if line.startswith(b" ") and logical:
            logical[-1] += line[1:]
        else:
            logical.append(line)
    return [l.decode("utf-8", "replace") for l in logical], problems


def param_value(text):
    return text[1:-1] if len(text) >= 2 and text[0] == '"' == text[-1] else text


def unescaped(text):
    return re.sub(r"\\([\\;,nN])", lambda m: "\n" if m.group(1) in "nN" else m.group(1), text)


def structure_problems(lines):
    problems = []
    if lines[:1] != ["BEGIN:VCALENDAR"] or lines[-1:] != ["END:VCALENDAR"]:
        problems.append("not one VCALENDAR")
    if "VERSION:2.0" not in lines:
        problems.append("no VERSION:2.0")
    if not any(l.startswith("PRODID:") and len(l) > 7 for l in lines):
        problems.append("no PRODID")
    zones = {unescaped(l[5:]) for l in lines if l.startswith("TZID:")}
    event = None
    for line in lines:
        name = re.match(r"[A-Za-z0-9-]*", line).group(0).upper()
        if "QUOTED-PRINTABLE" in line.split(":", 1)[0].upper():
            problems.append("quoted-printable: " + line)
        if line == "BEGIN:VEVENT":
            event = set()
        elif line == "END:VEVENT":
            for needed in ("UID", "DTSTAMP", "DTSTART"):
                if needed not in event:
                    problems.append("an event without " + needed)
            event = None
        elif event is not None:
            event.add(name)
        value = line.split(":", 1)[-1]
        if name == "DTSTAMP" and not re.fullmatch(r"\d{8}T\d{6}Z", value):
            problems.append("DTSTAMP not in UTC: " + line)
        if name == "STATUS" and event is not None and value not in (
                "TENTATIVE", "CONFIRMED", "CANCELLED"):
            problems.append("not an event's status: " + line)
        if name == "TRANSP" and value not in ("OPAQUE", "TRANSPARENT"):
            problems.append("not a 2.0 transparency: " + line)
        for tzid in re.findall(r';TZID=("[^"]*"|[^;:"]*)', line):
            if param_value(tzid) not in zones:
                problems.append("TZID without its VTIMEZONE: " + line)
    return problems


def utc(text):
    return pytz.utc.localize(datetime.datetime.strptime(text, WALL))


def time_problems(what, expected, prop):
    if prop is None:
        return ["%s: missing" % what]
    got = prop.dt
    if "date" in expected:
        if isinstance(got, datetime.datetime) or got.strftime("%Y%m%d") != expected["date"]:
            return ["%s: %r instead of the date %s" % (what, got, expected["date"])]
        return []
    if not isinstance(got, datetime.datetime):
        return ["%s: %r is no date-time" % (what, got)]
    if "utc" in expected:
        if got.tzinfo is None or got.astimezone(pytz.utc) != utc(expected["utc"]):
            return ["%s: %r instead of %sZ" % (what, got, expected["utc"])]
        return []
    wall = datetime.datetime.strptime(expected["wall"], WALL)
    if got.replace(tzinfo=None) != wall:
        return ["%s: %r instead of %s" % (what, got, expected["wall"])]
    zone = expected["zone"]
    if not zone:
        return [] if got.tzinfo is None else ["%s: %r is not floating" % (what, got)]
    if got.tzinfo is None or got.utcoffset() != pytz.timezone(zone).localize(wall).utcoffset():
        return ["%s: %r is not in %s" % (what, got, zone)]
    return []


def person(prop):
    """A person as the peer reads it: name, mail address, reply."""
    email = str(prop)
    if email.lower().startswith("mailto:"):
        email = email[7:]
    reply = str(prop.params.get("PARTSTAT", "NEEDS-ACTION")).upper()
    # RFC 6868's escapes in parameter values, which this peer leaves as they are.
    name = re.sub(r"\^([n'^])", lambda m: {"n": "\n", "'": '"', "^": "^"}[m.group(1)],
                  str(prop.params.get("CN", "")))
    return {"name": name, "email": email.lower(), "reply": reply}


def people_problems(expected, event):
    problems = []
    organizer = event.get("ORGANIZER")
    got = person(organizer) if organizer is not None else None
    if got != expected["organizer"]:
        problems.append("organizer: %r instead of %r" % (got, expected["organizer"]))
    attendees = event.get("ATTENDEE", [])
    if not isinstance(attendees, list):
        attendees = [attendees]
    got = [person(a) for a in attendees]
    for want in expected["attendees"]:
        if not want["reply"]:  # a reply 2.0 has no word for: any will do
            want["reply"] = next((g["reply"] for g in got if g["email"] == want["email"]), "")
    if got != expected["attendees"]:
        problems.append("attendees: %r instead of %r" % (got, expected["attendees"]))
    return problems


def event_problems(expected, calendar):
    events = [c for c in calendar.walk() if c.name == "VEVENT"]
    if len(events) != expected["events"]:
        return ["%d events instead of %d" % (len(events), expected["events"])]
    if not events:
        return []
    event = events[0]
    problems = []
    for key in ("summary", "location", "description"):
        got = str(event.get(key.upper(), ""))
        if got != expected[key]:
            problems.append("%s: %r instead of %r" % (key, got, expected[key]))
    problems += time_problems("start", expected["start"], event.get("DTSTART"))
    if "end" in expected:
        problems += time_problems("end", expected["end"], event.get("DTEND"))
    elif event.get("DTEND") is not None:
        problems.append("an end was invented")
    if "duration" in expected and event.get("DURATION") is None:
        problems.append("the duration was lost")
    return problems + people_problems(expected, event)


READER_ZONES = ("Europe/Oslo", "America/New_York")


def shown(value, reader_zone):
    """A start or end as the sheet shows it in the C locale: the reader's
    wall clock for a time on the time line, a floating time as written, the
    date alone at midnight and for a date."""
    if not isinstance(value, datetime.datetime):
        return value.strftime("%m/%d/%y")
    if value.tzinfo is not None:
        value = value.astimezone(pytz.timezone(reader_zone)).replace(tzinfo=None)
    if value.time() == datetime.time(0):
        return value.strftime("%m/%d/%y")
    return value.strftime("%m/%d/%y %H:%M:%S")


def peer_times(calendar, reader_zone):
    """Each event's start and end as the peer places them; without DTEND a
    date lasts one day, a time with DURATION ends that long after its start
    on the time line, and any other time ends when it starts."""
    times = []
    for event in (c for c in calendar.walk() if c.name == "VEVENT"):
        start = event.get("DTSTART").dt
        if event.get("DTEND") is not None:
            end = event.get("DTEND").dt
        elif event.get("DURATION") is not None:
            end = start + event.get("DURATION").dt
        elif not isinstance(start, datetime.datetime):
            end = start + datetime.timedelta(days=1)
        else:
            end = start
        times.append((shown(start, reader_zone), shown(end, reader_zone)))
    return times


def converter_times(evlora, path, reader_zone):
    """Each event's start and end as the converter's sheets show them."""
    env = dict(os.environ, TZ=reader_zone, LC_ALL="C")
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    rtf = subprocess.run([evlora, "-From:" + path, "-To:-", "-Quiet:Yes", "-Event:All"],
                         env=env, check=True, capture_output=True).stdout.decode("latin-1")
    starts = re.findall(r"Start: \\b0 ([^\\]*)\\par", rtf)
    ends = re.findall(r"Slutt: \\b0 ([^\\]*)\\par", rtf)
    return list(zip(starts, ends))


def converter_problems(evlora, path, calendar):
    problems = []
    for reader_zone in READER_ZONES:
        peer = peer_times(calendar, reader_zone)
        ours = converter_times(evlora, path, reader_zone)
        for number, (a, b) in enumerate(zip(peer, ours), 1):
            # A start or end the converter leaves out (a line it could not
            # read) is not compared.
            if a != b and "" not in b:
                problems.append("event %d in %s: the peer reads %s to %s, the sheet shows %s to %s"
                                % (number, reader_zone, a[0], a[1], b[0], b[1]))
        if len(peer) != len(ours):
            problems.append("%d events read, %d sheets" % (len(peer), len(ours)))
    return problems


def main():
    tool, corpus = sys.argv[1], sys.argv[2]
    evlora = sys.argv[3] if len(sys.argv) > 3 else None
    names = sorted(n for n in os.listdir(corpus) if n.endswith((".ics", ".vcs")))
    failed = 0
    with tempfile.TemporaryDirectory() as work:
        for name in names:
            ics = os.path.join(work, name + ".ics")
            expect = os.path.join(work, name + ".json")
            subprocess.run([tool, os.path.join(corpus, name), ics, expect], check=True)
            with open(ics, "rb") as f:
                data = f.read()
            with open(expect, encoding="utf-8") as f:
                expected = json.load(f)
            lines, problems = unfolded(data)
            problems += structure_problems(lines)
            _timezone_cache.clear()  # each file's zones on their own
            try:
                calendar = icalendar.Calendar.from_ical(data)
                problems += event_problems(expected, calendar)
                if evlora:
                    problems += converter_problems(evlora, os.path.join(corpus, name), calendar)
            except Exception as error:  # the peer could not read it at all
                problems.append("the peer cannot read it: %r" % error)
            print("%-28s %s" % (name, "ok" if not problems else "FAILED"))
            for p in problems:
                print("    " + p)
            failed += bool(problems)
    print("%d of %d files failed" % (failed, len(names)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
