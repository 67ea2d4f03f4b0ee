# The Debian package, by CPack from the install rules (app/linux):
#   cmake --preset deb && cmake --build --preset deb && cpack --preset deb   (scripts/deb)
# The names below describe the project wherever a package or software centre needs them.

# PLACEHOLDER: the project has no web page of its own yet. example.org is reserved for examples
# and belongs to no one; AppStream's homepage and screenshot addresses are made from this.
set(VOLTARIS_PROJECT_PAGE "https://voltaris.example.org" CACHE STRING
    "The project's web page (a placeholder until there is one)")
set(VOLTARIS_MAINTAINER "The Voltaris developers <voltaris@example.org>")
# Reverse-DNS, as AppStream asks: the game's own name, not anybody's real domain.
set(VOLTARIS_APPSTREAM_ID cz.voltaris.Voltaris)
set(VOLTARIS_SUMMARY "steer a charged snake to collect batteries")

if(WIN32 OR EMSCRIPTEN)
  return()  # their packages are made by app/windows and platform/web
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voltaris)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${VOLTARIS_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${VOLTARIS_SUMMARY}")
# Lines of at most 79 characters, as lintian asks (no semicolon: CMake would split there).
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "A positively charged snake never stops. Steer it with the arrow keys to\n"
  "collect batteries: their voltage is the score and every battery adds a\n"
  "segment to its body. Negative zones appear as it grows: keep clear of them,\n"
  "of its own tail and of the walls. Every text in the game is Czech.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# 755 for every directory, whatever the umask of whoever builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)  # voltaris_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VOLTARIS_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VOLTARIS_PROJECT_PAGE}")
# Dependencies as dpkg-shlibdeps reads them from the program, not written by hand.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
