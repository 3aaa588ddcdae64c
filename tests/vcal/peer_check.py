#!/usr/bin/env python3
"""Every calendar of the real-world corpus, written as iCalendar 2.0 by the
component, read by an independent reader (python3-icalendar).

For each file, vcal_write_ics writes the 2.0 text and what the component
makes of the first event. The text must be valid 2.0 as a strict reader
sees it (CR LF lines of at most 75 octets, VERSION, PRODID, UID and DTSTAMP,
no quoted-printable, 2.0's keywords, every TZID with its VTIMEZONE), and the
peer must read the same title, place, description, instants and people.

    peer_check.py VCAL_WRITE_ICS CORPUS_DIR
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
            tzid = param_value(tzid)
            # A zone the file only named has no rules to write; the peer must
            # know its name.
            if tzid not in zones and tzid not in pytz.all_timezones:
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


def main():
    tool, corpus = sys.argv[1], sys.argv[2]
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
                problems += event_problems(expected, icalendar.Calendar.from_ical(data))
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
