#pragma once

#include <string>

// A shared library opened with dlopen and closed when the object goes. All
// symbols are resolved at open, so a library with an unresolved symbol fails
// here rather than in the middle of a call.
class SharedLibrary {
public:
  // Throws HostError with dlerror's text when the library cannot be opened.
  explicit SharedLibrary(const std::string& path);
  ~SharedLibrary();
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;

  // The address of an exported symbol of this library, or null.
  void* Symbol(const char* name) const;
  // The handle dlopen returned (VST 3 modules receive it in their entry call).
  void* Handle() const { return handle; }
  const std::string& Path() const { return path; }

private:
  std::string path;
  void* handle = nullptr;
};
