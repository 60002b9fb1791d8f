#!/usr/bin/env bash
# The first command: installs the Debian packages the demo needs (not those of
# the tests), builds into build/ the deliverables and the programs the demo
# runs (no tests, no benchmarks), and shows them: what each deliverable
# exports, the parameter table of a fresh instance, and a test signal rendered
# with three settings through the VST 3, the VST 2.4 and the CLAP deliverable
# with the command-line host and through the LV2 bundle with Debian's
# lv2apply, all one frame per call, with a level summary of every output, the
# renders of each setting compared sample for sample, and a picture of the
# editor with each setting at scale 1.0.
#   bash scripts/demo.sh                         all of it
#   bash scripts/demo.sh --configure DIR         only the demo's configuration, into DIR
#   bash scripts/demo.sh --show OUTDIR DEMODIR   only the show, from the deliverables in
#                                                OUTDIR, its files into DEMODIR
# (the last two are what the tests of the demo run).
set -euo pipefail
cd "$(dirname "$0")/.."

# configure DIR: the demo's build folder, with the tests and benchmarks left out.
configure() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTO_TESTS=OFF \
    -DVANTO_BENCH=OFF >/dev/null
}

out=build/out
demo=build/demo
case "${1:-}" in
  --configure)
    [ $# -eq 2 ] || { echo "usage: $0 --configure DIR" >&2; exit 2; }
    configure "$2"
    exit 0
    ;;
  --show)
    [ $# -eq 3 ] || { echo "usage: $0 --show OUTDIR DEMODIR" >&2; exit 2; }
    out=$2
    demo=$3
    ;;
  "")
    bash scripts/install-deps.sh --demo
    configure build
    cmake --build build -j "$(nproc)"
    ;;
  *)
    echo "usage: $0 [--configure DIR | --show OUTDIR DEMODIR]" >&2
    exit 2
    ;;
esac

# The plug-in's data folder (settings, default preset) goes to a scratch folder.
XDG_DATA_HOME="$(mktemp -d)"
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT

for lib in "$out/VANTOnogpu-aax.so" "$out/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so" \
           "$out/VANTOnogpu-vst2.so" "$out/VANTOnogpu.clap" \
           "$out/VANTOnogpu.lv2/VANTOnogpu.so" "$out/VANTOnogpu.lv2/VANTOnogpu_ui.so"; do
  echo "== $lib exports:"
  if [ -f "$lib" ]; then nm -D --defined-only "$lib" | awk '{print "   " $3}'; else echo "   (not built)"; fi
done
echo
echo "== Parameters of a fresh instance:"
"$out/vanto-param-table"

# --- Demo render ---
host="$out/vanto-host"
mkdir -p "$demo"
echo
echo "== Demo render (files in $demo; levels in dBFS from 0.25 s on; each tone lies in one band;"
echo "   beside each WAV file the plug-in's editor as it shows that setting, at scale 1.0)"
"$host" generate "$demo/input.wav" --seconds 4
echo "-- input.wav: tones at 80, 400, 1300, 4500 and 14000 Hz, -20 dBFS each, over pink-ish noise;"
echo "   the 4500 Hz tone is in opposite phase on the two channels (side only)"
"$host" levels "$demo/input.wav" | tail -n +2

# Every render runs one frame per call, as lv2apply runs the LV2 plug-in, so
# that the renders of one setting can be compared sample for sample.
# render FORMAT PLUGIN NAME OUTPUTS DESCRIPTION SETTING...
render() {
  local format=$1 plugin=$2 name=$3 outputs=$4 description=$5
  shift 5
  local file="$demo/$name.$format.wav" args=()
  for setting in "$@"; do args+=(--set "$setting"); done
  echo "-- $file (editor: $demo/$name.$format.png): $description"
  "$host" process "$plugin" --in "$demo/input.wav" --out "$file" --outputs "$outputs" --block 1 \
    --levels "${args[@]}"
  "$host" editor "$plugin" --scale 1 --png "$demo/$name.$format.png" "${args[@]}" >/dev/null
}

