#!/usr/bin/env bash
# The 64-bit Windows deliverables, cross-built and checked under Wine:
#   1. the libraries (scripts/build-win-deps.sh, cached outside the clone) and
#      the cross build with MinGW-w64 into build-win/;
#   2. every DLL: PE32+ x86-64, importing only DLLs that every Windows has,
#      exporting exactly its entries, no aligned vector move (GCC keeps no
#      32-byte stack alignment on Windows);
#   3. under Wine, in a prefix of its own whose user has a non-ASCII name and on
#      a virtual X server of its own (the editor's windows): the GoogleTest
#      suites of the Windows build (the DSP suite on every lane path);
#   4. vanto-host.exe rendering the demo's three settings through the Windows
#      VST 3, VST 2.4 and CLAP deliverables on every lane path the CPU has,
#      compared with the Linux deliverables' renders of the same input;
#   5. states saved on Windows loaded on Linux and back;
#   6. the data folder and the default preset where the plug-in keeps them in
#      the user's profile;
#   7. the setup program: install, update and removal under Wine
#      (scripts/windows-installer-check.sh, in a prefix of its own, run beside
#      the steps above).
#
#   scripts/windows-check.sh [LINUX_BUILD]
#
# LINUX_BUILD (default build) holds the Linux build to compare with; it is
# built when its deliverables are missing. The Wine prefix and every scratch
# file live in a temporary folder, removed at the end with the Wine server.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)
linux_build=${1:-build}
started=$(date +%s)

step() { printf '\n=== %s (%d s)\n' "$*" $(($(date +%s) - started)); }
fail() {
  echo "windows-check: $*" >&2
  exit 1
}

step "Windows libraries"
bash scripts/build-win-deps.sh

step "Cross build (build-win)"
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-win -j "$jobs"
if [ ! -x "$linux_build/out/vanto-host" ]; then
  cmake -S . -B "$linux_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$linux_build" -j "$jobs"
fi

step "Imports and exports of the DLLs"
win_out=$root/build-win/out
linux_out=$root/$linux_build/out
vst3_dll=$win_out/VANTOnogpu.vst3/Contents/x86_64-win/VANTOnogpu.vst3
# The DLLs every Windows has.
allowed_imports="advapi32.dll gdi32.dll kernel32.dll msimg32.dll msvcrt.dll ole32.dll shell32.dll
user32.dll wininet.dll"
check_dll() {
  local dll=$1 expected=$2 kind headers imports exports aligned
  kind=$(file -b "$dll")
  case $kind in
    "PE32+ executable (DLL)"*x86-64*) ;;
    *) fail "$dll is no 64-bit Windows DLL: $kind" ;;
  esac
  headers=$(x86_64-w64-mingw32-objdump -p "$dll")
  imports=$(awk '/DLL Name:/ {print tolower($3)}' <<<"$headers" | sort -u)
  for import in $imports; do
    grep -qw "$import" <<<"$allowed_imports" || fail "$dll imports $import"
  done
  exports=$(sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$headers" |
    awk '/^\t\[/ {print $3}' | sort | xargs)
  [ "$exports" = "$expected" ] || fail "$dll exports \"$exports\", not \"$expected\""
  aligned=$(x86_64-w64-mingw32-objdump -d "$dll" |
    grep -cE 'vmov(aps|apd|dqa|dqa32|dqa64)[[:space:]].*%[yz]mm' || true)
  [ "$aligned" = 0 ] || fail "$dll has $aligned aligned moves of 256- or 512-bit vectors"
  echo "$(basename "$dll"): imports $(xargs <<<"$imports"); exports $exports"
}
check_dll "$vst3_dll" "ExitDll GetPluginFactory InitDll"
check_dll "$win_out/VANTOnogpu-vst2.dll" "VSTPluginMain main"
check_dll "$win_out/VANTOnogpu.clap" "clap_entry"
check_dll "$win_out/VANTOnogpu-aax.aaxplugin" \
  "ACFCanUnloadNow ACFGetClassFactory ACFGetSDKVersion ACFRegisterComponent ACFRegisterPlugin ACFShutdown ACFStartup"
