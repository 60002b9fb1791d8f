#!/usr/bin/env bash
# Checks the three ways of installing that the README gives:
#   1. `cmake --install` into a scratch DESTDIR puts exactly the files of the
#      table below under the prefix, and the uninstall target takes them out
#      with the folders of ours (no VANTOnogpu folder is left) and leaves other
#      makers' files;
#   2. the per-user install (scripts/user-install.sh), with HOME a scratch
#      folder, puts the plug-ins at their per-user places, and its removal
#      takes out all it put there and nothing else;
#   3. the Debian package: its control fields, its Depends against the
#      libraries its binaries need, its file list, and lintian without errors;
#   4. as root: `dpkg -i`, then Ardour with a fresh HOME and no plug-in path
#      variables finds the VST 3, VST 2.4 and LV2 plug-ins in its default
#      folders and lists them
#      (scripts/ardour-check.sh --installed /usr), then `dpkg -r` leaves
#      nothing behind. The package is removed again whatever fails. Where the
#      package is installed on the machine already, this step is left out
#      with a note on how to have it run.
# The build's install_manifest.txt (a real install's list of files, which the
# uninstall target reads) is kept as it was.
# Usage: scripts/install-check.sh [BUILD_DIR] (default build, already built).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)

# Every file an install puts under its prefix, and where the per-user install
# puts it under HOME (- for nowhere). A deliverable adds its files here.
expected_table() {
  cat <<'TABLE'
lib/vst3/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so .vst3/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so
lib/vst/VANTOnogpu-vst2.so                                   .vst/VANTOnogpu-vst2.so
lib/clap/VANTOnogpu.clap                                     .clap/VANTOnogpu.clap
lib/lv2/VANTOnogpu.lv2/VANTOnogpu.so                         .lv2/VANTOnogpu.lv2/VANTOnogpu.so
lib/lv2/VANTOnogpu.lv2/VANTOnogpu_ui.so                      .lv2/VANTOnogpu.lv2/VANTOnogpu_ui.so
lib/lv2/VANTOnogpu.lv2/manifest.ttl                          .lv2/VANTOnogpu.lv2/manifest.ttl
lib/lv2/VANTOnogpu.lv2/VANTOnogpu.ttl                        .lv2/VANTOnogpu.lv2/VANTOnogpu.ttl
lib/lv2/VANTOnogpu.lv2/presets.ttl                           .lv2/VANTOnogpu.lv2/presets.ttl
bin/vanto-host                                               -
share/man/man1/vanto-host.1.gz                               -
share/man/man1/vantonogpu.1.gz                               -
bin/vantonogpu                                               -
share/applications/vantonogpu.desktop                        -
share/icons/hicolor/256x256/apps/vantonogpu.png              -
share/doc/vantonogpu/copyright                               -
share/doc/vantonogpu/changelog.gz                            -
share/doc/vantonogpu/fonts/LICENSE-DejaVu.txt                -
share/doc/vantonogpu/fonts/LICENSE-Roboto.txt                -
share/doc/vantonogpu/fonts/LICENSE-Apache-2.0.txt            -
TABLE
}
# What only the Debian package has, under /usr.
package_only_table() {
  cat <<'TABLE'
share/lintian/overrides/vantonogpu
TABLE
}
package=vantonogpu
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb="$build/${package}_${version}_${arch}.deb"

