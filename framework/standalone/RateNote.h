#pragma once

#include <string>

// The standalone's note on an audio server's rate outside the plug-in's range
// (8 to 384 kHz): "" inside it, else one line for the start-up messages.
std::string RateNote(double rate);
