#!/usr/bin/env bash
# Builds the libraries the 64-bit Windows deliverables link statically (zlib, libpng,
# FreeType, pixman, cairo, TinyXML, libsndfile) with the MinGW-w64 "-posix" cross
# compilers, from Debian's own source packages with Debian's patches applied.
#
#   scripts/build-win-deps.sh [--force]
#
# The result lands outside the clone, in ${VANTO_WIN_DEPS:-~/.cache/vantonogpu/win-deps}:
#   prefix/               include/, lib/*.a, lib/pkgconfig/*.pc (relocatable), share/licenses/
#   prefix/win-deps.stamp this script's hash and the Debian version of every source
#   sources/              downloaded source files, reused by later builds
# A run whose stamp matches this script returns at once; a changed script (or --force)
# rebuilds. Everything is built in a work folder beside the prefix and moved into place
# at the end, so an interrupted run never leaves a prefix that looks complete.
# Sources come through apt with source entries derived from this machine's own apt
# sources, kept in a private apt state under the cache (the system's apt setup is untouched);
# the newest Debian version whose files can all be had is used, else the original tarball.
# Link line for a program using all of them (add -static -static-libgcc -static-libstdc++):
#   PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig pkg-config --static --libs cairo-ft tinyxml sndfile
# The .pc files carry what static linking needs (cairo's -lgdi32 -lmsimg32), and this
# static cairo sets up its own locks at start-up. scripts/check-win-deps.sh proves a prefix.
set -euo pipefail

script="$(readlink -f "${BASH_SOURCE[0]}")"
cache="${VANTO_WIN_DEPS:-$HOME/.cache/vantonogpu/win-deps}"
prefix="$cache/prefix"
stamp_file="$prefix/win-deps.stamp"
host=x86_64-w64-mingw32
cc="$host-gcc-posix"
cxx="$host-g++-posix"
jobs="$(nproc)"

# Source package and the upstream version the build steps below are written for.
sources=(
  "zlib 1.2.13"
  "libpng1.6 1.6.39"
  "freetype 2.12.1"
  "pixman 0.42.2"
  "cairo 1.16.0"
  "tinyxml 2.6.2"
  "libsndfile 1.2.0"
)

say() { echo "win-deps: $*"; }
die() {
  echo "win-deps: ERROR: $*" >&2
  exit 1
}

force=0
case "${1:-}" in
  --force) force=1 ;;
  "") ;;
  *) die "unknown argument '$1' (usage: $0 [--force])" ;;
esac

for tool in "$cc" "$cxx" "$host-ar" meson ninja cmake pkg-config make patch xz apt-get; do
  command -v "$tool" >/dev/null || die "'$tool' is missing: run scripts/install-deps.sh"
done

script_hash="$(sha256sum "$script" | cut -d' ' -f1)"
mkdir -p "$cache"
exec 9>"$cache/.lock"
if ! flock -n 9; then
  say "another build of $cache is running; waiting for it"
  flock 9
fi
if [ "$force" = 0 ] && [ -f "$stamp_file" ] && [ "$(head -n1 "$stamp_file")" = "script $script_hash" ]; then
  say "up to date ($prefix)"
  exit 0
fi

# Leftovers of interrupted runs (the lock says no other run is using them).
rm -rf "$cache"/work.* "$cache"/prefix.old.*
work="$(mktemp -d "$cache/work.XXXXXX")"
stage="$work/stage" # becomes $prefix; same file system, so the final move is a rename
build="$work/build"
logs="$work/logs"
mkdir -p "$stage"/{include,lib/pkgconfig,share/licenses} "$build" "$logs" "$cache/sources"
report_failure() {
  local status=$?
  [ "$status" = 0 ] || echo "win-deps: FAILED; logs and build folders kept in $work" >&2
}
trap report_failure EXIT

# --- Debian sources -------------------------------------------------------------------

aptdir="$cache/apt"
apt_opts=(
  -o "Dir::Etc::SourceList=$aptdir/sources.list"
  -o "Dir::Etc::SourceParts=$aptdir/sources.list.d"
  -o "Dir::State::Lists=$aptdir/lists"
  -o "Dir::Cache=$aptdir/cache"
  -o "APT::Sandbox::User=root"
  -o "APT::Get::Only-Source=true"
)

