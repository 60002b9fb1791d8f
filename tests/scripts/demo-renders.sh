#!/usr/bin/env bash
# The demo's renders: for each of its settings, the VST 3, CLAP and LV2
# renders hold the same samples as the VST 2.4 render (the LV2 render, which
# has all ten outputs, over the VST 2.4 render's channels; the LV2 one bit for
# bit, the VST 3 and CLAP ones but for silent blocks written as zeros), and the
# editor is pictured with each setting.
# Usage: demo-renders.sh SOURCE_DIR OUTDIR (OUTDIR: a build's deliverables and vanto-host)
set -euo pipefail
src=$1
out=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
demo="$work/demo"

if ! bash "$src/scripts/demo.sh" --show "$out" "$demo" >"$work/show.log" 2>&1; then
  cat "$work/show.log"
  echo "FAIL the demo's show ended with an error"
  exit 1
fi

failures=0
for name in solo-lmf monitor-mid multichannel; do
  for format in vst3 clap lv2; do
    if result=$("$out/vanto-host" compare "$demo/$name.vst2.wav" "$demo/$name.$format.wav" 2>&1); then
      if [ "$format" = lv2 ] && [[ "$result" == *"exact zeros"* ]]; then
        echo "FAIL $name.lv2.wav is not bit for bit $name.vst2.wav: $result"
        failures=$((failures + 1))
      else
        echo "ok   $name.$format.wav against $name.vst2.wav: $result"
      fi
    else
      echo "FAIL $name.$format.wav against $name.vst2.wav: $result"
      failures=$((failures + 1))
    fi
  done
  for format in vst3 vst2 clap; do
    picture="$demo/$name.$format.png"
    if [ "$(head -c 8 "$picture" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]; then
      echo "ok   $name.$format.png"
    else
      echo "FAIL $name.$format.png is no PNG picture"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ]
