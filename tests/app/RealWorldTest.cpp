// Calendar files as other programs and phones write them (tests/data/realworld,
// made by generate.py there), each converted the way evlora converts it and
// compared with what a person reading the file sees: title, every
// description line, place, and start and end in the reader's zone.
#include <sys/wait.h>

#include <date/tz.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "TestSupport.h"
#include "TzReference.h"
#include "sheet/EventSheet.h"
#include "sheet/RichEdit.h"
#include "vCal/vCal.h"

namespace {

struct RealWorldFile {
  const char* name;
  const char* title;
  const char* description;  // one line per description line, '\n' between them
  const char* place;
  const char* start;  // in Europe/Oslo when the file names the zone, else as written
  const char* end;
  // What evlora says on standard error before the sheet, after "File: <path>".
  const char* warnings = "";
};

void PrintTo(const RealWorldFile& file, std::ostream* os) { *os << file.name; }

// The C locale shows MM/DD/YY and HH:MM:SS; midnight shows only the date.
const RealWorldFile kFiles[] = {
    {"outlook-vcs-export.vcs", "Budsjettmøte Q2 – økonomi",
     "Hei alle,\n"
     "\n"
     "Vi går gjennom budsjettet for 2. kvartal (ca. 2 000 € per avdeling).\n"
     "Se <http://intranett/sites/okonomi/Budsjett/default.aspx> for sakspapirer.\n"
     "Hilsen Kari",
     "Møterom Fjorden – 3. etasje", "03/14/24 09:00:00", "03/14/24 10:30:00"},
    {"outlook-vcs-latin1.vcs", "Sommerfest Abteilung Süd",
     "Ein Krügel Bier für alle\n"
     "Bitte pünktlich!",
     "Gastgarten Müllner, Graz", "06/05/24 17:00:00", "06/05/24 23:00:00"},
    {"outlook-invite.ics", "Workshop: veien videre",
     "Hei,\n"
     "\n"
     "Her er agendaen for workshopen:\n"
     "1. Status og erfaringer fra piloten\n"
     "2. Veien videre",
     "Møterom Galdhøpiggen, 4. etasje i bygg B – ta heisen fra resepsjonen", "04/11/24 13:00:00",
     "04/11/24 15:00:00"},
    {"exchange-invite.ics", "Q2 roadmap review",
     "Hi all,\n"
     "\n"
     "The roadmap review moves to a new slot because the lab is booked that week. The new slot "
     "is as follows. Date: Monday, March 18. Time: 9:00-10:30 AM Pacific.\n"
     "\n"
     "Agenda:\n"
     "- Q2 priorities\n"
     "- Staffing\n"
     "\n"
     "Thanks,\n"
     "Jennifer",
     "The Exceptionally Long Named Meeting Room Whose Name Wraps Over Several Lines (Building 7)",
     "03/18/24 17:00:00", "03/18/24 18:30:00"},
    {"outlook-customized-tz.ics", "Reunião de alinhamento – equipe São Paulo",
     "Olá a todos,\n"
     "\n"
     "Pauta:\n"
     "1. Resultados do trimestre\n"
     "2. Próximos passos",
     "Sala Ipiranga, 12º andar", "04/23/24 15:00:00", "04/23/24 16:00:00"},
    {"google-calendar.ics",
     "Runde der Arbeitsgruppe zur nachhaltigen Verbesserung der Allgemeinen Situation im Büro",
     "Liebes Team,\n"
     "\n"
     "bitte bringt eure Unterlagen zur Sitzung mit. Themen:\n"
     "- Überblick über die Lage im Büro\n"
     "- Nächste Schritte\n"
     "\n"
     "Schöne Grüße, Jörg",
     "Besprechungsraum Zugspitze, Hauptgebäude, München", "06/12/24 09:00:00", "06/12/24 10:30:00"},
    {"apple-calendar.ics", "Athletic Club – Real Madrid",
     "Entradas: Tribuna Este, fila 12\n"
     "Puerta 9 abre a las 19:30",
     "San Mamés, Bilbao Rafael Moreno Pitxitxi Kalea, s/n, 48013 Bilbao, Spain",
     "05/11/24 21:00:00", "05/11/24 23:00:00"},
    {"nokia.vcs", "Tannlege – kontroll",
     "Husk å ta med frikort\n"
     "Ring hvis forsinket",
     "Tannhelsesenteret, Storgata 12, Tromsø", "10/29/24 08:30:00", "10/29/24 09:15:00"},
    {"sony-ericsson.vcs", "Knödelessen bei Oma",
     "Wir treffen uns um 18 Uhr.\n"
     "Bitte Kuchen mitbringen!\n"
     "Danke, Lena",
     "Gasthof Adler, Münchner Straße 3", "09/20/24 18:00:00", "09/20/24 20:00:00"},
    {"samsung.vcs", "Webinar: Smart Home für Einsteiger",
     "Don’t forget the charger\n"
     "Bring your laptop",
     "Kurfürstendamm 21, Berlin", "11/05/24 15:00:00", "11/05/24 16:30:00"},
    {"japanese-phone.vcs", "開発会議",
     "資料を持参してください\n"
     "終了後に懇親会があります",
     "東京本社 5階 第3会議室", "07/09/24 03:00:00", "07/09/24 04:30:00"},
    {"windows-calendar.ics", "Quarterly review – Manchester office",
     "Dial-in: +44 20 7946 0000\n"
     "PIN: 4711#",
     "Piccadilly Suite, 2nd floor", "10/29/24 19:30:00", "10/29/24 21:00:00"},
    {"java-utf16be.ics", "Weekly sync – platform team",
     "Standing agenda:\n"
     "1. Incidents\n"
     "2. Deploy calendar",
     "Hudson Yards, 14th floor, Room Liberty", "11/04/24 15:00:00", "11/04/24 16:00:00"},
    {"thunderbird-latin1.ics", "Dinner at Café Rouge",
     "Table for 6 booked under \"Harris\".\n"
     "Set menu £29.50 per person.",
     "Café Rouge, 34 Wellington Street, London", "08/15/24 20:30:00", "08/15/24 22:30:00"},
    {"zarafa.ics", "Projektbesprechung „Neubau“ – Phase 2",
     "Grüße aus Linz!\n"
     "Bitte die Pläne mitbringen (Budget: € 1.200).",
     "Hauptstraße 1-5; 4041 Linz", "09/10/24 14:00:00", "09/10/24 15:30:00"},
    {"lotus-notes.ics", "Quarterly Budget Review",
     "Please review the attached deck before the call.\n"
     "\n"
     "Dial-in: 1-800-555-0199, code 4471#",
     "Conference Room 12A", "03/21/24 15:00:00", "03/21/24 16:00:00"},
    {"korganizer.vcs", "Lunch with the board and the new project leads",
     "Remember to call Bob about the venue", "Restaurant Lofoten, Aker Brygge", "01/16/24 13:00:00",
     "01/16/24 14:00:00"},
    {"evolution.ics", "Release planning 3.12",
     "Agenda:\n"
     "* freeze date\n"
     "* string freeze\n"
     "* QA sign-off",
     "Room 210, Engineering", "03/28/24 20:30:00", "03/28/24 21:30:00"},
    {"yahoo-calendar.ics", "17. mai-feiring",
     "Barnetog kl. 10\n"
     "Is og pølser etterpå",
     "Slottsplassen, Oslo", "05/17/24", "05/18/24"},
    {"android-calendar.ics", "Kundemøte i Tokyo",
     "Middag med kunden\n"
     "Møt i hotellobbyen kl. 18:30",
     "Ginza Six, 6-10-1 Ginza, Chuo-ku, Tokyo", "02/09/24 11:00:00", "02/09/24 13:00:00"},
    {"zoom.ics", "Designgjennomgang",
     "Per Hansen is inviting you to a scheduled Zoom meeting.\n"
     "\n"
     "Join Zoom Meeting\n"
     "https://us02web.zoom.us/j/81234567890?pwd=AB12cdEFgh34ijKL56mnOP78qrST90\n"
     "\n"
     "Meeting ID: 812 3456 7890\n"
     "Passcode: 482913",
     "https://us02web.zoom.us/j/81234567890?pwd=AB12cdEFgh34ijKL56mnOP78qrST90",
     "03/05/24 16:00:00", "03/05/24 17:00:00"},
    {"evlora-writer.vcs", "Styremøte: mål = resultat",
     "Godkjenning av protokoll\n"
     "Budsjett 2025\n"
     "Eventuelt",
     "Styrerommet, 5. etg.", "12/03/24 17:00:00", "12/03/24 19:00:00"},
    {"groupware-server-nul.ics", "Flyreise Stockholm – New York",
     "SK 903 fra Arlanda terminal 5\n"
     "Sete 14C",
     "Stockholm Arlanda (ARN)", "06/12/24 10:30:00", "06/12/24 19:00:00"},
    {"mail-escaped-tzid.ics", "Nattfly til Tokyo", "MH 88, gate C21",
     "Kuala Lumpur International Airport", "09/10/24 17:30:00", "09/11/24"},
    {"phone-no-dtend.vcs", "Hent pakke på posten", "Hentekode 4711", "Posten Majorstuen",
     "03/20/24 08:30:00", "03/20/24 08:30:00"},
    {"holiday-feed.ics", "1. juledag", "", "", "12/25/24", "12/26/24"},
    {"caldav-duration.ics", "Serverflytting", "Nedetid mens tjenestene flyttes",
     "Rechenzentrum Frankfurt", "03/31/24 01:30:00", "03/31/24 04:30:00"},
    {"exchange-broken-tzid.ics", "Prosjektmøte uke 23", "", "Møterom Fjorden", "06/02/20 09:00:00",
     "06/02/20 10:00:00", ", line 62: Invalid argument to date encode.\n"},
    {"japanese-phone-emoji.vcs", "花見\uE63E\uFFFD!", "", "上野公園", "04/01/24 05:00:00",
     "04/01/24 08:00:00"},
    {"utf16le-no-bom.ics", "会議 Συνάντηση – Tromsø",
     "Ημερήσια διάταξη: budsjett for blåbærsyltetøy\n"
     "資料を持参してください",
     "Møterom Ærfugl, 東京本社", "09/16/24 09:00:00", "09/16/24 10:30:00"},
    {"utf16be-no-bom.ics", "会議 Συνάντηση – Tromsø",
     "Ημερήσια διάταξη: budsjett for blåbærsyltetøy\n"
     "資料を持参してください",
     "Møterom Ærfugl, 東京本社", "09/16/24 09:00:00", "09/16/24 10:30:00"},
    {"teams-invite.ics", "Ukentlig statusmøte",
     "________________________________________________________________________________\n"
     "Microsoft Teams-møte\n"
     "Bli med på datamaskinen, i mobilappen eller på romenheten\n"
     "Klikk her for å bli med i møtet<"
     "https://teams.microsoft.com/l/meetup-join/19%3ameeting_NjU4YzE2ZTQtYjQ2Yy00%40thread.v2/"
     "0?context=%7b%22Tid%22%3a%2272f988bf%22%2c%22Oid%22%3a%22a1b2c3d4%22%7d"
     ">\n"
     "Møte-ID: 345 678 901 234\n"
     "Passord: aB3cD4\n"
     "________________________________________________________________________________",
     "Microsoft Teams-møte", "01/05/24 09:00:00", "01/05/24 09:30:00"},
    {"google-meet.ics", "Månedsmøte i prosjektgruppa",
     "-::~:~::~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~::~"
     ":~::-\n"
     "Bli med i Google Meet: https://meet.google.com/abc-defg-hij\n"
     "\n"
     "Les mer om Meet på: https://support.google.com/a/users/answer/9282720\n"
     "\n"
     "-::~:~::~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~:~"
     "::~:~::-",
     "", "02/05/24 09:00:00", "02/05/24 10:00:00"},
    {"apple-invite.ics", "17. mai-frokost", "", "Slottsplassen", "05/17/24 09:00:00",
     "05/17/24 14:00:00"},
    {"outlook-cancel.ics", "Avlyst: Budsjettmøte", "Møtet er avlyst.", "Møterom Fjorden",
     "03/20/24 13:00:00", "03/20/24 14:00:00"},
    {"nokia-weekly.vcs", "Fredagspils på Kaia", "", "Kaia, Tromsø", "01/05/24 16:00:00",
     "01/05/24 18:00:00"},
    {"zoom-description.ics", "Kundemøte",
     "Hei!\n"
     "Vi tar det på Zoom: https://us06web.zoom.us/j/85512345678?pwd=XyZ9.\n"
     "Møte-ID: 855 1234 5678",
     "Digitalt", "03/12/24 14:00:00", "03/12/24 14:45:00"},
    {"kuala-lumpur.ics", "Kort statusmøte", "", "Menara KL, tingkat 12", "09/10/24 03:30:00",
     "09/10/24 03:40:00"},
    // Calendars whose first line is not the usual one.
    {"crm-export.ics", "Oppfølging av tilbud", "", "Telefon", "04/08/24 09:00:00",
     "04/08/24 10:00:00"},
    {"mail-cr-only.ics", "Prosjektmøte", "", "Møterom 2", "05/21/24 13:00:00", "05/21/24 14:00:00"},
    {"office-vcalendar.vcs", "Tannlege", "", "", "06/11/24 10:00:00", "06/11/24 11:00:00"},
    {"apple-jitsi-url.ics", "Standup", "", "", "04/09/24 09:30:00", "04/09/24 10:00:00"},
    // Zones named without their VTIMEZONE block.
    {"outlook2003-display-tzid.ics", "Kvartalsgjennomgang", "", "Melbourne", "07/15/24 01:30:00",
     "07/15/24 02:30:00"},
    {"apple-us-pacific.ics", "Weekly sync", "", "", "03/04/24 18:00:00", "03/04/24 18:30:00"},
    {"meetup-series.ics", "Vaffelkveld", "", "Sjømannskirken (317 E 52nd St)", "03/21/06 01:00:00",
     "03/21/06 03:00:00"},
};

// The lines the detailed sheet adds for the invitations of each producer,
// read in Oslo in the C locale: AVLYST first where the event is called off
// (before) and the lines after "Slutt: " (after).
struct DetailedFile {
  const char* name;
  const char* before;
  const char* after;
};

void PrintTo(const DetailedFile& file, std::ostream* os) { *os << file.name; }

const DetailedFile kDetailed[] = {
    {"teams-invite.ics", "",
     "Arrangør: Kari Nordmann <kari.nordmann@example.no>\n"
     "Deltakere:\n"
     "  Ola Nordmann <ola.nordmann@example.no> (godtatt)\n"
     "  Per Hansen <per.hansen@example.no> (avslått)\n"
     "  Åse Øvrebø <ase.ovrebo@example.no> (kanskje, valgfri)\n"
     "  ola.hansen@example.no (ikke svart)\n"
     "  Møterom Fjellet <fjellet@example.no> (godtatt, rom)\n"
     "Møtelenke: "
     "https://teams.microsoft.com/l/meetup-join/19%3ameeting_NjU4YzE2ZTQtYjQ2Yy00%40thread.v2/"
     "0?context=%7b%22Tid%22%3a%2272f988bf%22%2c%22Oid%22%3a%22a1b2c3d4%22%7d"
     "\n"
     "Gjentas: hver uke på fredag til 06/28/24 09:00:00 (unntatt 03/29/24 og 05/17/24)\n"
     "Neste gang: 03/22/24 09:00:00\n"
     "Påminnelse: 15 minutter før\n"},
    {"google-meet.ics", "",
     "Arrangør: Jörg Weiß <joerg.weiss@example.de>\n"
     "Deltakere:\n"
     "  anna.b@example.de (ikke svart)\n"
     "  Lars Berg <lars.berg@example.se> (godtatt, valgfri)\n"
     "Møtelenke: https://meet.google.com/abc-defg-hij\n"
     "Gjentas: hver måned den første mandagen\n"
     "Neste gang: 04/01/24 10:00:00\n"
     "Påminnelse: 1 dag før, 10 minutter før\n"},
    {"apple-invite.ics", "",
     "Arrangør: Nordmann, Kari <kari@example.no>\n"
     "Deltakere:\n"
     "  Hansen, Per <per@example.no> (ikke svart)\n"
     "  Berg, Lise \"Lisa\" <lise.berg@example.no> (kanskje)\n"
     "Gjentas: hvert år 17. mai\n"
     "Påminnelse: 05/16/24 20:00:00\n"
     "Vedlegg: Program 17. mai.pdf\n"},
    {"outlook-cancel.ics", "AVLYST\n",
     "Arrangør: Per Hansen <per.hansen@example.no>\n"
     "Deltakere:\n"
     "  Ola Nordmann <ola.nordmann@example.no> (ikke svart)\n"},
    {"nokia-weekly.vcs", "",
     "Arrangør: Kari Nordmann <kari@example.no>\n"
     "Deltakere:\n"
     "  ola@example.no (godtatt)\n"
     "  per@example.no (ikke svart)\n"
     // A 1.0 rule without a count or an end repeats twice.
     "Gjentas: hver uke på fredag, 2 ganger\n"
     "Påminnelse: 01/05/24 15:45:00\n"},
    {"zoom-description.ics", "",
     "Arrangør: Per Hansen <per.hansen@example.no>\n"
     "Møtelenke: https://us06web.zoom.us/j/85512345678?pwd=XyZ9\n"},
    {"kuala-lumpur.ics", "",
     "Arrangør: Siti Rahman <siti@example.my>\n"
     "Tidssone: 09:30–09:40 Kuala Lumpur, Singapore (UTC+08:00)\n"},
    // Files of the corpus above whose invitations say more than the sheet.
    // Apple's second reminder is one switched off (ACTION:NONE).
    {"apple-calendar.ics", "", "Påminnelse: 1 time før\n"},
    {"exchange-invite.ics", "",
     "Arrangør: Jennifer Wu <jwu@contoso.example>\n"
     "Deltakere:\n"
     "  Ola Nordmann <ola@example.no> (ikke svart)\n"
     "Påminnelse: 15 minutter før\n"
     "Tidssone: 09:00–10:30 Pacific Standard Time (UTC-07:00)\n"},
    {"zoom.ics", "",
     "Møtelenke: https://us02web.zoom.us/j/81234567890?pwd=AB12cdEFgh34ijKL56mnOP78qrST90\n"
     "Påminnelse: 10 minutter før\n"},
    {"apple-jitsi-url.ics", "", "Møtelenke: https://meet.jit.si/EvloraStandup\n"},
    {"outlook2003-display-tzid.ics", "",
     "Påminnelse: 2 timer før\n"
     "Tidssone: 09:30–10:30 (GMT+10:00) Canberra, Melbourne, Sydney (UTC+10:00)\n"},
    {"apple-us-pacific.ics", "",
     "Gjentas: hver uke på mandag til 04/29/24 18:00:00\n"
     "Neste gang: 03/25/24 17:00:00\n"
     "Tidssone: 09:00–09:30 Pacific (UTC-08:00)\n"},
};

// When each file's first event starts and ends, as a person reads the file:
// the time as written and the IANA zone it is written in ("UTC"; empty for
// a floating time or a date). Zones the file defines only by a VTIMEZONE
// block are given by a zone of the same offsets. Where the file has no
// DTEND this is the end iCalendar defines.
struct WrittenTimes {
  const char* name;
  const char* start;
  const char* start_zone;
  const char* end;
  const char* end_zone;
};

void PrintTo(const WrittenTimes& file, std::ostream* os) { *os << file.name; }

const WrittenTimes kTimes[] = {
    {"outlook-vcs-export.vcs", "20240314T080000", "UTC", "20240314T093000", "UTC"},
    {"outlook-vcs-latin1.vcs", "20240605T150000", "UTC", "20240605T210000", "UTC"},
    {"outlook-invite.ics", "20240411T130000", "Europe/Berlin", "20240411T150000", "Europe/Berlin"},
    {"exchange-invite.ics", "20240318T090000", "America/Los_Angeles", "20240318T103000",
     "America/Los_Angeles"},
    {"outlook-customized-tz.ics", "20240423T100000", "Etc/GMT+3", "20240423T110000", "Etc/GMT+3"},
    {"google-calendar.ics", "20240612T070000", "UTC", "20240612T083000", "UTC"},
    {"apple-calendar.ics", "20240511T210000", "Europe/Madrid", "20240511T230000", "Europe/Madrid"},
    {"nokia.vcs", "20241029T073000", "UTC", "20241029T081500", "UTC"},
    {"sony-ericsson.vcs", "20240920T180000", "", "20240920T200000", ""},
    {"samsung.vcs", "20241105T140000", "UTC", "20241105T153000", "UTC"},
    {"japanese-phone.vcs", "20240709T010000", "UTC", "20240709T023000", "UTC"},
    {"windows-calendar.ics", "20241029T183000", "Europe/London", "20241029T200000",
     "Europe/London"},
    {"java-utf16be.ics", "20241104T090000", "America/New_York", "20241104T100000",
     "America/New_York"},
    {"thunderbird-latin1.ics", "20240815T193000", "Europe/London", "20240815T213000",
     "Europe/London"},
    {"zarafa.ics", "20240910T140000", "Europe/Amsterdam", "20240910T153000", "Europe/Amsterdam"},
    {"lotus-notes.ics", "20240321T100000", "America/New_York", "20240321T110000",
     "America/New_York"},
    {"korganizer.vcs", "20240116T120000", "UTC", "20240116T130000", "UTC"},
    {"evolution.ics", "20240328T143000", "America/Chicago", "20240328T153000", "America/Chicago"},
    {"yahoo-calendar.ics", "20240517", "", "20240518", ""},
    {"android-calendar.ics", "20240209T190000", "Asia/Tokyo", "20240209T210000", "Asia/Tokyo"},
    {"zoom.ics", "20240305T150000", "UTC", "20240305T160000", "UTC"},
    {"evlora-writer.vcs", "20241203T170000", "", "20241203T190000", ""},
    // Each time in its own zone, however the zone's name is padded or escaped.
    {"groupware-server-nul.ics", "20240612T103000", "Europe/Stockholm", "20240612T130000",
     "America/New_York"},
    {"mail-escaped-tzid.ics", "20240910T233000", "Asia/Kuala_Lumpur", "20240911T070000",
     "Asia/Tokyo"},
    // No DTEND: a date-time ends when it starts, a date lasts one day, and
    // DTSTART + DURATION counts the hours on the time line (01:30 in Berlin
    // is 00:30 UTC; the clocks go forward at 02:00).
    {"phone-no-dtend.vcs", "20240320T073000", "UTC", "20240320T073000", "UTC"},
    {"holiday-feed.ics", "20241225", "", "20241226", ""},
    {"caldav-duration.ics", "20240331T013000", "Europe/Berlin", "20240331T023000", "UTC"},
    {"exchange-broken-tzid.ics", "20200602T090000", "Europe/Berlin", "20200602T100000",
     "Europe/Berlin"},
    {"japanese-phone-emoji.vcs", "20240401T030000", "UTC", "20240401T060000", "UTC"},
    {"utf16le-no-bom.ics", "20240916T070000", "UTC", "20240916T083000", "UTC"},
    {"utf16be-no-bom.ics", "20240916T070000", "UTC", "20240916T083000", "UTC"},
    {"crm-export.ics", "20240408T070000", "UTC", "20240408T080000", "UTC"},
    {"mail-cr-only.ics", "20240521T110000", "UTC", "20240521T120000", "UTC"},
    {"office-vcalendar.vcs", "20240611T080000", "UTC", "20240611T090000", "UTC"},
    // A Windows display name and an old alias, placed by the zones they name.
    {"outlook2003-display-tzid.ics", "20240715T093000", "Australia/Sydney", "20240715T103000",
     "Australia/Sydney"},
    {"apple-us-pacific.ics", "20240304T090000", "America/Los_Angeles", "20240304T093000",
     "America/Los_Angeles"},
    {"meetup-series.ics", "20060320T190000", "America/New_York", "20060320T210000",
     "America/New_York"},
};

// A time as written in `zone`, as the sheet in the C locale shows it to a
// reader in `reader_zone`, by date/tz's reading of the IANA database.
std::string Expected(const std::string& written, const std::string& zone, const char* reader_zone) {
  const auto number = [&written](std::size_t at, std::size_t size) {
    return std::stoi(written.substr(at, size));
  };
  const date::year_month_day day{date::year{number(0, 4)},
                                 date::month{static_cast<unsigned>(number(4, 2))},
                                 date::day{static_cast<unsigned>(number(6, 2))}};
  std::chrono::seconds time{0};
  if (written.size() == 15) {
    time = std::chrono::hours{number(9, 2)} + std::chrono::minutes{number(11, 2)} +
           std::chrono::seconds{number(13, 2)};
  }
  const long long wall = (date::sys_days{day}.time_since_epoch() + time).count();
  long long shown = wall;  // a floating time or a date: as written
  if (!zone.empty()) {
    long long utc = wall;
    if (zone != "UTC" && !ReferenceLocalToUtc(zone.c_str(), wall, &utc)) return "(unknown zone)";
    const date::sys_seconds instant{std::chrono::seconds{utc}};
    shown = date::locate_zone(reader_zone)->to_local(instant).time_since_epoch().count();
  }
  const date::local_seconds local{std::chrono::seconds{shown}};
  const auto local_day = date::floor<date::days>(local);
  const std::string text = date::format("%m/%d/%y", local_day);
  if (local == local_day) return text;  // midnight: the date alone
  return text + date::format(" %H:%M:%S", local);
}

// The sheet's plain text without the credit line: one line per paragraph,
// each description line after two spaces (two spaces alone without one).
std::string ExpectedSheet(const RealWorldFile& file) {
  std::string sheet = std::string("Tittel: ") + file.title + "\n";
  std::istringstream description(file.description);
  for (std::string line; std::getline(description, line);) sheet += "  " + line + "\n";
  if (!*file.description) sheet += "  \n";  // one empty paragraph without a description
  sheet += std::string("Hvor: ") + file.place + "\n";
  sheet += std::string("Start: ") + file.start + "\n";
  sheet += std::string("Slutt: ") + file.end + "\n";
  return sheet;
}

// Loads the file and renders its first event as the run flow does, reading
// on past lines that cannot be read; a load error or an empty calendar is
// shown in place of the sheet.
std::string SheetOf(const std::string& path) {
  try {
    vcal::TvCalendar calendar(nullptr);
    std::vector<vcal::TvLoadProblem> problems;
    calendar.LoadFromFile(path, problems);
    if (calendar.vEvents().Count() == 0) return "(no event)\n";
    gui::TRichEdit edit(nullptr);
    evlora::RenderEventSheet(edit, calendar.vEvents()[0], evlora::LocaleDateFormats(), true);
    return edit.Lines().Text();
  } catch (const std::exception& e) {
    return std::string("(error: ") + e.what() + ")\n";
  }
}

// What evlora prints without a display: the sheet, or its messages.
std::string ConverterOutput(const std::string& path, const std::string& options = "",
                            const std::string& before = "") {
  const std::string command = before +
                              "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" EVLORA_EXE
                              "' -NoCredit:Yes " +
                              options + " '-From:" + path + "' 2>&1";
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
      out.append(buffer, n);
    const int status = ::pclose(pipe);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      out += "(exit code " + std::to_string(WEXITSTATUS(status)) + ")\n";
    }
  }
  return out;
}

