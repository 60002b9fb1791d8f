#!/usr/bin/env bash
# Checks the deliverables in Debian's Ardour 7, headless:
#   1. Ardour's VST 3 and VST 2 scanners scan each one; the cache file they
#      write must name "VANTOnogpu" by "Marlowtone" with its unique ID and
#      channel counts; Ardour's LV2 discovery (no scanner: it reads the
#      bundle's Turtle) must list the LV2 plug-in by its URI with its
#      channel counts;
#   2. a session on the "None (Dummy)" backend, at 48 kHz and at 11025 Hz,
#      gets the plug-in on a track, sets a parameter, rolls while it records
#      the track's input and output, and is saved; the recorded output must be
#      finite and at the level the setting gives (checked with vanto-host);
#   3. a second run reloads the 48 kHz session, finds the parameter restored
#      from the plug-in's state, and rolls again.
# Usage: scripts/ardour-check.sh OUTDIR (the folder holding VANTOnogpu.vst3,
# VANTOnogpu-vst2.so, VANTOnogpu.lv2 and vanto-host). Exits non-zero when any check fails.
#
# scripts/ardour-check.sh --installed PREFIX checks installed plug-ins instead
# (scripts/install-check.sh, after installing the package): with a fresh HOME
# and XDG folders and no plug-in path variables, Ardour must find
# PREFIX/lib/vst3/VANTOnogpu.vst3, PREFIX/lib/vst/VANTOnogpu-vst2.so and
# PREFIX/lib/lv2/VANTOnogpu.lv2 in the folders it searches by default, its
# scanners must read them as in step 1, and its plug-in list must then hold
# all three, each of which must load on a track.
set -euo pipefail

