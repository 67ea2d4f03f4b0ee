#!/usr/bin/env bash
# Voltaris in one command: installs what is missing, builds, then plays or runs every test.
#   ./voltaris.sh          build and play
#   ./voltaris.sh test     build and run every test (unit, headless, real window under Xvfb),
#                          then the same under the sanitizers with a soak, memcheck and fuzzing
#   ./voltaris.sh windows  build for Windows (out/windows/: a portable zip and an installer) and
#                          run the Windows tests under wine (scripts/windows)
#   ./voltaris.sh web      build the browser version and serve it on http://localhost:8000
#   ./voltaris.sh web test build the browser version and run its tests in headless chromium
#   ./voltaris.sh deb      build the Debian package (out/deb/) and test it: lintian, AppStream,
#                          and as root installed, played and purged (scripts/deb)
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-play}

build_packages=(cmake g++ make pkg-config libsdl2-dev libsdl2-ttf-dev libpng-dev
                fonts-liberation2 googletest libgtest-dev libbenchmark-dev)
test_packages=(xvfb xdotool openbox x11-apps imagemagick valgrind python3 desktop-file-utils
               locales)
# The fuzz targets need clang and its libFuzzer run time.
fuzz_packages=(clang libclang-rt-14-dev)
# Windows: the cross compilers, Debian's sources of the libraries (dpkg-dev unpacks them), wine
# to run the tests, NSIS for the installer.
windows_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix dpkg-dev
                  zlib1g-dev libfreetype-dev wine wine64 nsis xvfb xdotool openbox x11-apps python3)
# The browser build: Emscripten, and dpkg-dev to unpack the libraries' Debian sources
# (scripts/deps); its tests drive Debian's chromium.
web_packages=(emscripten dpkg-dev zlib1g-dev libfreetype-dev python3)
web_test_packages=(chromium chromium-driver python3-selenium)
# The Debian package: CPack's shlibdeps needs dpkg-dev and file; its checks and the played game.
deb_packages=(python3 dpkg-dev file lintian appstream desktop-file-utils xvfb xdotool openbox
              x11-apps)
web_mode=${2:-serve}
packages=("${build_packages[@]}")
[ "$mode" = test ] && packages+=("${test_packages[@]}" "${fuzz_packages[@]}")
[ "$mode" = windows ] && packages+=("${windows_packages[@]}")
[ "$mode" = web ] && packages+=("${web_packages[@]}")
[ "$mode" = deb ] && packages+=("${deb_packages[@]}")
[ "$mode" = web ] && [ "$web_mode" = test ] && packages+=("${web_test_packages[@]}")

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

if [ "$mode" = windows ]; then
  exec scripts/windows
fi
if [ "$mode" = deb ]; then
  exec scripts/deb
fi
if [ "$mode" = web ]; then
  export NODE_PATH=/usr/share/nodejs  # Debian's emcc finds its JavaScript modules only there
  deps=$(scripts/deps web | tail -n 1)
  # Libraries built anew (another cache key) leave the old configuration's found paths dangling.
  fresh=()
  grep -so '[^][;=" ]*/deps/web-[0-9a-f]*' build-web/CMakeCache.txt | grep -qvx "$deps" && fresh=(--fresh)
  emcmake cmake "${fresh[@]}" -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVOLTARIS_TESTS=OFF \
    -DVOLTARIS_BENCH=OFF -DCMAKE_PREFIX_PATH="$deps" -DCMAKE_FIND_ROOT_PATH="$deps" >/dev/null
  cmake --build build-web -j"$(nproc)"
  case "$web_mode" in
    serve)
      echo "Voltaris: http://localhost:8000 (Ctrl+C stops the server)"
      cd build-web/web && exec /usr/bin/python3 -m http.server 8000 ;;
    # Selenium is Debian's, so Debian's interpreter runs the tests.
    test) exec /usr/bin/python3 tests/web/test_page.py build-web/web ;;
    *) echo "usage: $0 web [test]" >&2; exit 2 ;;
  esac
fi

# The decimal comma of a regional locale is tested for real only where one is installed.
if [ "$mode" = test ] && ! locale -a 2>/dev/null | grep -qix 'cs_CZ\.utf-\?8'; then
  echo "Generating the cs_CZ.UTF-8 locale"
  as_root=()
  [ "$(id -u)" -eq 0 ] || as_root=(sudo)
  "${as_root[@]}" localedef -i cs_CZ -f UTF-8 cs_CZ.UTF-8
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)"

case "$mode" in
  play) exec build/app/voltaris ;;
  test)
    ctest --test-dir build --output-on-failure -j2 -LE soak
    # Again under AddressSanitizer and UndefinedBehaviorSanitizer, with a 30 000-tick soak
    # (the real-window tests stay with the plain build).
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOLTARIS_SANITIZE=ON \
      -DVOLTARIS_BENCH=OFF >/dev/null
    cmake --build build-asan -j"$(nproc)"
    ctest --test-dir build-asan --output-on-failure -j2 -E '^e2e[.]'
    scripts/memcheck build
    scripts/fuzz 25
    ;;
  *) echo "usage: $0 [test | windows | web [test] | deb]" >&2; exit 2 ;;
esac