// A suite of rows whose sheets are read in Oslo, in the C locale.
template <class Row>
class ReadInOslo : public ::testing::TestWithParam<Row> {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TZ", "Europe/Oslo", 1);
    ::tzset();
    ::setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "");
  }
};

class RealWorld : public ReadInOslo<RealWorldFile> {};

TEST_P(RealWorld, SheetShowsWhatTheFileSays) {
  const RealWorldFile& file = GetParam();
  const std::string path = TestData(std::string("realworld/") + file.name);
  const std::string expected = ExpectedSheet(file);

  // Both as plain text, so that a failing row shows today's sheet as it reads.
  const std::string sheet = SheetOf(path);
  if (sheet != expected) {
    ADD_FAILURE() << file.name << " gives the sheet\n" << sheet << "instead of\n" << expected;
  }
  std::string printed = ConverterOutput(path);
  const std::string warnings = *file.warnings ? "File: " + path + file.warnings : "";
  if (!printed.starts_with(warnings)) {
    ADD_FAILURE() << "evlora warns for " << file.name << "\n"
                  << printed << "instead of\n"
                  << warnings;
  }
  printed.erase(0, printed.starts_with(warnings) ? warnings.size() : 0);
  if (printed != expected && printed != sheet) {
    ADD_FAILURE() << "evlora prints for " << file.name << "\n"
                  << printed << "instead of\n"
                  << expected;
  }
}

