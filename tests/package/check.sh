#!/usr/bin/env bash
# Builds the Debian packages from a build tree, checks them with lintian,
# unpacks them into a scratch root and uses them from there as a user would:
# the program converts quietly (loading only libraries of its declared
# dependencies), answers --help and --version and finds its window module;
# the desktop entry validates, the man page renders without warnings and
# describes every option; a program builds against the -dev package with
# pkg-config.
# Usage: check.sh <build dir> <source dir> <C++ compiler>
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
cxx=$3
work="$build/package-check"
root="$work/root"
rm -rf "$work"
mkdir -p "$root"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate man pkg-config; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup" >&2; exit 1; }
done

if ! cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  exit 1
fi
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
program_deb="$work/packages/evlora_${version}_${arch}.deb"
dev_deb="$work/packages/libvcal-dev_${version}_${arch}.deb"
for deb in "$program_deb" "$dev_deb"; do
  [ -f "$deb" ] || { echo "FAIL: cpack made no $(basename "$deb")" >&2; ls "$work/packages" >&2; exit 1; }
done

# Warnings kept on purpose are listed, with their reasons, in docs/packaging.md.
if ! lintian --fail-on error,warning --suppress-tags pkg-config-unavailable-for-cross-compilation \
    "$program_deb" "$dev_deb" >"$work/lintian.log" 2>&1; then
  fail "lintian:"
  grep -v 'root privileges' "$work/lintian.log" >&2
fi

# Qt is only recommended: the program loads it with its window module.
depends=$(dpkg-deb -f "$program_deb" Depends)
recommends=$(dpkg-deb -f "$program_deb" Recommends)
[[ $depends == *libc6* && $depends != *qt6* ]] || fail "Depends: $depends"
[[ $recommends == *libqt6widgets6* ]] || fail "Recommends: $recommends"

dpkg -x "$program_deb" "$root"
dpkg -x "$dev_deb" "$root"
evlora="$root/usr/bin/evlora"

# Runs a program without a display, in the C.UTF-8 locale and UTC.
run_plain() { env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 TZ=UTC "$@"; }

# A quiet conversion gives the same sheet as the build tree's program and
# loads no library outside the packages named in Depends.
sample="$source/examples/meeting.ics"
run_plain LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/ld" \
  "$evlora" "-From:$sample" "-To:$work/installed.rtf" -Quiet:Yes ||
  fail "quiet conversion: exit status $?"
run_plain "$build/Evlora/evlora" "-From:$sample" "-To:$work/built.rtf" -Quiet:Yes
cmp -s "$work/installed.rtf" "$work/built.rtf" || fail "the installed program's sheet differs"
owner() {
  local path candidates=("$1" "${1#/usr}" "/usr$1")
  for path in "${candidates[@]}"; do
    dpkg-query -S "$path" 2>/dev/null | sed 's/:.*//' && return
  done
  echo "(no package: $1)"
}
declared=" $(echo "$depends" | sed -E 's/\([^)]*\)//g; s/[,|]/ /g') "
# With what those depend on, which apt installs with them.
for package in $declared; do
  declared+="$(dpkg-query -W -f='${Depends} ${Pre-Depends}' "$package" 2>/dev/null |
    sed -E 's/\([^)]*\)//g; s/[,|]/ /g') "
done
for library in $(sed -n 's/.*calling init: //p' "$work"/ld.* | sort -u); do
  package=$(owner "$library")
  [[ $declared == *" $package "* ]] || fail "quiet conversion loads $library of $package"
done

help=$(run_plain "$evlora" --help) || fail "--help: exit status $?"
[ -n "$help" ] && [ "$help" = "$(run_plain "$build/Evlora/evlora" --help)" ] ||
  fail "--help printed: $help"
actual=$(run_plain "$evlora" --version) || fail "--version: exit status $?"
[ "$actual" = "evlora $version" ] || fail "--version printed: $actual"

# With a display the program finds its window module and keeps the window
# open until it is stopped; without the module it would print the usage
# text and end at once.
status=0
mkdir -m 700 "$work/runtime"
timeout 1 env -i PATH=/usr/bin:/bin LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen \
  XDG_RUNTIME_DIR="$work/runtime" "$evlora" >"$work/window.out" 2>"$work/window.err" || status=$?
if [ "$status" -ne 124 ] || grep -q "window module" "$work/window.err"; then
  fail "window: exit status $status; $(cat "$work/window.err")"
fi

desktop="$root/usr/share/applications/evlora.desktop"
report=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$report" ] ||
  fail "desktop-file-validate: $report"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no icon $icon"

page="$root/usr/share/man/man1/evlora.1.gz"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >"$work/man.txt") &&
  [ -z "$warnings" ] || fail "man: $warnings"
for option in $(grep -oE -- '-[A-Za-z]+:' <<<"$help" | sort -u) --help --version; do
  grep -qe "^ *$option" "$work/man.txt" || fail "the man page does not describe $option"
done

# The -dev package alone is enough to build a program with pkg-config; its
# flags name no folder, as the package's are the system's.
pc_dir=$(dirname "$(find "$root" -name vcal.pc)")
pc_flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs vcal) || fail "pkg-config"
[[ $pc_flags == *-lvcal* && $pc_flags != *-[IL]* ]] || fail "pkg-config gives: $pc_flags"
pc_flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --define-variable=prefix="$root/usr" \
  --cflags --libs vcal)
# shellcheck disable=SC2086  # the flags are separate words
"$cxx" -std=c++20 "$source/tests/consumer/main.cpp" $pc_flags -o "$work/consumer" &&
  [ "$("$work/consumer")" = "Hello 1.2.0.0" ] || fail "building against libvcal-dev"

((failures == 0)) || exit 1
rm -rf "$work"
