// The colours of the artwork: a dark charcoal panel, light grey engraving,
// light display windows (the editor writes its value texts on them in dark
// grey) and one lamp colour per kind of key.
#pragma once

#include "tools/artwork/Canvas.h"

namespace artwork::palette {

inline constexpr Rgb kPanelTop = Hex(0x2a2d33);
inline constexpr Rgb kPanelBottom = Hex(0x1c1e22);
inline constexpr Rgb kPlate = Hex(0x23262b);
inline constexpr Rgb kGroove = Hex(0x0f1013);
inline constexpr Rgb kEdgeLight = Hex(0x3d424a);

inline constexpr Rgb kLabel = Hex(0xc9ced6);
inline constexpr Rgb kLabelDim = Hex(0x8a919b);

// Display windows and the text the editor draws on them (64, 63, 65).
inline constexpr Rgb kDisplayTop = Hex(0xc9cec3);
inline constexpr Rgb kDisplayBottom = Hex(0xb6bcaf);
inline constexpr Rgb kDisplayText = Hex(0x403f41);

// Key caps.
inline constexpr Rgb kCapTop = Hex(0x40444b);
inline constexpr Rgb kCapBottom = Hex(0x2c2f35);
inline constexpr Rgb kCapLegend = Hex(0x9ba2ac);
inline constexpr Rgb kWell = Hex(0x0c0d10);

// Lamps.
inline constexpr Rgb kMute = Hex(0xf0473c);
inline constexpr Rgb kSolo = Hex(0xf6c83a);
inline constexpr Rgb kMonitor = Hex(0x4cd383);
inline constexpr Rgb kBypass = Hex(0xff8a26);
inline constexpr Rgb kDim = Hex(0x4aa8ff);
inline constexpr Rgb kAccent = Hex(0x44c8e0);

// Knobs.
inline constexpr Rgb kKnobRim = Hex(0x4d525b);
inline constexpr Rgb kKnobShade = Hex(0x17191c);
inline constexpr Rgb kKnobFace = Hex(0x30343a);
inline constexpr Rgb kPointer = Hex(0xf2f4f6);
inline constexpr Rgb kTrack = Hex(0x0d0e10);

} // namespace artwork::palette
