#pragma once

#include <cstdint>
#include <functional>
#include <string>

// The Windows opener behind OpenUrlWithSystem, with the two system calls it
// makes passed in, so that tests can watch them.

// The longest address, in UTF-16 units, handed to the shell.
constexpr size_t kMaxShellAddressLength = 4096;

struct ShellCalls {
  // Whether Windows reports an internet connection (InternetGetConnectedState).
  std::function<bool()> connected;
  // The shell's "open" verb with a normal window (ShellExecuteW); its result,
  // above 32 on success.
  std::function<intptr_t(const wchar_t* address)> open;
};

// Asks for a connection first; only with one, hands the address, converted to
// UTF-16, to the "open" verb. True when the shell reports success. An address
// that is not UTF-8 or longer than kMaxShellAddressLength is not opened.
bool OpenUrlWith(const std::string& url, const ShellCalls& calls);
