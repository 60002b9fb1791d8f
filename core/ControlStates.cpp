#include "core/EditorThreadAccess.h"
#include "core/VANTOnogpu.h"

// Tooltips and the controls that depend on other settings: the channel routes
// act only in the "MultiChannel" mode, the side-chain monitor only with the
// side chain enabled.

void VANTOnogpu::UpdateControlStates() {
  if (!OnEditorThread(*this)) {
    DeferEditorWork(*this, kDeferControlStates);
    return;
  }
  IGraphics* ui = EditorHere(*this);
  if (!ui || !layoutDone || ui->NControls() == 0) return;

  ui->EnableTooltips(tooltipsOn > 0);
  const bool routesDisabled = settings.processingMode != kModeMultiChannel;
  for (int p = kParamRouteFirst; p < kParamRouteFirst + 5; ++p)
    ui->ForControlWithParam(p, [routesDisabled](IControl& c) { c.SetDisabled(routesDisabled); });
  const bool monitorDisabled = settings.sideChainEnabled == 0;
  ui->ForControlWithParam(kParamSideChainMonitor,
                          [monitorDisabled](IControl& c) { c.SetDisabled(monitorDisabled); });
}
