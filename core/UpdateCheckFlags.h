#pragma once

#include <atomic>

// Process-wide state of the version check, shared by every instance of the
// deliverable in the process; both start false when the library is loaded.
// Instances may tick on different threads, hence atomics.

// The automatic check has run in this process (it runs at most once).
inline std::atomic<bool> updateCheckDone{false};
// A newer version is known; the update icon lights up while it is set.
inline std::atomic<bool> updateAvailable{false};