settings=(solo-lmf monitor-mid multichannel)
formats=()
for format in vst3 vst2 clap; do
  case $format in
    vst3) plugin="$out/VANTOnogpu.vst3" ;;
    vst2) plugin="$out/VANTOnogpu-vst2.so" ;;
    clap) plugin="$out/VANTOnogpu.clap" ;;
  esac
  echo
  echo "== Through $plugin"
  if [ ! -e "$plugin" ]; then echo "   (not built)"; continue; fi
  formats+=("$format")
  render $format "$plugin" solo-lmf 2 "\"LMF Solo\" On: only the 400 Hz tone is left" \
    "LMF Solo=On"
  render $format "$plugin" monitor-mid 2 "\"Monitor Mode\" \"Mid/Sum\": both outputs alike, the side-only 4500 Hz tone gone" \
    "Monitor Mode=Mid/Sum"
  render $format "$plugin" multichannel 10 "\"Processing Mode\" \"MultiChannel\", band k to outputs 2k-1 and 2k" \
    "Processing Mode=MultiChannel" "CH Route 2=1: 3-4" "CH Route 3=2: 5-6" "CH Route 4=3: 7-8" \
    "CH Route 5=4: 9-10"
done

# The LV2 bundle through Debian's lv2apply: it reads every input (main and side
# chain) from one file, writes every output, and runs the plug-in one frame per
# call. Its editor is the one pictured above.
lv2_uri=https://www.marlowtone.example/plugins/VANTOnogpu
echo
echo "== Through $out/VANTOnogpu.lv2 ($lv2_uri) with lv2apply"
if [ -f "$out/VANTOnogpu.lv2/manifest.ttl" ]; then
  formats+=(lv2)
  # LV2_PATH names a folder with the bundle alone.
  lv2_path="$XDG_DATA_HOME/lv2"
  mkdir -p "$lv2_path"
  ln -s "$(cd "$out/VANTOnogpu.lv2" && pwd)" "$lv2_path/VANTOnogpu.lv2"
  "$host" generate "$demo/input-4ch.wav" --seconds 4 --channels 4
  echo "-- input-4ch.wav: input.wav followed by a silent side chain"

  # render_lv2 NAME DESCRIPTION PORT VALUE [PORT VALUE]...
  render_lv2() {
    local name=$1 description=$2 args=()
    shift 2
    while [ $# -ge 2 ]; do
      args+=(-c "$1" "$2")
      shift 2
    done
    local file="$demo/$name.lv2.wav"
    echo "-- $file: $description"
    LV2_PATH="$lv2_path" lv2apply -i "$demo/input-4ch.wav" -o "$file" "${args[@]}" "$lv2_uri"
    "$host" levels "$file" | tail -n +2
  }
  render_lv2 solo-lmf "lmf_solo 1: only the 400 Hz tone is left (outputs 3 to 10 silent)" lmf_solo 1
  render_lv2 monitor-mid "monitor_mode 3 (Mid/Sum): both outputs alike, the side-only 4500 Hz tone gone" \
    monitor_mode 3
  render_lv2 multichannel "processing_mode 5 (MultiChannel), band k to outputs 2k-1 and 2k" \
    processing_mode 5 ch_route_2 1 ch_route_3 2 ch_route_4 3 ch_route_5 4
else
  echo "   (not built)"
fi

# Each render against the VST 2.4 deliverable's of the same setting, over the
# channels both have (lv2apply writes all ten outputs).
if [[ " ${formats[*]} " == *" vst2 "* ]] && [ ${#formats[@]} -gt 1 ]; then
  echo
  echo "== The renders of each setting against the VST 2.4 deliverable's"
  differ=0
  for name in "${settings[@]}"; do
    for format in "${formats[@]}"; do
      [ "$format" != vst2 ] || continue
      printf -- '-- %s.%s.wav: ' "$name" "$format"
      "$host" compare "$demo/$name.vst2.wav" "$demo/$name.$format.wav" || differ=1
    done
  done
  if [ $differ -ne 0 ]; then
    echo "Some renders differ from the VST 2.4 deliverable's." >&2
    exit 1
  fi
fi