// A test's name: the file's, with every character but letters and digits
// made "_".
template <class Row>
std::string TestName(const ::testing::TestParamInfo<Row>& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Start and end of every file, read in two zones, agree with date/tz: on the
// sheet and in what evlora prints.
class RealWorldTimes : public ::testing::TestWithParam<WrittenTimes> {
 protected:
  static void SetUpTestSuite() {
    ::setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "");
  }
  static void TearDownTestSuite() {
    ::setenv("TZ", "Europe/Oslo", 1);
    ::tzset();
  }
};

TEST_P(RealWorldTimes, StartAndEndAtTheReadersHour) {
  const WrittenTimes& file = GetParam();
  const std::string path = TestData(std::string("realworld/") + file.name);
  for (const char* reader_zone : {"Europe/Oslo", "America/New_York"}) {
    SCOPED_TRACE(reader_zone);
    ::setenv("TZ", reader_zone, 1);
    ::tzset();
    const std::string expected = "Start: " + Expected(file.start, file.start_zone, reader_zone) +
                                 "\n" + "Slutt: " + Expected(file.end, file.end_zone, reader_zone) +
                                 "\n";
    const std::string sheet = SheetOf(path);
    EXPECT_TRUE(sheet.ends_with(expected)) << sheet << "instead of\n" << expected;
    const std::string printed = ConverterOutput(path);
    EXPECT_TRUE(printed.ends_with(expected)) << printed << "instead of\n" << expected;
  }
}

