#!/usr/bin/env bash
# Converts every calendar of the real-world corpus and the examples with the
# Linux build and with evlora.exe under Wine, in the same zone and locale,
# as the plain and as the detailed sheet,
# and fails on any difference in the RTF bytes or the exit code.
# Usage: compare-corpus.sh LINUX_EVLORA EVLORA_EXE SOURCE_DIR WINE_RUN
set -euo pipefail
linux="$1" exe="$2" src="$3" wine_run="$4"
[ -x "$linux" ] || { echo "no Linux build at $linux: build the release preset first" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0 count=0
# Wine takes its zone from TZ, as the Linux build does; the prefix's user has
# Norway's regional formats (cmake/windows/wine-prefix), the Linux build
# takes them from LANG. Wine reads host file names in the host locale's
# charset: C.UTF-8, installed everywhere.
for tz in Europe/Oslo America/New_York; do
for details in -Details:No -Details:Yes; do
for file in "$src"/tests/data/realworld/*.ics "$src"/tests/data/realworld/*.vcs "$src"/examples/*.ics; do
  name="$(basename "$file")"
  cp "$file" "$work/$name"
  rm -f "$work/$name".*.rtf
  linux_code=0 windows_code=0
  run=(env -u LC_ALL -u LC_TIME TZ="$tz")
  (cd "$work" && "${run[@]}" LANG=nb_NO.UTF-8 "$linux" "-From:$name" "-To:$name.linux.rtf" -Quiet:Yes "$details") ||
    linux_code=$?
  (cd "$work" && "${run[@]}" LANG=C.UTF-8 "$wine_run" "$exe" "-From:$name" "-To:$name.windows.rtf" \
    -Quiet:Yes "$details") || windows_code=$?
  count=$((count + 1))
  name="$name ($tz, $details)"
  if [ "$linux_code" != "$windows_code" ]; then
    echo "$name: exit code $linux_code on Linux, $windows_code on Windows" >&2
    failed=$((failed + 1))
  elif ! cmp -s "$work/$(basename "$file").linux.rtf" "$work/$(basename "$file").windows.rtf"; then
    echo "$name: the RTF differs" >&2
    diff <(tr '\\' '\n' <"$work/$(basename "$file").linux.rtf") <(tr '\\' '\n' <"$work/$(basename "$file").windows.rtf") | head -8 >&2 || true
    failed=$((failed + 1))
  fi
done
done
done
echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
