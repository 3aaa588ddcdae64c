#!/usr/bin/env python3
"""Writes the real-world calendar files of this folder, byte for byte.

Each file imitates the habits of one calendar program or phone: its line
ends, folding, quoted-printable style, character set and byte-order mark.
The bytes are made here because most of those habits cannot be typed in an
editor. Run it from anywhere; it rewrites the files next to itself.
"""

import os

HERE = os.path.dirname(os.path.abspath(__file__))


def fold_octets(line: bytes, prefix: bytes = b" ", width: int = 75) -> list:
    """Cuts a line every `width` octets, wherever that falls, even inside a
    UTF-8 character (simple 2.0 writers count bytes)."""
    out = []
    while len(line) > width:
        out.append(line[:width])
        line = prefix + line[width:]
        width = 75
    out.append(line)
    return out


def fold_chars(line: bytes, prefix: bytes = b" ", width: int = 75) -> list:
    """Like fold_octets, but never inside a UTF-8 character."""
    out = []
    while len(line) > width:
        cut = width
        while 0x80 <= line[cut] < 0xC0:
            cut -= 1
        out.append(line[:cut])
        line = prefix + line[cut:]
    out.append(line)
    return out


def build(logical, encoding="utf-8", fold=None, newline=b"\r\n", bom=b""):
    """Joins logical lines into a file. A str is encoded and folded with
    `fold`; bytes are written as they are (already physical lines)."""
    physical = []
    for line in logical:
        if isinstance(line, str):
            line = line.encode(encoding)
            physical += fold(line) if fold else [line]
        else:
            physical += line.split(b"\n") if b"\n" in line else [line]
    return bom + b"".join(p + newline for p in physical)


def qp_every_byte(text: str, charset: str = "utf-8") -> str:
    return "".join("=%02X" % b for b in text.encode(charset))


def qp_soft_lines(encoded: str, width: int = 75) -> list:
    """Cuts an encoded value into lines of at most `width` characters that
    end in a soft break "=", never inside an =XX escape."""
    out = []
    while len(encoded) > width:
        cut = width - 1
        while "=" in encoded[cut - 2 : cut]:
            cut -= 1
        out.append(encoded[:cut] + "=")
        encoded = encoded[cut:]
    out.append(encoded)
    return out


def vtimezone(tzid, std, dst=None, extra=()):
    """A VTIMEZONE block: std/dst are (dtstart, rrule, offset_from, offset_to, name)."""
    lines = ["BEGIN:VTIMEZONE", "TZID:" + tzid, *extra]
    for kind, part in (("STANDARD", std), ("DAYLIGHT", dst)):
        if part is None:
            continue
        start, rule, off_from, off_to, name = part
        lines += ["BEGIN:" + kind, "DTSTART:" + start]
        if rule:
            lines.append("RRULE:" + rule)
        lines += ["TZOFFSETFROM:" + off_from, "TZOFFSETTO:" + off_to]
        if name:
            lines.append("TZNAME:" + name)
        lines.append("END:" + kind)
    return lines + ["END:VTIMEZONE"]


EU_STD = "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10"
EU_DST = "FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3"
US_STD = "FREQ=YEARLY;BYDAY=1SU;BYMONTH=11"
US_DST = "FREQ=YEARLY;BYDAY=2SU;BYMONTH=3"

def html_body(*paragraphs):
    """The HTML form of a message body as Outlook and Exchange put it in
    X-ALT-DESC, with the iCalendar escapes already applied."""
    body = "".join(
        '<P DIR=LTR><SPAN LANG="en-us"><FONT FACE="Calibri">'
        + p.replace(",", "\\,")
        + "</FONT></SPAN></P>\\n"
        for p in paragraphs
    )
    return (
        '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2//EN">\\n<HTML>\\n<HEAD>\\n'
        '<META NAME="Generator" CONTENT="MS Exchange Server version rmj.rmm.rup.rpr">\\n'
        "<TITLE></TITLE>\\n</HEAD>\\n<BODY>\\n<!-- Converted from text/rtf format -->\\n\\n"
        + body
        + "\\n</BODY>\\n</HTML>"
    )


files = {}

