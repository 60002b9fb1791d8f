#!/usr/bin/env bash
# Checks the Windows installer under Wine, in a Wine prefix of its own:
#   scripts/windows-installer-check.sh BUILD_WIN_DIR
# Builds the installer target of the Windows build, then installs silently:
# first into the common folders, then as updates into two VST 2.4 folders of
# the user's, then as an update that keeps the last one. Each time every file must
# be the build's (the deliverables without debug information) in its place, the
# Apps entry right in the 64-bit registry, and the installed plug-ins must load.
# Then the silent removal must take every file and every folder the installs
# made, and leave a folder that was there before, another product's plug-in in
# it and the user's data folder as they were.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 BUILD_WIN_DIR" >&2; exit 2; }
build=$(cd "$1" && pwd)
for tool in makensis wine wineserver x86_64-w64-mingw32-strip x86_64-w64-mingw32-objdump; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

fonts=$(cd "$(dirname "$0")/../resources/fonts" && pwd)
product=VANTOnogpu
publisher=Marlowtone
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
out=$build/out
setup=$build/$product-$version-win64-setup.exe
host=$out/vanto-host.exe
cmake --build "$build" --target installer
for f in "$setup" "$host" "$out/$product.vst3" "$out/$product-vst2.dll" "$out/$product.clap"; do
  [ -e "$f" ] || { echo "missing $f" >&2; exit 1; }
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

# The setup program: a 64-bit Windows program that asks for administrator rights.
case $(file -b "$setup") in
  "PE32+ executable (GUI) x86-64"*) ok "setup is a 64-bit Windows program" ;;
  *) fail "setup is $(file -b "$setup")" ;;
esac
grep -aq 'requestedExecutionLevel level="requireAdministrator"' "$setup" &&
  ok "setup asks for administrator rights" || fail "setup does not ask for administrator rights"

export WINEPREFIX
WINEPREFIX=$(mktemp -d /tmp/vanto-installer-wine.XXXXXX)
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
wineserver -p
wine wineboot -i >/dev/null 2>&1

