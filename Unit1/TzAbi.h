// The plain C interface of the time-zone module (evlora-tz.so), which brings
// the IANA database through date/tz and its own shared C++ runtime. The
// program loads it with dlopen only when a time names a zone.
#pragma once

extern "C" {

#define EVLORA_TZ_ABI_VERSION 1
#define EVLORA_TZ_ENTRY "evlora_tz_module"

// Converts the wall-clock time `local` (seconds since 1970-01-01, read as if
// it were UTC) in the IANA zone `name` to UTC seconds. A time that occurs
// twice is the earlier one; a time skipped by a change takes the offset in
// force before it. Returns 0, leaving *utc alone, when the zone is unknown.
typedef int (*EvloraLocalToUtc)(const char* name, long long local, long long* utc);

struct EvloraTzModule {
  int abi_version;
  EvloraLocalToUtc local_to_utc;
};

typedef const struct EvloraTzModule* (*EvloraTzEntry)(void);
}
