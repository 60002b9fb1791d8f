#!/usr/bin/env bash
# What the demo builds: its configuration (scripts/demo.sh --configure) builds
# exactly the deliverables and the programs the demo and the install rules
# use, and whatever those need to be built, compiles nothing of the tests,
# benchmarks or fuzzers, and does not look for their libraries (the demo's
# package set does not have them).
# Usage: demo-build-set.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build="$work/build"

# The programs and libraries the build links, as paths in the build folder.
expected() {
  cat <<'LIST'
out/VANTOnogpu-aax.so
out/VANTOnogpu-vst2.so
out/VANTOnogpu.clap
out/VANTOnogpu.lv2/VANTOnogpu.so
out/VANTOnogpu.lv2/VANTOnogpu_ui.so
out/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so
out/vanto-host
out/vanto-param-table
out/vantonogpu
tools/embed-resources/embed-resources
tools/lv2-turtle/vanto-lv2-turtle
LIST
}

failures=0
if ! (cd "$src" && bash scripts/demo.sh --configure "$build") >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL the demo's configuration failed"
  exit 1
fi
ninja -C "$build" -t commands all >"$work/commands"

# Linked files: the outputs of the commands that compile nothing.
grep -v ' -c ' "$work/commands" | grep -oE ' -o [^ ]+' | sed 's/^ -o //' |
  grep -v '\.o$' | sort -u >"$work/linked" || true
if diffs=$(diff <(expected) "$work/linked"); then
  echo "ok   links $(wc -l <"$work/linked") programs and libraries, those of the list"
else
  echo "FAIL links other programs or libraries than the list (< missing, > more):"
  grep '^[<>]' <<<"$diffs" | sed 's/^/       /'
  failures=$((failures + 1))
fi

compiled=$(grep -c ' -c ' "$work/commands" || true)
others=$(grep ' -c ' "$work/commands" | grep -oE ' -c [^ ]+' |
  grep -E "^ -c ($src/)?(tests|bench|fuzz)/" || true)
if [ -z "$others" ]; then
  echo "ok   compiles $compiled sources, none of the tests, benchmarks or fuzzers"
else
  echo "FAIL compiles sources of the tests, benchmarks or fuzzers:"
  sed 's/^ -c /       /' <<<"$others"
  failures=$((failures + 1))
fi

if grep -qiE '^(GTest|benchmark)_DIR:' "$build/CMakeCache.txt"; then
  echo "FAIL the configuration looks for GoogleTest or Google Benchmark"
  failures=$((failures + 1))
else
  echo "ok   GoogleTest and Google Benchmark not looked for"
fi
[ "$failures" -eq 0 ]
