#!/usr/bin/env bash
# evlora.exe's native window and message boxes under Wine on a real X server
# (Xvfb) with a window manager (twm), each closed as a user closes it: the
# sheet's and the usage text's window with Alt+F4, a message box with Enter.
# The exit codes are the Linux build's for the same run; a screenshot of each
# window goes to OUT_DIR. Then the window as a user works with it: text typed
# into the sheet and saved with Ctrl+S, the save dialog, and a calendar
# dragged from another X client and dropped on the window (the XDND protocol,
# which Wine turns into WM_DROPFILES; tests/desktop/xdnd-drop.cpp, built here
# with the host's compiler).
# The window's commands: Ctrl+O, moving between events, the question before
# edits are lost, where Save proposes to save, printing and the window's own
# dialogs (window_tests.exe draws the pages into a metafile and works the
# dialogs, which needs a desktop). The status line after a resize, the event
# chooser on a timetable, a link no browser opens, and the runs for a
# terminal, which show no window; then the message boxes, the dialogs and
# the Event menu once more at 144 dpi.
# Usage: desktop.sh LINUX_EVLORA EVLORA_EXE SOURCE_DIR OUT_DIR [WINDOW_TESTS_EXE]
set -euo pipefail
linux="$1" exe="$2" src="$3" out="$4" window_tests="${5:-}"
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

# Gives window $1 the keyboard as a user does, with a click inside it.
focus() {
  xdotool mousemove --window "$1" 40 60 click 1
  sleep 0.3
}

