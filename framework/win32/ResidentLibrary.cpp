#include "framework/ResidentLibrary.h"

#include <windows.h>

// Windows: the DLL that holds this code is pinned, which keeps it loaded until
// the process ends whatever FreeLibrary calls follow.
void KeepThisLibraryLoaded() {
  static const bool kept = [] {
    static const int anchor = 0;
    HMODULE module = nullptr;
    return GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_PIN,
                              reinterpret_cast<LPCWSTR>(&anchor), &module) != 0;
  }();
  (void)kept;
}
