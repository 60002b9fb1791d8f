#pragma once

#include <cstdint>
#include <string>

class VANTOnogpu;

// The plug-in's data folders, a mix-in of the plug-in class. The settings
// folder is shared by the three deliverables and holds "plugin.ini"; each
// deliverable keeps its presets in a sub-folder of its own. Both paths are
// UTF-8, joined with the platform separator, and never end in one.
class IMPlugPaths {
public:
  // Builds both paths and creates both folders, after the user's data home
  // and the folders above it where they are missing. A folder that cannot be
  // created leaves its path set all the same; later reads and writes in it fail
  // where they happen.
  void InitPluginPaths();

  VANTOnogpu* ownerPlugin = nullptr; // set by the owner before InitPluginPaths
  std::string settingsFolder;        // local application-data folder + "/VANTOnogpu"
  std::string presetFolder;          // settingsFolder + "/" + the build's format folder
};

// Creates the folder when nothing exists under that name. Only the last path
// element is created; missing parents are not. The paths argument is unused.
void CreateFolder(const IMPlugPaths& paths, const std::string& folder);

// Reads "key=<integer>" lines of "plugin.ini" in the settings folder and
// returns the value of the last line that gives the key a value, else
// defaultValue. The key must start the line exactly (same case, no blank
// before it) and be followed directly by "="; blanks after "=" are skipped and
// whatever follows the number is ignored. Lines longer than 2047 characters are
// read in pieces, each matched on its own, and a NUL byte ends a piece's text.
// Numbers beyond the int32 range are clamped to it. The section is unused.
int32_t ReadIniSetting(const IMPlugPaths& paths, const char* section, const char* key,
                       int32_t defaultValue);

// Converts UTF-8 to UTF-16. The text is taken over by value (move it in to
// hand it over). Invalid UTF-8 (stray or missing continuation bytes, overlong
// forms, surrogates, code points above U+10FFFF) gives an empty result.
std::u16string ToWideString(std::string utf8);

// True when text begins with prefix, comparing bytes exactly or, with
// ignoreCase, after per-character lower-casing. A null or empty text gives
// false, even for an empty prefix; a null prefix counts as empty.
bool HasTextPrefix(const char* text, const char* prefix, bool ignoreCase);
