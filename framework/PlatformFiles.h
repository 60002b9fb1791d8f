#pragma once

#include <cstdio>
#include <memory>
#include <string>

// File-system calls of the platform. Paths are UTF-8 and go to the file
// system as they are.

constexpr char kPathSeparator = '/';

// The per-user local application-data folder, without a trailing separator:
// $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share, else
// the home folder of the user's account entry + "/.local/share". Returns ""
// when none of these can be determined; callers that append a name to it then
// point into the root folder, where only the administrator can create files.
std::string GetLocalAppDataFolder();

// True when something (file, folder or other) exists under the path.
bool PathExists(const std::string& path);

// Creates one folder with the default permissions; the parent must exist.
// Returns whether the folder was created.
bool MakeDirectory(const std::string& path);

// Creates the folder and every missing folder above it, each readable by the
// user alone (the permissions the XDG base-directory rules ask for a data
// home). Returns whether a folder exists under the path afterwards.
bool MakeUserDirectoryTree(const std::string& path);

// Opens a file for reading in binary mode; null when it cannot be opened.
// The caller closes it with std::fclose, or hands it to a FilePtr.
std::FILE* OpenFileForReading(const std::string& path);

// Owns an open file and closes it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
