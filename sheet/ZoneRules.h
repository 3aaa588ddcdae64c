// The zone rules of a calendar file's VTIMEZONE blocks belong to the calendar
// component (vCal/ZoneRules.h); the sheet converts through them.
#pragma once

#include "vCal/ZoneRules.h"

namespace evlora {

using vcal::FileZoneToUtc;
using vcal::FromWallMilliseconds;
using vcal::RuleOnsets;
using vcal::WallMilliseconds;

}  // namespace evlora
