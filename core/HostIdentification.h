#pragma once

#include <cstdint>
#include <string>

// Host ids: -1 until the interface layer has identified the host, 0 when the
// host's product text matched no known host, 1 to 60 for the known hosts.
// Only the ids that other code tests for are named here.
enum HostIdValue : int32_t {
  kHostUninit = -1,
  kHostUnknown = 0,
  kHostProTools = 2,
  kHostFLStudio = 7,
  kHostAbletonLive = 9,
  kHostLogic = 21,
  kHostGarageband = 22,
  kHostStudioOne = 26,
  kHostArdour = 28,
  kHostWavelab = 31,
  kHostWavelabElements = 32,
  kHostWaveform = 38,
  kHostSadie = 45,
  kHostLastKnown = 60
};

// Turns a host's product text into a host id. Only the first 255 characters
// are examined, ASCII letters compared without case. A null text gives 0.
int32_t LookUpHostId(const char* productText);

// Sets out to the name shown to the user for a host id; "Unknown" for every
// id outside 1 to 60.
void GetHostDisplayName(int32_t hostId, std::string& out);
