#pragma once

class IGraphics;
class VANTOnogpu;

// The editor's frame rate.
inline constexpr int kEditorFPS = 60;

// The make-graphics function: the platform's editor graphics at the design
// size of the plug-in's configuration (548 x 520) and the editor scale
// (guiScale). The framework's editor delegate owns the result.
IGraphics* CreateEditorGraphics(VANTOnogpu& plugin);
