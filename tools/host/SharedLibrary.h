#pragma once

#include <string>

// A shared library opened with the platform's loader (x11/: dlopen; win32/:
// LoadLibraryW) and closed when the object goes. On Linux all symbols are
// resolved at open, so a library with an unresolved symbol fails here rather
// than in the middle of a call (Windows' loader resolves every import at load).
class SharedLibrary {
public:
  // Throws HostError with the loader's reason when the library cannot be opened.
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an exported symbol of this library, or null.
  void* Symbol(const char* name) const;
  // The loader's handle (VST 3 modules on Linux receive it in their entry call).
  void* Handle() const { return handle; }
  const std::string& Path() const { return path; }

private:
  std::string path;
  void* handle = nullptr;
};

// Makes the VST 3 module's load call as this platform's hosts do (Linux:
// ModuleEntry with the loader's handle; Windows: InitDll) and returns its
// unload call (ModuleExit; ExitDll) for the host to make before it closes the
// library. Throws HostError when the module lacks them or refuses.
using Vst3ModuleExit = bool (*)();
Vst3ModuleExit EnterVst3Module(const SharedLibrary& library);

// Where a VST 3 bundle keeps this platform's module: the folder inside
// Contents/ and the module's extension (the module is named like the bundle).
extern const char* const kVst3BundleArchFolder;
extern const char* const kVst3ModuleExtension;
