#!/usr/bin/env python3
"""Inputs of unusual shape for the reader's linearity checks.

    gen_shapes.py single-line CALENDAR > out   the calendar with every line
                                               break replaced by a space: one
                                               line, no break at the end
    gen_shapes.py description MEGABYTES > out  one event whose description
                                               is MEGABYTES long, folded into
                                               75-octet continuation lines
Same arguments, same bytes.
"""
import random
import sys

WORDS = ("møte prosjekt budsjett Tromsø kunde leveranse Ålesund status sprint "
         "rapport blåbærsyltetøy frist team ☕ kvartal 🚀 drift").split()


def fold(line):  # 75 octets per physical line, never inside a UTF-8 sequence
    out, start, limit = [], 0, 75
    while len(line) - start > limit:
        cut = start + limit
        while line[cut] & 0xC0 == 0x80:
            cut -= 1
        out.append(line[start:cut])
        start, limit = cut, 74
    out.append(line[start:])
    return b"\r\n ".join(out)


def description(megabytes):
    rng, size, words = random.Random(7), megabytes * 1_000_000, []
    total = 0
    while total < size:
        w = rng.choice(WORDS) + rng.choice(("", "", "", "\\,", "\\n"))
        words.append(w)
        total += len(w.encode()) + 1
    head = ["BEGIN:VCALENDAR", "VERSION:2.0", "BEGIN:VEVENT",
            "DTSTART:20240102T090000", "DTEND:20240102T100000", "SUMMARY:Lang beskrivelse"]
    tail = ["END:VEVENT", "END:VCALENDAR"]
    body = fold(("DESCRIPTION:" + " ".join(words)).encode())
    return (b"".join(l.encode() + b"\r\n" for l in head) + body + b"\r\n" +
            b"".join(l.encode() + b"\r\n" for l in tail))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "single-line":
        with open(sys.argv[2], "rb") as f:
            text = f.read()
        sys.stdout.buffer.write(text.rstrip(b"\r\n").replace(b"\r\n", b" "))
    elif len(sys.argv) == 3 and sys.argv[1] == "description":
        sys.stdout.buffer.write(description(int(sys.argv[2])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
