#include "tools/host/DescriptorWait.h"

#include <windows.h>

std::vector<bool> WaitForReadable(const std::vector<int>& descriptors, int timeoutMs) {
  Sleep(static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 0));
  return std::vector<bool>(descriptors.size(), false);
}
