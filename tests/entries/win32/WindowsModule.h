#pragma once

// A built Windows deliverable loaded the way a Windows host loads it:
// LoadLibraryW of the file, GetProcAddress of its exports, FreeLibrary at the
// end. The plug-in's data folder goes to a fresh temporary folder meanwhile.

#include "support/ScopedDataHome.h"

#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

class WindowsModule {
public:
  // relativePath below the build's output folder ($VANTO_OUT_DIR wins).
  explicit WindowsModule(const std::string& relativePath) {
    const char* env = std::getenv("VANTO_OUT_DIR");
    const std::string path = std::string(env && env[0] ? env : VANTO_OUT_DIR) + relativePath;
    const int count = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(count), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), count);
    module = LoadLibraryW(wide.c_str());
    if (module == nullptr)
      throw std::runtime_error("cannot load " + path + " (error " + std::to_string(GetLastError()) +
                               ")");
  }
  ~WindowsModule() { FreeLibrary(module); }
  WindowsModule(const WindowsModule&) = delete;
  WindowsModule& operator=(const WindowsModule&) = delete;

  template <typename Function> Function Export(const char* name) const {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  }

private:
  ScopedDataHome dataHome;
  HMODULE module = nullptr;
};
