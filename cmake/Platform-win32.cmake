# The 64-bit Windows build, cross-built with MinGW-w64 (cmake/mingw-w64-x86_64.cmake):
# the libraries that scripts/build-win-deps.sh builds, linked statically; the
# plug-in deliverables, the command-line host and the setup program that
# installs them; no install rules.

# A library of the prefix through its pkg-config file, as the target the Linux
# build gets from pkg_check_modules, with the flags of a static link.
function(vanto_static_package name)
  pkg_check_modules(${name} REQUIRED ${ARGN})
  add_library(PkgConfig::${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(PkgConfig::${name} INTERFACE ${${name}_STATIC_INCLUDE_DIRS})
  target_compile_options(PkgConfig::${name} INTERFACE ${${name}_STATIC_CFLAGS_OTHER})
  target_link_libraries(PkgConfig::${name} INTERFACE ${${name}_STATIC_LDFLAGS})
endfunction()

if(NOT EXISTS ${VANTO_WIN_DEPS_PREFIX}/lib/pkgconfig/cairo.pc)
  message(FATAL_ERROR "No libraries in ${VANTO_WIN_DEPS_PREFIX}: run scripts/build-win-deps.sh")
endif()

vanto_static_package(CAIRO cairo cairo-ft cairo-win32)
vanto_static_package(FREETYPE freetype2)
vanto_static_package(TINYXML tinyxml)
vanto_static_package(SNDFILE sndfile)
add_library(tinyxml_static ALIAS PkgConfig::TINYXML)

# The DLLs every Windows has that the platform layer calls: the shell (known
# folders, the "open" verb), COM's task memory, the internet-connection query.
set(VANTO_PLATFORM_LIBRARIES shell32 ole32 uuid wininet)

# GCC does not keep 32-byte stack alignment on 64-bit Windows: the assembler
# writes every aligned vector move as an unaligned one, so that a spilled AVX
# register on a stack slot of 16-byte alignment cannot fault.
add_compile_options(-Wa,-muse-unaligned-vector-move)

set(VANTO_PLATFORM_BUILDS)
set(VANTO_PLATFORM_TOOLS host param-table)
set(VANTO_PACKAGING OFF)
# The setup program (NSIS), made with every build from the deliverables.
set(VANTO_PLATFORM_PACKAGING ${CMAKE_SOURCE_DIR}/packaging/windows/Installer.cmake)

set(VANTO_LIBRARY_SUFFIX .dll)
set(VANTO_AAX_SUFFIX .aaxplugin)
set(VANTO_VST3_ARCH_FOLDER x86_64-win)
set(VANTO_VST3_SUFFIX .vst3)

# Exports only what the folder's module-definition file (exports.def) lists:
# without one, a MinGW DLL exports every symbol.
function(vanto_export_only target entries_dir)
  target_sources(${target} PRIVATE ${entries_dir}/exports.def)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()
