#!/usr/bin/env bash
# Installs what is missing, builds the three deliverables and shows them: what
# each one exports and the parameter table of a fresh instance.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)"

out=build/out
for lib in "$out/VANTOnogpu-aax.so" "$out/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so" \
           "$out/VANTOnogpu-vst2.so"; do
  echo "== $lib exports:"
  if [ -f "$lib" ]; then nm -D --defined-only "$lib" | awk '{print "   " $3}'; else echo "   (not built)"; fi
done
echo
echo "== Parameters of a fresh instance:"
XDG_DATA_HOME="$(mktemp -d)" "$out/vanto-param-table"
