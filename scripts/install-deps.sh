#!/usr/bin/env bash
# Installs the Debian packages the project needs:
#   bash scripts/install-deps.sh --demo   what the demo (scripts/demo.sh) needs: the
#                                         compiler, the libraries the deliverables and
#                                         vanto-host are built with, and lv2apply;
#   bash scripts/install-deps.sh          that and what the tests, the tools and CI
#                                         need (qtractor for its CLAP plug-in scanner;
#                                         MinGW-w64, Wine, Meson and NSIS for the Windows
#                                         deliverables and scripts/build-win-deps.sh;
#                                         with WITH_ARDOUR=1 also Ardour).
# Idempotent and quiet; returns at once when everything is already present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libcairo2-dev libpixman-1-dev libpng-dev zlib1g-dev libfreetype-dev
  libtinyxml-dev libsndfile1-dev fonts-dejavu-core
  libxcb1-dev
  libjack-jackd2-dev liblo-dev
  lv2-dev lilv-utils
)
if [ "${1:-}" != --demo ]; then
  packages+=(
    git ccache
    clang-14 libclang-rt-14-dev
    libgtest-dev libgmock-dev googletest libbenchmark-dev
    jackd2
    xvfb xdotool x11-apps x11-utils imagemagick desktop-file-utils
    qtractor
    sordi jalv
    valgrind gdb clang-format locales
    dpkg-dev file lintian
    g++-mingw-w64-x86-64-posix mingw-w64 mingw-w64-tools wine64 wine meson nsis
    apt xz-utils bzip2 patch
  )
  if [ "${WITH_ARDOUR:-0}" = 1 ]; then packages+=(ardour); fi
fi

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
