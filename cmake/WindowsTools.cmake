# Small Windows console programs that the Linux test suite runs under Wine. They are the oracle
# for our stand-ins of Windows pieces: Wine's profile reader beside our INI writer, Wine's
# registry and regedit beside our registry store. Each is built by the MinGW-w64 cross compiler
# straight from its sources and linked statically, so Wine needs no MinGW run-time DLLs.
# The test command turns them on; a plain build has them when the tools are there.
find_program(VORSILAN_MINGW_CXX NAMES x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++)
find_program(VORSILAN_WINE NAMES wine)
if(VORSILAN_MINGW_CXX AND VORSILAN_WINE AND NOT CMAKE_CROSSCOMPILING)
    set(vorsilan_wine_found ON)
else()
    set(vorsilan_wine_found OFF)
endif()
option(VORSILAN_WINE_TESTS "Run the differential tests against Wine's own implementations"
       ${vorsilan_wine_found})
if(VORSILAN_WINE_TESTS AND NOT vorsilan_wine_found)
    message(FATAL_ERROR "VORSILAN_WINE_TESTS needs MinGW-w64 (x86_64) and Wine")
endif()
# Runs one command in a throw-away Wine prefix of its own.
set(VORSILAN_WITH_WINE_PREFIX ${PROJECT_SOURCE_DIR}/tests/wine/with-wine-prefix)

# vorsilan_add_windows_tool(<name> SOURCES <file>... [LIBRARIES <lib>...])
# Builds <name>.exe in the current binary folder, as part of the default build; its path is
# left in the variable <name>_EXE.
function(vorsilan_add_windows_tool name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LIBRARIES")
    set(exe ${CMAKE_CURRENT_BINARY_DIR}/${name}.exe)
    list(TRANSFORM ARG_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE sources)
    list(TRANSFORM ARG_LIBRARIES PREPEND -l OUTPUT_VARIABLE libraries)
    add_custom_command(
        OUTPUT ${exe}
        COMMAND ${VORSILAN_MINGW_CXX} -std=c++20 -O2 -Wall -Wextra -Wpedantic -Wmissing-declarations
                -municode -static -I${PROJECT_SOURCE_DIR}/src
                -I${PROJECT_SOURCE_DIR}/tests -o ${exe} ${sources} ${libraries}
        DEPENDS ${sources}
        COMMENT "Building the Windows tool ${name}.exe"
        VERBATIM)
    add_custom_target(${name} ALL DEPENDS ${exe})
    set(${name}_EXE ${exe} PARENT_SCOPE)
endfunction()