# The VST 2.4 entries by their ordinals: VSTPluginMain 1, main 327 (the
# table's index plus the ordinal base 1).
vst2_headers=$(x86_64-w64-mingw32-objdump -p "$win_out/VANTOnogpu-vst2.dll")
grep -q 'Ordinal Base 1$' <<<"$vst2_headers" || fail "the VST 2.4 DLL's ordinals do not start at 1"
grep -qE '^[[:space:]]+\[ *0\] VSTPluginMain$' <<<"$vst2_headers" || fail "VSTPluginMain is not ordinal 1"
grep -qE '^[[:space:]]+\[ *326\] main$' <<<"$vst2_headers" || fail "main is not ordinal 327"

scratch=$(mktemp -d)
installer_check=
xvfb_pid=
cleanup() {
  if [ -n "$installer_check" ]; then
    kill "$installer_check" 2>/dev/null || true
    wait "$installer_check" 2>/dev/null || true
  fi
  if [ -d "$scratch/wine" ]; then
    WINEPREFIX=$scratch/wine wineserver -k 2>/dev/null || true
  fi
  [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

step "Setup program under Wine, started beside the other checks"
# In a Wine prefix and server of its own; its report follows at the end.
bash scripts/windows-installer-check.sh build-win >"$scratch/installer.log" 2>&1 &
installer_check=$!

step "Wine prefix"
export WINEPREFIX=$scratch/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# The profile folder is named after the user: one with characters of no single
# ANSI code page, so that every file call must go through UTF-16.
export USER="Jörg Ω"
# The display of the editor's windows, started before the Wine server, which
# keeps the display it was started with. Xvfb writes the number of the free
# display it took.
mkfifo "$scratch/display"
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$scratch/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 display_number <"$scratch/display" || fail "Xvfb did not start"
export DISPLAY=":$display_number"
# The Wine server stays up while the checks run (a process then starts in
# about a second). The first start sets the prefix up and starts Wine's
# services; their output goes nowhere, so that they hold no pipe of ours open.
mkdir -p "$WINEPREFIX"
wineserver -p
wineboot -i >/dev/null 2>&1 </dev/null
# A crashing process just ends (the GoogleTest death tests crash on purpose).
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d "" /f \
  >/dev/null 2>&1 </dev/null
# The temporary folder outside the profile, with an ASCII name: GoogleTest
# makes its own temporary files (output capture) through the ANSI calls.
mkdir -p "$scratch/tmp"
for variable in TEMP TMP; do
  wine reg add 'HKCU\Environment' /v $variable /d "$(winepath -w "$scratch/tmp")" /f \
    >/dev/null 2>&1 </dev/null
done
profile="$WINEPREFIX/drive_c/users/$USER/AppData/Local"
[ -d "$profile" ] || fail "Wine made no profile at $profile"

step "GoogleTest suites under Wine"
ctest --test-dir build-win --output-on-failure

step "Renders through the Windows deliverables against the Linux ones"
work=$scratch/work
mkdir -p "$work"
cd "$work"
# (Its text output has Windows line ends.)
win_host() { wine "$win_out/vanto-host.exe" "$@" </dev/null | tr -d '\r'; }
lin_host() { XDG_DATA_HOME=$scratch/linux-data "$linux_out/vanto-host" "$@"; }
win_plugin() {
  case $1 in
    vst3) winepath -w "$win_out/VANTOnogpu.vst3" ;;
    vst2) winepath -w "$win_out/VANTOnogpu-vst2.dll" ;;
    clap) winepath -w "$win_out/VANTOnogpu.clap" ;;
  esac
}
lin_plugin() {
  case $1 in
    vst3) echo "$linux_out/VANTOnogpu.vst3" ;;
    vst2) echo "$linux_out/VANTOnogpu-vst2.so" ;;
    clap) echo "$linux_out/VANTOnogpu.clap" ;;
  esac
}
lin_host generate input.wav --seconds 4
# The demo's settings: NAME OUTPUTS SETTING...
settings=(
  "solo-lmf|2|LMF Solo=On"
  "monitor-mid|2|Monitor Mode=Mid/Sum"
  "multichannel|10|Processing Mode=MultiChannel|CH Route 2=1: 3-4|CH Route 3=2: 5-6|CH Route 4=3: 7-8|CH Route 5=4: 9-10"
)
setting_args() {
  local IFS='|' fields
  read -r -a fields <<<"$1"
  args=(--outputs "${fields[1]}")
  for s in "${fields[@]:2}"; do args+=(--set "$s"); done
}
lanes=(sse2)
grep -qw avx2 /proc/cpuinfo && lanes+=(avx2)
grep -qw avx512f /proc/cpuinfo && lanes+=(avx512)
# Runs FUNCTION FORMAT for the three formats side by side (each process of
# Wine's is mostly one core's work), then shows each one's output in turn and
# fails with FAILURE if any of them failed. (Called plainly, not in a test,
# so that errexit holds in the functions.)
for_each_format() {
  local function=$1 failure=$2 format status=0
  local -A pid
  for format in vst3 vst2 clap; do
    "$function" "$format" >"$function.$format.log" 2>&1 &
    pid[$format]=$!
  done
  for format in vst3 vst2 clap; do
    wait "${pid[$format]}" || status=1
    cat "$function.$format.log"
  done
  [ "$status" = 0 ] || fail "$failure"
}
render() {
  local format=$1 entry name lane
  for entry in "${settings[@]}"; do
    name=${entry%%|*}
    setting_args "$entry"
    lin_host process "$(lin_plugin $format)" --in input.wav --out "lin-$name.$format.wav" "${args[@]}"
    for lane in "${lanes[@]}"; do
      VANTO_SIMD=$lane win_host process "$(win_plugin $format)" --in input.wav \
        --out "win-$name.$format.$lane.wav" "${args[@]}"
      printf '%-13s %-5s %-7s ' "$name" "$format" "$lane"
      lin_host compare "lin-$name.$format.wav" "win-$name.$format.$lane.wav" --tolerance 1e-9
    done
  done
}
for_each_format render "a Windows render differs from the Linux one"

