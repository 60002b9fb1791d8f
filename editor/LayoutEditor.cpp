#include "editor/LayoutEditor.h"

#include "core/VANTOnogpu.h"
#include "editor/MakerWebSite.h"
#include "editor/ShortcutKeys.h"
#include "editor/controls/IBInfoMenuMT.h"
#include "framework/graphics/IGraphics.h"

#include <string>
#include <vector>

namespace {

// The popup menus' text style: the framework's label style.
const TextStyle kPopupMenuText{19.0f, kColorBlack, "Roboto-Regular", TextAlign::Center,
                               TextVAlign::Top};

void LoadFonts(IGraphics& ui) {
  ui.LoadFont("Roboto-Regular", "Roboto-Regular.ttf");
  ui.LoadFont("Verdana Normal", "verdana.ttf");
  ui.LoadFont("Verdana Bold", "verdanab.ttf");
}

// Attaches a control and gives it its tooltip.
void Attach(IGraphics& ui, IControl* control, int tag, const char* tooltip) {
  if (IControl* attached = ui.AttachControl(control, tag, ""))
    if (tooltip != nullptr) attached->SetTooltip(tooltip);
}

IControl* PluginMenu(VANTOnogpu& plugin, IGraphics& ui) {
  std::vector<IParam*> extra;
  for (const auto& param : plugin.extraParams) extra.push_back(param.get());
  std::string changelog = ChangelogAddress();
  if (changelog.size() > 1024) changelog.resize(1024);
  return new IBInfoMenuMT(&plugin, 34, 95, ui.LoadBitmap("pluginmenu.png", 2), ActionAbout,
                          ActionCheckForUpdate, plugin.settingsFolder, changelog, kParamTooltips,
                          -1, -1, -1, ActionResetScale, ActionMinScale, {kParamKeyboardControl},
                          {ActionSaveDefaultPreset}, {"Save to default"}, extra,
                          plugin.extraParamBase);
}

} // namespace

void LayoutEditor(VANTOnogpu* plugin, IGraphics* ui) {
  if (ui->NControls() > 0) return;

  LoadFonts(*ui);
  ui->AttachTextEntryControl();
  ui->AttachPopupMenuControl(kPopupMenuText, IRect());
  ui->EnableMultiTouch(false);
  ui->EnableMouseOver(true);

  const IParam* scale = plugin->GetParam(kParamGuiScale);
  const float a = static_cast<float>(scale->MinValue());
  const float b = static_cast<float>(scale->MaxValue());
  ui->SetScaleLimits(a < b ? a : b, a < b ? b : a);

  ui->SetKeyHandlerFunc(
      [ui](const IKeyPress& key, bool isUp) { return HandleShortcutKey(ui, key, isUp); });

  Attach(*ui, PluginMenu(*plugin, *ui), 1, "Plugin info and options");

  plugin->layoutDone = true;
  plugin->UpdateControlStates();
}
