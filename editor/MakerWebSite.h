#pragma once

#include <string>

// The maker's web site; every web address of the editor starts here.
inline constexpr const char* kMakerWebHost = "https://www.marlowtone.example";

// The product's changelog page.
inline std::string ChangelogAddress() {
  return std::string(kMakerWebHost) + "/products/VANTO#Changelog";
}

// The version-check page, with the product and the version for the two "%s".
inline std::string VersionCheckAddressFormat() {
  return std::string(kMakerWebHost) + "/productversioncheck?product=%s&version=%s";
}
