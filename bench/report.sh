#!/usr/bin/env bash
# Runs the band-split benchmarks and prints the speed of the lane split against
# the processor it replaced (bench/baseline), measured in the same run:
#   - static processing, every processing mode and both slopes, per lane path:
#     baseline time / lane time (higher is faster);
#   - continuous crossover automation: gliding time / static time ("Stereo"),
#     for the baseline and per path (lower is better; the goal is not above
#     the baseline's);
#   - the split alone: baseline pair split time / lane split time, per path,
#     beside the path's lane width (doubles per instruction).
# Real-time factors (seconds of audio per second of CPU, stereo at 48 kHz) are
# printed for orientation; on a shared machine they vary, the ratios much less.
# The repetitions of all benchmarks are interleaved and each figure comes from
# the fastest of them, so that load from elsewhere falls on all alike and is
# left out as far as it can be.
# Usage: bench/report.sh [path/to/bench_vanto] [repetitions]
#        (defaults: build/bench/bench_vanto, 30)
set -euo pipefail
bin=${1:-build/bench/bench_vanto}
reps=${2:-30}
"$bin" --benchmark_filter='^BM_(Baseline|Lanes|Split)' \
  --benchmark_repetitions="$reps" --benchmark_min_time=0.05 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null |
  awk -F, '
    $1 ~ /_min"$/ && $4 != "" {
      name = $1; gsub(/"|_min/, "", name); sub(/^BM_/, "", name)
      ns[name] = $4                             # CPU time per 512-frame block
    }
    END {
      block = 512 / 48000 * 1e9                 # audio per block, in ns
      split("SSE2 AVX2 AVX-512", pathName, " ")
      split("2 4 8", width, " ")
      split("Stereo Left Right Mid/Sum Side/Diff MultiChannel", modeName, " ")
      slope[0] = "24 dB/Oct"; slope[1] = "48 dB/Oct"
      printf "static processing, baseline time / lane time (real-time factor of the lanes)\n"
      printf "%-13s %-10s", "mode", "slope"
      for (p = 0; p < 3; ++p) printf " %-18s", pathName[p + 1]
      printf " %s\n", "baseline RTF"
      for (m = 0; m <= 5; ++m)
        for (o = 0; o <= 1; ++o) {
          b = ns["Baseline/" m "/" o]
          printf "%-13s %-10s", modeName[m + 1], slope[o]
          for (p = 0; p < 3; ++p) {
            t = ns["Lanes/" m "/" o "/" p]
            if (t == "") printf " %-18s", "(not on this CPU)"
            else printf " %-18s", sprintf("%.2fx (%.0f)", b / t, block / t)
          }
          printf " %.0f\n", block / b
        }
      printf "\ncontinuous automation of \"XOver2 Freq.\", gliding time / static time (Stereo)\n"
      for (o = 0; o <= 1; ++o) {
        printf "%-10s baseline %.2fx", slope[o], ns["BaselineGliding/" o] / ns["Baseline/0/" o]
        for (p = 0; p < 3; ++p) {
          t = ns["LanesGliding/" o "/" p]
          if (t != "") printf "  %s %.2fx", pathName[p + 1], t / ns["Lanes/0/" o "/" p]
        }
        printf "\n"
      }
      printf "\nthe split alone, baseline time / lane time, against the lane width\n"
      for (o = 0; o <= 1; ++o) {
        printf "%-10s", slope[o]
        for (p = 0; p < 3; ++p) {
          t = ns["SplitLanes/" o "/" p]
          if (t != "") printf "  %s %.2fx of %d", pathName[p + 1], ns["SplitBaseline/" o] / t, width[p + 1]
        }
        printf "\n"
      }
    }'
