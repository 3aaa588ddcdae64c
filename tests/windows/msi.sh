#!/usr/bin/env bash
# The MSI: its tables (the files, the Start-menu shortcut, the "Open with"
# entries for .ics and .vcs, the version, a per-user package), then an install
# under Wine without a user interface, the installed program run once, and an
# uninstall that leaves no file, shortcut or key behind.
# Usage: msi.sh MSI VERSION WINE_RUN
set -euo pipefail
msi="$1" version="$2" wine_run="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export WINEDEBUG=-all
unset EVLORA_BACKEND
failed=0 count=0
check() {  # check DESCRIPTION COMMAND...: the command must succeed
  local what="$1"
  shift
  count=$((count + 1))
  if ! "$@" >/dev/null 2>&1; then
    echo "$what" >&2
    failed=$((failed + 1))
  fi
}
table() { msiinfo export "$msi" "$1" | tr -d '\r'; }
has_row() {  # has_row TABLE PATTERN (an extended regular expression)
  table "$1" | grep -Eq "$2"
}

check "the File table holds evlora.exe" has_row File $'^EvloraExe\tProgram\tevlora.exe\t'
check "evlora.exe goes to the user's programs folder" \
  has_row Directory $'^INSTALLDIR\tUserPrograms\tEvlora$'
check "the programs folder is in the user's local data" \
  has_row Directory $'^UserPrograms\tLocalAppDataFolder\tPrograms$'
check "a Start-menu shortcut to evlora.exe" \
  has_row Shortcut $'^EvloraShortcut\tProgramMenuFolder\tEvlora\tStartMenu\t\\[INSTALLDIR\\]evlora.exe\t'
for ext in ics vcs; do
  check "evlora.exe under Open with for .$ext" \
    has_row Registry $'\t1\tSoftware\\\\Classes\\\\.'"$ext"$'\\\\OpenWithProgids\tEvlora.Calendar\t'
  check "evlora.exe's supported type .$ext" \
    has_row Registry $'\t1\tSoftware\\\\Classes\\\\Applications\\\\evlora.exe\\\\SupportedTypes\t.'"$ext"$'\t'
done
check "the open command passes the file, asking for the detailed sheet" \
  has_row Registry $'Evlora.Calendar\\\\shell\\\\open\\\\command\t\t"\\[INSTALLDIR\\]evlora.exe" -Details:Yes "-From:%1"'
check "the product version is the project's" has_row Property $'^ProductVersion\t'"$version"'$'
check "a per-user install" has_row Property $'^MSIINSTALLPERUSER\t1$'
# The summary's word count (msiinfo calls it Source), bit 3 (8): the package
# needs no elevation.
count=$((count + 1))
words="$(msiinfo suminfo "$msi" | sed -n 's/^Source: *\([0-9]*\).*/\1/p')"
if [ -z "$words" ] || (((words & 8) == 0)); then
  echo "the package asks for administrator rights (word count \"$words\")" >&2
  failed=$((failed + 1))
fi

# Installed, used and removed under Wine.
wine_path() { "$wine_run" cmd.exe /c "echo $1" </dev/null 2>/dev/null | tr -d '\r'; }
cp "$msi" "$work/evlora.msi"
(cd "$work" && "$wine_run" msiexec /i evlora.msi /qn </dev/null >/dev/null 2>&1) ||
  echo "msiexec /i failed" >&2
local_data="$(winepath -u "$(wine_path '%LOCALAPPDATA%')" 2>/dev/null)"
start_menu="$(winepath -u "$(wine_path '%APPDATA%')" 2>/dev/null)/Microsoft/Windows/Start Menu/Programs"
exe="$local_data/Programs/Evlora/evlora.exe"
key_exists() { "$wine_run" reg query "$1" </dev/null >/dev/null 2>&1; }
check "installed: evlora.exe" test -f "$exe"
check "installed: the Start-menu entry" test -f "$start_menu/Evlora.lnk"
check "installed: the .ics association" key_exists 'HKCU\Software\Classes\.ics\OpenWithProgids'
check "installed: the .vcs association" key_exists 'HKCU\Software\Classes\.vcs\OpenWithProgids'
check "installed: the open command" key_exists 'HKCU\Software\Classes\Evlora.Calendar\shell\open\command'
check "installed: evlora.exe runs" "$wine_run" "$exe" --version
(cd "$work" && "$wine_run" msiexec /x evlora.msi /qn </dev/null >/dev/null 2>&1) ||
  echo "msiexec /x failed" >&2
check "uninstalled: no program folder" test ! -e "$local_data/Programs/Evlora"
check "uninstalled: no Start-menu entry" test ! -e "$start_menu/Evlora.lnk"
for key in 'HKCU\Software\Evlora' 'HKCU\Software\Classes\Evlora.Calendar' \
  'HKCU\Software\Classes\Applications\evlora.exe' 'HKCU\Software\Classes\.ics\OpenWithProgids' \
  'HKCU\Software\Classes\.vcs\OpenWithProgids'; do
  check "uninstalled: no key $key" bash -c "! \"$wine_run\" reg query '$key' </dev/null >/dev/null 2>&1"
done

echo "$((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