# Gives window $1 the keyboard, then presses key $2.
press() {
  focus "$1"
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

# At 96 dpi the text area has its designed size; the menu bar above it and
# the status bar below it add to the window.
STEPS=("Quorvik Evlora:alt+F4:sheet.png:687x387")
run_case "the sheet of meeting.ics" meeting.ics
STEPS=("Quorvik Evlora:alt+F4:long-sheet.png")
run_case "a sheet longer than the window" long.ics
STEPS=("Quorvik Evlora:alt+F4:usage.png")
run_case "the usage text" 
STEPS=("evlora:Return:message.png")
run_case "a missing input" "-From:n$(printf '\xc3\xb6')ne.ics"
STEPS=("Quorvik Evlora:alt+F4:broken.png")
run_case "a warning, then the sheet" broken.ics
# A folder cannot be replaced by the file: the error report, then the sheet.
mkdir -p "$work/folder"
STEPS=("evlora:Return:error-report.png" "Quorvik Evlora:alt+F4:after-error.png")
run_case "an error report, then the window" -From:meeting.ics -To:folder -OverWrite:Yes

# The window as a user works with it. Each case starts evlora.exe in the
# work folder and ends by closing its window with Alt+F4; the process must
# then end with exit code 0 and tell no error on standard error.
c++ -std=c++20 -O1 -o "$work/xdnd-drop" "$src/tests/desktop/xdnd-drop.cpp" \
  $(pkg-config --cflags --libs xcb) || echo "xdnd-drop could not be built" >&2
pid=""
start() {
  case_failed=0
  : >"$work/stderr"
  (cd "$work" && exec wine "$exe" "$@" >/dev/null 2>"$work/stderr") &
  pid=$!
}
finish() {
  local what="$1" code=0 id
  if id="$(wait_window "Quorvik Evlora")"; then
    press "$id" alt+F4
  else
    fail "$what: no window to close"
    kill "$pid" 2>/dev/null || true
  fi
  wait "$pid" || code=$?
  [ "$code" = 0 ] || fail "$what: exit code $code, expected 0"
  if grep '^evlora:' "$work/stderr" >&2; then fail "$what: an error on standard error"; fi
  count=$((count + 1))
  failed=$((failed + case_failed))
}
# Waits until file $1 holds the text $2.
wait_text() {
  for _ in $(seq 100); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
# Waits until $2 windows are named exactly $1.
wait_windows() {
  for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | wc -l)" -ge "$2" ] && return 0
    sleep 0.1
  done
  return 1
}

# Ctrl+S saves the sheet as shown to the -To: path: text typed at its start
# (which takes the bold of the title that follows it), every other run with
# its size and bold as the run wrote them.
what="Ctrl+S saves the edited sheet"
start -From:meeting.ics -To:edited.rtf
if id="$(wait_window "Quorvik Evlora")" && wait_text "$work/edited.rtf" "Tittel"; then
  sleep 0.5
  cp "$work/edited.rtf" "$work/sheet.rtf"
  focus "$id"
  xdotool key ctrl+Home
  xdotool type --delay 30 "Typed "
  xdotool key ctrl+s
  wait_text "$work/edited.rtf" "Typed" || fail "$what: nothing saved"
  import -window root "$out/edited.png"
  grep -qF '\b Typed Tittel: \b0 Prosjektm\u248' "$work/edited.rtf" ||
    fail "$what: no bold title run with the typed text"
  sed 's/\\b Tittel: /\\b Typed Tittel: /' "$work/sheet.rtf" | cmp -s - "$work/edited.rtf" ||
    fail "$what: the saved sheet differs from the shown one beyond the typed text"
else
  fail "$what: no window, or no sheet written"
fi
finish "$what"

# Saved unedited, the sheet of every event is the one the run wrote, page
# breaks between the events included.
what="Ctrl+S keeps the page breaks"
cp "$src/tests/data/realworld/holiday-feed.ics" "$work/holidays.ics"
start -From:holidays.ics -Event:All -To:all.rtf
if id="$(wait_window "Quorvik Evlora")" && wait_text "$work/all.rtf" "Tittel"; then
  sleep 0.5
  cp "$work/all.rtf" "$work/all-run.rtf"
  echo stale >"$work/all.rtf"
  press "$id" ctrl+s
  wait_text "$work/all.rtf" "Tittel" || fail "$what: nothing saved"
  grep -q '\\page' "$work/all.rtf" || fail "$what: no page break saved"
  cmp -s "$work/all-run.rtf" "$work/all.rtf" || fail "$what: the saved sheet differs"
else
  fail "$what: no window, or no sheet written"
fi
finish "$what"

# Ctrl+S reads the text through the control's selection, and leaves the
# selection and the scrolled view as they were: the window looks the same.
what="Ctrl+S leaves the selection and the view"
start -From:long.ics -To:long.rtf
if id="$(wait_window "Quorvik Evlora")" && wait_text "$work/long.rtf" "Tittel"; then
  sleep 0.5
  focus "$id"
  xdotool key ctrl+End shift+Up shift+Up
  sleep 0.5
  echo stale >"$work/long.rtf"
  import -window root "$out/long-selected.png"
  xdotool key ctrl+s
  wait_text "$work/long.rtf" "Tittel" || fail "$what: nothing saved"
  sleep 0.5
  import -window root "$work/after-save.png"
  cmp -s "$out/long-selected.png" "$work/after-save.png" ||
    fail "$what: the window changed (long-selected.png, then $out/long-after-save.png)"
  cp "$work/after-save.png" "$out/long-after-save.png"
else
  fail "$what: no window, or no sheet written"
fi
finish "$what"

# Without -To:, Ctrl+S opens the save dialog in the current folder; a name
# typed there and Enter save the sheet under it.
what="the save dialog saves under a typed name"
start meeting.ics
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  press "$id" ctrl+s
  if wait_window evlora >/dev/null; then
    sleep 0.5
    import -window root "$out/save-dialog.png"
    xdotool type --delay 30 "chosen name.rtf"
    xdotool key Return
    wait_text "$work/chosen name.rtf" "Tittel" || fail "$what: no file saved"
    cmp -s "$work/sheet.rtf" "$work/chosen name.rtf" || fail "$what: not the sheet"
  else
    fail "$what: no save dialog"
  fi
fi
finish "$what"

# The dialog proposes the sheet's name; Enter on a file that exists asks
# before replacing it, and Yes replaces it.
what="the save dialog asks before replacing a file"
echo old >"$work/meeting.rtf"
start meeting.ics
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  press "$id" ctrl+s
  if wait_window evlora >/dev/null; then
    sleep 0.5
    xdotool key Return
    if wait_windows evlora 2; then
      sleep 0.5
      import -window root "$out/replace-question.png"
      grep -q '^old$' "$work/meeting.rtf" || fail "$what: replaced before the answer"
      xdotool key Return
      wait_text "$work/meeting.rtf" "Tittel" || fail "$what: not replaced"
    else
      fail "$what: no question"
    fi
  else
    fail "$what: no save dialog"
  fi
fi
finish "$what"

# A calendar dropped on the usage text's window is converted and shown;
# Ctrl+S then asks where to save its sheet.
what="a dropped calendar is shown and saved"
sed 's/^SUMMARY:.*/SUMMARY:Dropped event\r/' "$src/examples/meeting.ics" >"$work/dropped.ics"
start
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  if "$work/xdnd-drop" "$id" "$work/dropped.ics"; then
    sleep 1
    import -window root "$out/dropped.png"
    press "$id" ctrl+s
    if wait_window evlora >/dev/null; then
      sleep 0.5
      xdotool type --delay 30 "dropped-sheet.rtf"
      xdotool key Return
      wait_text "$work/dropped-sheet.rtf" 'Tittel: \b0 Dropped event' ||
        fail "$what: the dropped calendar's sheet was not saved"
    else
      fail "$what: no save dialog"
    fi
  else
    fail "$what: the drop was not taken"
  fi
fi
finish "$what"

# The documents folder of this prefix's user is a folder of the test's own.
documents="$WINEPREFIX/drive_c/users/$(id -un)/Documents"
rm -rf "$documents" && mkdir -p "$work/documents" && ln -s "$work/documents" "$documents"

# Ctrl+O opens the open dialog; a name typed there is converted and shown,
# and Save then proposes its name in its folder.
what="Ctrl+O opens a typed name"
start
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  press "$id" ctrl+o
  if wait_window evlora >/dev/null; then
    sleep 0.5
    import -window root "$out/open-dialog.png"
    xdotool type --delay 30 "dropped.ics"
    xdotool key Return
    sleep 1
    import -window root "$out/opened.png"
    xdotool key ctrl+s  # the window has the keyboard again
    if wait_window evlora >/dev/null; then
      sleep 0.5
      xdotool key Return
      wait_text "$work/dropped.rtf" 'Tittel: \b0 Dropped event' || fail "$what: not saved as dropped.rtf"
    else
      fail "$what: no save dialog"
    fi
  else
    fail "$what: no open dialog"
  fi
fi
finish "$what"

# Ctrl+PgDn moves to the next event; the status line tells which; Ctrl+S
# saves the sheet shown, the one a quiet run with -Event:2 makes (the
# calendar holds two).
what="moving between events"
(cd "$work" && wine "$exe" -From:holidays.ics -Event:2 -To:third-run.rtf -Quiet:Yes </dev/null >/dev/null 2>&1)
start -From:holidays.ics -To:third.rtf
if id="$(wait_window "Quorvik Evlora")" && wait_text "$work/third.rtf" "Tittel"; then
  sleep 0.5
  press "$id" ctrl+Next
  xdotool key ctrl+Next ctrl+Prior ctrl+Next
  sleep 0.5
  import -window root "$out/event-2.png"
  echo stale >"$work/third.rtf"
  xdotool key ctrl+s
  wait_text "$work/third.rtf" "Tittel" || fail "$what: nothing saved"
  cmp -s "$work/third-run.rtf" "$work/third.rtf" || fail "$what: not the second event's sheet"
else
  fail "$what: no window"
fi
finish "$what"

# Typed text and Alt+F4 ask "Save changes to the sheet?": Cancel keeps the
# window, No closes it without saving, Yes saves to the -To: path.
for answer in Cancel No Yes; do
  what="the question before edits are lost: $answer"
  start -From:meeting.ics -To:"asked-$answer.rtf"
  if id="$(wait_window "Quorvik Evlora")" && wait_text "$work/asked-$answer.rtf" "Tittel"; then
    sleep 0.5
    focus "$id"
    xdotool key ctrl+Home
    xdotool type --delay 30 "Typed "
    xdotool key alt+F4
    if wait_window evlora >/dev/null; then
      sleep 0.5
      [ "$answer" != Yes ] || import -window root "$out/save-changes.png"
      case "$answer" in
        Cancel) xdotool key Escape ;;
        No) xdotool key n ;;
        Yes) xdotool key y ;;
      esac
      sleep 1
      if [ "$answer" = Cancel ]; then
        id="$(wait_window "Quorvik Evlora")" || fail "$what: the window closed"
        press "$id" alt+F4
        wait_window evlora >/dev/null && xdotool key n
      fi
    else
      fail "$what: no question"
    fi
    wait "$pid" || fail "$what: exit code $?"
    if [ "$answer" = Yes ]; then
      grep -qF 'Typed' "$work/asked-$answer.rtf" || fail "$what: the edit was not saved"
    else
      grep -qF 'Typed' "$work/asked-$answer.rtf" && fail "$what: the edit was saved"
    fi
  else
    fail "$what: no window"
  fi
  count=$((count + 1))
  failed=$((failed + case_failed))
