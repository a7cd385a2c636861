# The package's documents, installed by every install beside the README, and
# the Debian package that make package builds of the install tree under /usr.

# The maintainers' address, in the package's control file and its changelog.
set(SUITE_CONTACT "Plot Suite team <team@plot-suite.example>")

# LICENSE as a machine-readable copyright file: its copyright line, and the
# licence text after it with each line indented by one blank (a blank line
# written as " .").
set(license_file ${CMAKE_SOURCE_DIR}/LICENSE)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${license_file})
file(READ ${license_file} license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
  message(FATAL_ERROR "LICENSE holds no copyright line followed by the licence text")
endif()
set(copyright_holders ${CMAKE_MATCH_1})
string(REPLACE "\n\n" "\n.\n" license_text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/doc/copyright CONTENT
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${SUITE_PACKAGE}

Files: *
Copyright: ${copyright_holders}
License: Expat
${license_text}
" @ONLY)

# The changelog of a native package, whose latest entry is this version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
file(STRINGS ${CMAKE_BINARY_DIR}/packaging/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^${SUITE_PACKAGE} \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "The latest entry of packaging/changelog is not version ${PROJECT_VERSION}")
endif()
suite_gzip(${CMAKE_BINARY_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/doc)

install(FILES README.md ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
  DESTINATION ${SUITE_DOC_DIR})
install(DIRECTORY examples DESTINATION ${SUITE_DOC_DIR} USE_SOURCE_PERMISSIONS)

# make package: a Debian package of the install tree, its programs stripped.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${SUITE_PACKAGE})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION "The file tools of a plotting package: they turn tables, complex
matrices and polar data into plot data files, print plot data as tables, edit
plot labels, compress and expand screen pictures, install the package's
settings, write a binary example file, sweep old plot output, draw plot
data files as SVG pictures and write them as CSV tables.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SUITE_CONTACT}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
if(DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/installed_size.cmake)
include(CPack)
