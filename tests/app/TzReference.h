// The IANA database as date/tz reads it, with the signature of
// evlora::LocalToUtc: the reference for the sheet's zone conversions.
#pragma once

int ReferenceLocalToUtc(const char* name, long long local, long long* utc) noexcept;
