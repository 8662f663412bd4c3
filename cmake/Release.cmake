# What every build of a release carries, the same from any folder at any time: the release date,
# read from the version's entry in CHANGELOG.md; one time stamp, SOURCE_DATE_EPOCH; and compiler
# and linker flags that keep the build's own folders and the time of the build out of what it
# makes. The version itself is project()'s alone.

# VORSILAN_RELEASE_DATE: the date of the entry "## [<version>] - YYYY-MM-DD" in CHANGELOG.md. A
# version without an entry stops the configuration, so no release goes out without its history.
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
string(REPLACE "." "\\." vorsilan_version_pattern "${PROJECT_VERSION}")
file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md vorsilan_release_line
     REGEX "^## \\[${vorsilan_version_pattern}\\] - [0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]$")
if(NOT vorsilan_release_line)
    message(FATAL_ERROR "CHANGELOG.md has no entry \"## [${PROJECT_VERSION}] - YYYY-MM-DD\"")
endif()
string(REGEX REPLACE ".* - " "" VORSILAN_RELEASE_DATE "${vorsilan_release_line}")

# VORSILAN_SOURCE_DATE_EPOCH: SOURCE_DATE_EPOCH when the builder sets it (distributions do), else
# the time of the last commit, else midnight UTC of the release date (a tree without git).
if(DEFINED ENV{SOURCE_DATE_EPOCH} AND "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(VORSILAN_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
    set(VORSILAN_SOURCE_DATE_EPOCH "")
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                        OUTPUT_VARIABLE vorsilan_commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                        RESULT_VARIABLE vorsilan_git_failed ERROR_QUIET)
        if(NOT vorsilan_git_failed AND vorsilan_commit_time MATCHES "^[0-9]+$")
            set(VORSILAN_SOURCE_DATE_EPOCH ${vorsilan_commit_time})
        endif()
    endif()
    if(NOT VORSILAN_SOURCE_DATE_EPOCH)
        # Days since 1970-01-01 of the proleptic Gregorian date, counted in 400-year eras.
        string(REGEX MATCH "^([0-9]+)-0?([0-9]+)-0?([0-9]+)$" _ "${VORSILAN_RELEASE_DATE}")
        set(year ${CMAKE_MATCH_1})
        set(month ${CMAKE_MATCH_2})
        set(day ${CMAKE_MATCH_3})
        if(month LESS_EQUAL 2)
            math(EXPR year "${year} - 1")
            math(EXPR month "${month} + 9")
        else()
            math(EXPR month "${month} - 3")
        endif()
        math(EXPR era "${year} / 400")
        math(EXPR year_of_era "${year} - ${era} * 400")
        math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + (153 * ${month} + 2) / 5 + ${day} - 1")
        math(EXPR VORSILAN_SOURCE_DATE_EPOCH "(${era} * 146097 + ${day_of_era} - 719468) * 86400")
    endif()
endif()
# Every time stamp CMake itself writes (string(TIMESTAMP)) is this one too.
set(ENV{SOURCE_DATE_EPOCH} ${VORSILAN_SOURCE_DATE_EPOCH})

# Paths in object files (debug information, __FILE__ in assertions) are relative to the source
# and the build folder. GCC tries the last map first, so the build folder wins when it lies inside
# the source folder.
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}/= -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)
if(WIN32)
    # A PE file's header holds the link time unless the linker is told not to write it.
    add_link_options(-Wl,--no-insert-timestamp)
    # The architecture a Windows release is named for, as MinGW-w64 names it.
    if(CMAKE_SIZEOF_VOID_P EQUAL 8)
        set(VORSILAN_WINDOWS_ARCH x86_64)
    else()
        set(VORSILAN_WINDOWS_ARCH i686)
    endif()
endif()
# Folders an install makes get the same mode whatever the builder's umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
