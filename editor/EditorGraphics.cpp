#include "editor/EditorGraphics.h"

#include "core/VANTOnogpu.h"
#include "framework/graphics/IGraphicsLinux.h"

IGraphics* CreateEditorGraphics(VANTOnogpu& plugin) {
  const PluginConfig& config = plugin.GetConfig();
  return new IGraphicsLinux(plugin, config.plugWidth, config.plugHeight, kEditorFPS,
                            static_cast<float>(plugin.guiScale.load()));
}
