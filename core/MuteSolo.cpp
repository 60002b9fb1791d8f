#include "core/EditorThreadAccess.h"
#include "core/VANTOnogpu.h"

#include <atomic>

// Mute and solo switches and the band gains derived from them.

namespace {
// Orders band-gain updates of different threads (see UpdateBandGains); shared
// by all instances, it carries no value.
std::atomic<uint32_t> gainOrderPoint{0};
} // namespace

void VANTOnogpu::ClearOtherMuteSolo(int clickedIdx) {
  IGraphics* ui = EditorHere(*this);
  if (!ui || !layoutDone || ui->NControls() == 0) return;
  for (int p = kParamMuteFirst; p < kParamSoloFirst + 5; ++p) {
    if (p == clickedIdx) continue;
    SetParamFromPlugin(p, 0, kUI); // part of the Shift-click
    MuteSoloMirror(p) = static_cast<int32_t>(GetParam(p)->Value());
  }
}

RelaxedValue<int32_t>& VANTOnogpu::MuteSoloMirror(int paramIdx) {
  return paramIdx < kParamSoloFirst ? settings.bandMute[paramIdx - kParamMuteFirst]
                                    : settings.bandSolo[paramIdx - kParamSoloFirst];
}

void VANTOnogpu::UpdateBandGains() {
  // The gains are computed apart and stored once each, so the processor never
  // sees a half-done update. Two threads may change switches at once (the
  // editor and host automation), so after storing, each checks that the
  // switches it read are still the current ones and computes again when they
  // are not. Both pass a common ordering point before reading and before
  // checking: of two threads, either the later one's gains are stored last or
  // the earlier one sees the later one's switch in its check.
  for (;;) {
    gainOrderPoint.fetch_add(1, std::memory_order_acq_rel);
    int32_t mute[5];
    int32_t solo[5];
    int32_t soloSum = 0;
    for (int k = 0; k < 5; ++k) {
      mute[k] = settings.bandMute[k];
      solo[k] = settings.bandSolo[k];
      soloSum += solo[k];
    }
    for (int k = 0; k < 5; ++k) {
      // With any solo on, the soloed bands pass and mutes are ignored.
      const bool passes = soloSum != 0 ? solo[k] != 0 : mute[k] == 0;
      settings.bandGain[k] = passes ? 1.0 : 0.0;
    }
    gainOrderPoint.fetch_add(1, std::memory_order_acq_rel);
    bool unchanged = true;
    for (int k = 0; k < 5; ++k)
      unchanged = unchanged && mute[k] == settings.bandMute[k] && solo[k] == settings.bandSolo[k];
    if (unchanged) return;
  }
}
