// Calendar files as other programs and phones write them (tests/data/realworld,
// made by generate.py there), each converted the way evlora converts it and
// compared with what a person reading the file sees: title, every
// description line, place, and start and end in the reader's zone.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "TestSupport.h"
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
};

// The sheet's plain text without the credit line: one line per paragraph,
// each description line after two spaces.
std::string ExpectedSheet(const RealWorldFile& file) {
  std::string sheet = std::string("Tittel: ") + file.title + "\n";
  std::istringstream description(file.description);
  for (std::string line; std::getline(description, line);) sheet += "  " + line + "\n";
  sheet += std::string("Hvor: ") + file.place + "\n";
  sheet += std::string("Start: ") + file.start + "\n";
  sheet += std::string("Slutt: ") + file.end + "\n";
  return sheet;
}

// Loads the file and renders its first event as the run flow does; a load
// error or an empty calendar is shown in place of the sheet.
std::string SheetOf(const std::string& path) {
  try {
    vcal::TvCalendar calendar(nullptr);
    calendar.LoadFromFile(path);
    if (calendar.vEvents().Count() == 0) return "(no event)\n";
    gui::TRichEdit edit(nullptr);
    evlora::RenderEventSheet(edit, calendar.vEvents()[0], evlora::LocaleDateFormats(), true);
    return edit.Lines().Text();
  } catch (const std::exception& e) {
    return std::string("(error: ") + e.what() + ")\n";
  }
}

// What evlora prints without a display: the sheet, or its messages.
std::string ConverterOutput(const std::string& path) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" EVLORA_EXE
                              "' -NoCredit:Yes '-From:" +
                              path + "' 2>&1";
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

class RealWorld : public ::testing::TestWithParam<RealWorldFile> {
 protected:
  static void SetUpTestSuite() {
    ::setenv("TZ", "Europe/Oslo", 1);
    ::tzset();
    ::setenv("LC_ALL", "C", 1);
    std::setlocale(LC_ALL, "");
  }
};

TEST_P(RealWorld, SheetShowsWhatTheFileSays) {
  const RealWorldFile& file = GetParam();
  const std::string path = TestData(std::string("realworld/") + file.name);
  const std::string expected = ExpectedSheet(file);

  // Both as plain text, so that a failing row shows today's sheet as it reads.
  const std::string sheet = SheetOf(path);
  if (sheet != expected) {
    ADD_FAILURE() << file.name << " gives the sheet\n" << sheet << "instead of\n" << expected;
  }
  const std::string printed = ConverterOutput(path);
  if (printed != expected && printed != sheet) {
    ADD_FAILURE() << "evlora prints for " << file.name << "\n"
                  << printed << "instead of\n"
                  << expected;
  }
}

INSTANTIATE_TEST_SUITE_P(, RealWorld, ::testing::ValuesIn(kFiles),
                         [](const ::testing::TestParamInfo<RealWorldFile>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
