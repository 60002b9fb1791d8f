#pragma once

#include <array>

// A value for each of the plug-in's 34 parameters, every one different from
// its default: every choice moved off its default entry, the crossovers kept
// ascending and apart so the handler leaves them as they are.
inline constexpr std::array<double, 34> kNonDefaultValues = {
    1.5,                          // GUI Scale
    0,                            // Toggle Tooltips
    1,                            // ByPass Off/On
    5,                            // Processing Mode
    150,   900, 3000.5, 12000,    // XOver1..4 Freq.
    1,                            // Filter Slope
    1,     1,   1,      1,     1, // LF..HF Mute
    1,     1,   1,      1,     1, // LF..HF Solo
    3,                            // Monitor Mode
    1,                            // Dim Off/On
    -30.5,                        // Dim Val
    6.5,                          // Output Volume
    2,                            // Monitor Placement
    1,     2,   3,      4,     1, // CH Route 1..5
    1,                            // Enable Keyboard Control
    1,                            // Swap Left/Right
    0,                            // Online Update Check
    1,                            // Enable side chain
    1,                            // Monitor side chain
};
