#!/usr/bin/env bash
# Installs the built plug-ins for the current user, without root, into the
# per-user folders hosts search (~/.vst3 for VST 3, ~/.vst for VST 2.4, ~/.clap for CLAP,
# ~/.lv2 for LV2, and
# whatever further plug-ins the build has: the folders come from the build's
# install-layout.txt, see packaging/Install.cmake), or removes them again.
#   bash scripts/user-install.sh [BUILD_DIR]           install (BUILD_DIR: build)
#   bash scripts/user-install.sh --remove [BUILD_DIR]  remove what it installed
# Every file and folder it creates is listed in
# ${XDG_STATE_HOME:-~/.local/state}/VANTOnogpu/user-install.list; the removal
# takes out exactly those, and leaves whatever else the folders hold.
set -euo pipefail

usage() {
  echo "usage: $0 [--remove] [BUILD_DIR]" >&2
  exit 2
}
remove=0
if [ "${1:-}" = --remove ]; then
  remove=1
  shift
fi
[ $# -le 1 ] || usage
case "${1:-}" in -*) usage ;; esac
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}

state_dir="${XDG_STATE_HOME:-$HOME/.local/state}/VANTOnogpu"
list="$state_dir/user-install.list"

# Removes the files of the list, then its folders (deepest first) where they
# are empty, then the list itself and its own folders.
remove_listed() {
  local kind path dirs=()
  while IFS=$'\t' read -r kind path; do
    case $kind in
      f) rm -f "$path" && echo "  removed $path" ;;
      d) dirs+=("$path") ;;
    esac
  done <"$list"
  rm -f "$list"
  local i
  for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
    rmdir "${dirs[i]}" 2>/dev/null || true
  done
}

if [ $remove -eq 1 ]; then
  if [ ! -f "$list" ]; then
    echo "Nothing to remove: $list does not exist."
    exit 0
  fi
  remove_listed
  echo "Removed the per-user install."
  exit 0
fi

layout="$build/install-layout.txt"
if [ ! -f "$layout" ]; then
  echo "$layout is missing: configure and build first (bash scripts/demo.sh)." >&2
  exit 1
fi
# A second install replaces the first one.
if [ -f "$list" ]; then remove_listed; fi

# make_dirs DIR: creates DIR and its missing parents, listing each one created.
created=()
make_dirs() {
  local dir=$1 missing=()
  while [ ! -d "$dir" ]; do
    missing=("$dir" "${missing[@]}")
    dir=$(dirname "$dir")
  done
  local d
  for d in "${missing[@]}"; do
    mkdir "$d"
    created+=("d	$d")
  done
}

make_dirs "$state_dir"
installed=0
while IFS=$'\t' read -r source _ user_dir; do
  [ -n "$source" ] && [ "$user_dir" != "-" ] || continue
  if [ ! -e "$source" ]; then
    echo "  not built, left out: $source"
    continue
  fi
  dest_dir="$HOME/$user_dir"
  dest="$dest_dir/$(basename "$source")"
  make_dirs "$dest_dir"
  # An earlier copy of the same deliverable, put there by hand, is replaced.
  rm -rf "$dest"
  cp -R "$source" "$dest"
  while IFS= read -r d; do created+=("d	$d"); done < <(find "$dest" -type d)
  while IFS= read -r f; do created+=("f	$f"); done < <(find "$dest" ! -type d)
  echo "  installed $dest"
  installed=$((installed + 1))
done <"$layout"
printf '%s\n' "${created[@]}" >"$list"
if [ $installed -eq 0 ]; then
  remove_listed
  echo "No deliverable built in $build/out: nothing installed." >&2
  exit 1
fi
echo "Installed; remove with: bash scripts/user-install.sh --remove"
