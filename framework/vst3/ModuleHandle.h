#pragma once

// The handle the host's loader gave this module when it opened it (null until
// then), kept for finding the module's own files.
void SetModuleHandle(void* handle);
void* LoadedModuleHandle();

// The platform's handle of the module this code is linked into, found from
// the address of its own code (Linux: dlopen's handle; Windows: the module's
// HMODULE); null when it cannot be found.
void* FindOwnModuleHandle();
