// Formats one date-time with ICU's short date and medium time for a locale
// (default nb_NO): the start-up cost the converter would pay for taking its
// date patterns from ICU at run time instead of from the generated table.
#include <unicode/udat.h>

#include <cstdio>

int main(int argc, char** argv) {
  const char* locale = argc > 1 ? argv[1] : "nb_NO";
  UErrorCode status = U_ZERO_ERROR;
  UChar text[128];
  int32_t total = 0;
  for (const auto [time, date] : {std::pair{UDAT_NONE, UDAT_SHORT}, {UDAT_MEDIUM, UDAT_NONE}}) {
    UDateFormat* format = udat_open(time, date, locale, u"UTC", -1, nullptr, 0, &status);
    total += udat_format(format, 1386667800000.0, text, 128, nullptr, &status);
    udat_close(format);
  }
  return U_SUCCESS(status) && total > 0 ? 0 : 1;
}