usage() {
  echo "usage: $0 OUTDIR | $0 --installed PREFIX" >&2
  exit 2
}
root=$(cd "$(dirname "$0")/.." && pwd)
installed=0
if [ $# -eq 2 ] && [ "$1" = --installed ]; then
  installed=1
  prefix=$2
  vst3_bundle="$prefix/lib/vst3/VANTOnogpu.vst3"
  vst2_library="$prefix/lib/vst/VANTOnogpu-vst2.so"
  lv2_bundle="$prefix/lib/lv2/VANTOnogpu.lv2"
  required=("$vst3_bundle/Contents/x86_64-linux/VANTOnogpu.so" "$vst2_library"
    "$lv2_bundle/VANTOnogpu.so")
elif [ $# -eq 1 ] && [ "${1#-}" = "$1" ]; then
  outdir=$(cd "$1" && pwd)
  vst3_bundle="$outdir/VANTOnogpu.vst3"
  vst2_library="$outdir/VANTOnogpu-vst2.so"
  lv2_bundle="$outdir/VANTOnogpu.lv2"
  host_tool="$outdir/vanto-host"
  required=("$vst3_bundle/Contents/x86_64-linux/VANTOnogpu.so" "$vst2_library"
    "$lv2_bundle/VANTOnogpu.so" "$lv2_bundle/manifest.ttl" "$host_tool")
else
  usage
fi
for f in "${required[@]}"; do
  if [ ! -f "$f" ]; then
    echo "ardour-check: $f is missing" >&2
    exit 1
  fi
done

ardour_lib=/usr/lib/ardour7
if [ ! -x "$ardour_lib/ardour-vst3-scanner" ] || [ ! -x "$ardour_lib/ardour-vst-scanner" ] ||
   ! command -v ardour7-lua >/dev/null; then
  WITH_ARDOUR=1 bash "$root/scripts/install-deps.sh"
fi

# Everything Ardour and the plug-in write goes to a scratch folder: a fresh
# scan cache, configuration, plug-in data folder and the sessions.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CACHE_HOME="$work/cache" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
mkdir -p "$XDG_CACHE_HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
if [ $installed -eq 1 ]; then
  # Nothing points Ardour at the plug-ins: it has to search its own folders.
  export HOME="$work/home"
  mkdir -p "$HOME"
  unset VST3_PATH LXVST_PATH LXVST_PLUGINS VST_PATH VST_PLUGINS VST2_PATH LV2_PATH CLAP_PATH
else
  export VST3_PATH="$work/vst3" LXVST_PATH="$work/vst2" LV2_PATH="$work/lv2"
  mkdir -p "$VST3_PATH" "$LXVST_PATH" "$LV2_PATH"
  # Copies keep Ardour away from the build's other files and leave the build's
  # time stamps alone. The scan cache is stamped in whole seconds, so a library
  # written in the second of the scan would count as stale: backdate it.
  cp -a "$vst3_bundle" "$VST3_PATH/"
  cp -a "$vst2_library" "$LXVST_PATH/"
  cp -a "$lv2_bundle" "$LV2_PATH/"
  find "$work" -name '*.so' -exec touch -d '-1 min' {} +
  vst3_bundle="$VST3_PATH/VANTOnogpu.vst3"
  vst2_library="$LXVST_PATH/VANTOnogpu-vst2.so"
  lv2_bundle="$LV2_PATH/VANTOnogpu.lv2"
fi

failures=0
pass() { echo "  ok   $*"; }
fail() {
  echo "  FAIL $*"
  failures=$((failures + 1))
}

# expect_attribute FILE NAME VALUE: the cache file carries NAME="VALUE".
expect_attribute() {
  if grep -q " $2=\"$3\"" "$1"; then pass "$2=\"$3\""; else fail "$2 is not \"$3\" in $1"; fi
}

# scan LABEL SCANNER TARGET CACHE-GLOB: runs the scanner and prints the cache file.
scan() {
  local label=$1 scanner=$2 target=$3 glob=$4 log="$work/scan-$1.log"
  if ! LD_LIBRARY_PATH="$ardour_lib" timeout 120 "$ardour_lib/$scanner" -f "$target" >"$log" 2>&1; then
    fail "$scanner exited with an error on $target"
    sed 's/^/       /' "$log" >&2
  fi
  local caches=("$XDG_CACHE_HOME"/ardour7/vst/$glob)
  if [ ${#caches[@]} -ne 1 ] || [ ! -f "${caches[0]}" ]; then
    fail "$scanner wrote no cache file for $target"
    sed 's/^/       /' "$log" >&2
    return 1
  fi
  pass "$scanner wrote ${caches[0]##*/}"
  scan_cache=${caches[0]}
}

# luasession SCRIPT: runs a Lua script in Ardour's headless session tool and
# returns its exit status. Under gdb (when present) a crash prints the
# crashing thread's backtrace after a "received signal" line, status 139.
luasession() {
  local env=(LD_LIBRARY_PATH="$ardour_lib" ARDOUR_DATA_PATH=/usr/share/ardour7
    ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH="$ardour_lib" VAMP_PATH="$ardour_lib/vamp")
  if command -v gdb >/dev/null; then
    cat >"$work/crash.gdb" <<'GDB'
set pagination off
run
if $_isvoid($_exitcode)
  bt 40
  kill
  quit 139
else
  quit $_exitcode
end
GDB
    env "${env[@]}" timeout 240 gdb -q -batch -x "$work/crash.gdb" --args "$ardour_lib/luasession" "$1"
  else
    env "${env[@]}" timeout 180 "$ardour_lib/luasession" "$1"
  fi
}

# run_lua LABEL SCRIPT [FOLDER]: runs a script in Ardour; a Lua error, a hang, a
# crash or an error line from Ardour fails the check. A crash whose backtrace
# does not reach the plug-in is Ardour's own: it is shown, FOLDER (what the
# script creates) is removed and the script runs once more.
run_lua() {
  local label=$1 script=$2 folder=${3:-} log="$work/lua-$1.log" status attempt
  for attempt in 1 2; do
    status=0
    luasession "$script" >"$log" 2>&1 || status=$?
    if grep -q 'received signal' "$log"; then
      [ $status -eq 0 ] && status=139
      if [ $attempt -eq 1 ] && ! sed -n '/received signal/,$p' "$log" | grep -q "VANTOnogpu\|$root"; then
        echo "  note Ardour crashed outside the plug-in in $label; backtrace, then one more run:"
        sed -n '/received signal/,$p' "$log" | sed 's/^/       /'
        [ -n "$folder" ] && rm -rf "$folder"
        continue
      fi
    fi
    break
  done
  grep '^  ok ' "$log" || true
  if [ $status -ne 0 ]; then
    fail "ardour7-lua $label exited with status $status"
    grep -v '^  ok ' "$log" | sed 's/^/       /' >&2
  elif grep -q '^\[ERROR\]' "$log"; then
    fail "Ardour reported errors in $label:"
    grep '^\[ERROR\]' "$log" | sed 's/^/       /' >&2
  fi
}

# session_scripts TYPE SESSION RATE: writes the two Lua scripts for a plug-in
# type at a sample rate. The first one records what the track puts out.
#
# The input is the Dummy backend's "Sine Wave 1K, 1/3 Oct" device, which gives
# each capture port a sine a third of an octave from the next: ports 1 and 2
# carry about 400 and 500 Hz. The plug-in's track, with strict I/O on (as the
# README tells users for stereo monitoring), and a "Dry" track both take those
# two ports; a "Wet" track takes the plug-in track's outputs. Both "Dry" and
# "Wet" are recorded while the session rolls with "LMF Solo" on.
session_scripts() {
  local type=$1 session=$2 rate=$3
  local common="
local function check(ok, what)
  if not ok then error('FAILED: ' .. what) end
  print('  ok   ' .. what)
end
-- Ardour's number of the control parameter with this label. Labels belong to
-- ports, and an LV2 plug-in's ports include its audio ports: the n-th
-- control parameter is port nth_parameter(n).
local function param_index(plug, label)
  for n = 0, plug:parameter_count() - 1 do
    local port = plug:nth_parameter(n, true)
    if plug:parameter_label(port) == label then return n end
  end
  return nil
end
local function roll(seconds)
  Session:request_roll(ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(math.floor(seconds * 1000000))
  local rolling, position = Session:transport_rolling(), Session:transport_sample()
  Session:request_stop(false, false, ARDOUR.TransportRequestSource.TRS_UI)
  ARDOUR.LuaAPI.usleep(300000)
  return rolling, position
end
local function new_track(name)
  local tracks = Session:new_audio_track(2, 2, nil, 1, name, ARDOUR.PresentationInfo.max_order,
                                         ARDOUR.TrackMode.Normal, true, false)
  check(tracks:size() == 1, 'stereo track \"' .. name .. '\" added')
  return tracks:front()
end
local backend = AudioEngine:set_backend('None (Dummy)', '', '')
"
  cat >"$work/create-$type-$rate.lua" <<LUA
$common
check(backend:set_device_name('Sine Wave 1K, 1/3 Oct') == 0, 'sine generator chosen as the input')
check(create_session('$session', 'check', $rate) ~= nil, 'session created on the None (Dummy) backend')
check(Session:nominal_sample_rate() == $rate, 'session runs at $rate Hz')
local track = new_track('T')
track:set_strict_io(true)
local dry, wet = new_track('Dry'), new_track('Wet')
local p = ARDOUR.LuaAPI.new_plugin(Session, 'VANTOnogpu', ARDOUR.PluginType.$type, '')
check(not p:isnil(), 'VANTOnogpu ($type) instantiated from the scan cache')
check(track:add_processor_by_index(p, 0, nil, true) == 0, 'plug-in inserted on the track')
check(track:n_outputs():n_audio() == 2, 'with strict I/O the track keeps two outputs')
local plug = p:to_insert():plugin(0)
check(plug:name() == 'VANTOnogpu' and plug:maker() == 'Marlowtone', 'it reports VANTOnogpu by Marlowtone')
local solo = param_index(plug, 'LMF Solo')
check(solo ~= nil and param_index(plug, 'Processing Mode') ~= nil, 'parameters "LMF Solo" and "Processing Mode" listed')
check(ARDOUR.LuaAPI.set_processor_param(p, solo, 1), '"LMF Solo" set to On')

for _, t in ipairs({track, dry, wet}) do t:input():disconnect_all(nil) end
for i = 0, 1 do
  local capture = 'system:capture_' .. (i + 1)
  check(track:input():audio(i):connect(capture) == 0 and dry:input():audio(i):connect(capture) == 0,
        capture .. ' feeds the plug-in track and "Dry"')
  check(wet:input():audio(i):connect(track:output():audio(i):name()) == 0,
        'plug-in track output ' .. (i + 1) .. ' feeds "Wet"')
end
track:monitoring_control():set_value(ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
for _, t in ipairs({dry, wet}) do
  t:rec_enable_control():set_value(1, PBD.GroupControlDisposition.NoGroup)
end
Session:maybe_enable_record(false)
local rolling, position = roll(1.5)
check(rolling and position > 0, 'transport rolled through the plug-in to sample ' .. position)
check(not Session:actively_recording(), 'recording stopped')
check(p:active(), 'plug-in still active after rolling')
check(Session:save_state('', false, false, false, false, false) == 0, 'session saved')
close_session()
LUA
  cat >"$work/reload-$type-$rate.lua" <<LUA
$common
check(load_session('$session', 'check') ~= nil, 'saved session reloaded')
local track = Session:route_by_name('T')
check(not track:isnil(), 'track found')
local p = track:nth_plugin(0)
check(not p:isnil() and p:display_name() == 'VANTOnogpu', 'VANTOnogpu ($type) back on the track')
local plug = p:to_insert():plugin(0)
local value = ARDOUR.LuaAPI.get_processor_param(p, param_index(plug, 'LMF Solo'), true)
check(value == 1, 'state restored: "LMF Solo" is On')
local rolling, position = roll(1.0)
check(rolling and position > 0, 'reloaded session rolled to sample ' .. position)
close_session()
LUA
}

# check_recording SESSION: the "Wet" take must be finite on both channels and,
# with "LMF Solo" on, carry the two tones (inside the band from 200 to 700 Hz)
# a little below the "Dry" take: between 4 and 0.5 dB down. Silence, NaN, a
# setting left unapplied or a track that sends its outputs elsewhere all fail.
check_recording() {
  local session=$1 side dry wet levels
  for side in L R; do
    dry=$(find "$session/interchange" -name "*Dry*%$side.wav" | head -n 1)
    wet=$(find "$session/interchange" -name "*Wet*%$side.wav" | head -n 1)
    if [ -z "$dry" ] || [ -z "$wet" ]; then
      fail "no recorded takes of channel $side in $session"
      continue
    fi
    if ! levels=$("$host_tool" levels "$dry" "$wet" 2>&1); then
      fail "vanto-host could not read the takes of channel $side: $levels"
      continue
    fi
    if grep -q 'non-finite' <<<"$levels"; then
      fail "the plug-in's output on channel $side holds NaN or infinite samples:"
      sed 's/^/       /' <<<"$levels" >&2
      continue
    fi
    # The rms figures of the two files, in order.
    if awk '/ rms /{ for (i = 1; i < NF; ++i) if ($i == "rms") v[n++] = $(i + 1) }
            END { d = v[0]; w = v[1]
                  printf "  ..   channel %s: dry %.1f dBFS, wet %.1f dBFS (%+.2f dB)\n", side, d, w, w - d
                  exit !(n == 2 && d > -30 && w - d >= -4 && w - d <= -0.5) }' side="$side" <<<"$levels"; then
      pass "channel $side recorded finite and at the level expected"
    else
      fail "channel $side of the plug-in's output is not at the level expected"
    fi
  done
}

# check_vst3_cache / check_vst2_cache: the scanners read the plug-in as it is.
check_vst3_cache() {
  echo "-- VST 3: $vst3_bundle"
  if scan vst3 ardour-vst3-scanner "$vst3_bundle" '*.v3i'; then
    expect_attribute "$scan_cache" name VANTOnogpu
    expect_attribute "$scan_cache" vendor Marlowtone
    expect_attribute "$scan_cache" uid 0DE7AEF2DE004E4F4D5457514D543734 # ends in "MTWQ" "MT74"
    expect_attribute "$scan_cache" n_inputs 2     # stereo main input
    expect_attribute "$scan_cache" n_aux_inputs 2 # stereo side chain
    expect_attribute "$scan_cache" n_outputs 2    # stereo main output
    expect_attribute "$scan_cache" n_aux_outputs 8 # four more stereo outputs
  fi
}
check_vst2_cache() {
  echo "-- VST 2.4: $vst2_library"
  if scan vst2 ardour-vst-scanner "$vst2_library" '*.v2i'; then
    expect_attribute "$scan_cache" name VANTOnogpu
    expect_attribute "$scan_cache" creator Marlowtone
    expect_attribute "$scan_cache" id 1297364788 # "MT74"
    expect_attribute "$scan_cache" n_inputs 4
    expect_attribute "$scan_cache" n_outputs 10
    expect_attribute "$scan_cache" can_process_replace 1
  fi
}

# check_lv2_listing: Ardour has no LV2 scanner; its plug-in list, read from
# the bundles on its LV2 path at a session's start, must hold the plug-in.
check_lv2_listing() {
  echo "-- LV2: $lv2_bundle"
  cat >"$work/lv2-list.lua" <<LUA
local function check(ok, what)
  if not ok then error('FAILED: ' .. what) end
  print('  ok   ' .. what)
end
AudioEngine:set_backend('None (Dummy)', '', '')
check(create_session('$work/session-lv2-list', 'list', 48000) ~= nil, 'session created')
local found = 0
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.LV2 and p.name == 'VANTOnogpu' then
    found = found + 1
    check(p.creator == 'Marlowtone', 'LV2 plug-in listed, by Marlowtone')
    check(p.unique_id == 'https://www.marlowtone.example/plugins/VANTOnogpu', 'its URI: ' .. p.unique_id)
    -- An equaliser, as the VST 3 plug-in's "Fx|EQ": Ardour lists the class
    -- with the effects (a utility would be listed apart).
    check(p.category == 'Equaliser Plugin', 'its class: ' .. p.category)
    -- Main and side-chain inputs, the five output pairs.
    check(p.n_inputs:n_audio() == 4 and p.n_outputs:n_audio() == 10,
          'its audio inputs and outputs: ' .. p.n_inputs:n_audio() .. ' and ' .. p.n_outputs:n_audio())
  end
end
check(found == 1, 'exactly one LV2 plug-in VANTOnogpu listed')
close_session()
LUA
  run_lua lv2-list "$work/lv2-list.lua"
}

# finish: the verdict.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "== Ardour check FAILED: $failures problem(s)"
    exit 1
  fi
  echo "== Ardour check passed"
  exit 0
}

if [ $installed -eq 1 ]; then
  # A session start makes Ardour search its plug-in folders; the headless
  # session tool scans nothing itself and logs each new file it found as not
  # yet scanned (scan-result 1). Ardour's GUI scans such files with the same
  # scanners, which is what follows.
  cat >"$work/discover.lua" <<LUA
AudioEngine:set_backend('None (Dummy)', '', '')
if create_session('$work/session-discover', 'discover', 48000) == nil then error('no session') end
close_session()
LUA
  echo "== Ardour: finding the installed plug-ins in its default folders"
  run_lua discover "$work/discover.lua"
  scan_log="$XDG_CONFIG_HOME/ardour7/plugin_metadata/scan_log"
  for entry in "VST3 $vst3_bundle" "LXVST $vst2_library"; do
    if [ -f "$scan_log" ] && grep -q "type=\"${entry%% *}\" path=\"${entry#* }\"" "$scan_log"; then
      pass "Ardour found ${entry#* } (${entry%% *})"
    else
      fail "Ardour did not find ${entry#* } (${entry%% *}) in its default folders"
    fi
  done
  echo "== Ardour: scanning"
  check_vst3_cache
  check_vst2_cache
  check_lv2_listing
  cat >"$work/list.lua" <<LUA
local function check(ok, what)
  if not ok then error('FAILED: ' .. what) end
  print('  ok   ' .. what)
end
AudioEngine:set_backend('None (Dummy)', '', '')
check(create_session('$work/session-list', 'list', 48000) ~= nil, 'session created')
local found = {}
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.name == 'VANTOnogpu' then
    print('  ..   listed: ' .. p.name .. ' by ' .. p.creator .. ', ' .. p.path)
    found[p.path] = p.type
  end
end
check(found['$vst3_bundle/Contents/x86_64-linux/VANTOnogpu.so'] == ARDOUR.PluginType.VST3,
      'VST 3 plug-in listed from $vst3_bundle')
check(found['$vst2_library'] == ARDOUR.PluginType.LXVST, 'VST 2.4 plug-in listed from $vst2_library')
local lv2 = nil
for p in ARDOUR.LuaAPI.list_plugins():iter() do
  if p.type == ARDOUR.PluginType.LV2 and p.name == 'VANTOnogpu' then lv2 = p end
end
check(lv2 ~= nil, 'LV2 plug-in listed (Ardour reads $lv2_bundle from its default LV2 folders)')
local tracks = Session:new_audio_track(2, 2, nil, 3, 'T', ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false)
local types = {ARDOUR.PluginType.VST3, ARDOUR.PluginType.LXVST, ARDOUR.PluginType.LV2}
local labels = {'VST 3', 'VST 2.4', 'LV2'}
local i = 1
for t in tracks:iter() do
  local p = ARDOUR.LuaAPI.new_plugin(Session, 'VANTOnogpu', types[i], '')
  check(not p:isnil() and t:add_processor_by_index(p, 0, nil, true) == 0,
        labels[i] .. ' plug-in loaded on a track')
  i = i + 1
end
close_session()
LUA
  echo "== Ardour: its plug-in list"
  run_lua list "$work/list.lua"
  finish
fi

echo "== Ardour: scanning"
check_vst3_cache
check_vst2_cache
check_lv2_listing

for type in VST3 LXVST LV2; do
  for rate in 48000 11025; do
    echo "== Ardour: session with the $type plug-in at $rate Hz"
    session="$work/session-$type-$rate"
    session_scripts "$type" "$session" "$rate"
    run_lua "create-$type-$rate" "$work/create-$type-$rate.lua" "$session"
    check_recording "$session"
    # The state is checked once per type.
    if [ "$rate" = 48000 ]; then run_lua "reload-$type-$rate" "$work/reload-$type-$rate.lua"; fi
  done
done

echo "== Ardour: the plug-in's data folder"
for sub in VST3 VST2 LV2; do
  if [ -d "$XDG_DATA_HOME/VANTOnogpu/$sub" ]; then
    pass "preset folder VANTOnogpu/$sub created under XDG_DATA_HOME"
  else
    fail "no preset folder VANTOnogpu/$sub under XDG_DATA_HOME"
  fi
done

finish