work=$(mktemp -d)
package_installed=0
manifest="$build/install_manifest.txt"
if [ -f "$manifest" ]; then cp -p "$manifest" "$work/install_manifest.txt"; fi
cleanup() {
  if [ $package_installed -eq 1 ]; then
    echo "  ..   removing the package after a failure"
    dpkg -r "$package" >/dev/null 2>&1 || true
  fi
  if [ -f "$work/install_manifest.txt" ]; then
    cp -p "$work/install_manifest.txt" "$manifest"
  else
    rm -f "$manifest"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

failures=0
pass() { echo "  ok   $*"; }
fail() {
  echo "  FAIL $*"
  failures=$((failures + 1))
}

# same_list LABEL EXPECTED ACTUAL: the two files hold the same lines.
same_list() {
  local label=$1 diffs
  if diffs=$(diff <(sort -u "$2") <(sort -u "$3")); then
    pass "$label: as expected ($(sort -u "$3" | wc -l) entries)"
  else
    fail "$label differs from the expected list (< missing, > unexpected):"
    sed 's/^/       /' <<<"$diffs" | grep '^       [<>]'
  fi
}

# files_under DIR: the files and links under DIR, relative to it.
files_under() { (cd "$1" && find . ! -type d | sed 's|^\./||'); }

echo "== cmake --install into a scratch DESTDIR, prefix /usr/local"
destdir="$work/destdir"
if DESTDIR="$destdir" cmake --install "$build" --prefix /usr/local >"$work/install.log" 2>&1; then
  expected_table | awk '{ print "usr/local/" $1 }' >"$work/expected-destdir"
  files_under "$destdir" >"$work/actual-destdir"
  same_list "installed files" "$work/expected-destdir" "$work/actual-destdir"
  if cmp -s "$build/out/VANTOnogpu-vst2.so" "$destdir/usr/local/lib/vst/VANTOnogpu-vst2.so"; then
    pass "the installed VST 2.4 plug-in is the built one"
  else
    fail "the installed VST 2.4 plug-in differs from $build/out/VANTOnogpu-vst2.so"
  fi
  # The manual page names where each plug-in went.
  page=$(gzip -dc "$destdir/usr/local/share/man/man1/vanto-host.1.gz")
  unnamed=$(expected_table | awk '$1 ~ /^lib\// { split($1, p, "/"); print p[1] "/" p[2] "/" p[3] }' |
    sort -u | while IFS= read -r place; do grep -qF "$place" <<<"$page" || echo "$place"; done)
  if [ -z "$unnamed" ]; then
    pass "vanto-host's manual page names every plug-in's place under the prefix"
  else
    fail "vanto-host's manual page does not name: $(xargs <<<"$unnamed")"
  fi
  # Other makers' files in the same folders must stay.
  others=(usr/local/lib/lv2/Other.lv2/manifest.ttl usr/local/lib/vst3/Other.vst3/Contents/x86_64-linux/Other.so
    usr/local/lib/vst/other.so usr/local/share/doc/other/copyright)
  for f in "${others[@]}"; do
    mkdir -p "$(dirname "$destdir/$f")"
    touch "$destdir/$f"
  done
  if DESTDIR="$destdir" cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1; then
    printf '%s\n' "${others[@]}" >"$work/expected-after-uninstall"
    files_under "$destdir" >"$work/actual-after-uninstall"
    same_list "files left by the uninstall target (other makers')" \
      "$work/expected-after-uninstall" "$work/actual-after-uninstall"
    left=$(cd "$destdir" && find . -iname '*vantonogpu*' | sed 's|^\./||')
    if [ -z "$left" ]; then
      pass "no VANTOnogpu file or folder left after the uninstall target"
    else
      fail "the uninstall target left: $(xargs <<<"$left")"
    fi
  else
    fail "cmake --build $build --target uninstall failed:"
    sed 's/^/       /' "$work/uninstall.log"
  fi
else
  fail "cmake --install failed:"
  sed 's/^/       /' "$work/install.log"
fi

echo "== Per-user install, HOME a scratch folder"
home="$work/home"
# Another maker's plug-ins in the same folders must stay.
mkdir -p "$home/.vst3/Other.vst3/Contents/x86_64-linux" "$home/.vst" "$home/.lv2/Other.lv2"
touch "$home/.vst3/Other.vst3/Contents/x86_64-linux/Other.so" "$home/.vst/other.so" \
  "$home/.lv2/Other.lv2/manifest.ttl"
files_under "$home" >"$work/home-before"
user_install() {
  env -u XDG_STATE_HOME -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
    bash "$root/scripts/user-install.sh" "$@" "$build" >>"$work/user.log" 2>&1
}
# Twice: a second install replaces the first.
if user_install && user_install; then
  { cat "$work/home-before"
    expected_table | awk '$2 != "-" { print $2 }'
    echo .local/state/VANTOnogpu/user-install.list
  } >"$work/expected-home"
  files_under "$home" >"$work/actual-home"
  same_list "files under HOME" "$work/expected-home" "$work/actual-home"
  if user_install --remove; then
    files_under "$home" >"$work/home-after"
    same_list "files under HOME after the removal" "$work/home-before" "$work/home-after"
    if [ -z "$(cd "$home" && find . -mindepth 1 -type d -empty)" ]; then
      pass "no empty folder left under HOME"
    else
      fail "the removal left empty folders: $(cd "$home" && find . -mindepth 1 -type d -empty | xargs)"
    fi
  else
    fail "scripts/user-install.sh --remove failed:"
    sed 's/^/       /' "$work/user.log"
  fi
else
  fail "scripts/user-install.sh failed:"
  sed 's/^/       /' "$work/user.log"
fi

echo "== Debian package"
if ! cmake --build "$build" --target package >"$work/package.log" 2>&1 || [ ! -f "$deb" ]; then
  fail "cmake --build $build --target package did not write $deb:"
  tail -n 30 "$work/package.log" | sed 's/^/       /'
  echo "== Install check FAILED: $failures problem(s)"
  exit 1
fi
pass "package written: ${deb#"$root"/}"

# expect_field NAME VALUE
expect_field() {
  local value
  value=$(dpkg-deb -f "$deb" "$1")
  if [ "$value" = "$2" ]; then pass "$1: $value"; else fail "$1 is \"$value\", not \"$2\""; fi
}
expect_field Package "$package"
expect_field Version "$version"
expect_field Architecture "$arch"
expect_field Section sound
maintainer=$(dpkg-deb -f "$deb" Maintainer)
if [[ $maintainer =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\>$ ]]; then
  pass "Maintainer: $maintainer"
else
  fail "Maintainer \"$maintainer\" is not \"Name <address>\""
fi
description=$(dpkg-deb -f "$deb" Description)
if [ -n "$(head -n 1 <<<"$description")" ] && [ "$(wc -l <<<"$description")" -ge 3 ]; then
  pass "Description: \"$(head -n 1 <<<"$description")\" and $(($(wc -l <<<"$description") - 1)) lines more"
else
  fail "Description lacks a short or a long part"
fi

dpkg-deb -x "$deb" "$work/deb"
{ expected_table; package_only_table; } | awk '{ print "usr/" $1 }' >"$work/expected-deb"
files_under "$work/deb" >"$work/actual-deb"
same_list "package files" "$work/expected-deb" "$work/actual-deb"

# Depends names exactly the packages of the libraries the binaries need.
: >"$work/needed-packages"
/sbin/ldconfig -p >"$work/ldconfig"
while IFS= read -r elf; do
  for soname in $(readelf -d "$elf" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    lib=$(awk -v n="$soname" '$1 == n && /x86-64/ { print $NF; exit }' "$work/ldconfig")
    owner=""
    if [ -n "$lib" ]; then
      owner=$( (dpkg -S "$lib" || dpkg -S "$(readlink -f "$lib")") 2>/dev/null | head -n 1 | cut -d: -f1)
    fi
    echo "${owner:-"(no package for $soname)"}" >>"$work/needed-packages"
  done
done < <(find "$work/deb" -type f -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/ *(.*//; s/^ *//' >"$work/depends"
same_list "Depends against the needed libraries' packages ($(sort -u "$work/depends" | xargs))" \
  "$work/needed-packages" "$work/depends"

if ! command -v lintian >/dev/null; then
  fail "lintian is missing (scripts/install-deps.sh installs it)"
elif lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1; then
  pass "lintian reports no error"
  grep '^[WI]:' "$work/lintian.log" | sed 's/^/       /' || true
else
  fail "lintian reports errors:"
  grep -v 'running with root privileges' "$work/lintian.log" | sed 's/^/       /'
fi

echo "== dpkg -i, Ardour, dpkg -r"
if [ "$(id -u)" -ne 0 ]; then
  echo "  skip installing the package: that needs root (CI runs as root)"
elif dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qv '^not-installed$\|^config-files$'; then
  echo "  skip installing the package: $package $(dpkg-query -W -f='${Version}' "$package") is installed"
  echo "       on this machine, and this step installs and removes the package it built."
  echo "       To have it run: sudo apt remove $package, run this check again, then reinstall yours."
else
  # What of the package's paths exists before, so that the removal can be
  # seen to take out exactly the rest.
  dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|; s|/$||' | grep -v '^$' >"$work/deb-paths"
  while IFS= read -r p; do [ -e "$p" ] && echo "$p"; done <"$work/deb-paths" >"$work/existing-before" || true
  package_installed=1
  if dpkg -i "$deb" >"$work/dpkg.log" 2>&1; then
    pass "dpkg -i installed $package"
    missing=0
    while IFS= read -r f; do [ -e "/usr/$f" ] || { fail "/usr/$f is not there"; missing=1; }; done \
      < <({ expected_table; package_only_table; } | awk '{ print $1 }')
    if [ $missing -eq 0 ]; then pass "every file in place under /usr"; fi
    if bash "$root/scripts/ardour-check.sh" --installed /usr >"$work/ardour.log" 2>&1; then
      grep -E '^(==|--|  ok|  \.\.)' "$work/ardour.log" | sed 's/^/       /'
      pass "Ardour found, scanned, listed and loaded the VST 3, VST 2.4 and LV2 plug-ins from /usr"
    else
      fail "Ardour did not list the installed plug-ins:"
      sed 's/^/       /' "$work/ardour.log"
    fi
  else
    fail "dpkg -i failed:"
    sed 's/^/       /' "$work/dpkg.log"
  fi
  if dpkg -r "$package" >"$work/dpkg.log" 2>&1; then
    package_installed=0
    while IFS= read -r p; do [ -e "$p" ] && echo "$p"; done <"$work/deb-paths" >"$work/existing-after" || true
    same_list "package paths left after dpkg -r (those there before)" \
      "$work/existing-before" "$work/existing-after"
    status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || echo not-installed)
    if [ "$status" = not-installed ]; then pass "dpkg knows $package as not installed"; else fail "$package is \"$status\""; fi
  else
    fail "dpkg -r failed:"
    sed 's/^/       /' "$work/dpkg.log"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "== Install check FAILED: $failures problem(s)"
  exit 1
fi
echo "== Install check passed"