step "States across the platforms"
states() {
  local format=$1
  setting_args "${settings[2]}"
  win_host process "$(win_plugin $format)" "${args[@]}" --save-state "win.$format.state"
  lin_host process "$(lin_plugin $format)" "${args[@]}" --save-state "lin.$format.state"
  cmp -s "win.$format.state" "lin.$format.state" ||
    fail "the $format states of the same settings differ between Windows and Linux"
  setting_args "${settings[1]}"
  lin_host process "$(lin_plugin $format)" "${args[@]}" --save-state "lin-mid.$format.state"
  # Loaded on the other platform, each state renders as its settings do there.
  setting_args "${settings[2]}"
  lin_host process "$(lin_plugin $format)" --load-state "win.$format.state" --in input.wav \
    --outputs 10 --out "lin-from-win.$format.wav"
  printf 'Windows state on Linux, %-5s ' "$format"
  lin_host compare "lin-multichannel.$format.wav" "lin-from-win.$format.wav"
  win_host process "$(win_plugin $format)" --load-state "lin-mid.$format.state" --in input.wav \
    --outputs 2 --out "win-from-lin.$format.wav"
  printf 'Linux state on Windows, %-5s ' "$format"
  lin_host compare "lin-monitor-mid.$format.wav" "win-from-lin.$format.wav" --tolerance 1e-9
}
for_each_format states "a state did not carry over between Windows and Linux"

step "Data folder and default preset in the Wine user's profile"
data=$profile/VANTOnogpu
for folder in "$data" "$data/VST3" "$data/VST2" "$data/CLAP"; do
  [ -d "$folder" ] || fail "no folder $folder"
done
# "Save to default" from the plug-in menu of the headless editor: the menu
# button, then the menu's last item.
win_host editor "$(win_plugin vst3)" --set "LMF Solo=On" --click 45,105 --click 120,386 >/dev/null
[ -f "$data/VST3/default.mtp" ] || fail "no default preset in $data/VST3"
grep -q '<Param name="LMF Solo" val="1.000000" />' "$data/VST3/default.mtp" ||
  fail "the default preset does not hold the setting"
# A new instance starts from it.
win_host params "$(win_plugin vst3)" | grep -qE '^ +[0-9]+ +LMF Solo +On$' ||
  fail "a new instance does not start from the default preset"
find "$data" | sed "s|^$WINEPREFIX/||"

step "Setup program: install, update and removal"
installer_status=0
wait "$installer_check" || installer_status=$?
installer_check=
cat "$scratch/installer.log"
[ "$installer_status" = 0 ] || fail "the setup program's check failed"

step "Windows part done in $(($(date +%s) - started)) s"