# Source entries for the same mirrors and suites as the machine's binary entries.
enable_source_entries() {
  rm -rf "$aptdir/sources.list.d"
  mkdir -p "$aptdir/sources.list.d" "$aptdir/lists/partial" "$aptdir/cache/archives/partial"
  : >"$aptdir/sources.list"
  local f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    sed -nE 's/^[[:space:]]*deb([[:space:]]+)/deb-src\1/p' "$f" >>"$aptdir/sources.list"
  done
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -E '/^Types:/ s/.*/Types: deb-src/' "$f" >"$aptdir/sources.list.d/$(basename "$f")"
  done
  if ! grep -qs '^deb-src' "$aptdir/sources.list" && ! grep -qs '^Types: deb-src' "$aptdir"/sources.list.d/*.sources; then
    die "no Debian package entries in /etc/apt/sources.list or /etc/apt/sources.list.d/ to derive source entries from"
  fi
  if ! apt-get -qq "${apt_opts[@]}" update >"$logs/apt-update.log" 2>&1; then
    compgen -G "$aptdir/lists/*Sources*" >/dev/null ||
      die "apt-get update for the source entries failed (see $logs/apt-update.log): check the network and the mirrors in /etc/apt"
    echo "win-deps: WARNING: could not refresh the source lists (see $logs/apt-update.log); using those of an earlier run" >&2
  fi
}

# Debian versions of a source package, newest first.
source_versions() {
  local v i sorted=()
  for v in $(apt-cache "${apt_opts[@]}" showsrc "$1" 2>/dev/null | sed -n 's/^Version: //p' | sort -u); do
    i=${#sorted[@]}
    sorted+=("$v")
    while ((i > 0)) && dpkg --compare-versions "${sorted[i - 1]}" lt "$v"; do
      sorted[i]=${sorted[i - 1]}
      i=$((i - 1))
    done
    sorted[i]=$v
  done
  printf '%s\n' "${sorted[@]}"
}

# Fetches one file into the source cache unless a copy with the right hash is there.
fetch() { # uri name hash
  local file="$cache/sources/$2"
  if [ -f "$file" ] && [ "SHA256:$(sha256sum "$file" | cut -d' ' -f1)" = "$3" ]; then return 0; fi
  rm -f "$file"
  /usr/lib/apt/apt-helper -o APT::Sandbox::User=root download-file "$1" "$file" "$3" >>"$logs/download.log" 2>&1
}

# Picks the newest version of a package whose original tarball and Debian changes can both
# be had; failing that, the newest whose original tarball can be had, built unchanged.
# Sets src_version, src_orig, src_components, src_debian.
resolve_source() { # package upstream-version
  local pkg=$1 want=$2 v up uri name hash orig debian comps ok
  local fb_version="" fb_orig="" fb_comps=""
  src_version="" src_orig="" src_components="" src_debian=""
  for v in $(source_versions "$pkg"); do
    up=${v#*:}
    up=${up%-*}
    [[ $up == "$want"* ]] || continue
    orig="" debian="" comps="" ok=1
    while read -r uri name _ hash; do
      uri=${uri//\'/}
      case "$name" in
        *.orig.tar.*.asc | *.orig-*.tar.*.asc | *.dsc) continue ;;
      esac
      if fetch "$uri" "$name" "$hash"; then
        case "$name" in
          *.orig.tar.*) orig=$name ;;
          *.orig-*.tar.*) comps+="$name " ;;
          *.debian.tar.* | *.diff.gz) debian=$name ;;
        esac
      else
        echo "could not fetch $uri" >>"$logs/download.log"
        case "$name" in *.orig.tar.* | *.debian.tar.* | *.diff.gz) ok=0 ;; esac
      fi
    done < <(apt-get -qq "${apt_opts[@]}" source --print-uris "$pkg=$v" 2>>"$logs/download.log" | grep "^'")
    if [ -n "$orig" ] && [ -n "$debian" ] && [ "$ok" = 1 ]; then
      src_version=$v src_orig=$orig src_components=$comps src_debian=$debian
      return 0
    fi
    if [ -n "$orig" ] && [ -z "$fb_version" ]; then
      fb_version=$v fb_orig=$orig fb_comps=$comps
    fi
  done
  if [ -n "$fb_version" ]; then
    echo "win-deps: WARNING: Debian's changes to $pkg could not be downloaded; building its original tarball unchanged" >&2
    src_version=$fb_version src_orig=$fb_orig src_components=$fb_comps
    return 0
  fi
  die "the source of $pkg $want cannot be had from the mirrors in /etc/apt (see $logs/download.log).
  Check the network and 'apt-cache showsrc $pkg' against the source entries in $aptdir, or put
  Debian's ${pkg}_${want}*.orig.tar.* (and its .debian.tar.*) into $cache/sources and run again."
}

# Unpacks a source like dpkg-source does and applies Debian's patch series; a patch that
# does not apply is left out and named.
unpack_source() { # package -> sets src_dir, src_patches
  local pkg=$1 comp name line patchfile level applied=0 total=0 skipped=""
  src_dir="$build/$pkg"
  mkdir -p "$src_dir"
  tar -xf "$cache/sources/$src_orig" -C "$src_dir" --strip-components=1
  for comp in $src_components; do
    name=${comp#*.orig-}
    name=${name%%.tar.*}
    mkdir -p "$src_dir/$name"
    tar -xf "$cache/sources/$comp" -C "$src_dir/$name" --strip-components=1
  done
  case "$src_debian" in
    "") ;;
    *.diff.gz)
      if zcat "$cache/sources/$src_debian" | patch -d "$src_dir" -p1 -s -f --dry-run >/dev/null 2>&1; then
        zcat "$cache/sources/$src_debian" | patch -d "$src_dir" -p1 -s -f >/dev/null
      else
        skipped+=" $src_debian"
      fi
      ;;
    *) tar -xf "$cache/sources/$src_debian" -C "$src_dir" ;;
  esac
  if [ -f "$src_dir/debian/patches/series" ]; then
    while read -r line; do
      line=${line%%#*}
      read -r patchfile level <<<"$line" || true
      [ -n "$patchfile" ] || continue
      total=$((total + 1))
      level=${level:--p1}
      if patch -d "$src_dir" "$level" -s -f -N --dry-run -i "debian/patches/$patchfile" >/dev/null 2>&1; then
        patch -d "$src_dir" "$level" -s -f -N --no-backup-if-mismatch -i "debian/patches/$patchfile" >/dev/null
        applied=$((applied + 1))
      else
        skipped+=" $patchfile"
      fi
    done <"$src_dir/debian/patches/series"
  fi
  if [ -z "$src_debian" ]; then
    src_patches="original tarball only: Debian's changes could not be had"
  else
    src_patches="$applied of $total Debian patches"
    [ -z "$skipped" ] || src_patches+="; left out:$skipped"
  fi
  if [ -f "$src_dir/debian/copyright" ]; then
    mkdir -p "$stage/share/licenses/$pkg"
    cp "$src_dir/debian/copyright" "$stage/share/licenses/$pkg/"
  fi
}

# --- cross-build settings -------------------------------------------------------------

export PKG_CONFIG_LIBDIR="$stage/lib/pkgconfig" PKG_CONFIG_PATH="" PKG_CONFIG_SYSROOT_DIR=""
opt_flags="-O2 -g0"

cat >"$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $cxx)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH "$stage" /usr/$host)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

cat >"$work/cross.meson" <<EOF
[binaries]
c = '$cc'
cpp = '$cxx'
ar = '$host-ar'
strip = '$host-strip'
windres = '$host-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = '$stage/lib/pkgconfig'
needs_exe_wrapper = true

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF

cmake_build() { # extra cmake options...
  cmake -S . -B _build -G Ninja -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$opt_flags -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build _build -j "$jobs"
  cmake --install _build
}

meson_build() { # extra meson options...
  meson setup _build --cross-file "$work/cross.meson" --prefix "$stage" --libdir lib \
    --buildtype release --default-library static -Doptimization=2 -Ddebug=false "$@"
  ninja -C _build -j "$jobs"
  ninja -C _build install
}

build_zlib() {
  CHOST=$host CC=$cc CFLAGS="$opt_flags" ./configure --static --prefix="$stage" --libdir="$stage/lib"
  make -j "$jobs" libz.a
  make install-libs install
}

build_libpng1.6() {
  cmake_build -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DZLIB_LIBRARY="$stage/lib/libz.a" -DZLIB_INCLUDE_DIR="$stage/include"
}

# Meson builds of FreeType and pixman mark their functions for export from a Windows DLL
# even when the library is static; a DLL that links them would then export them too.
drop_export_marks() { # meson file, text to remove
  grep -qF -- "$2" "$1" || die "$1 no longer has '$2': check how it marks its exports"
  sed -i "s|$2||" "$1"
}

build_freetype() {
  drop_export_marks meson.build "'-DDLL_EXPORT=1'"
  # Only what drawing TrueType text needs: no compressed fonts, no PNG glyphs, no shaper.
  meson_build -Dbrotli=disabled -Dbzip2=disabled -Dharfbuzz=disabled -Dpng=disabled \
    -Dzlib=disabled -Dtests=disabled
}

build_pixman() {
  drop_export_marks pixman/meson.build "'-DPIXMAN_API=__declspec(dllexport)'"
  meson_build -Dgtk=disabled -Dlibpng=disabled -Dtests=disabled -Dopenmp=disabled
}

build_cairo() {
  # A static cairo on Windows sets up its locks in its DLL entry point, which a static
  # build has none of; the font backend then locks a mutex that was never set up. Set the
  # locks up when the program or DLL that holds cairo starts, as the DLL entry would.
  cat >>src/cairo-mutex.c <<'EOF'

#if CAIRO_MUTEX_IMPL_WIN32 && CAIRO_WIN32_STATIC_BUILD
static void __attribute__((constructor))
_cairo_static_mutex_setup (void)
{
    CAIRO_MUTEX_INITIALIZE ();
}
#endif
EOF
  # Debian's patches touch the autotools inputs; keep the shipped outputs current so that
  # make does not try to regenerate them.
  # Its configure adds _FORTIFY_SOURCE, whose checked calls MinGW only has in libssp:
  # leave it out rather than make every program that links cairo need that library.
  sed -i 's/ -Wp,-D_FORTIFY_SOURCE=2//' configure
  find . -name aclocal.m4 -exec touch {} +
  sleep 1
  find . \( -name configure -o -name config.h.in -o -name Makefile.in \) -exec touch {} +
  CC=$cc CFLAGS="$opt_flags" CPPFLAGS="-DCAIRO_WIN32_STATIC_BUILD=1" ./configure \
    --host=$host --prefix="$stage" --disable-shared --enable-static \
    --enable-win32 --enable-win32-font --enable-ft --enable-png --disable-fc \
    --disable-xlib --disable-xlib-xrender --disable-xcb --disable-gobject \
    --disable-ps --disable-pdf --disable-svg --disable-script --disable-interpreter \
    --disable-trace --disable-symbol-lookup --disable-valgrind --disable-gtk-doc
  make -C src -j "$jobs"
  make -C src install
  grep -q 'CAIRO_HAS_FT_FONT 1' "$stage/include/cairo/cairo-features.h" || die "cairo was configured without its FreeType backend"
  grep -q 'CAIRO_HAS_WIN32_SURFACE 1' "$stage/include/cairo/cairo-features.h" || die "cairo was configured without its win32 surface"
  # Static links need the system libraries cairo's win32 code calls.
  sed -i -E 's/^Libs.private:(.*)$/Libs.private:\1 -lgdi32 -lmsimg32/' "$stage/lib/pkgconfig/cairo.pc"
}

build_tinyxml() {
  # As Debian builds it: the STL interface (its patched header insists on it), no tinystr.
  local o objs=() flags
  read -ra flags <<<"$opt_flags"
  for o in tinyxml tinyxmlparser tinyxmlerror; do
    "$cxx" "${flags[@]}" -DTIXML_USE_STL -c "$o.cpp" -o "$o.o"
    objs+=("$o.o")
  done
  $host-ar rcs "$stage/lib/libtinyxml.a" "${objs[@]}"
  install -m 644 tinyxml.h "$stage/include/"
  # shellcheck disable=SC2016 # the ${...} are the template's own placeholders
  sed -e 's|^prefix=.*|prefix='"$stage"'|' -e 's|/${DEB_HOST_MULTIARCH}||' \
    -e "s|\${DEB_VERSION_UPSTREAM}|${src_version%%-*}|" debian/tinyxml.pc.in >"$stage/lib/pkgconfig/tinyxml.pc"
}

build_libsndfile() {
  # WAV and the other built-in formats only: no external codec libraries.
  cmake_build -DENABLE_EXTERNAL_LIBS=OFF -DENABLE_MPEG=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_PACKAGE_CONFIG=OFF \
    -DINSTALL_MANPAGES=OFF -DINSTALL_PKGCONFIG_MODULE=ON
}

# --- build ----------------------------------------------------------------------------

started=$(date +%s)
say "fetching Debian source packages (source entries derived from /etc/apt)"
enable_source_entries
declare -A version origin
stamp_text="script $script_hash"$'\n'
for entry in "${sources[@]}"; do
  read -r pkg want <<<"$entry"
  resolve_source "$pkg" "$want"
  unpack_source "$pkg"
  version[$pkg]=$src_version
  origin[$pkg]=$src_patches
  stamp_text+="$pkg $src_version ($src_patches)"$'\n'
done

say "building for $host, static, $jobs jobs, into $prefix:"
for entry in "${sources[@]}"; do
  read -r pkg _ <<<"$entry"
  printf '  %-11s %-24s %s\n' "$pkg" "${version[$pkg]}" "(${origin[$pkg]})"
done

build_one() { # package
  local pkg=$1 t0
  t0=$(date +%s)
  src_version=${version[$pkg]}
  if ! (cd "$build/$pkg" && "build_$pkg") >"$logs/$pkg.log" 2>&1; then
    tail -n 30 "$logs/$pkg.log" >&2
    echo "win-deps: ERROR: building $pkg ${version[$pkg]} failed; the whole log is $logs/$pkg.log" >&2
    return 1
  fi
  say "built $pkg in $(($(date +%s) - t0)) s"
}
lane() { # packages, built in turn
  local pkg
  for pkg; do build_one "$pkg" || return 1; done
}

# Libraries that do not need each other build side by side; cairo needs the first two lanes.
lane zlib libpng1.6 &
lane_a=$!
lane freetype pixman &
lane_b=$!
lane tinyxml libsndfile &
lane_c=$!
failed=0
wait $lane_a || failed=1
wait $lane_b || failed=1
[ $failed = 1 ] || lane cairo || failed=1
wait $lane_c || failed=1
[ $failed = 0 ] || die "the build failed (see above)"

# Keep what linking needs; make every .pc file relative to where it lies so that the
# prefix still works after the rename below (or a move of the whole cache).
rm -rf "${stage:?}"/{bin,lib/cmake,lib/libpng,share/man,share/doc} "$stage"/lib/*.la
for pc in "$stage"/lib/pkgconfig/*.pc; do
  # shellcheck disable=SC2016 # pkg-config expands ${pcfiledir} itself
  sed -i -e 's|^prefix=.*|prefix=${pcfiledir}/../..|' -e "s|$stage|\${prefix}|g" "$pc"
done
if grep -rIl -- "$stage" "$stage" >"$logs/absolute-paths.txt"; then
  die "these installed files still name the work folder: $(tr '\n' ' ' <"$logs/absolute-paths.txt")"
fi
for archive in "$stage"/lib/*.a; do
  if strings -a "$archive" | grep -q -- '-export:'; then
    die "$(basename "$archive") marks functions for export from a DLL"
  fi
done
for pc in zlib libpng freetype2 pixman-1 cairo cairo-ft cairo-win32 cairo-png tinyxml sndfile; do
  pkg-config --exists "$pc" || die "the prefix lacks $pc.pc"
done

printf '%s' "$stamp_text" >"$stage/win-deps.stamp"
[ ! -e "$prefix" ] || mv "$prefix" "$prefix.old.$$"
mv "$stage" "$prefix"
rm -rf "$prefix.old.$$" "$work"
say "done in $(($(date +%s) - started)) s: $prefix"
