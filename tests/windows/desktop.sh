#!/usr/bin/env bash
# evlora.exe's native window and message boxes under Wine on a real X server
# (Xvfb) with a window manager (twm), each closed as a user closes it: the
# sheet's and the usage text's window with Alt+F4, a message box with Enter.
# The exit codes are the Linux build's for the same run; a screenshot of each
# window goes to OUT_DIR.
# Usage: desktop.sh LINUX_EVLORA EVLORA_EXE SOURCE_DIR OUT_DIR
set -euo pipefail
linux="$1" exe="$2" src="$3" out="$4"
if [ -z "${WINEPREFIX:-}" ]; then
  export WINEPREFIX="$src/build/wine"  # as cmake/windows/wine-run has it
fi
[ -f "$WINEPREFIX/system.reg" ] || "$src/cmake/windows/wine-prefix" >&2
work="$(mktemp -d)"
mkdir -p "$out"
xvfb="" twm=""
cleanup() {
  # The copied prefix's own wineserver, then the X server and its manager.
  WINEPREFIX="$work/wine" wineserver -k 2>/dev/null || true
  [ -z "$twm" ] || kill "$twm" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A copy of the prefix with a wineserver of its own: Wine's desktop process,
# started once per wineserver, must be started on this display.
cp -a "$WINEPREFIX" "$work/wine"
export WINEPREFIX="$work/wine" WINEDEBUG=-all TZ=Europe/Oslo LANG=C.UTF-8
unset LC_ALL LC_TIME EVLORA_BACKEND
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"
twm -display "$DISPLAY" -f "$src/tests/desktop/twmrc" >/dev/null 2>&1 &
twm=$!
wineserver -p
wine cmd.exe /c exit </dev/null >/dev/null 2>&1

# The sheet of meeting.ics with a title outside ASCII.
sed 's/^SUMMARY:.*/SUMMARY:Prosjektmøte på Ærø – Grüße\r/' "$src/examples/meeting.ics" >"$work/meeting.ics"
printf 'BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:garbage\r\n' >"$work/broken.ics"
# An agenda of 40 lines: longer than the window, so the text scrolls.
agenda="$(for i in $(seq 40); do printf 'Item %d\\\\n' "$i"; done)"
sed "s/^DESCRIPTION:.*/DESCRIPTION:Agenda:\\\\n$agenda\r/" "$src/examples/meeting.ics" >"$work/long.ics"

failed=0 count=0 case_failed=0
fail() {
  echo "$1" >&2
  case_failed=1
}

# Waits for a window whose name is exactly $1 and prints its id.
wait_window() {
  for _ in $(seq 100); do
    if id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1)" && [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Gives window $1 the keyboard as a user does, with a click inside it, then
# presses key $2.
press() {
  xdotool mousemove --window "$1" 40 60 click 1
  sleep 0.3
  xdotool key "$2"
}

# run_case WHAT ARGS...: evlora.exe with ARGS through the steps in STEPS,
# "NAME:KEY:SHOT[:SIZE]" items: a window name to wait for, the key that
# closes it, the screenshot's file name, and the size of its client area
# (WIDTHxHEIGHT, the X window that Wine gives it) when it is checked.
run_case() {
  local what="$1"
  shift
  local expected=0 code=0
  case_failed=0
  (cd "$work" && env -u DISPLAY "$linux" "$@" >/dev/null 2>&1) || expected=$?
  (cd "$work" && exec wine "$exe" "$@" >/dev/null 2>&1) &
  local pid=$!
  local step name key shot size id
  for step in "${STEPS[@]}"; do
    IFS=: read -r name key shot size <<<"$step"
    if ! id="$(wait_window "$name")"; then
      fail "$what: no window \"$name\""
      kill "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.5  # drawn
    import -window root "$out/$shot"
    if [ -n "$size" ]; then
      local seen
      seen="$(xdotool getwindowgeometry "$id" | sed -n 's/^ *Geometry: *//p')"
      [ "$seen" = "$size" ] || fail "$what: window \"$name\" is $seen, expected $size"
    fi
    press "$id" "$key"
  done
  wait "$pid" || code=$?
  count=$((count + 1))
  [ "$code" = "$expected" ] || fail "$what: exit code $code, expected $expected"
  failed=$((failed + case_failed))
}

# At 96 dpi the client area has its designed size.
STEPS=("Quorvik Evlora:alt+F4:sheet.png:687x348")
run_case "the sheet of meeting.ics" meeting.ics
STEPS=("Quorvik Evlora:alt+F4:long-sheet.png")
run_case "a sheet longer than the window" long.ics
STEPS=("Quorvik Evlora:alt+F4:usage.png")
run_case "the usage text" 
STEPS=("evlora:Return:message.png")
run_case "a missing input" "-From:n$(printf '\xc3\xb6')ne.ics"
STEPS=("evlora:Return:error-report.png" "Quorvik Evlora:alt+F4:after-error.png")
run_case "an error report, then the window" broken.ics

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
