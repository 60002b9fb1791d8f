/*
 * Reads the whole file into memory, checks for the 64-bit ELF magic, walks the section header
 * table and, for each dynamic symbol section, reads its symbols with the string table its link
 * field names. A file shorter than an ELF header, or any other format or class, yields an empty
 * set. Offsets are checked against the file size before each copy, so a truncated file gives fewer
 * names.
 */
#pragma once

// Reads the names a shared library exports: the defined global and weak
// symbols of its dynamic symbol table.

#include <elf.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

inline std::set<std::string> DefinedDynamicSymbols(const std::string& path) {
  std::set<std::string> names;
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
  if (bytes.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr header;
  std::memcpy(&header, bytes.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
    return names;
  // An index past the end of the file gives a zeroed header, whose type matches nothing.
  auto section = [&](size_t index) {
    Elf64_Shdr s{};
    const size_t at = header.e_shoff + index * header.e_shentsize;
    if (at + sizeof s <= bytes.size()) std::memcpy(&s, bytes.data() + at, sizeof s);
    return s;
  };
  for (size_t i = 0; i < header.e_shnum; ++i) {
    const Elf64_Shdr symbols = section(i);
    if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize == 0) continue;
    const Elf64_Shdr strings = section(symbols.sh_link);
    // Starts at 1 because ELF reserves entry 0 as the null symbol.
    for (size_t k = 1; k < symbols.sh_size / symbols.sh_entsize; ++k) {
      Elf64_Sym sym;
      const size_t at = symbols.sh_offset + k * symbols.sh_entsize;
      if (at + sizeof sym > bytes.size()) break;
      std::memcpy(&sym, bytes.data() + at, sizeof sym);
      const int binding = ELF64_ST_BIND(sym.st_info);
      // Undefined symbols are the library's imports, and local ones are not exported.
      if (sym.st_shndx == SHN_UNDEF || (binding != STB_GLOBAL && binding != STB_WEAK)) continue;
      const size_t nameAt = strings.sh_offset + sym.st_name;
      if (nameAt < bytes.size()) names.insert(bytes.data() + nameAt);
    }
  }
  return names;
}