done

# Started from the program's folder without a calendar, Save proposes the
# user's Documents folder, not the program's.
what="Save proposes the Documents folder"
mkdir -p "$work/program"
cp "$exe" "$work/program/"
case_failed=0
(cd "$work/program" && exec wine ./"$(basename "$exe")" >/dev/null 2>&1) &
pid=$!
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  press "$id" ctrl+s
  if wait_window evlora >/dev/null; then
    sleep 0.5
    import -window root "$out/save-documents.png"
    xdotool key Return
    wait_text "$work/documents/sheet.rtf" "Evlora" || fail "$what: not saved in Documents"
    [ ! -e "$work/program/sheet.rtf" ] || fail "$what: saved in the program's folder"
  else
    fail "$what: no save dialog"
  fi
  id="$(wait_window "Quorvik Evlora")" && press "$id" alt+F4
fi
wait "$pid" || true
count=$((count + 1))
failed=$((failed + case_failed))

# A quiet run without input ends at once, without a window, the usage on
# standard error; /? and -? print the help.
what="a quiet run without input"
case_failed=0
code=0
(cd "$work" && timeout 30 wine "$exe" -Quiet:Yes >"$work/quiet.out" 2>"$work/quiet.err") || code=$?
[ "$code" = 2 ] || fail "$what: exit code $code, expected 2"
grep -q '^Usage: evlora' "$work/quiet.err" || fail "$what: no usage on standard error"
[ -z "$(xdotool search --onlyvisible --name "Quorvik Evlora" 2>/dev/null)" ] || fail "$what: a window"
"$linux" --help >"$work/help.txt"
for option in '/?' '-?' --help; do
  code=0
  (cd "$work" && timeout 30 wine "$exe" "$option" >"$work/help.out" 2>/dev/null) || code=$?
  [ "$code" = 0 ] || fail "$what: $option ended with $code"
  tr -d '\r' <"$work/help.out" | cmp -s - "$work/help.txt" || fail "$what: $option prints no help"
