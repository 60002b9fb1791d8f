# Cross build of the 64-bit Windows deliverables with MinGW-w64 (Debian's
# g++-mingw-w64-x86-64-posix), linked statically against the libraries that
# scripts/build-win-deps.sh builds into
# ${VANTO_WIN_DEPS:-~/.cache/vantonogpu/win-deps}/prefix.
#
#   cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
#
# Test programs run through Wine (the cross-compiling emulator).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VANTO_MINGW_TRIPLE x86_64-w64-mingw32)
# The "-posix" compilers: the win32-thread ones have no std::thread or std::mutex.
set(CMAKE_C_COMPILER ${VANTO_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VANTO_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VANTO_MINGW_TRIPLE}-windres)

if(DEFINED ENV{VANTO_WIN_DEPS} AND NOT "$ENV{VANTO_WIN_DEPS}" STREQUAL "")
  set(VANTO_WIN_DEPS_PREFIX "$ENV{VANTO_WIN_DEPS}/prefix")
else()
  set(VANTO_WIN_DEPS_PREFIX "$ENV{HOME}/.cache/vantonogpu/win-deps/prefix")
endif()

set(CMAKE_FIND_ROOT_PATH /usr/${VANTO_MINGW_TRIPLE} ${VANTO_WIN_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config sees the Windows libraries only.
set(ENV{PKG_CONFIG_LIBDIR} "${VANTO_WIN_DEPS_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")

# Everything statically, so that the DLLs need no MinGW runtime DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

find_program(VANTO_WINE wine)
if(VANTO_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VANTO_WINE})
endif()
