#!/usr/bin/env bash
# Voltaris in one command: installs what is missing, builds, then plays or runs every test.
#   ./voltaris.sh          build and play
#   ./voltaris.sh test     build and run every test (unit, headless, real window under Xvfb)
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-play}

build_packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev
                fonts-liberation2 googletest libgtest-dev libbenchmark-dev)
test_packages=(xvfb xdotool openbox x11-apps imagemagick valgrind python3 desktop-file-utils)
packages=("${build_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}")

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"

case "$mode" in
  play) exec build/app/voltaris ;;
  test) ctest --test-dir build --output-on-failure -j2 ;;
  *) echo "usage: $0 [test]" >&2; exit 2 ;;
esac
