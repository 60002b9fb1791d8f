#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang and runs each for SECONDS
# (default 30). Each run starts from the target's seeds (fuzz/corpus/<target>)
# and a working corpus in the build folder, uses fuzz/dicts/<target>.dict when
# present, and first replays every kept crash input of fuzz/regressions/<target>.
# Exits non-zero when a target fails to build, a kept input fails again, or a
# run finds a crash (its input is left under <build>/artifacts/<target>/).
#
#   scripts/run-fuzzers.sh [SECONDS]      (VANTO_FUZZ_BUILD sets the build folder)
set -euo pipefail

seconds=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VANTO_FUZZ_BUILD:-$root/build-fuzz}
jobs=$(nproc)

mkdir -p "$build"
cmake -S "$root" -B "$build" -G Ninja -DVANTO_FUZZ=ON -DVANTO_TESTS=OFF -DVANTO_BENCH=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  >"$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }

targets=()
for source in "$root"/fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" --parallel "$jobs" --target "${targets[@]}"

status=0
summary=()
for target in "${targets[@]}"; do
  binary=$build/fuzz/$target
  regressions=$root/fuzz/regressions/$target
  if [ -d "$regressions" ] && [ -n "$(ls -A "$regressions")" ]; then
    if ! "$binary" "$regressions"/* >"$build/$target.regressions.log" 2>&1; then
      echo "$target: a kept crash input fails again (see $build/$target.regressions.log)"
      status=1
    fi
  fi

  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target/
  mkdir -p "$corpus" "$artifacts"
  args=(-max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$artifacts")
  [ -f "$root/fuzz/dicts/$target.dict" ] && args+=(-dict="$root/fuzz/dicts/$target.dict")
  dirs=("$corpus")
  [ -d "$root/fuzz/corpus/$target" ] && dirs+=("$root/fuzz/corpus/$target")

  log=$build/$target.log
  if "$binary" "${args[@]}" "${dirs[@]}" >"$log" 2>&1; then
    result=ok
  else
    result="FAILED (see $log and $artifacts)"
    status=1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  summary+=("$target: ${runs:-?} runs in ${seconds} s, $result")
done

printf '%s\n' "${summary[@]}"
exit $status
