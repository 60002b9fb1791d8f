#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
#   1. the normal build (deliverables, tools, tests, benchmarks) and all tests;
#   2. the same tests under AddressSanitizer and UndefinedBehaviorSanitizer;
#   3. the tests that involve threads under ThreadSanitizer;
#   4. each fuzzer for a short run, when clang is present;
#   5. Debian's Ardour scanning and running both deliverables;
#   6. the install rules, the per-user install and the Debian package (as root
#      also installing it, Ardour finding it, and removing it);
#   7. the Windows deliverables: cross-built, their tests under Wine, their
#      renders and states against the Linux ones (scripts/windows-check.sh).
# The editor's window tests start a virtual X server (Xvfb) of their own.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc)

WITH_ARDOUR=1 bash scripts/install-deps.sh

export XDG_DATA_HOME="$(mktemp -d)"   # tests never touch the real data folder
# The Windows build's libraries (cached outside the clone; cairo's configure is
# mostly one core's work) build in a session of their own while the Linux
# steps run; the Windows step waits for them.
win_deps_log=$(mktemp)
win_deps=
if [ -x scripts/windows-check.sh ]; then
  setsid bash scripts/build-win-deps.sh >"$win_deps_log" 2>&1 &
  win_deps=$!
fi
cleanup() {
  if [ -n "$win_deps" ]; then
    kill -- -"$win_deps" 2>/dev/null || true
  fi
  rm -rf "$XDG_DATA_HOME" "$win_deps_log"
}
trap cleanup EXIT

step() { printf '\n=== %s\n' "$*"; }

step "Build and test"
# The tests and benchmarks on, also where the demo's build left them off.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTO_TESTS=ON -DVANTO_BENCH=ON \
  >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build -j "$jobs" --output-on-failure

step "AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVANTO_SANITIZE=ON -DVANTO_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build-asan -j "$jobs" --output-on-failure

if [ -f scripts/tsan-tests.txt ]; then
  step "ThreadSanitizer (tests that involve threads)"
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTO_TSAN=ON -DVANTO_BENCH=OFF >/dev/null
  cmake --build build-tsan -j "$jobs" --target test_core test_dsp test_framework_graphics test_framework_x11 test_framework_vst2 \
    test_entries
  TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan -j "$jobs" --output-on-failure \
    -R "$(paste -sd'|' scripts/tsan-tests.txt)"
fi

if [ -x scripts/run-fuzzers.sh ] && command -v clang++-14 >/dev/null; then
  step "Fuzzers"
  bash scripts/run-fuzzers.sh "${FUZZ_SECONDS:-30}"
fi

if [ -x scripts/ardour-check.sh ]; then
  step "Ardour loads and runs the deliverables"
  bash scripts/ardour-check.sh build/out
fi

if [ -x scripts/install-check.sh ]; then
  step "Installing: cmake --install, per-user, Debian package"
  bash scripts/install-check.sh build
fi

if [ -x scripts/windows-check.sh ]; then
  step "Windows deliverables under Wine"
  deps_status=0
  wait "$win_deps" || deps_status=$?
  win_deps=
  cat "$win_deps_log"
  [ "$deps_status" = 0 ] || exit "$deps_status"
  bash scripts/windows-check.sh build
fi

step "All tests passed"
