#!/usr/bin/env bash
# Installs every Debian package that the build, the tests, the tools and CI need
# (qtractor for its CLAP plug-in scanner; MinGW-w64, Wine, Meson and NSIS for the Windows
# deliverables and scripts/build-win-deps.sh).
# Idempotent and quiet; returns at once when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache
  clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcairo2-dev libpixman-1-dev libpng-dev zlib1g-dev libfreetype-dev
  libtinyxml-dev libsndfile1-dev fonts-dejavu-core
  libxcb1-dev
  jackd2 libjack-jackd2-dev liblo-dev
  xvfb xdotool x11-apps x11-utils imagemagick desktop-file-utils
  qtractor
  lv2-dev lilv-utils sordi jalv
  valgrind gdb clang-format locales
  dpkg-dev file lintian
  g++-mingw-w64-x86-64-posix mingw-w64 mingw-w64-tools wine64 wine meson nsis
  apt xz-utils bzip2 patch
)
if [ "${WITH_ARDOUR:-0}" = 1 ]; then packages+=(ardour); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO=sudo
echo "Installing: ${missing[*]}"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