done
count=$((count + 1))
failed=$((failed + case_failed))

# The runs for a terminal or a script show no window and no message box
# with a display either: on a file that is no calendar they end at once,
# with the Linux build's exit code and message on standard error (none when
# quiet).
what="the runs for a terminal on a broken file"
case_failed=0
printf 'This is no calendar\r\n' >"$work/no-calendar.ics"
for options in "-List:Yes" "-To:-" "-Quiet:Yes" "-List:Yes -Quiet:Yes"; do
  # shellcheck disable=SC2086 # the options are words
  expected=0 && (cd "$work" && env -u DISPLAY "$linux" $options no-calendar.ics \
    >/dev/null 2>"$work/linux.err") || expected=$?
  code=0
  # shellcheck disable=SC2086
  (cd "$work" && timeout 30 wine "$exe" $options no-calendar.ics </dev/null >"$work/run.out" \
    2>"$work/run.err") || code=$?
  [ "$code" = "$expected" ] || fail "$what: $options ended with $code, expected $expected"
  tr -d '\r' <"$work/run.err" | cmp -s - "$work/linux.err" ||
    fail "$what: $options wrote \"$(cat "$work/run.err")\" on standard error"
  [ -z "$(xdotool search --onlyvisible --name "^(evlora|Quorvik Evlora)\$" 2>/dev/null)" ] ||
    fail "$what: $options left a window"
done
count=$((count + 1))
failed=$((failed + case_failed))

# Enlarged, the window draws its status line anew: the line holds text, not
# only the bar's colour.
what="the status line after a resize"
start -From:meeting.ics
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  xdotool windowsize "$id" 900 600
  sleep 1
  import -window root "$out/status-resized.png"
  geometry="$(xwininfo -id "$id")"
  x="$(sed -n 's/^ *Absolute upper-left X: *//p' <<<"$geometry")"
  y="$(sed -n 's/^ *Absolute upper-left Y: *//p' <<<"$geometry")"
  height="$(sed -n 's/^ *Height: *//p' <<<"$geometry")"
  # The bottom 16 pixels of the window: the status bar.
  colours="$(convert "$out/status-resized.png" -crop "700x16+$x+$((y + height - 16))" \
    -format %k info:)"
  [ "$colours" -gt 2 ] || fail "$what: the status line is blank (status-resized.png)"
fi
finish "$what"

# A timetable of 212 lectures, written out of order; the earliest is
# "Matematikk forelesning 1", one of the others "Kjemi lab: titrering".
timetable() {
  local subjects=(Matematikk Fysikk Kjemi Biologi Økonomi Statistikk Programmering Filosofi)
  local i n day title
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Timetable//EN\r\n'
  for i in $(seq 1 212); do
    n=$(((i * 89) % 212))
    day="$(date -u -d "2026-01-05 + $((n / 4)) days" +%Y%m%d)"
    title="${subjects[$((n % 8))]} forelesning $((n / 8 + 1))"
    [ "$n" != 150 ] || title="Kjemi lab: titrering"
    printf 'BEGIN:VEVENT\r\nUID:t%d@example\r\nDTSTART:%sT%02d0000\r\nSUMMARY:%s\r\n' \
      "$i" "$day" "$((8 + n % 4 * 2))" "$title"
    printf 'LOCATION:Auditorium %d\r\nEND:VEVENT\r\n' "$((n % 5 + 1))"
  done
  printf 'END:VCALENDAR\r\n'
}
timetable >"$work/timetable.ics"

