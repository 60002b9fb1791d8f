#include "framework/vst3/ModuleHandle.h"

#include <windows.h>

void* FindOwnModuleHandle() {
  HMODULE module = nullptr;
  // The module holding this function's code; its reference count stays as it is.
  const DWORD flags =
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT;
  if (!GetModuleHandleExW(flags, reinterpret_cast<LPCWSTR>(&FindOwnModuleHandle), &module))
    return nullptr;
  return module;
}
