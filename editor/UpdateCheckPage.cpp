/*
 * Builds the version-check address from the caller's format, the product word and the version
 * text, and hands it to the URL opener of the editor open on this thread. Without that editor
 * nothing opens.
 */
#include "editor/UpdateCheckPage.h"

#include "core/EditorThreadAccess.h"
#include "core/VANTOnogpu.h"

#include <cstdio>
#include <cstring>
#include <string>

bool OpenUpdateCheckPage(IMPlugPaths& paths, const char* pluginName, const char* versionText,
                         const char* addressFormat) {
  IGraphics* ui = paths.ownerPlugin != nullptr ? EditorHere(*paths.ownerPlugin) : nullptr;
  if (ui == nullptr) return false;

  // The product word of the web site is the name without its build suffix.
  std::string product(pluginName);
  constexpr const char* kSuffix = "nogpu";
  const size_t suffixLength = std::strlen(kSuffix);
  // For "VANTOnogpu" the last five characters match, so the product becomes "VANTO"; a name that
  // is exactly "nogpu" becomes empty.
  if (product.size() >= suffixLength &&
      product.compare(product.size() - suffixLength, suffixLength, kSuffix) == 0)
    product.resize(product.size() - suffixLength);

  char address[1024];
  std::snprintf(address, sizeof address, addressFormat, product.c_str(), versionText);
  ui->OpenURL(address);
  ui->ReleaseMouseCapture();
  return false;
}
