# @file What the scripts share, sourced by them: Debian packages installed when missing, commands
# run as root, the cached libraries of another target, and configuring a CMake preset afresh when
# its folder's cache no longer fits.
#   source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"      (then: need_packages, configure, ...)
# shellcheck shell=bash

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# A folder configured for the first time compiles through ccache where it is installed.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=${CMAKE_C_COMPILER_LAUNCHER:-ccache}
  export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
fi

as_root() {  # command...: run as root, through sudo for anyone else
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  else
    sudo "$@"
  fi
}

need_packages() {  # package...: apt-get installs those of them that are not installed
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -gt 0 ] || return 0
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

need_locale() {  # name such as cs_CZ.UTF-8: generated unless installed
  local language=${1%%.*} charset=${1#*.}
  locale -a 2>/dev/null | grep -qix "$language\.${charset//-/-\?}" && return 0
  echo "Generating the $1 locale"
  as_root localedef -i "$language" -f "$charset" "$1"
}

use_deps() {  # win64|web: the libraries for that target (scripts/deps, cached) as VOLTARIS_DEPS
  VOLTARIS_DEPS=$("$repo/scripts/deps" "$1" | tail -n 1)
  export VOLTARIS_DEPS
}

preset_dir() {  # preset: its build folder, as CMakePresets.json names it
  case "$1" in
    native) echo "$repo/build" ;;
    asan) echo "$repo/build-asan" ;;
    fuzz) echo "$repo/build-fuzz" ;;
    win64) echo "$repo/build-win" ;;
    web) echo "$repo/build-web" ;;
    deb) echo "$repo/build-deb" ;;
    *) echo "lib.sh: no preset $1" >&2; return 2 ;;
  esac
}

use_wine_prefix() {  # the win64 build's own wine prefix, quiet and without Mono and Gecko; no X
  WINEPREFIX=$(preset_dir win64)/wine
  export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
  unset DISPLAY WAYLAND_DISPLAY SDL_VIDEODRIVER
}

configure() {  # preset [cmake options...]
  local cache fresh=()
  cache=$(preset_dir "$1")/CMakeCache.txt
  # Afresh when the cache was made from another source folder, or against libraries since
  # rebuilt under another cache key (scripts/deps): their found paths would dangle.
  if [ -f "$cache" ]; then
    if ! grep -qxF "CMAKE_HOME_DIRECTORY:INTERNAL=$repo" "$cache" ||
       { [ -n "${VOLTARIS_DEPS:-}" ] &&
         grep -so '[^][;=" ]*/deps/[a-z0-9]*-[0-9a-f]*' "$cache" | grep -qvxF "$VOLTARIS_DEPS"; }; then
      fresh=(--fresh)
    fi
  fi
  (cd "$repo" && cmake "${fresh[@]}" --preset "$@")
}
