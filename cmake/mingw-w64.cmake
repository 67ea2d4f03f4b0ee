# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (POSIX threads: std::thread and friends).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VOLTARIS_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VOLTARIS_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VOLTARIS_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VOLTARIS_MINGW_TRIPLE}-windres)
set(CMAKE_AR ${VOLTARIS_MINGW_TRIPLE}-gcc-ar-posix)
set(CMAKE_RANLIB ${VOLTARIS_MINGW_TRIPLE}-gcc-ranlib-posix)

# Libraries and headers only from the target's tree and the prefixes given (CMAKE_PREFIX_PATH);
# programs from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${VOLTARIS_MINGW_TRIPLE} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config sees the prefixes' .pc files only, never the build machine's.
set(_voltaris_pc "")
foreach(_p IN LISTS CMAKE_PREFIX_PATH)
  list(APPEND _voltaris_pc ${_p}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" _voltaris_pc "${_voltaris_pc}")
set(ENV{PKG_CONFIG_LIBDIR} "${_voltaris_pc}")

# Test programs run under wine (test discovery lists them that way too).
find_program(VOLTARIS_WINE NAMES wine)
if(VOLTARIS_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VOLTARIS_WINE})
endif()
