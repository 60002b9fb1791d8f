#include "tools/host/DescriptorWait.h"

#include <windows.h>

std::vector<bool> WaitForReadable(const std::vector<int>& descriptors, int timeoutMs) {
  // Windows has no descriptors to watch: the host's loop waits for the
  // thread's window messages instead and dispatches them, as a DAW's message
  // loop does (the editor's window runs on its timers and input there).
  MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(timeoutMs > 0 ? timeoutMs : 0),
                              QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return std::vector<bool>(descriptors.size(), false);
}
