#pragma once

class IGraphics;
struct IKeyPress;

// The editor's single-letter shortcuts for the band switches, bypass, dim,
// swap, side-chain monitoring and the monitor mode, while "Enable Keyboard
// Control" is on. The parameter, its controls and the processing follow at
// once; the host is not told (it learns the value with its next change).
// Returns true when a shortcut acted; key releases never act.
bool HandleShortcutKey(IGraphics* ui, const IKeyPress& key, bool isUp);
