#!/usr/bin/env bash
# Voltaris in one command: installs what is missing, builds, then plays or runs every test.
#   ./voltaris.sh          build and play
#   ./voltaris.sh test     build and run every test (unit, headless, real window under Xvfb),
#                          then the same under the sanitizers with a soak, memcheck and fuzzing
#   ./voltaris.sh windows  build for Windows (out/windows/: a portable zip and an installer) and
#                          run the Windows tests under wine (scripts/windows)
#   ./voltaris.sh web      build the browser version and serve it on http://localhost:8000
#   ./voltaris.sh web test build the browser version and test it in headless chromium and Firefox
#   ./voltaris.sh deb      build the Debian package (out/deb/) and test it: lintian, AppStream,
#                          and as root installed, played and purged (scripts/deb)
# The steps themselves are scripts/ (see scripts/README.md) and CMakePresets.json.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/lib.sh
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
web_test_packages=(chromium chromium-driver python3-selenium firefox-esr python3-websocket)
# The Debian package: CPack's shlibdeps needs dpkg-dev and file; its checks and the played game.
deb_packages=(python3 dpkg-dev file lintian appstream desktop-file-utils xvfb xdotool openbox
              x11-apps)

case "$mode" in
  play)
    need_packages "${build_packages[@]}"
    configure native >/dev/null
    cmake --build --preset native
    exec build/app/voltaris
    ;;
  test)
    need_packages "${build_packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}"
    # The decimal comma of a regional locale is tested for real only where one is installed.
    need_locale cs_CZ.UTF-8
    configure native >/dev/null
    cmake --build --preset native
    ctest --preset native
    # Again under AddressSanitizer and UndefinedBehaviorSanitizer, with a 30 000-tick soak
    # (the real-window tests stay with the plain build).
    configure asan >/dev/null
    cmake --build --preset asan
    ctest --preset asan
    scripts/memcheck build
    scripts/fuzz 25
    ;;
  windows)
    need_packages "${build_packages[@]}" "${windows_packages[@]}"
    exec scripts/windows
    ;;
  web)
    web_mode=${2:-serve}
    need_packages "${build_packages[@]}" "${web_packages[@]}"
    [ "$web_mode" = test ] && need_packages "${web_test_packages[@]}"
    exec scripts/web "$web_mode"
    ;;
  deb)
    need_packages "${build_packages[@]}" "${deb_packages[@]}"
    exec scripts/deb
    ;;
  *) echo "usage: $0 [test | windows | web [test] | deb]" >&2; exit 2 ;;
esac