// Written in either version and read again, the first event starts and
// ends at the same hour for readers in two zones. 1.0 has no TZID: a time in
// a zone the file only names (no VTIMEZONE) is written as it was written, so
// there it keeps only its wall-clock time.
TEST_P(RealWorldTimes, WrittenAndReadAgainAtTheSameHour) {
  const WrittenTimes& file = GetParam();
  vcal::TvCalendar original(nullptr);
  std::vector<vcal::TvLoadProblem> problems;  // what cannot be read is left out
  original.LoadFromFile(TestData(std::string("realworld/") + file.name), problems);
  ASSERT_GT(original.vEvents().Count(), 0);
  const vcal::TvEvent& a = original.vEvents()[0];
  const auto has_rules = [&original](const std::string& zone) {
    return zone.empty() || zone == "UTC" || original.FindvTimeZone(zone) != nullptr;
  };
  for (const vcal::TvCalenderVersion version : {vcal::vv1, vcal::vv2}) {
    SCOPED_TRACE(version == vcal::vv1 ? "1.0" : "2.0");
    original.SetvCalendarVersion(version);
    vcal::TvCalendar back(nullptr);
    classlib::TMemoryStream stream(original.SaveToString());
    back.LoadFromStream(stream);
    ASSERT_GT(back.vEvents().Count(), 0);
    const vcal::TvEvent& b = back.vEvents()[0];
    const bool instants =
        version == vcal::vv2 || (has_rules(a.DTStartZone()) && has_rules(a.DTEndZone()));
    for (const char* reader_zone : {"Europe/Oslo", "America/New_York"}) {
      SCOPED_TRACE(reader_zone);
      ::setenv("TZ", reader_zone, 1);
      ::tzset();
      const evlora::TDateFormats formats = evlora::LocaleDateFormats();
      const evlora::SheetTimeTexts before = evlora::EventTimeTexts(a, formats, instants);
      const evlora::SheetTimeTexts after = evlora::EventTimeTexts(b, formats, instants);
      EXPECT_EQ(after.Start, before.Start);
      EXPECT_EQ(after.End, before.End);
    }
  }
}

