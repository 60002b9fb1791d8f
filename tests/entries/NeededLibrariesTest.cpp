// Each deliverable must load with what a desktop Linux has: the C and C++
// runtimes, cairo and the libraries it brings, and X11. The libraries a
// deliverable names as needed are read from its dynamic section.

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The DT_NEEDED entries of a 64-bit ELF shared object; fails the test on a
// file that cannot be read as one.
std::vector<std::string> NeededLibraries(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> file((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
  std::vector<std::string> needed;
  auto fits = [&file](uint64_t offset, uint64_t size) {
    return offset <= file.size() && size <= file.size() - offset;
  };
  Elf64_Ehdr header;
  if (!fits(0, sizeof header)) {
    ADD_FAILURE() << path << " cannot be read";
    return needed;
  }
  std::memcpy(&header, file.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
      header.e_shentsize != sizeof(Elf64_Shdr) ||
      !fits(header.e_shoff, uint64_t{header.e_shnum} * sizeof(Elf64_Shdr))) {
    ADD_FAILURE() << path << " is not a 64-bit ELF file with section headers";
    return needed;
  }
  auto section = [&](unsigned index) {
    Elf64_Shdr s;
    std::memcpy(&s, file.data() + header.e_shoff + index * sizeof s, sizeof s);
    return s;
  };
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr dynamic = section(i);
    if (dynamic.sh_type != SHT_DYNAMIC) continue;
    if (dynamic.sh_link >= header.e_shnum || !fits(dynamic.sh_offset, dynamic.sh_size)) break;
    const Elf64_Shdr strings = section(dynamic.sh_link);
    if (!fits(strings.sh_offset, strings.sh_size)) break;
    for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.sh_size; at += sizeof(Elf64_Dyn)) {
      Elf64_Dyn entry;
      std::memcpy(&entry, file.data() + dynamic.sh_offset + at, sizeof entry);
      if (entry.d_tag == DT_NULL) break;
      if (entry.d_tag != DT_NEEDED || entry.d_un.d_val >= strings.sh_size) continue;
      const char* name = file.data() + strings.sh_offset + entry.d_un.d_val;
      needed.emplace_back(name, strnlen(name, strings.sh_size - entry.d_un.d_val));
    }
    return needed;
  }
  ADD_FAILURE() << path << " has no readable dynamic section";
  return needed;
}

// What a desktop Linux has, by the start of the library's file name.
bool OnADesktop(std::string_view library) {
  static const char* const kDesktop[] = {// C and C++ runtimes
                                         "libc.so.", "libm.so.", "libdl.so.", "libpthread.so.",
                                         "ld-linux-x86-64.so.", "libstdc++.so.", "libgcc_s.so.",
                                         // cairo and what it brings
                                         "libcairo.so.", "libpixman-1.so.", "libfreetype.so.",
                                         "libfontconfig.so.", "libpng16.so.", "libz.so.",
                                         // X11 and xcb
                                         "libX", "libxcb"};
  for (std::string_view prefix : kDesktop)
    if (library.starts_with(prefix)) return true;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  // Sanitizer builds link their runtimes into everything.
  for (std::string_view prefix : {"libasan.so.", "libubsan.so.", "libtsan.so."})
    if (library.starts_with(prefix)) return true;
#endif
  return false;
}

TEST(NeededLibraries, EachDeliverableNeedsOnlyWhatADesktopHas) {
  const std::string out = VANTO_OUT_DIR;
  for (const std::string& path :
       {out + "/VANTOnogpu.vst3/Contents/x86_64-linux/VANTOnogpu.so", out + "/VANTOnogpu-vst2.so",
        out + "/VANTOnogpu-aax.so", out + "/VANTOnogpu.lv2/VANTOnogpu.so",
        out + "/VANTOnogpu.lv2/VANTOnogpu_ui.so"}) {
    SCOPED_TRACE(path);
    const std::vector<std::string> needed = NeededLibraries(path);
    EXPECT_NE(std::find(needed.begin(), needed.end(), "libc.so.6"), needed.end())
        << "the list was not read";
    for (const std::string& library : needed)
      EXPECT_TRUE(OnADesktop(library)) << library << " is not on a user's desktop";
  }
}

TEST(NeededLibraries, TheCheckRefusesWhatADesktopLacks) {
  for (const char* library : {"libtinyxml.so.2.6.2", "libsndfile.so.1", "libxml2.so.2"})
    EXPECT_FALSE(OnADesktop(library)) << library;
}

} // namespace
