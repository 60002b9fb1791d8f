#pragma once

#include <string>

// Opening an address in the user's browser or file manager through the
// platform's opener (framework/x11: xdg-open; framework/win32: the shell's
// "open" verb, asked only while Windows reports an internet connection).

// The address of a local file or folder given by its absolute path; empty
// when the path is not absolute.
std::string FileUrl(const std::string& absolutePath);

// The editor's default opener. True when the address was handed over.
bool OpenUrlWithSystem(const std::string& url);

// Tidies up after openers that have ended (the editor calls it on its timer);
// returns how many are still running.
int ReapLaunchedProcesses();