class RealWorldDetails : public ReadInOslo<DetailedFile> {};

// The detailed sheet (-Details:Yes) is the sheet with the invitation's lines
// added; what evlora prints with the option is the same. The clock reads
// Wednesday 20 March 2024 at 13:00 in Oslo, for the next time of a series.
TEST_P(RealWorldDetails, TheDetailedSheetShowsTheInvitation) {
  const DetailedFile& detailed = GetParam();
  const auto* file = std::find_if(std::begin(kFiles), std::end(kFiles), [&](const auto& f) {
    return std::string_view(f.name) == detailed.name;
  });
  ASSERT_NE(file, std::end(kFiles));
  const std::string path = TestData(std::string("realworld/") + detailed.name);
  const std::string expected = detailed.before + ExpectedSheet(*file) + detailed.after;
  // faketime is preloaded before the sanitizers' runtime, which they then allow.
  const std::string printed =
      ConverterOutput(path, "-Details:Yes",
                      "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\" "
                      "faketime '2024-03-20 13:00:00' ");
  if (printed != expected) {
    ADD_FAILURE() << detailed.name << " gives the detailed sheet\n"
                  << printed << "instead of\n"
                  << expected;
  }
}

INSTANTIATE_TEST_SUITE_P(, RealWorldTimes, ::testing::ValuesIn(kTimes), TestName<WrittenTimes>);

INSTANTIATE_TEST_SUITE_P(, RealWorldDetails, ::testing::ValuesIn(kDetailed),
                         TestName<DetailedFile>);

INSTANTIATE_TEST_SUITE_P(, RealWorld, ::testing::ValuesIn(kFiles), TestName<RealWorldFile>);

}  // namespace
