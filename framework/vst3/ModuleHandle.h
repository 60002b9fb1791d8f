#pragma once

// The handle the host's loader passed when it opened this module (null until
// then), kept for finding the module's own files.
void SetModuleHandle(void* handle);
void* GetModuleHandle();
