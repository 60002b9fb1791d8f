// vanto-artwork: draws the editor's film strips, and a mock editor to judge them by.
//
//   vanto-artwork <folder>             writes the strips under their resource names
//   vanto-artwork --preview <folder>   writes the mock editor and a sheet of every frame

#include "tools/artwork/Artwork.h"
#include "tools/artwork/Preview.h"

#include <cstdio>
#include <exception>
#include <string_view>

int main(int argc, char** argv) {
  const bool preview = argc == 3 && std::string_view(argv[1]) == "--preview";
  if (!(argc == 2 && argv[1][0] != '-') && !preview) {
    std::fprintf(stderr, "usage: %s <folder>\n       %s --preview <folder>\n", argv[0], argv[0]);
    return 2;
  }
  try {
    if (preview)
      artwork::WritePreviews(argv[2]);
    else
      artwork::WriteStrips(argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vanto-artwork: %s\n", e.what());
    return 1;
  }
  return 0;
}