# --- Outlook, "Save as vCalendar": version 1.0, quoted-printable without a
# CHARSET over Windows-1252 bytes, "=0D=0A=" soft breaks with the next line
# at column 0, a soft break before a line that begins with a content blank,
# times in UTC.
files["outlook-vcs-export.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "DTSTART:20240314T080000Z",
        "DTEND:20240314T093000Z",
        "LOCATION;ENCODING=QUOTED-PRINTABLE:M=F8terom Fjorden =96 3. etasje",
        "UID:040000008200E00074C5B7101A82E00800000000D0A3C1E2B875DA01000000000000000"
        "0100000004A1B2C3D4E5F60718293A4B5C6D7E8F9",
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Hei alle,=0D=0A=0D=0AVi g=E5r gjennom budsj=",
        "ettet for 2. kvartal (ca. 2 000 =80 per avdeling).=0D=0A=",
        "Se <http://intranett/sites/okonomi/Budsjett/default.aspx>=",
        " for sakspapirer.=0D=0A=",
        "Hilsen Kari",
        "SUMMARY;ENCODING=QUOTED-PRINTABLE:Budsjettm=F8te Q2 =96 =F8konomi",
        "PRIORITY:3",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- An older Outlook's vCalendar export: quoted-printable that declares
# CHARSET=ISO-8859-1 on every text property.
files["outlook-vcs-latin1.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Microsoft Corporation//Outlook 10.0 MIMEDIR//EN",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "DTSTART:20240605T150000Z",
        "DTEND:20240605T210000Z",
        "LOCATION;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Gastgarten M=FCllner, Graz",
        "TRANSP:1",
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Ein Kr=FCgel Bier f=FCr alle=0D=0A=",
        "Bitte p=FCnktlich!",
        "SUMMARY;ENCODING=QUOTED-PRINTABLE;CHARSET=ISO-8859-1:Sommerfest Abteilung S=FCd",
        "PRIORITY:3",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- Outlook's meeting request (.ics): UTF-8 byte-order mark, CR LF, folds
# made with a tab, quoted TZID with its VTIMEZONE, a reminder block, and the
# HTML body in X-ALT-DESC folded over many lines.
outlook_html = html_body(
    "Hei,", "Her er agendaen for workshopen:", "1. Status og erfaringer fra piloten",
    "2. Veien videre"
)
files["outlook-invite.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN",
        "VERSION:2.0",
        "METHOD:REQUEST",
        "X-MS-OLK-FORCEINSPECTOROPEN:TRUE",
        *vtimezone(
            "W. Europe Standard Time",
            ("16011028T030000", EU_STD, "+0200", "+0100", None),
            ("16010325T020000", EU_DST, "+0100", "+0200", None),
        ),
        "BEGIN:VEVENT",
        'ATTENDEE;CN="Ola Nordmann";RSVP=TRUE:mailto:ola.nordmann@example.no',
        'ATTENDEE;CN="Kari Nordmann";ROLE=OPT-PARTICIPANT;RSVP=TRUE:mailto:kari.nordmann@example.no',
        "CLASS:PUBLIC",
        "CREATED:20240402T101500Z",
        "DESCRIPTION;LANGUAGE=nb-NO:Hei\\,\\n\\nHer er agendaen for workshopen:\\n1. Status og "
        "erfaringer fra piloten\\n2. Veien videre\\n\\n",
        'DTEND;TZID="W. Europe Standard Time":20240411T150000',
        "DTSTAMP:20240402T101500Z",
        'DTSTART;TZID="W. Europe Standard Time":20240411T130000',
        "LAST-MODIFIED:20240402T101500Z",
        "LOCATION;LANGUAGE=nb-NO:Møterom Galdhøpiggen\\, 4. etasje i bygg B – ta heisen fra "
        "resepsjonen",
        'ORGANIZER;CN="Per Hansen":mailto:per.hansen@example.no',
        "PRIORITY:5",
        "SEQUENCE:0",
        "SUMMARY;LANGUAGE=nb-NO:Workshop: veien videre",
        "X-ALT-DESC;FMTTYPE=text/html:" + outlook_html,
        "TRANSP:OPAQUE",
        "UID:040000008200E00074C5B7101A82E00800000000B0C1D2E3F4A5DA01000000000000000"
        "0100000009F8E7D6C5B4A39281706F5E4D3C2B1A0",
        "X-MICROSOFT-CDO-BUSYSTATUS:BUSY",
        "X-MICROSOFT-CDO-IMPORTANCE:1",
        "X-MICROSOFT-DISALLOW-COUNTER:FALSE",
        "X-MS-OLK-AUTOFILLLOCATION:FALSE",
        "X-MS-OLK-CONFTYPE:0",
        "BEGIN:VALARM",
        "TRIGGER:-PT15M",
        "ACTION:DISPLAY",
        "DESCRIPTION:Reminder",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=lambda line: fold_chars(line, prefix=b"\t"),
    bom=b"\xef\xbb\xbf",
)

# --- Exchange's meeting request: UTF-8 byte-order mark, 75-octet folds with
# a blank, an unquoted Windows zone name, the HTML body right after the
# description, a long room name folded mid-word, a fold after "Date: ".
exchange_description = (
    "Hi all\\,\\n\\nThe roadmap review moves to a new slot because the lab is booked "
    "that week. The new slot is as follows. Date: Monday\\, March 18. Time: 9:00-10:30 AM "
    "Pacific.\\n\\nAgenda:\\n- Q2 "
    "priorities\\n- Staffing\\n\\nThanks\\,\\nJennifer\\n"
)
exchange = [
    "BEGIN:VCALENDAR",
    "METHOD:REQUEST",
    "PRODID:Microsoft Exchange Server 2010",
    "VERSION:2.0",
    *vtimezone(
        "Pacific Standard Time",
        ("16010101T020000", "FREQ=YEARLY;INTERVAL=1;BYDAY=1SU;BYMONTH=11", "-0700", "-0800", None),
        ("16010101T020000", "FREQ=YEARLY;INTERVAL=1;BYDAY=2SU;BYMONTH=3", "-0800", "-0700", None),
    ),
    "BEGIN:VEVENT",
    "ORGANIZER;CN=Jennifer Wu:mailto:jwu@contoso.example",
    "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=Ola Nordmann:mailto:"
    "ola@example.no",
    "DESCRIPTION;LANGUAGE=en-US:" + exchange_description,
    "X-ALT-DESC;FMTTYPE=text/html:"
    + html_body("Hi all,", "The roadmap review moves to a new slot because the lab is booked "
                "that week.", "Agenda:"),
    "UID:040000008200E00074C5B7101A82E0080000000070B5E1C3E274DA01000000000000000"
    "01000000061A6C8E2F4B3D54F8B13A0D9C7E6F5A4",
    "SUMMARY;LANGUAGE=en-US:Q2 roadmap review",
    "DTSTART;TZID=Pacific Standard Time:20240318T090000",
    "DTEND;TZID=Pacific Standard Time:20240318T103000",
    "CLASS:PUBLIC",
    "PRIORITY:5",
    "DTSTAMP:20240311T170512Z",
    "TRANSP:OPAQUE",
    "STATUS:CONFIRMED",
    "SEQUENCE:1",
    "LOCATION;LANGUAGE=en-US:The Exceptionally Long Named Meeting Room Whose Name Wraps "
    "Over Several Lines (Building 7)",
    "X-MICROSOFT-CDO-APPT-SEQUENCE:1",
    "X-MICROSOFT-CDO-OWNERAPPTID:2118452103",
    "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE",
    "X-MICROSOFT-CDO-INTENDEDSTATUS:BUSY",
    "X-MICROSOFT-CDO-ALLDAYEVENT:FALSE",
    "X-MICROSOFT-CDO-IMPORTANCE:1",
    "X-MICROSOFT-CDO-INSTTYPE:0",
    "X-MICROSOFT-DISALLOW-COUNTER:FALSE",
    "BEGIN:VALARM",
    "DESCRIPTION:REMINDER",
    "TRIGGER;RELATED=START:-PT15M",
    "ACTION:DISPLAY",
    "END:VALARM",
    "END:VEVENT",
    "END:VCALENDAR",
]
files["exchange-invite.ics"] = build(exchange, fold=fold_octets, bom=b"\xef\xbb\xbf")
assert b"Date: \r\n Monday" in files["exchange-invite.ics"], "move the fold after 'Date: '"

# --- Outlook with a zone it cannot name ("Customized Time Zone", one
# STANDARD observance), the HTML body right after the summary.
files["outlook-customized-tz.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Microsoft Corporation//Outlook 14.0 MIMEDIR//EN",
        "VERSION:2.0",
        "METHOD:PUBLISH",
        "X-MS-OLK-FORCEINSPECTOROPEN:TRUE",
        *vtimezone("Customized Time Zone", ("16010101T000000", None, "-0300", "-0300", None)),
        "BEGIN:VEVENT",
        "CLASS:PUBLIC",
        "CREATED:20240415T120000Z",
        "DESCRIPTION:Olá a todos\\,\\n\\nPauta:\\n1. Resultados do trimestre\\n2. Próximos "
        "passos\\n",
        "DTEND;TZID=Customized Time Zone:20240423T110000",
        "DTSTAMP:20240415T120000Z",
        "DTSTART;TZID=Customized Time Zone:20240423T100000",
        "LAST-MODIFIED:20240415T120000Z",
        "LOCATION:Sala Ipiranga\\, 12º andar",
        "PRIORITY:5",
        "SEQUENCE:0",
        "SUMMARY;LANGUAGE=pt-br:Reunião de alinhamento – equipe São Paulo",
        "X-ALT-DESC;FMTTYPE=text/html:"
        + html_body("Olá a todos,", "Pauta:", "1. Resultados do trimestre", "2. Próximos passos"),
        "TRANSP:OPAQUE",
        "UID:040000008200E00074C5B7101A82E008000000002F4C6A8E0B8FDA01000000000000000"
        "010000000C3D5E7F9A1B3C5D7E9F1A3B5C7D9E1F3",
        "X-MICROSOFT-CDO-BUSYSTATUS:BUSY",
        "X-MICROSOFT-CDO-IMPORTANCE:1",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_chars,
)

# --- Google Calendar's export: 75-octet folds wherever they fall (inside a
# word, inside a UTF-8 character), \n and \, escapes, UTC times, attendees,
# and the reminder block "This is an event reminder".
google = [
    "BEGIN:VCALENDAR",
    "PRODID:-//Google Inc//Google Calendar 70.9054//EN",
    "VERSION:2.0",
    "CALSCALE:GREGORIAN",
    "METHOD:PUBLISH",
    "X-WR-CALNAME:Arbeit",
    "X-WR-TIMEZONE:Europe/Berlin",
    "BEGIN:VEVENT",
    "DTSTART:20240612T070000Z",
    "DTEND:20240612T083000Z",
    "DTSTAMP:20240601T120000Z",
    "UID:5n3kq8v0h2f1b7c9d4e6a8m0p2@google.com",
    "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;CN=Jörg Weiß;"
    "X-NUM-GUESTS=0:mailto:joerg.weiss@example.de",
    "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;CN=anna.b"
    "@example.de;X-NUM-GUESTS=0:mailto:anna.b@example.de",
    "CREATED:20240520T093000Z",
    "DESCRIPTION:Liebes Team\\,\\n\\nbitte bringt eure Unterlagen zur Sitzung mit. Themen:"
    "\\n- Überblick über die Lage im Büro\\n- Nächste Schritte\\n\\nSchöne Grüße\\, Jörg",
    "LAST-MODIFIED:20240601T115959Z",
    "LOCATION:Besprechungsraum Zugspitze\\, Hauptgebäude\\, München",
    "SEQUENCE:0",
    "STATUS:CONFIRMED",
    "SUMMARY:Runde der Arbeitsgruppe zur nachhaltigen Verbesserung der Allgemeinen "
    "Situation im Büro",
    "TRANSP:OPAQUE",
    "BEGIN:VALARM",
    "ACTION:DISPLAY",
    "DESCRIPTION:This is an event reminder",
    "TRIGGER:-P0DT0H30M0S",
    "END:VALARM",
    "END:VEVENT",
    "END:VCALENDAR",
]
files["google-calendar.ics"] = build(google, fold=fold_octets)
assert b"Allgemein\r\n en" in files["google-calendar.ics"], "move the fold into 'Allgemeinen'"
try:
    files["google-calendar.ics"].decode("utf-8")
    raise AssertionError("no fold splits a UTF-8 character")
except UnicodeDecodeError:
    pass

# --- Apple Calendar: properties in no fixed order, VTIMEZONE with an IANA
# name, escapes and a \n in LOCATION, the structured location folded after
# the summary, two alarms (one the "none" alarm of 1976).
files["apple-calendar.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "METHOD:PUBLISH",
        "VERSION:2.0",
        "X-WR-CALNAME:Fútbol",
        "PRODID:-//Apple Inc.//macOS 14.4.1//EN",
        "X-APPLE-CALENDAR-COLOR:#34AADC",
        "X-WR-TIMEZONE:Europe/Madrid",
        "CALSCALE:GREGORIAN",
        "BEGIN:VTIMEZONE",
        "TZID:Europe/Madrid",
        "BEGIN:DAYLIGHT",
        "TZOFFSETFROM:+0100",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "DTSTART:19810329T020000",
        "TZNAME:CEST",
        "TZOFFSETTO:+0200",
        "END:DAYLIGHT",
        "BEGIN:STANDARD",
        "TZOFFSETFROM:+0200",
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
        "DTSTART:19961027T030000",
        "TZNAME:CET",
        "TZOFFSETTO:+0100",
        "END:STANDARD",
        "END:VTIMEZONE",
        "BEGIN:VEVENT",
        "TRANSP:OPAQUE",
        "DTEND;TZID=Europe/Madrid:20240511T230000",
        "X-APPLE-TRAVEL-ADVISORY-BEHAVIOR:AUTOMATIC",
        "UID:8F3A6C1E-2B4D-4E5F-9A7B-C1D2E3F4A5B6",
        "DTSTAMP:20240502T181500Z",
        "LOCATION:San Mamés\\, Bilbao\\nRafael Moreno Pitxitxi Kalea\\, s/n\\, 48013 Bilbao\\, "
        "Spain",
        "DESCRIPTION:Entradas: Tribuna Este\\, fila 12\\nPuerta 9 abre a las 19:30",
        "SEQUENCE:0",
        "SUMMARY:Athletic Club – Real Madrid",
        "X-APPLE-STRUCTURED-LOCATION;VALUE=URI;X-ADDRESS=Rafael Moreno Pitxitxi Kale"
        "a\\\\, s/n\\\\, 48013 Bilbao\\\\, Spain;X-APPLE-MAPKIT-HANDLE=CAESqwIIrk0QtfmFnq3Y"
        "v4i3ARoSCbAuSgcBqkVAEbJ5N8Ny8wfAIkQKBVNwYWluEgJFUxoPUGHDrXMgVmFzY287X"
        "-APPLE-RADIUS=193.3460;X-APPLE-REFERENCEFRAME=1;X-TITLE=San Mamés:geo:43"
        ".264200,-2.949400",
        "CREATED:20240502T181200Z",
        "DTSTART;TZID=Europe/Madrid:20240511T210000",
        "BEGIN:VALARM",
        "X-WR-ALARMUID:0C5D1E2F-3A4B-4C5D-8E9F-A0B1C2D3E4F5",
        "UID:0C5D1E2F-3A4B-4C5D-8E9F-A0B1C2D3E4F5",
        "TRIGGER:-PT1H",
        "ATTACH;VALUE=URI:Chord",
        "ACTION:AUDIO",
        "X-APPLE-DEFAULT-ALARM:TRUE",
        "END:VALARM",
        "BEGIN:VALARM",
        "X-WR-ALARMUID:7E6D5C4B-3A29-4817-9605-F4E3D2C1B0A9",
        "UID:7E6D5C4B-3A29-4817-9605-F4E3D2C1B0A9",
        "TRIGGER;VALUE=DATE-TIME:19760401T005545Z",
        "ACTION:NONE",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_chars,
)

# --- Nokia (PC Suite / Series 60): version 1.0, quoted-printable with
# CHARSET=UTF-8, UTC times, Symbian's own properties.
files["nokia.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "UID:a7Tq2FwLk0C3aX9vJ1bQ4Q",
        "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Tannlege =E2=80=93 kontroll",
        "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Husk =C3=A5 ta med frikort=0D=0ARing "
        "hvis forsinket",
        "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Tannhelsesenteret, Storgata 12, "
        "Troms=C3=B8",
        "DTSTART:20241029T073000Z",
        "DTEND:20241029T081500Z",
        "X-EPOCAGENDAENTRYTYPE:APPOINTMENT",
        "CLASS:PRIVATE",
        "SEQUENCE:0",
        "X-METHOD:NONE",
        "AALARM:20241029T070000Z;;;",
        "LAST-MODIFIED:20241001T101010Z",
        "PRIORITY:0",
        "X-SYMBIAN-LUID:1187",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- Sony Ericsson: version 1.0, local (floating) times, CHARSET=UTF-8 with
# and without quoted-printable, "=0D=0A=" then a line that begins with the
# one blank the phone puts after an encoded line break.
files["sony-ericsson.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "DTSTART:20240920T180000",
        "DTEND:20240920T200000",
        "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Kn=C3=B6delessen bei Oma",
        "LOCATION;CHARSET=UTF-8:Gasthof Adler, Münchner Straße 3",
        "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Wir treffen uns um 18 Uhr.=0D=0A=",
        " Bitte Kuchen mitbringen!=0D=0A=",
        " Danke, Lena",
        "CATEGORIES:MISCELLANEOUS",
        "AALARM;TYPE=X-EPOCSOUND:20240920T170000;;;",
        "X-IRMC-LUID:000000000012",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- Samsung: version 1.0, quoted-printable with CHARSET=UTF-8; the title
# with every byte encoded and soft breaks inside it, lower-case escapes.
samsung_title = qp_soft_lines(
    "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + qp_every_byte("Webinar: Smart Home für Einsteiger")
)
files["samsung.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:1.0",
        "PRODID:vCal ID default",
        "BEGIN:VEVENT",
        "UID:3f2a9c04-5b1e-4d7a-9e8c-1a2b3c4d5e6f",
        *samsung_title,
        "DESCRIPTION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Don=e2=80=99t forget the charger=0d=0a"
        "Bring your laptop",
        "LOCATION;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:" + qp_every_byte("Kurfürstendamm 21, Berlin"),
        "DTSTART:20241105T140000Z",
        "DTEND:20241105T153000Z",
        "X-ALLDAY:0",
        "AALARM;TYPE=X-EPOCSOUND:20241105T133000Z;;;",
        "X-SAMSUNG-STICKER:0",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- A Japanese phone: version 1.0, Shift_JIS; the title as raw Shift_JIS
# bytes with CHARSET=SHIFT_JIS, the other texts quoted-printable, the place
# starting with a soft break right after the colon.
def sjis_qp(text):
    return qp_every_byte(text, "shift_jis")


japanese_title = "開発会議"
assert b"\\" not in japanese_title.encode("shift_jis")
files["japanese-phone.vcs"] = build(
    [
        b"BEGIN:VCALENDAR",
        b"VERSION:1.0",
        b"BEGIN:VEVENT",
        b"SUMMARY;CHARSET=SHIFT_JIS:" + japanese_title.encode("shift_jis"),
        b"LOCATION;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:=",
        *[line.encode() for line in qp_soft_lines(sjis_qp("東京本社 5階 第3会議室"), 60)],
        (
            "DESCRIPTION;CHARSET=SHIFT_JIS;ENCODING=QUOTED-PRINTABLE:"
            + sjis_qp("資料を持参してください")
            + "=0D=0A"
            + sjis_qp("終了後に懇親会があります")
        ).encode(),
        b"DTSTART:20240709T010000Z",
        b"DTEND:20240709T023000Z",
        b"AALARM:20240709T005000Z;;;",
        b"CLASS:PUBLIC",
        b"END:VEVENT",
        b"END:VCALENDAR",
    ]
)

# --- The calendar of an older Windows: the whole file in UTF-16 little
# endian with its byte-order mark, a Windows zone name.
windows_lines = [
    "BEGIN:VCALENDAR",
    "PRODID:-//Microsoft Corporation//Windows Calendar 1.0//EN",
    "CALSCALE:GREGORIAN",
    "VERSION:2.0",
    "METHOD:PUBLISH",
    *vtimezone(
        "GMT Standard Time",
        ("16011028T020000", EU_STD, "+0100", "+0000", None),
        ("16010325T010000", EU_DST, "+0000", "+0100", None),
    ),
    "BEGIN:VEVENT",
    "CREATED:20241015T081532Z",
    "LAST-MODIFIED:20241015T081532Z",
    "DTSTAMP:20241015T081532Z",
    "UID:9F2C5A7E-1B3D-4F60-8A2C-3E5D7F9B1A2C",
    "SUMMARY:Quarterly review – Manchester office",
    "STATUS:CONFIRMED",
    "DTSTART;TZID=GMT Standard Time:20241029T183000",
    "DTEND;TZID=GMT Standard Time:20241029T200000",
    "LOCATION:Piccadilly Suite\\, 2nd floor",
    "DESCRIPTION:Dial-in: +44 20 7946 0000\\nPIN: 4711#",
    "BEGIN:VALARM",
    "TRIGGER:-PT15M",
    "ACTION:DISPLAY",
    "DESCRIPTION:Reminder",
    "END:VALARM",
    "END:VEVENT",
    "END:VCALENDAR",
]
files["windows-calendar.ics"] = b"\xff\xfe" + "".join(l + "\r\n" for l in windows_lines).encode(
    "utf-16-le"
)

# --- A Java program that writes with Java's "UTF-16" charset: big endian
# with a byte-order mark, LF line ends.
java_lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//Example Corp//Java Scheduler 3.2//EN",
    *vtimezone(
        "America/New_York",
        ("20071104T020000", US_STD, "-0400", "-0500", "EST"),
        ("20070311T020000", US_DST, "-0500", "-0400", "EDT"),
    ),
    "BEGIN:VEVENT",
    "UID:event-20241104-0900-7731@scheduler.example.com",
    "DTSTAMP:20241028T140000Z",
    "DTSTART;TZID=America/New_York:20241104T090000",
    "DTEND;TZID=America/New_York:20241104T100000",
    "SUMMARY:Weekly sync – platform team",
    "LOCATION:Hudson Yards\\, 14th floor\\, Room Liberty",
    "DESCRIPTION:Standing agenda:\\n1. Incidents\\n2. Deploy calendar",
    "END:VEVENT",
    "END:VCALENDAR",
]
files["java-utf16be.ics"] = "\ufeff".encode("utf-16-be") + "".join(
    l + "\n" for l in java_lines
).encode("utf-16-be")

# --- An older Thunderbird (Lightning): Latin-1 bytes, IANA zone with its
# VTIMEZONE, the reminder block "Default Mozilla Description".
files["thunderbird-latin1.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Mozilla.org/NONSGML Mozilla Calendar V1.1//EN",
        "VERSION:2.0",
        *vtimezone(
            "Europe/London",
            ("19701025T020000", EU_STD, "+0100", "+0000", "GMT"),
            ("19700329T010000", EU_DST, "+0000", "+0100", "BST"),
            extra=["X-LIC-LOCATION:Europe/London"],
        ),
        "BEGIN:VEVENT",
        "CREATED:20240801T090000Z",
        "LAST-MODIFIED:20240801T091500Z",
        "DTSTAMP:20240801T091500Z",
        "UID:1b3c5e7f-9a2d-4c6e-8f0a-2b4d6f8a0c1e",
        "SUMMARY:Dinner at Café Rouge",
        "STATUS:CONFIRMED",
        "DTSTART;TZID=Europe/London:20240815T193000",
        "DTEND;TZID=Europe/London:20240815T213000",
        "LOCATION:Café Rouge\\, 34 Wellington Street\\, London",
        'DESCRIPTION:Table for 6 booked under "Harris".\\nSet menu £29.50 per person.',
        "X-MOZ-GENERATION:2",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "TRIGGER;VALUE=DURATION:-PT15M",
        "DESCRIPTION:Default Mozilla Description",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    encoding="latin-1",
    fold=fold_octets,
)

# --- Zarafa: Windows-1252 bytes, a quoted zone name holding commas with its
# VTIMEZONE, "\;" in the place.
zarafa_tzid = "(GMT+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna"
files["zarafa.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Zarafa//Zarafa Calendar//EN",
        "VERSION:2.0",
        "METHOD:PUBLISH",
        *vtimezone(
            zarafa_tzid,
            ("16010101T030000", "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU", "+0200", "+0100", None),
            ("16010101T020000", "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU", "+0100", "+0200", None),
        ),
        "BEGIN:VEVENT",
        "UID:040000008200E00074C5B7101A82E0080000000051E2A3B4C5D6DA01000000000000000"
        "0100000007A6B5C4D3E2F1A0B9C8D7E6F5A4B3C2D",
        'DTSTART;TZID="' + zarafa_tzid + '":20240910T140000',
        'DTEND;TZID="' + zarafa_tzid + '":20240910T153000',
        "SUMMARY:Projektbesprechung „Neubau“ – Phase 2",
        "LOCATION:Hauptstraße 1-5\\; 4041 Linz",
        "DESCRIPTION:Grüße aus Linz!\\nBitte die Pläne mitbringen (Budget: € 1.200).",
        "CLASS:PUBLIC",
        "PRIORITY:5",
        "TRANSP:OPAQUE",
        "STATUS:CONFIRMED",
        "SEQUENCE:0",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    encoding="cp1252",
    fold=fold_octets,
)

# --- Lotus Notes: its own zone name "Eastern" (quoted) with its VTIMEZONE,
# attendees and organizer folded before a parameter, the organizer right
# after the summary, many X-LOTUS properties.
files["lotus-notes.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "X-LOTUS-CHARSET:UTF-8",
        "VERSION:2.0",
        "PRODID:-//Lotus Development Corporation//NONSGML Notes 9.0.1//EN_C",
        "METHOD:REQUEST",
        *vtimezone(
            "Eastern",
            ("19501105T020000", "FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=1SU;BYMONTH=11", "-0400",
             "-0500", None),
            ("19500312T020000", "FREQ=YEARLY;BYMINUTE=0;BYHOUR=2;BYDAY=2SU;BYMONTH=3", "-0500",
             "-0400", None),
        ),
        "BEGIN:VEVENT",
        'DTSTART;TZID="Eastern":20240321T100000',
        'DTEND;TZID="Eastern":20240321T110000',
        "TRANSP:OPAQUE",
        "DTSTAMP:20240314T153012Z",
        "SEQUENCE:0",
        b'ATTENDEE;ROLE=CHAIR;PARTSTAT=ACCEPTED;CN="Robert Miller/Boston/Acme"\n'
        b" ;RSVP=FALSE:mailto:robert.miller@acme.example",
        b"ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION\n"
        b' ;CN="Ola Nordmann/Oslo/Acme";RSVP=TRUE:mailto:ola.nordmann@acme.example',
        "CLASS:PUBLIC",
        "DESCRIPTION:Please review the attached deck before the call.\\n\\nDial-in: "
        "1-800-555-0199\\, code 4471#\\n",
        "SUMMARY:Quarterly Budget Review",
        b'ORGANIZER;CN="Robert Miller/Boston/Acme"\n'
        b" :mailto:robert.miller@acme.example",
        "UID:85257D2A0051B1F285257D2A0051B1F2-Lotus_Notes_Generated",
        "X-LOTUS-BROADCAST:FALSE",
        "X-LOTUS-UPDATE-SEQ:1",
        "X-LOTUS-UPDATE-WISL:$S:1;$L:1;$B:1;$R:1;$E:1;$W:1;$O:1;$M:1",
        "X-LOTUS-NOTESVERSION:2",
        "X-LOTUS-NOTICETYPE:I",
        "X-LOTUS-APPTTYPE:3",
        "X-LOTUS-CHILD-UID:85257D2A0051B1F285257D2A0051B1F2",
        "LOCATION:Conference Room 12A",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_chars,
)

# --- KOrganizer's vCalendar 1.0 export: UTC times, DCREATED and AALARM,
# long plain values folded the 1.0 way (the fold's blank is a blank).
files["korganizer.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//K Desktop Environment//NONSGML KOrganizer 5.24.3//EN",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "DCREATED:20240110T081500Z",
        "UID:KOrganizer-1804289383.846",
        "SEQUENCE:0",
        "LAST-MODIFIED:20240110T081500Z",
        "X-ORGANIZER:MAILTO:anna@example.org",
        "DTSTART:20240116T120000Z",
        "DTEND:20240116T130000Z",
        "SUMMARY:Lunch with the board and the new",
        " project leads",
        "DESCRIPTION:Remember to call",
        " Bob about the venue",
        "LOCATION:Restaurant Lofoten, Aker Brygge",
        "CATEGORIES:MEETING",
        "CLASS:PUBLIC",
        "PRIORITY:3",
        "TRANSP:0",
        "AALARM:20240116T114500Z;;;",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- Evolution: a zone named by its database path
# (/softwarestudio.org/Tzfile/...) with its VTIMEZONE, an alarm block whose
# description repeats the summary.
chicago = "/softwarestudio.org/Tzfile/America/Chicago"
files["evolution.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "CALSCALE:GREGORIAN",
        "PRODID:-//Ximian//NONSGML Evolution Calendar//EN",
        "VERSION:2.0",
        "METHOD:PUBLISH",
        *vtimezone(
            chicago,
            ("19701104T020000", US_STD, "-0500", "-0600", "CST"),
            ("19700311T020000", US_DST, "-0600", "-0500", "CDT"),
            extra=["X-LIC-LOCATION:America/Chicago"],
        ),
        "BEGIN:VEVENT",
        "UID:20240315T170000Z-12345-1000-1-7@laptop",
        "DTSTAMP:20240315T170000Z",
        "DTSTART;TZID=" + chicago + ":20240328T143000",
        "DTEND;TZID=" + chicago + ":20240328T153000",
        "SEQUENCE:2",
        "SUMMARY:Release planning 3.12",
        "LOCATION:Room 210\\, Engineering",
        "DESCRIPTION:Agenda:\\n* freeze date\\n* string freeze\\n* QA sign-off",
        "CLASS:PUBLIC",
        "TRANSP:OPAQUE",
        "CREATED:20240315T170000Z",
        "LAST-MODIFIED:20240320T091122Z",
        "BEGIN:VALARM",
        "X-EVOLUTION-ALARM-UID:20240315T170000Z-12345-1000-1-8@laptop",
        "ACTION:DISPLAY",
        "TRIGGER;VALUE=DURATION;RELATED=START:-PT15M",
        "DESCRIPTION:Release planning 3.12",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- Yahoo Calendar: an all-day event (dates without a time).
files["yahoo-calendar.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Yahoo! Inc.//Yahoo! Calendar//EN",
        "METHOD:PUBLISH",
        "BEGIN:VEVENT",
        "UID:yahoo-4c1f7a9e2b5d8c3f@calendar.yahoo.com",
        "DTSTAMP:20240502T101500Z",
        "SUMMARY:17. mai-feiring",
        "DTSTART;VALUE=DATE:20240517",
        "DTEND;VALUE=DATE:20240518",
        "DESCRIPTION:Barnetog kl. 10\\nIs og pølser etterpå",
        "LOCATION:Slottsplassen\\, Oslo",
        "CLASS:PUBLIC",
        "TRANSP:TRANSPARENT",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_chars,
)

# --- An Android calendar app sharing an event: LF line ends, an IANA zone
# name without a VTIMEZONE block.
files["android-calendar.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Android//Calendar share//EN",
        "BEGIN:VEVENT",
        "UID:2187@android",
        "DTSTAMP:20240201T203000Z",
        "DTSTART;TZID=Asia/Tokyo:20240209T190000",
        "DTEND;TZID=Asia/Tokyo:20240209T210000",
        "SUMMARY:Kundemøte i Tokyo",
        "LOCATION:Ginza Six\\, 6-10-1 Ginza\\, Chuo-ku\\, Tokyo",
        "DESCRIPTION:Middag med kunden\\nMøt i hotellobbyen kl. 18:30",
        "STATUS:CONFIRMED",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_chars,
    newline=b"\n",
)

# --- Zoom's "add to calendar" file: UTC times, a bare TZID line inside the
# event, the join link with "?pwd=AB12..." in an undeclared value.
zoom_link = "https://us02web.zoom.us/j/81234567890?pwd=AB12cdEFgh34ijKL56mnOP78qrST90"
files["zoom.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//zoom.us//iCalendar Event//EN",
        "VERSION:2.0",
        "CALSCALE:GREGORIAN",
        "METHOD:PUBLISH",
        "CLASS:PUBLIC",
        "BEGIN:VEVENT",
        "DTSTAMP:20240301T101010Z",
        "DTSTART:20240305T150000Z",
        "DTEND:20240305T160000Z",
        "SUMMARY:Designgjennomgang",
        "UID:20240301T101010Z-81234567890@fe80:0:0:0:1c2d:3e4f:5a6b:7c8d%ens5",
        "TZID:Europe/Oslo",
        "DESCRIPTION:Per Hansen is inviting you to a scheduled Zoom meeting.\\n\\nJoin Zoom "
        "Meeting\\n" + zoom_link + "\\n\\nMeeting ID: 812 3456 7890\\nPasscode: 482913\\n",
        "LOCATION:" + zoom_link,
        "BEGIN:VALARM",
        "TRIGGER:-PT10M",
        "ACTION:DISPLAY",
        "DESCRIPTION:Reminder",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- This program's own writer: version 1.0, floating times, "=3D" in an
# undeclared summary, a three-line description as "=0D=0A=" and " next".
files["evlora-writer.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "DTSTART:20241203T170000",
        "DTEND:20241203T190000",
        "PRIORITY:0",
        "STATUS:NEEDS ACTION",
        "CLASS:PUBLIC",
        "SUMMARY:Styremøte: mål =3D resultat",
        "TRANSP:0",
        "UID:evlora-3e9d1c",
        "LOCATION:Styrerommet, 5. etg.",
        "CATEGORIES:BUSINESS;MEETING",
        "RESOURCES:Projektor",
        "DESCRIPTION;ENCODING=QUOTED-PRINTABLE:Godkjenning av protokoll=0D=0A=",
        " Budsjett 2025=0D=0A=",
        " Eventuelt",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- A groupware server: the zone names padded with NUL bytes to a fixed
# field width (in the VTIMEZONE blocks and in the TZID parameters), one
# VTIMEZONE per zone used, and a flight that starts in one zone and ends in
# another.
NULS = "\0" * 16
files["groupware-server-nul.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Groupware Server 5.2//Calendar//EN",
        "VERSION:2.0",
        *vtimezone(
            "Europe/Stockholm" + NULS,
            ("19701025T030000", EU_STD, "+0200", "+0100", "CET"),
            ("19700329T020000", EU_DST, "+0100", "+0200", "CEST"),
        ),
        *vtimezone(
            "America/New_York" + NULS,
            ("19701101T020000", US_STD, "-0400", "-0500", "EST"),
            ("19700308T020000", US_DST, "-0500", "-0400", "EDT"),
        ),
        "BEGIN:VEVENT",
        "UID:4f1c2a9e-0d5b-4b7e-9a61-srv" + NULS,
        "DTSTAMP:20240520T081500Z",
        "DTSTART;TZID=Europe/Stockholm" + NULS + ":20240612T103000",
        "DTEND;TZID=America/New_York" + NULS + ":20240612T130000",
        "SUMMARY:Flyreise Stockholm – New York",
        "DESCRIPTION:SK 903 fra Arlanda terminal 5\\nSete 14C",
        "LOCATION:Stockholm Arlanda (ARN)",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- A mail program that writes the zone's display name as its TZID, with
# the comma escaped as in a text value, in the block and in the parameters
# alike; two such zones, each defined only by its block.
files["mail-escaped-tzid.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Mail Program//Calendar 16//EN",
        "VERSION:2.0",
        "METHOD:REQUEST",
        *vtimezone(
            "Kuala Lumpur\\, Singapore", ("16010101T000000", None, "+0800", "+0800", None)
        ),
        *vtimezone(
            "Osaka\\, Sapporo\\, Tokyo", ("16010101T000000", None, "+0900", "+0900", None)
        ),
        "BEGIN:VEVENT",
        "DTSTART;TZID=Kuala Lumpur\\, Singapore:20240910T233000",
        "DTEND;TZID=Osaka\\, Sapporo\\, Tokyo:20240911T070000",
        "SUMMARY:Nattfly til Tokyo",
        "DESCRIPTION:MH 88\\, gate C21",
        "LOCATION:Kuala Lumpur International Airport",
        "UID:040000008200E00074C5B7101A82E00800000000",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_chars,
)

# --- A phone's vCalendar 1.0 without DTEND: a reminder at one moment, in
# UTC, quoted-printable Latin-1 text, LF line ends.
files["phone-no-dtend.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "CATEGORIES:REMINDER",
        "SUMMARY;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:"
        + qp_every_byte("Hent pakke på posten", "iso-8859-1"),
        "DESCRIPTION:Hentekode 4711",
        "LOCATION:Posten Majorstuen",
        "DTSTART:20240320T073000Z",
        "AALARM:20240320T071500Z;;;",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    newline=b"\n",
)

# --- A public-holiday feed: all-day events written as a start date alone,
# no DTEND and no DURATION.
files["holiday-feed.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Holiday Feed//NONSGML Helligdager//NO",
        "VERSION:2.0",
        "CALSCALE:GREGORIAN",
        "X-WR-CALNAME:Helligdager i Norge",
        "BEGIN:VEVENT",
        "DTSTART;VALUE=DATE:20241225",
        "SUMMARY:1. juledag",
        "UID:20241225-1@helligdager.example",
        "TRANSP:TRANSPARENT",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "DTSTART;VALUE=DATE:20241226",
        "SUMMARY:2. juledag",
        "UID:20241226-1@helligdager.example",
        "TRANSP:TRANSPARENT",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- A calendar server that writes DURATION instead of DTEND; the meeting
# runs over the night the clocks go forward.
files["caldav-duration.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Calendar Server//CalDAV 3.1//EN",
        "VERSION:2.0",
        *vtimezone(
            "Europe/Berlin",
            ("19701025T030000", EU_STD, "+0200", "+0100", "CET"),
            ("19700329T020000", EU_DST, "+0100", "+0200", "CEST"),
        ),
        "BEGIN:VEVENT",
        "UID:7d2b9c40-caldav",
        "DTSTAMP:20240301T090000Z",
        "DTSTART;TZID=Europe/Berlin:20240331T013000",
        "DURATION:PT2H",
        "SUMMARY:Serverflytting",
        "DESCRIPTION:Nedetid mens tjenestene flyttes",
        "LOCATION:Rechenzentrum Frankfurt",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- UTF-16 without a byte-order mark, as some exporters write it: the
# first line tells the byte order. Greek, Japanese and Norwegian letters.
nobom_lines = [
    "BEGIN:VCALENDAR",
    "VERSION:2.0",
    "PRODID:-//Example//Team Planner 2.1//EN",
    "BEGIN:VEVENT",
    "UID:nobom-1@planner.example",
    "DTSTAMP:20240910T080000Z",
    "DTSTART:20240916T070000Z",
    "DTEND:20240916T083000Z",
    "SUMMARY:会議 Συνάντηση – Tromsø",
    "LOCATION:Møterom Ærfugl\\, 東京本社",
    "DESCRIPTION:Ημερήσια διάταξη: budsjett for blåbærsyltetøy\\n資料を持参してください",
    "END:VEVENT",
    "END:VCALENDAR",
]
files["utf16le-no-bom.ics"] = "".join(l + "\r\n" for l in nobom_lines).encode("utf-16-le")
files["utf16be-no-bom.ics"] = "".join(l + "\n" for l in nobom_lines).encode("utf-16-be")

# --- An Exchange export of four meetings whose fourth one has its TZID's
# quote left open: the value stands inside the quotes, and that start
# cannot be read. The first meeting is whole.
def exchange_meeting(number, summary, start, end, start_line=None):
    return [
        "BEGIN:VEVENT",
        "UID:040000008200E00074C5B7101A82E00800000000" + "%04d" % number,
        "SUMMARY;LANGUAGE=nb-NO:" + summary,
        start_line or "DTSTART;TZID=W. Europe Standard Time:" + start,
        "DTEND;TZID=W. Europe Standard Time:" + end,
        "CLASS:PUBLIC",
        "PRIORITY:5",
        "DTSTAMP:20200601T080000Z",
        "TRANSP:OPAQUE",
        "STATUS:CONFIRMED",
        "LOCATION;LANGUAGE=nb-NO:Møterom Fjorden",
        "X-MICROSOFT-CDO-BUSYSTATUS:BUSY",
        "END:VEVENT",
    ]


files["exchange-broken-tzid.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "METHOD:PUBLISH",
        "PRODID:Microsoft Exchange Server 2010",
        "VERSION:2.0",
        *vtimezone(
            "W. Europe Standard Time",
            ("16010101T030000", EU_STD, "+0200", "+0100", None),
            ("16010101T020000", EU_DST, "+0100", "+0200", None),
        ),
        *exchange_meeting(1, "Prosjektmøte uke 23", "20200602T090000", "20200602T100000"),
        *exchange_meeting(2, "Lunsj med kunden", "20200603T113000", "20200603T130000"),
        *exchange_meeting(3, "Styremøte", "20200605T140000", "20200605T160000"),
        *exchange_meeting(
            4, "Planlegging høst", "", "20200609T100000",
            'DTSTART;TZID="W. Europe Standard Time:20200609T090000',
        ),
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- Teams meeting request from Exchange Online: the join link in
# X-MICROSOFT-SKYPETEAMSMEETINGURL and in the description, attendees with
# their replies (as the organizer's copy holds them), a weekly series with
# two dates left out.
teams_join = (
    "https://teams.microsoft.com/l/meetup-join/19%3ameeting_NjU4YzE2ZTQtYjQ2Yy00%40thread.v2/0"
    "?context=%7b%22Tid%22%3a%2272f988bf%22%2c%22Oid%22%3a%22a1b2c3d4%22%7d"
)
files["teams-invite.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "METHOD:REQUEST",
        "PRODID:Microsoft Exchange Server 2010",
        "VERSION:2.0",
        *vtimezone(
            "W. Europe Standard Time",
            ("16010101T030000", EU_STD, "+0200", "+0100", None),
            ("16010101T020000", EU_DST, "+0100", "+0200", None),
        ),
        "BEGIN:VEVENT",
        "ORGANIZER;CN=Kari Nordmann:mailto:kari.nordmann@example.no",
        "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=Ola Nordmann:mailto:"
        "ola.nordmann@example.no",
        "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=DECLINED;RSVP=TRUE;CN=Per Hansen:mailto:"
        "per.hansen@example.no",
        "ATTENDEE;ROLE=OPT-PARTICIPANT;PARTSTAT=TENTATIVE;RSVP=TRUE;CN=Åse Øvrebø:mailto:"
        "ase.ovrebo@example.no",
        "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=ola.hansen@examp"
        "le.no:mailto:ola.hansen@example.no",
        "ATTENDEE;CUTYPE=RESOURCE;ROLE=NON-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=Møterom Fje"
        "llet:mailto:fjellet@example.no",
        "DESCRIPTION;LANGUAGE=nb-NO:\\n______________________________________________"
        "__________________________________\\nMicrosoft Teams-møte\\nBli med på datamaskinen\\, "
        "i mobilappen eller på romenheten\\nKlikk her for å bli med i møtet<" + teams_join + ">\\n"
        "Møte-ID: 345 678 901 234\\nPassord: aB3cD4\\n"
        "________________________________________________________________________________\\n",
        "RRULE:FREQ=WEEKLY;UNTIL=20240628T070000Z;INTERVAL=1;BYDAY=FR;WKST=MO",
        "EXDATE;TZID=W. Europe Standard Time:20240329T090000,20240517T090000",
        "UID:040000008200E00074C5B7101A82E00800000000D1E2F3A4B5C6DA01000000000000000"
        "010000000ABCDEF0123456789ABCDEF0123456789",
        "SUMMARY;LANGUAGE=nb-NO:Ukentlig statusmøte",
        "DTSTART;TZID=W. Europe Standard Time:20240105T090000",
        "DTEND;TZID=W. Europe Standard Time:20240105T093000",
        "CLASS:PUBLIC",
        "PRIORITY:5",
        "DTSTAMP:20240102T120000Z",
        "TRANSP:OPAQUE",
        "STATUS:CONFIRMED",
        "SEQUENCE:0",
        "LOCATION;LANGUAGE=nb-NO:Microsoft Teams-møte",
        "X-MICROSOFT-CDO-APPT-SEQUENCE:0",
        "X-MICROSOFT-CDO-BUSYSTATUS:TENTATIVE",
        "X-MICROSOFT-CDO-INTENDEDSTATUS:BUSY",
        "X-MICROSOFT-CDO-ALLDAYEVENT:FALSE",
        "X-MICROSOFT-CDO-IMPORTANCE:1",
        "X-MICROSOFT-CDO-INSTTYPE:1",
        "X-MICROSOFT-SKYPETEAMSMEETINGURL:" + teams_join,
        "X-MICROSOFT-SCHEDULINGSERVICEUPDATEURL:https://api.scheduler.teams.microsoft.com/teams/"
        "72f988bf/a1b2c3d4/19_meeting_NjU4YzE2ZTQ@thread.v2/0",
        "X-MICROSOFT-ONLINEMEETINGINFORMATION:{\"OnlineMeetingChannelId\":null\\,\"OnlineMeeting"
        "Provider\":3}",
        "X-MICROSOFT-DONOTFORWARDMEETING:FALSE",
        "X-MICROSOFT-DISALLOW-COUNTER:FALSE",
        "BEGIN:VALARM",
        "DESCRIPTION:REMINDER",
        "TRIGGER;RELATED=START:-PT15M",
        "ACTION:DISPLAY",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
    bom=b"\xef\xbb\xbf",
)

# --- Google Calendar's invitation: the Meet link as RFC 7986 CONFERENCE
# lines (a phone number first) and as X-GOOGLE-CONFERENCE, the organizer
# also among the attendees, a monthly rule on the first Monday.
files["google-meet.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Google Inc//Google Calendar 70.9054//EN",
        "VERSION:2.0",
        "CALSCALE:GREGORIAN",
        "METHOD:REQUEST",
        "BEGIN:VEVENT",
        "DTSTART:20240205T080000Z",
        "DTEND:20240205T090000Z",
        "RRULE:FREQ=MONTHLY;BYDAY=1MO",
        "DTSTAMP:20240120T101500Z",
        "ORGANIZER;CN=Jörg Weiß:mailto:joerg.weiss@example.de",
        "UID:0a1b2c3d4e5f6g7h8i9j@google.com",
        "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=Jörg"
        " Weiß;X-NUM-GUESTS=0:mailto:joerg.weiss@example.de",
        "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=TRUE;CN=an"
        "na.b@example.de;X-NUM-GUESTS=0:mailto:anna.b@example.de",
        "ATTENDEE;CUTYPE=INDIVIDUAL;ROLE=OPT-PARTICIPANT;PARTSTAT=ACCEPTED;RSVP=TRUE;CN=Lars "
        "Berg;X-NUM-GUESTS=0:mailto:lars.berg@example.se",
        "X-GOOGLE-CONFERENCE:https://meet.google.com/abc-defg-hij",
        "CONFERENCE;VALUE=URI;FEATURE=PHONE;LABEL=+47 21 00 00 00:tel:+47-21-00-00-00;pin=123456789",
        "CONFERENCE;VALUE=URI;FEATURE=VIDEO;LABEL=meet.google.com/abc-defg-hij:https://meet.goog"
        "le.com/abc-defg-hij",
        "CREATED:20240120T101400Z",
        "DESCRIPTION:-::~:~::~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:"
        "~:~:~:~:~:~:~::~:~::-\\nBli med i Google Meet: https://meet.google.com/abc-defg-hij\\n\\n"
        "Les mer om Meet på: https://support.google.com/a/users/answer/9282720\\n\\n-::~:~::~:~:"
        "~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~::~:~::-",
        "LAST-MODIFIED:20240120T101500Z",
        "LOCATION:",
        "SEQUENCE:0",
        "STATUS:CONFIRMED",
        "SUMMARY:Månedsmøte i prosjektgruppa",
        "TRANSP:OPAQUE",
        "BEGIN:VALARM",
        "ACTION:EMAIL",
        "DESCRIPTION:This is an event reminder",
        "SUMMARY:Alarm notification",
        "ATTENDEE:mailto:joerg.weiss@example.de",
        "TRIGGER:-P1D",
        "END:VALARM",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:This is an event reminder",
        "TRIGGER:-PT10M",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- Apple Calendar's invitation: quoted common names with a comma, a
# yearly rule, an absolute reminder, an attachment kept on the server, a
# quote in a name written as RFC 6868's ^'.
files["apple-invite.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "METHOD:REQUEST",
        "VERSION:2.0",
        "PRODID:-//Apple Inc.//macOS 14.2.1//EN",
        "CALSCALE:GREGORIAN",
        "BEGIN:VTIMEZONE",
        "TZID:Europe/Oslo",
        "BEGIN:DAYLIGHT",
        "TZOFFSETFROM:+0100",
        "RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        "DTSTART:19810329T020000",
        "TZNAME:CEST",
        "TZOFFSETTO:+0200",
        "END:DAYLIGHT",
        "BEGIN:STANDARD",
        "TZOFFSETFROM:+0200",
        "RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU",
        "DTSTART:19961027T030000",
        "TZNAME:CET",
        "TZOFFSETTO:+0100",
        "END:STANDARD",
        "END:VTIMEZONE",
        "BEGIN:VEVENT",
        'ATTENDEE;CN="Nordmann, Kari";CUTYPE=INDIVIDUAL;EMAIL="kari@example.no";PARTSTAT=ACCEP'
        "TED;ROLE=CHAIR:mailto:kari@example.no",
        'ATTENDEE;CN="Hansen, Per";CUTYPE=INDIVIDUAL;EMAIL="per@example.no";PARTSTAT=NEEDS-ACT'
        "ION;ROLE=REQ-PARTICIPANT;RSVP=TRUE:mailto:per@example.no",
        "ATTENDEE;CN=\"Berg, Lise ^'Lisa^'\";CUTYPE=INDIVIDUAL;PARTSTAT=TENTATIVE;ROLE=REQ-PARTI"
        "CIPANT:mailto:lise.berg@example.no",
        "DTEND;TZID=Europe/Oslo:20240517T140000",
        "TRANSP:OPAQUE",
        'ORGANIZER;CN="Nordmann, Kari";EMAIL="kari@example.no":mailto:kari@example.no',
        "UID:6B29FC40-CA47-1067-B31D-00DD010662DA",
        "DTSTAMP:20240410T080000Z",
        "LOCATION:Slottsplassen",
        "SEQUENCE:0",
        "SUMMARY:17. mai-frokost",
        "LAST-MODIFIED:20240410T080000Z",
        "DTSTART;TZID=Europe/Oslo:20240517T090000",
        "CREATED:20240410T075900Z",
        "RRULE:FREQ=YEARLY",
        "ATTACH;FILENAME=Program 17. mai.pdf;FMTTYPE=application/pdf;MANAGED-ID=1;SIZE=48213:"
        "https://p42-caldav.icloud.com/1234/calendars/home/6B29FC40.ics/attach/1?o=pdf",
        "BEGIN:VALARM",
        "X-WR-ALARMUID:2E8C5F1A-1B2C-4D3E-9F80-0A1B2C3D4E5F",
        "UID:2E8C5F1A-1B2C-4D3E-9F80-0A1B2C3D4E5F",
        "TRIGGER;VALUE=DATE-TIME:20240516T180000Z",
        "ACTION:AUDIO",
        "ATTACH;VALUE=URI:Chord",
        "X-APPLE-DEFAULT-ALARM:FALSE",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- Outlook's cancellation: METHOD:CANCEL, the title with "Avlyst: " in
# front, STATUS:CANCELLED.
files["outlook-cancel.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "METHOD:CANCEL",
        "PRODID:Microsoft Exchange Server 2010",
        "VERSION:2.0",
        *vtimezone(
            "W. Europe Standard Time",
            ("16010101T030000", EU_STD, "+0200", "+0100", None),
            ("16010101T020000", EU_DST, "+0100", "+0200", None),
        ),
        "BEGIN:VEVENT",
        "ORGANIZER;CN=Per Hansen:mailto:per.hansen@example.no",
        "ATTENDEE;ROLE=REQ-PARTICIPANT;PARTSTAT=NEEDS-ACTION;RSVP=FALSE;CN=Ola Nordmann:mailto:"
        "ola.nordmann@example.no",
        "DESCRIPTION;LANGUAGE=nb-NO:Møtet er avlyst.\\n",
        "UID:040000008200E00074C5B7101A82E00800000000A1B2C3D4E5F6DA01000000000000000"
        "0100000001234567890ABCDEF1234567890ABCDEF",
        "SUMMARY;LANGUAGE=nb-NO:Avlyst: Budsjettmøte",
        "DTSTART;TZID=W. Europe Standard Time:20240320T130000",
        "DTEND;TZID=W. Europe Standard Time:20240320T140000",
        "CLASS:PUBLIC",
        "PRIORITY:1",
        "DTSTAMP:20240318T091500Z",
        "TRANSP:TRANSPARENT",
        "STATUS:CANCELLED",
        "SEQUENCE:1",
        "LOCATION;LANGUAGE=nb-NO:Møterom Fjorden",
        "X-MICROSOFT-CDO-BUSYSTATUS:FREE",
        "X-MICROSOFT-CDO-INTENDEDSTATUS:FREE",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
    bom=b"\xef\xbb\xbf",
)

# --- A Nokia phone's weekly event: version 1.0, the 1.0 repeat rule
# "W1 FR" without an end, AALARM, the organizer as an ATTENDEE with
# ROLE=ORGANIZER and replies in STATUS.
files["nokia-weekly.vcs"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "UID:b8Uq3GxLm1D4bY0wK2cR5R",
        "SUMMARY;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Fredagspils p=C3=A5 Kaia",
        "LOCATION:Kaia, Tromsø",
        "DTSTART:20240105T150000Z",
        "DTEND:20240105T170000Z",
        "RRULE:W1 FR",
        "ATTENDEE;ROLE=ORGANIZER;STATUS=CONFIRMED:Kari Nordmann <kari@example.no>",
        "ATTENDEE;ROLE=ATTENDEE;STATUS=CONFIRMED;RSVP=YES:ola@example.no",
        "ATTENDEE;ROLE=ATTENDEE;STATUS=NEEDS ACTION;RSVP=YES:per@example.no",
        "X-EPOCAGENDAENTRYTYPE:APPOINTMENT",
        "CLASS:PRIVATE",
        "SEQUENCE:0",
        "X-METHOD:NONE",
        "AALARM:20240105T144500Z;;;",
        "LAST-MODIFIED:20240101T101010Z",
        "PRIORITY:0",
        "X-SYMBIAN-LUID:1212",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- Zoom's invitation mailed by a person: the link only in the
# description, at the end of a sentence.
files["zoom-description.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Mail Client//EN",
        "VERSION:2.0",
        "METHOD:REQUEST",
        "BEGIN:VEVENT",
        "DTSTAMP:20240301T101010Z",
        "DTSTART:20240312T130000Z",
        "DTEND:20240312T134500Z",
        "SUMMARY:Kundemøte",
        "UID:c0ffee-zoom-description@example.no",
        "ORGANIZER;CN=Per Hansen:mailto:per.hansen@example.no",
        "DESCRIPTION:Hei!\\nVi tar det på Zoom: https://us06web.zoom.us/j/85512345678?pwd=Xy"
        "Z9.\\nMøte-ID: 855 1234 5678",
        "LOCATION:Digitalt",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- A meeting in Kuala Lumpur, as a mail client writes it: the zone named
# by its display text (a comma in it escaped) with the file's own VTIMEZONE.
files["kuala-lumpur.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Mail Client//EN",
        "VERSION:2.0",
        "METHOD:REQUEST",
        "BEGIN:VTIMEZONE",
        "TZID:Kuala Lumpur\\, Singapore",
        "BEGIN:STANDARD",
        "DTSTART:16010101T000000",
        "TZOFFSETFROM:+0800",
        "TZOFFSETTO:+0800",
        "END:STANDARD",
        "END:VTIMEZONE",
        "BEGIN:VEVENT",
        "DTSTAMP:20240901T101010Z",
        'DTSTART;TZID="Kuala Lumpur, Singapore":20240910T093000',
        'DTEND;TZID="Kuala Lumpur, Singapore":20240910T094000',
        "SUMMARY:Kort statusmøte",
        "UID:kl-status-0910@example.my",
        "ORGANIZER;CN=Siti Rahman:mailto:siti@example.my",
        "LOCATION:Menara KL\\, tingkat 12",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- A Japanese phone whose title holds a carrier's emoji (F8 9F, which
# Shift_JIS lacks and code page 932 reads as U+E63E) and a pair neither
# defines (85 40).
files["japanese-phone-emoji.vcs"] = build(
    [
        b"BEGIN:VCALENDAR",
        b"VERSION:1.0",
        b"BEGIN:VEVENT",
        b"SUMMARY;CHARSET=SHIFT_JIS:" + "花見".encode("shift_jis") + b"\xf8\x9f\x85\x40!",
        b"LOCATION;CHARSET=SHIFT_JIS:" + "上野公園".encode("shift_jis"),
        b"DTSTART:20240401T030000Z",
        b"DTEND:20240401T060000Z",
        b"END:VEVENT",
        b"END:VCALENDAR",
    ]
)

# --- A CRM's calendar export: the file starts with an empty line.
files["crm-export.ics"] = build(
    [
        "",
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//CRM Export//Calendar//EN",
        "BEGIN:VEVENT",
        "UID:00U5J000001AbCdUAK@crm.example.com",
        "DTSTAMP:20240402T120000Z",
        "DTSTART:20240408T070000Z",
        "DTEND:20240408T080000Z",
        "SUMMARY:Oppfølging av tilbud",
        "LOCATION:Telefon",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- An older mail client on a classic Mac: every line ends with CR alone.
files["mail-cr-only.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Mail Client 6//NONSGML Calendar//EN",
        "METHOD:REQUEST",
        "BEGIN:VEVENT",
        "DTSTART:20240521T110000Z",
        "DTEND:20240521T120000Z",
        "DTSTAMP:20240515T093000Z",
        "SUMMARY:Prosjektmøte",
        "LOCATION:Møterom 2",
        "UID:A1B2C3D4E5F6-mail-cr-only",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    newline=b"\r",
)

# --- An old office suite's calendar: vCalendar 1.0 whose block name is
# written "vCalendar".
files["office-vcalendar.vcs"] = build(
    [
        "BEGIN:vCalendar",
        "VERSION:1.0",
        "BEGIN:VEVENT",
        "DTSTART:20240611T080000Z",
        "DTEND:20240611T090000Z",
        "SUMMARY:Tannlege",
        "END:VEVENT",
        "END:vCalendar",
    ]
)

# --- Apple Calendar: the meeting's Jitsi link only in the event's URL.
files["apple-jitsi-url.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Apple Inc.//macOS 14.4//EN",
        "CALSCALE:GREGORIAN",
        "BEGIN:VEVENT",
        "CREATED:20240402T101500Z",
        "DTEND:20240409T080000Z",
        "DTSTAMP:20240402T101500Z",
        "DTSTART:20240409T073000Z",
        "SEQUENCE:0",
        "SUMMARY:Standup",
        "UID:9E1C7F0A-3B2D-4C5E-8F9A-0B1C2D3E4F50",
        "URL;VALUE=URI:https://meet.jit.si/EvloraStandup",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- Outlook 2003's invitation: the zone named by its display text, with no
# VTIMEZONE block, and a reminder whose sign stands after the P.
files["outlook2003-display-tzid.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "PRODID:-//Microsoft Corporation//Outlook 11.0 MIMEDIR//EN",
        "VERSION:2.0",
        "METHOD:REQUEST",
        "BEGIN:VEVENT",
        'DTSTART;TZID="(GMT+10:00) Canberra, Melbourne, Sydney":20240715T093000',
        'DTEND;TZID="(GMT+10:00) Canberra, Melbourne, Sydney":20240715T103000',
        "DTSTAMP:20240701T000000Z",
        "UID:040000008200E00074C5B7101A82E00800000000A0B1C2D3E4F5",
        "SUMMARY:Kvartalsgjennomgang",
        "LOCATION:Melbourne",
        "BEGIN:VALARM",
        "ACTION:DISPLAY",
        "DESCRIPTION:REMINDER",
        "TRIGGER:PT-2H",
        "END:VALARM",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

# --- Apple Calendar: an old zone alias without its VTIMEZONE block, and a
# weekly rule whose UNTIL is written in local time.
files["apple-us-pacific.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Apple Inc.//Mac OS X 10.6//EN",
        "CALSCALE:GREGORIAN",
        "BEGIN:VEVENT",
        "DTSTART;TZID=US/Pacific:20240304T090000",
        "DTEND;TZID=US/Pacific:20240304T093000",
        "RRULE:FREQ=WEEKLY;UNTIL=20240429T090000",
        "DTSTAMP:20240301T170000Z",
        "UID:5C1D2E3F-4A5B-6C7D-8E9F-A0B1C2D3E4F5",
        "SUMMARY:Weekly sync",
        "SEQUENCE:2",
        "END:VEVENT",
        "END:VCALENDAR",
    ],
    fold=fold_octets,
)

# --- A meetup site's export of a series: the zone named without its
# VTIMEZONE block, the meetings in years on both sides of a change of the
# zone's rules (the United States moved its summer time in 2007).
files["meetup-series.ics"] = build(
    [
        "BEGIN:VCALENDAR",
        "VERSION:2.0",
        "PRODID:-//Meetup//RemoteApi//EN",
        "CALSCALE:GREGORIAN",
        "METHOD:PUBLISH",
        "X-WR-CALNAME:Brooklyn Norwegian Club",
        "BEGIN:VEVENT",
        "DTSTAMP:20081201T120000Z",
        "DTSTART;TZID=America/New_York:20060320T190000",
        "DTEND;TZID=America/New_York:20060320T210000",
        "SUMMARY:Vaffelkveld",
        "UID:event_qwerty1@meetup.com",
        "LOCATION:Sjømannskirken (317 E 52nd St)",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "DTSTAMP:20081201T120000Z",
        "DTSTART;TZID=America/New_York:20061030T190000",
        "DTEND;TZID=America/New_York:20061030T210000",
        "SUMMARY:Lutefiskaften",
        "UID:event_qwerty2@meetup.com",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "DTSTAMP:20081201T120000Z",
        "DTSTART;TZID=America/New_York:20080320T190000",
        "DTEND;TZID=America/New_York:20080320T210000",
        "SUMMARY:Vaffelkveld",
        "UID:event_qwerty3@meetup.com",
        "END:VEVENT",
        "BEGIN:VEVENT",
        "DTSTAMP:20081201T120000Z",
        "DTSTART;TZID=America/New_York:20081101T190000",
        "DTEND;TZID=America/New_York:20081101T210000",
        "SUMMARY:Lutefiskaften",
        "UID:event_qwerty4@meetup.com",
        "END:VEVENT",
        "END:VCALENDAR",
    ]
)

for name, data in files.items():
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)
