/*
 * Creates the platform editor graphics at the configured size, frame rate kEditorFPS and current
 * GUI scale.
 */
#include "editor/EditorGraphics.h"

#include "core/VANTOnogpu.h"
#include "framework/graphics/PlatformGraphics.h"

IGraphics* CreateEditorGraphics(VANTOnogpu& plugin) {
  const PluginConfig& config = plugin.GetConfig();
  return MakePlatformGraphics(plugin, config.plugWidth, config.plugHeight, kEditorFPS,
                              static_cast<float>(plugin.guiScale.load()));
}
