/*
 * Loads a DLL from a UTF-8 path converted to UTF-16, looks its symbols up with GetProcAddress and
 * frees it when destroyed. A failed load throws HostError carrying the system's message and error
 * code. A VST 3 module is entered through its InitDll export, and its ExitDll is handed back for
 * the caller to call when done.
 */
#include "tools/host/SharedLibrary.h"

#include "tools/host/HostError.h"

#include <windows.h>

#include <string>

namespace {

// Asks first for the length by passing no output buffer, then converts into a string of exactly
// that size; an empty or failing input gives an empty string.
std::wstring Wide(const std::string& utf8) {
  const int count =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(count > 0 ? count : 0), L'\0');
  if (count > 0)
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), count);
  return wide;
}

// Must run directly after the failing call, since GetLastError reports the thread's latest error;
// trailing line breaks are removed, giving "MESSAGE (error N)".
std::string LastErrorText() {
  const DWORD code = GetLastError();
  char* text = nullptr;
  FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                     FORMAT_MESSAGE_IGNORE_INSERTS,
                 nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  // When the system has no text for the code, text stays null and the message is empty, leaving
  // only the error number.
  std::string result = text != nullptr ? text : "";
  LocalFree(text);
  while (!result.empty() && (result.back() == '\n' || result.back() == '\r')) result.pop_back();
  return result + " (error " + std::to_string(code) + ")";
}

} // namespace

SharedLibrary::SharedLibrary(const std::string& libraryPath) : path(libraryPath) {
  handle = LoadLibraryW(Wide(path).c_str());
  if (handle == nullptr) throw HostError("cannot load " + path + ": " + LastErrorText());
}

SharedLibrary::~SharedLibrary() {
  FreeLibrary(static_cast<HMODULE>(handle));
}

void* SharedLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
}

// The bundle's architecture folder and the module's file extension on Windows.
const char* const kVst3BundleArchFolder = "x86_64-win";
const char* const kVst3ModuleExtension = ".vst3";

// Both exports must exist before either is called; a false from InitDll throws, and otherwise
// ExitDll is returned to be called when the module is left.
Vst3ModuleExit EnterVst3Module(const SharedLibrary& library) {
  auto entry = reinterpret_cast<bool (*)()>(library.Symbol("InitDll"));
  auto exit = reinterpret_cast<Vst3ModuleExit>(library.Symbol("ExitDll"));
  if (entry == nullptr || exit == nullptr)
    throw HostError(library.Path() + " exports no InitDll and ExitDll, which Windows hosts call");
  if (!entry()) throw HostError("InitDll returned false");
  return exit;
}
