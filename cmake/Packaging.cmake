# The packages cpack makes of what `cmake --install` puts in place: on Linux a Debian package
# that lintian accepts, for Windows one .zip for each architecture. Two builds of one commit make
# them byte for byte alike (cmake/Release.cmake has the rest of that).
include(GNUInstallDirs)

set(CPACK_PACKAGE_NAME vorsilan)
set(CPACK_PACKAGE_VENDOR "The Vorsilan developers")
set(CPACK_PACKAGE_CONTACT "Vorsilan developers <dev@vorsilan.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Match the host program's network send rate to its frame rate")

# A package carries the commit's time, not the build's.
set(CPACK_VORSILAN_SOURCE_DATE_EPOCH ${VORSILAN_SOURCE_DATE_EPOCH})
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/CPackProject.cmake)

if(WIN32)
    # vorsilan.exe with the licence and a README, in a folder named after the release.
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME vorsilan-${PROJECT_VERSION}-windows-${VORSILAN_WINDOWS_ARCH})
    set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/PackageTimes.cmake)
    include(CPack)
    return()
endif()

# What Debian wants in /usr/share/doc/vorsilan: the machine-readable copyright file and, for a
# package without a Debian revision (a native one), the history as a Debian changelog.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(VORSILAN_GZIP gzip REQUIRED)
set(vorsilan_doc ${CMAKE_BINARY_DIR}/doc)
set(vorsilan_doc_tool ${PROJECT_SOURCE_DIR}/tools/debian-files.py)
add_custom_command(OUTPUT ${vorsilan_doc}/copyright ${vorsilan_doc}/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${vorsilan_doc}
                   COMMAND Python3::Interpreter ${vorsilan_doc_tool} copyright
                           ${PROJECT_SOURCE_DIR}/LICENSE Vorsilan ${CPACK_PACKAGE_CONTACT}
                           ${vorsilan_doc}/copyright
                   COMMAND Python3::Interpreter ${vorsilan_doc_tool} changelog
                           ${PROJECT_SOURCE_DIR}/CHANGELOG.md vorsilan ${CPACK_PACKAGE_CONTACT}
                           ${vorsilan_doc}/changelog
                   # The most compression, without the file's name and time, as Debian wants.
                   COMMAND ${VORSILAN_GZIP} -9nf ${vorsilan_doc}/changelog
                   DEPENDS ${vorsilan_doc_tool} ${PROJECT_SOURCE_DIR}/LICENSE
                           ${PROJECT_SOURCE_DIR}/CHANGELOG.md
                   COMMENT "Writing the Debian copyright file and changelog" VERBATIM)
add_custom_target(vorsilan_package_doc ALL
                  DEPENDS ${vorsilan_doc}/copyright ${vorsilan_doc}/changelog.gz)
install(FILES ${vorsilan_doc}/copyright ${vorsilan_doc}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/vorsilan)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # run-time dependencies from the libraries it links
# Qt's platform plugin for Wayland, which no library the program links depends on: without it a
# Wayland desktop without X cannot start the dialog. dpkg-shlibdeps' list follows it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-wayland)
set(CPACK_STRIP_FILES ON)
# The extended description: what the program does, for a package manager's page.
# (cpack puts the summary before it.)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Vorsilan shows one small dialog: pick the folder of the host program, the one
that holds its Core.ini, and the frame rate it runs at, 36 or 60 frames a
second. On OK it writes the matching pair of network send settings into
Core.ini, changing nothing else in the file, and remembers the folder and the
choice for the next start.
.
Host folders inside a Wine prefix can be given with their drive letter, such
as C:\\\\GPL.
.
It runs on X11 and, through Qt's Wayland platform, natively on Wayland
desktops.")
include(CPack)
