#include "core/EditorThreadAccess.h"
#include "core/HostIdentification.h"
#include "core/UpdateCheckFlags.h"
#include "core/VANTOnogpu.h"
#include "editor/AboutBox.h"
#include "editor/MakerWebSite.h"
#include "editor/UpdateCheckPage.h"
#include "framework/graphics/IPopupMenuControl.h"

// The work the parameter path must not do itself, on every tick of the 20 ms
// idle timer: the latency report for hosts other than Pro Tools and, while the
// editor is open, the editor work that OnParamChange asked for. Each request
// flag is cleared before its work starts, so a request raised again during the
// work is carried out on a later tick.

void VANTOnogpu::RunIdleTasks() {
  // Under Pro Tools the block call reports the latency; an unidentified host
  // gets nothing yet.
  const int host = GetHost();
  if (host != kHostProTools && host != kHostUninit && desiredLatency != GetLatency())
    SetLatency(desiredLatency);

  if (!editorOpen) return;
  IGraphics* ui = EditorHere(*this);
  if (!ui) return;

  // Editor updates that changes on other threads left for this one.
  RunDeferredEditorWork(*this);

  // Resize, unless a popup menu is open or moving: then a later tick does it.
  if (resizePending) {
    const IPopupMenuControl* menu = ui->GetPopupMenuControl();
    if (!(menu && menu->GetState() > 0)) {
      resizePending = false;
      ui->Resize(GetConfig().plugWidth, GetConfig().plugHeight, static_cast<float>(guiScale));
    }
  }

  // The automatic check: once per process; nothing is fetched.
  if (onlineUpdateCheck > 0 && !updateCheckDone.exchange(true)) updateAvailable = false;

  if (aboutPending) {
    aboutPending = false;
    ShowAboutBox(*this);
  }
  if (updateCheckPending) {
    updateCheckPending = false;
    updateAvailable =
        OpenUpdateCheckPage(*this, GetPluginName(), VersionText(GetPluginVersion()).c_str(),
                            VersionCheckAddressFormat().c_str());
  }

  // The update icon shows whether an update is known.
  if (IControl* icon = ui->GetControl(updateControlIndex)) {
    const bool available = updateAvailable;
    if (icon->GetValue() == 0.0 && available) {
      icon->SetValue(1.0);
      icon->SetDirty(true);
    } else if (icon->GetValue() == 1.0 && !available) {
      icon->SetValue(0.0);
      icon->SetDirty(true);
    }
  }

  if (messageBoxPending) {
    messageBoxPending = false;
    ui->ShowMessageBox(messageText, messageCaption, 0);
  }
}
