#pragma once

#include <string>
#include <sys/types.h>

// Keeps a second program off a state file while this one uses it: an
// exclusive lock on "<file>.lock" beside the file. The lock file stays while
// the lock is held and is removed when it is released (or the object goes);
// the kernel releases the lock itself should the program die.
class AppStateLock {
public:
  enum class Result { Locked, InUse, Failed };

  AppStateLock() = default;
  ~AppStateLock() { Release(); }
  AppStateLock(const AppStateLock&) = delete;
  AppStateLock& operator=(const AppStateLock&) = delete;

  // Locks the state file at file (links already followed). InUse when another
  // program holds it (its process id in holder, 0 when unknown); Failed with
  // the problem when the lock file cannot be made.
  Result Take(const std::string& file, pid_t& holder, std::string& problem);
  // Removes the lock file and releases the lock; nothing when none is held.
  void Release();

private:
  int fd = -1;
  std::string lockPath;
};
