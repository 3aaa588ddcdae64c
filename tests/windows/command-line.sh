#!/usr/bin/env bash
# evlora.exe under Wine with the paths Windows users write: a UTF-16 file
# name, blanks (quoted), backslashes, a drive path, a bare output name; the
# exit codes are the Linux build's.
# Usage: command-line.sh LINUX_EVLORA EVLORA_EXE SOURCE_DIR WINE_RUN
set -euo pipefail
linux="$1" exe="$2" src="$3" wine_run="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Wine reads host file names in the charset of the host locale: one that is
# installed everywhere.
export TZ=Europe/Oslo LANG=C.UTF-8
unset LC_ALL LC_TIME
failed=0 count=0
check() {  # check DESCRIPTION EXPECTED-CODE ARGS...
  local what="$1" expected="$2" code=0
  shift 2
  (cd "$work" && "$wine_run" "$exe" "$@" >/dev/null 2>&1) || code=$?
  count=$((count + 1))
  if [ "$code" != "$expected" ]; then
    echo "$what: exit code $code, expected $expected" >&2
    failed=$((failed + 1))
  fi
}
same() {  # same DESCRIPTION FILE-A FILE-B
  count=$((count + 1))
  if ! cmp -s "$2" "$3"; then
    echo "$1: $2 and $3 differ" >&2
    failed=$((failed + 1))
  fi
}

mkdir -p "$work/my dir"
name=$'\xE4\xBC\x9A\xE8\xAD\xB0'  # 会議
cp "$src/examples/meeting.ics" "$work/my dir/$name.ics"
# The prefix's user has Norway's regional formats (cmake/windows/wine-prefix).
(cd "$work" && LANG=nb_NO.UTF-8 "$linux" "-From:my dir/$name.ics" -To:linux.rtf -Quiet:Yes)

check "a UTF-16 name behind blanks" 0 "-From:my dir\\$name.ics" "-To:my dir\\$name.rtf" -Quiet:Yes
same "a UTF-16 name behind blanks" "$work/linux.rtf" "$work/my dir/$name.rtf"
check "an existing output without -OverWrite" 3 "-From:my dir\\$name.ics" "-To:my dir\\$name.rtf" -Quiet:Yes
echo old >"$work/out.rtf"
check "a bare output name, replaced" 0 "-From:my dir/$name.ics" -To:out.rtf -OverWrite:Yes -Quiet:Yes
same "a bare output name, replaced" "$work/linux.rtf" "$work/out.rtf"
check "a drive path" 0 "-From:Z:$(echo "$work/my dir/$name.ics" | tr / '\\')" -To:drive.rtf -Quiet:Yes
same "a drive path" "$work/linux.rtf" "$work/drive.rtf"
long="$(printf 'n%.0s' $(seq 250)).rtf"  # 254 characters, one short of the most
check "a 254-character output name" 0 "-From:my dir\\$name.ics" "-To:$long" -Quiet:Yes
same "a 254-character output name" "$work/linux.rtf" "$work/$long"
check "a 254-character output name, replaced" 0 "-From:my dir\\$name.ics" "-To:$long" \
  -OverWrite:Yes -Quiet:Yes
same "a 254-character output name, replaced" "$work/linux.rtf" "$work/$long"
check "a missing input" 1 "-From:my dir\\none.ics" -Quiet:Yes
check "an output folder that does not exist" 3 "-From:my dir\\$name.ics" "-To:no dir\\x.rtf" -Quiet:Yes
check "an invalid output name" 3 "-From:my dir\\$name.ics" "-To:my dir\\a?.rtf" -Quiet:Yes
check "parameters without an input" 2 -Quiet:Yes -To:x.rtf
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
