# The version: project() in the top CMakeLists.txt is the one place it is written. CHANGELOG.md
# must describe it as its newest entry, whose date is the release date (the man page, AppStream).
file(READ ${PROJECT_SOURCE_DIR}/CHANGELOG.md voltaris_changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
if(NOT voltaris_changelog MATCHES "\n## ([0-9]+\\.[0-9]+\\.[0-9]+) \\(([0-9]+-[0-9]+-[0-9]+)[0-9: UTC]*\\)")
  message(FATAL_ERROR "CHANGELOG.md has no version heading '## <version> (<year-month-day>)'")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "CHANGELOG.md's newest version is ${CMAKE_MATCH_1}, but CMakeLists.txt's "
                      "project() says ${PROJECT_VERSION}: describe the new version in CHANGELOG.md")
endif()
set(VOLTARIS_RELEASE_DATE ${CMAKE_MATCH_2})
unset(voltaris_changelog)
