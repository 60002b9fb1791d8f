#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// File-system calls of the platform (framework/x11 for Linux, framework/win32
// for Windows). Paths are UTF-8 throughout the plug-in; each platform hands
// them to its file system in the form that one takes.

// The separator the plug-in joins path elements with: '/' on Linux, '\' on
// Windows.
extern const char kPathSeparator;

// The per-user local application-data folder, without a trailing separator.
// Returns "" when it cannot be determined; callers that append a name to it
// then point into the root folder, where only the administrator can create
// files.
std::string GetLocalAppDataFolder();

// True when something (file, folder or other) exists under the path.
bool PathExists(const std::string& path);

// Creates one folder with the default permissions; the parent must exist.
// Returns whether the folder was created.
bool MakeDirectory(const std::string& path);

// Creates the folder and every missing folder above it, each readable by the
// user alone where the platform sets such rights. Returns whether a folder
// exists under the path afterwards.
bool MakeUserDirectoryTree(const std::string& path);

// Opens a regular file for reading in binary mode; null when it cannot be
// opened or is no regular file (a folder, a device). The caller closes it with
// std::fclose, or hands it to a FilePtr.
std::FILE* OpenFileForReading(const std::string& path);

// Creates the file, or empties the one there, for writing in binary mode;
// null when it cannot be opened.
std::FILE* OpenFileForWriting(const std::string& path);

// One entry of a folder: its name (UTF-8, no path) and whether it is a
// regular file.
struct FolderEntry {
  std::string name;
  bool regularFile = false;
};

// Every entry of the folder other than "." and "..", in the order the file
// system gives them; false when the folder cannot be read.
bool ListFolder(const std::string& folder, std::vector<FolderEntry>& entries);

// Owns an open file and closes it.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;