drive_c=$WINEPREFIX/drive_c
# A Windows path on drive C: as the path in the prefix.
unix_path() {
  local p=${1#[Cc]:}
  printf '%s%s' "$drive_c" "${p//\\//}"
}
# Runs a command line as a user types it in cmd (NSIS reads /D= and _?=
# unquoted); returns its exit code.
run_cmd_line() {
  printf '@echo off\r\n%s\r\nexit /b %%errorlevel%%\r\n' "$1" >"$drive_c/windows/temp/vanto-check.bat"
  local rc=0
  wine cmd /c 'C:\windows\temp\vanto-check.bat' || rc=$?
  rm -f "$drive_c/windows/temp/vanto-check.bat"
  return $rc
}
# The value of a registry value (empty when missing) and whether a key exists,
# in the 64-bit view.
reg_value() {
  { wine reg query "$1" /v "$2" /reg:64 2>/dev/null || true; } | tr -d '\r' |
    sed -n "s/^ *$2 \{4\}REG_[A-Z_]* \{4\}//p"
}
reg_key_exists() { wine reg query "$1" "${@:2}" >/dev/null 2>&1; }

local_appdata=$(unix_path "$(wine cmd /c echo %LOCALAPPDATA% | tr -d '\r')")
setup_win='C:\windows\temp\vanto-setup.exe'
cp "$setup" "$(unix_path "$setup_win")"
common=$drive_c/Program\ Files/Common\ Files
uninstall_key="HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\$product"
product_key="HKLM\\Software\\$publisher\\$product"
install_win="C:\\Program Files\\$publisher\\$product"
vst2_default='C:\Program Files\VSTPlugins'
vst2_typed='C:\VST Plugins'
vst2_custom='C:\Audio Plugins\VST 2.4'

# Before any install: an empty VST 3 folder, another product's plug-in in the
# CLAP folder, the user's data folder with a settings file and a preset; the
# whole drive listed. The VST 2.4 folders and the install folder are new.
mkdir -p "$common/VST3" "$common/CLAP"
printf 'another product\n' >"$common/CLAP/Other.clap"
mkdir -p "$local_appdata/$product/VST3"
printf 'HasUI=1\r\n' >"$local_appdata/$product/plugin.ini"
printf '<?xml version="1.0"?>\n<Preset name="Mine"/>\n' >"$local_appdata/$product/VST3/default.mtp"
list_drive() {
  (cd "$drive_c" && find . -path ./windows/temp -prune -o -path "./users/*/AppData/Local/$product" -prune \
    -o -path "./users/*/Temp" -prune -o -print | sort)
}
list_drive >"$work/drive-before"

# A deliverable's file compared with the build's: without debug information,
# otherwise the same (stripped once more, with a fixed time stamp, both agree).
strip_fixed() { SOURCE_DATE_EPOCH=0 x86_64-w64-mingw32-strip -o "$2" "$1"; }
same_deliverable() {
  local installed=$1 built=$2 built_stripped
  if [ "$(head -c2 "$built")" = MZ ]; then
    ! x86_64-w64-mingw32-objdump -h "$installed" | grep -q '\.debug_' || return 1
    built_stripped=$work/stripped-${built//\//_}
    [ -e "$built_stripped" ] || strip_fixed "$built" "$built_stripped"
    strip_fixed "$installed" "$work/installed" && cmp -s "$work/installed" "$built_stripped"
  else
    cmp -s "$installed" "$built"
  fi
}

check_installed() {
  local vst2_win=$1 what=$2 f
  local vst3=$common/VST3/$product.vst3 vst2 install
  vst2=$(unix_path "$vst2_win")
  install=$(unix_path "$install_win")
  # The bundle whole, file by file.
  if diff <(cd "$out/$product.vst3" && find . | sort) <(cd "$vst3" 2>/dev/null && find . | sort) >/dev/null; then
    while IFS= read -r f; do
      same_deliverable "$vst3/$f" "$out/$product.vst3/$f" || fail "$what: $vst3/$f differs from the build's"
    done < <(cd "$out/$product.vst3" && find . -type f)
  else
    fail "$what: the VST 3 bundle in Common Files\\VST3 is not the build's"
  fi
  same_deliverable "$common/CLAP/$product.clap" "$out/$product.clap" ||
    fail "$what: Common Files\\CLAP\\$product.clap missing or not the build's"
  same_deliverable "$vst2/$product-vst2.dll" "$out/$product-vst2.dll" ||
    fail "$what: $vst2_win\\$product-vst2.dll missing or not the build's"
  # The install folder: the uninstaller and the fonts' licences, nothing else.
  diff <(cd "$install" 2>/dev/null && ls) \
    <( (echo Uninstall.exe; cd "$fonts" && ls LICENSE-*.txt) | sort) >/dev/null ||
    fail "$what: the install folder holds $(ls "$install" 2>/dev/null | tr '\n' ' ')"
  for f in "$fonts"/LICENSE-*.txt; do
    cmp -s "$f" "$install/$(basename "$f")" || fail "$what: $(basename "$f") differs"
  done
  # Nothing of the AAX stand-in, nothing in the 32-bit Program Files.
  [ -z "$(find "$drive_c" -iname "*aax*" -print -quit)" ] || fail "$what: an AAX file was installed"
  [ -z "$(find "$drive_c/Program Files (x86)" -iname "*$product*" -o -iname "$publisher" -o -iname 'VST*' \
    -o -iname CLAP)" ] || fail "$what: something went into Program Files (x86)"

  # The Apps entry, in the 64-bit view only.
  local v expected name size_kb=0
  while IFS='=' read -r name expected; do
    v=$(reg_value "$uninstall_key" "$name")
    [ "$v" = "$expected" ] || fail "$what: $name is '$v', not '$expected'"
  done <<EOF
DisplayName=$product
DisplayVersion=$version
Publisher=$publisher
InstallLocation=$install_win
UninstallString="$install_win\\Uninstall.exe"
QuietUninstallString="$install_win\\Uninstall.exe" /S
NoModify=0x1
NoRepair=0x1
EOF
  # EstimatedSize: kilobytes of what the install put, the uninstaller aside.
  while IFS= read -r f; do
    size_kb=$((size_kb + ($(stat -c %s "$f") + 1023) / 1024))
  done < <(find "$vst3" "$common/CLAP/$product.clap" "$vst2/$product-vst2.dll" "$install" -type f \
    ! -name Uninstall.exe)
  v=$(reg_value "$uninstall_key" EstimatedSize)
  [ "$((v))" -eq "$size_kb" ] || fail "$what: EstimatedSize is $((v)) KB, the files take $size_kb KB"
  ! reg_key_exists "$uninstall_key" /reg:32 || fail "$what: the Apps entry is in the 32-bit registry view"
  [ "$(reg_value "$product_key" Vst2Folder)" = "$vst2_win" ] || fail "$what: the VST 2.4 folder is not remembered"
  ok "$what: files in place, Apps entry right"
}

start=$(date +%s)
run_cmd_line "$setup_win /S" || fail "setup /S exited with $?"
check_installed "$vst2_default" "install into the common folders"

# /VST2DIR= as typed in cmd (with a final backslash), then quoted whole as programs pass an argument
# with spaces; each update takes the plug-in and the folders it made out of the
# folder before.
run_cmd_line "$setup_win /S /VST2DIR=\"$vst2_typed\\\"" || fail "setup /S /VST2DIR=\"...\" exited with $?"
check_installed "$vst2_typed" "update into a VST 2.4 folder typed in cmd"
[ ! -e "$(unix_path "$vst2_default")" ] || fail "the update left $vst2_default, which the first install made"
wine "$setup_win" /S "/VST2DIR=$vst2_custom" || fail "setup /S \"/VST2DIR=...\" exited with $?"
check_installed "$vst2_custom" "update into a VST 2.4 folder passed by a program"
[ ! -e "$(unix_path "$vst2_typed")" ] || fail "the update left $vst2_typed, which an earlier install made"

run_cmd_line "$setup_win /S /VST2DIR=Plugins" && fail "setup took a relative VST 2.4 folder" ||
  ok "setup refuses a relative VST 2.4 folder"
run_cmd_line "$setup_win /S" || fail "setup /S exited with $?"
check_installed "$vst2_custom" "update that keeps the VST 2.4 folder"
[ ! -e "$(unix_path "$vst2_default")" ] || fail "an update without /VST2DIR= went back to $vst2_default"

# The installed plug-ins load where hosts look for them.
for pair in "VST 3|C:\\Program Files\\Common Files\\VST3\\$product.vst3" \
  "VST 2.4|$vst2_custom\\$product-vst2.dll" "CLAP|C:\\Program Files\\Common Files\\CLAP\\$product.clap"; do
  format=${pair%%|*}
  first=$(wine "$host" params "${pair#*|}" | head -1 | tr -d '\r') || true
  [ "$first" = "$product $version by $publisher ($format)" ] &&
    ok "the installed $format plug-in loads" || fail "the installed $format plug-in: '$first'"
done
install_time=$(($(date +%s) - start))

# The data folder's files with their contents.
list_data() {
  (cd "$local_appdata/$product" 2>/dev/null && find . | sort && find . -type f -exec sha256sum {} + | sort) ||
    echo "no data folder"
}

# Removal, silent. An NSIS uninstaller copies itself to a temporary folder and
# returns at once; run from such a copy with _?= it does the work and waits.
list_data >"$work/data-before"
uninstaller=$(reg_value "$uninstall_key" UninstallString)
uninstaller=${uninstaller//\"/}
mkdir -p "$drive_c/windows/temp/vanto-uninstall"
cp "$(unix_path "$uninstaller")" "$drive_c/windows/temp/vanto-uninstall/"
start=$(date +%s)
run_cmd_line "C:\\windows\\temp\\vanto-uninstall\\Uninstall.exe /S _?=$install_win" ||
  fail "the uninstaller exited with $?"
uninstall_time=$(($(date +%s) - start))
list_drive >"$work/drive-after"
if diff "$work/drive-before" "$work/drive-after" >"$work/drive-diff"; then
  ok "the uninstaller removed every file and folder the installs made, and only those"
else
  fail "after the removal the drive differs from before the installs:"
  cat "$work/drive-diff" >&2
fi
[ "$(cat "$common/CLAP/Other.clap" 2>/dev/null)" = "another product" ] ||
  fail "the uninstaller touched another product's plug-in"
list_data >"$work/data-after"
cmp -s "$work/data-before" "$work/data-after" && ok "the user's data folder is untouched" ||
  fail "the uninstaller changed the user's data folder"
! reg_key_exists "$uninstall_key" && ! reg_key_exists "HKLM\\Software\\$publisher" &&
  ok "the registry keys are gone" || fail "registry keys remain after the removal"

echo "installs and load checks: ${install_time} s, removal: ${uninstall_time} s"
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "The Windows installer passed every check"
