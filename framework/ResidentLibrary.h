#pragma once

// Keeps the shared library that holds this code loaded until the process
// ends, whatever the host unloads. A library must stay once it has handed a
// process-wide library an object that calls back into it when released
// later (cairo keeps released font faces in its caches and frees them when
// it needs the room, with our function). Idempotent and thread-safe; nothing
// happens for code linked into the program itself.
void KeepThisLibraryLoaded();
