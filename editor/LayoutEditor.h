#pragma once

class IGraphics;
class VANTOnogpu;

// The editor's layout: fonts, the editor's own text entry and popup menu,
// mouse-over tracking, the corner resizer, the scale limits of "GUI Scale",
// the shortcut-key handler and the 41 controls on the artwork, in a fixed
// order (their indices and tags are relied on elsewhere). A graphics that
// already holds a control is left as it is.
void LayoutEditor(VANTOnogpu* plugin, IGraphics* ui);
