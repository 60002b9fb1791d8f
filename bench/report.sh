#!/usr/bin/env bash
# Runs the band-split benchmarks and prints one line: the real-time factor of
# each (seconds of audio per second of CPU, stereo at 48 kHz in 512-frame
# blocks; higher is faster), the two ratios the performance goals are about,
# and the split alone against the floor.
# The repetitions of all benchmarks are interleaved and each figure comes from
# the fastest of 30, so that load from elsewhere on a shared machine falls on
# all of them alike and is left out as far as it can be.
# Usage: bench/report.sh [path/to/bench_vanto]   (default: build/bench/bench_vanto)
set -euo pipefail
bin=${1:-build/bench/bench_vanto}
"$bin" --benchmark_filter='^BM_(BiquadFloor|SplitPair|ProcessorStereo|ProcessorGliding)/' \
  --benchmark_repetitions=30 --benchmark_min_time=0.05 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '
    $1 ~ /_min"$/ {
      name = $1; gsub(/"|_min/, "", name); sub(/^BM_/, "", name)
      ns[name] = $4                           # CPU time per 512-frame block
    }
    END {
      block = 512 / 48000 * 1e9               # audio per block, in ns
      split("BiquadFloor SplitPair ProcessorStereo ProcessorGliding", kinds, " ")
      line = "real-time factors:"
      for (i = 1; i <= 4; ++i)
        for (o = 0; o <= 1; ++o)
          line = line sprintf(" %s/%s=%.1f", kinds[i], o ? "48dB" : "24dB", block / ns[kinds[i] "/" o])
      line = line sprintf(" | stereo/floor 24dB %.2fx 48dB %.2fx", ns["ProcessorStereo/0"] / ns["BiquadFloor/0"], ns["ProcessorStereo/1"] / ns["BiquadFloor/1"])
      line = line sprintf(" | gliding/stereo 24dB %.2fx 48dB %.2fx", ns["ProcessorGliding/0"] / ns["ProcessorStereo/0"], ns["ProcessorGliding/1"] / ns["ProcessorStereo/1"])
      line = line sprintf(" | split/floor 24dB %.2fx 48dB %.2fx", ns["SplitPair/0"] / ns["BiquadFloor/0"], ns["SplitPair/1"] / ns["BiquadFloor/1"])
      print line
    }'
