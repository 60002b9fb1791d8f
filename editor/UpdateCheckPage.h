#pragma once

class IMPlugPaths;

// Opens the maker's version-check page in the user's browser: the address
// format's two "%s" take the product (the plug-in name without a trailing
// "nogpu") and the version text. Nothing is read back, so the result is
// always false: no update is known. Needs an open editor on this thread.
bool OpenUpdateCheckPage(IMPlugPaths& paths, const char* pluginName, const char* versionText,
                         const char* addressFormat);