# Ctrl+E opens the chooser; part of a title and Enter show that event, Enter
# alone the earliest (Ctrl+S saves the sheet shown).
what="the event chooser on a timetable"
start -From:timetable.ics -To:chosen.rtf
if id="$(wait_window "Quorvik Evlora")" && wait_text "$work/chosen.rtf" "Tittel"; then
  sleep 0.5
  press "$id" alt+e
  sleep 1
  import -window root "$out/event-menu.png"
  xdotool key Escape Escape
  for typed in "titr" ""; do
    expected="Kjemi lab: titrering"
    [ -n "$typed" ] || expected="Matematikk forelesning 1"
    xdotool key ctrl+e
    if wait_window "Choose event" >/dev/null; then
      sleep 0.5
      [ -z "$typed" ] || xdotool type --delay 50 "$typed"
      sleep 0.5
      import -window root "$out/chooser${typed:+-typed}.png"
      xdotool key Return
      sleep 0.5
      echo stale >"$work/chosen.rtf"
      xdotool key ctrl+s
      wait_text "$work/chosen.rtf" "$expected" ||
        fail "$what: \"$typed\" and Enter did not show \"$expected\""
    else
      fail "$what: no chooser"
    fi
  done
  import -window root "$out/chosen.png"
else
  fail "$what: no window, or no sheet written"
fi
finish "$what"

# A link that no browser opens (Wine's launcher is given none) says so,
# with the address to copy; the window stays.
what="a link that cannot be opened"
wine reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d no-such-browser /f >/dev/null 2>&1
start
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  # The address on the usage text's first line, under the menu bar.
  xdotool mousemove --window "$id" 100 27 click 1
  if wait_window evlora >/dev/null; then
    sleep 0.5
    import -window root "$out/link-failed.png"
    xdotool key Return
  else
    fail "$what: no message"
  fi
fi
finish "$what"

# The window's print rendering, without a printer, and its dialogs.
if [ -n "$window_tests" ]; then
  case_failed=0
  wine "$window_tests" >"$work/window-tests.out" 2>&1 ||
    { cat "$work/window-tests.out" >&2; fail "window_tests failed"; }
  count=$((count + 1))
  failed=$((failed + case_failed))
fi

# At 144 dpi (Wine's LogPixels; its server started anew to read it): the
# dialogs' layout, a message box with a long path, and the Event menu of the
# timetable, which stays inside the screen, and the chooser.
wineserver -k
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
wineserver -w
wineserver -p
wine cmd.exe /c exit </dev/null >/dev/null 2>&1
if [ -n "$window_tests" ]; then
  case_failed=0
  wine "$window_tests" --gtest_filter='MessageDialog.*:EventChooser.*' \
    >"$work/window-tests.out" 2>&1 ||
    { cat "$work/window-tests.out" >&2; fail "window_tests at 144 dpi failed"; }
  count=$((count + 1))
  failed=$((failed + case_failed))
fi
long="$(printf 'a-folder-with-a-long-name-%.0s' $(seq 8))/none.ics"
STEPS=("evlora:Return:message-144.png")
run_case "a long path's message box at 144 dpi" "-From:$long"
what="the Event menu at 144 dpi"
start -From:timetable.ics
if id="$(wait_window "Quorvik Evlora")"; then
  sleep 0.5
  press "$id" alt+e
  sleep 1
  import -window root "$out/event-menu-144.png"
  screen_height="$(xwininfo -root | sed -n 's/^ *Height: *//p')"
  tallest="$(xwininfo -root -children | sed -n 's/.* [0-9]*x\([0-9]*\)[+-].*/\1/p' | sort -n | tail -1)"
  [ "$tallest" -le "$screen_height" ] ||
    fail "$what: a window $tallest pixels tall on a screen of $screen_height (event-menu-144.png)"
  xdotool key Escape Escape
  xdotool key ctrl+e
  if wait_window "Choose event" >/dev/null; then
    sleep 0.5
    import -window root "$out/chooser-144.png"
    xdotool key Escape
  else
    fail "$what: no chooser"
  fi
fi
finish "$what"

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
