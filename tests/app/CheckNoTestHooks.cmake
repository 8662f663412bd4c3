# Checks that a shipped program links no test hook, from the map its linker wrote:
#   cmake -DMAP=<program>.map -DSOURCE=<top source folder> -P CheckNoTestHooks.cmake
# The hooks are the functions and classes the tests' seams declare (tests/support/ui/TestHooks.h,
# tests/support/platform/TestHooks.h); none may be in the map, by its mangled or its plain
# name, and no object may be built from tests/support/. The program's own chooser and file system,
# which a test program replaces, must be there: a map that lists no objects proves nothing.
cmake_minimum_required(VERSION 3.25)
if(NOT EXISTS "${MAP}")
    message(FATAL_ERROR "No linker map ${MAP}")
endif()
file(READ "${MAP}" map)
# A program's own objects are named by their source's path, or (MinGW's CMake) packed into the
# program's objects.a by the file's name alone.
file(GLOB_RECURSE seams RELATIVE "${SOURCE}/tests/support" "${SOURCE}/tests/support/*.cpp")
foreach(seam IN LISTS seams)
    get_filename_component(name "${seam}" NAME)
    string(REPLACE "." "\\." seam "${seam}")
    string(REPLACE "." "\\." name "${name}")
    if(map MATCHES "(tests/support/${seam}|objects\\.a\\(${name})\\.o[^\n]*")
        message(FATAL_ERROR "The program links an object of the tests' seams: ${CMAKE_MATCH_0}")
    endif()
endforeach()

set(hooks)
foreach(header ui/TestHooks.h platform/TestHooks.h)
    file(STRINGS "${SOURCE}/tests/support/${header}" lines)
    foreach(line IN LISTS lines)
        if(line MATCHES "^class ([A-Za-z_][A-Za-z0-9_]*)")
            list(APPEND hooks ${CMAKE_MATCH_1})
        elseif(line MATCHES "^[A-Za-z_][^(=;]*[ *&]([A-Za-z_][A-Za-z0-9_]*)\\(")
            list(APPEND hooks ${CMAKE_MATCH_1})
        endif()
    endforeach()
endforeach()
list(REMOVE_DUPLICATES hooks)
list(LENGTH hooks count)
if(count LESS 10)
    message(FATAL_ERROR "Only ${count} test hooks found in the seams' headers: ${hooks}")
endif()
foreach(hook IN LISTS hooks)
    string(LENGTH "${hook}" length)
    # Itanium mangling names each part by its length: 13SimulateClick, never 113SimulateClick.
    foreach(name "(^|[^0-9])${length}${hook}" "vorsilan::${hook}[^A-Za-z0-9_]")
        if(map MATCHES "${name}[^\n]*")
            message(FATAL_ERROR "The program links the test hook ${hook}: ${CMAKE_MATCH_0}")
        endif()
    endforeach()
endforeach()
foreach(own "libvorsilan_ui\\.a\\(SelectDirectory\\.cpp\\.o(bj)?\\)"
            "libvorsilan_platform\\.a\\(CurrentFileSystem\\.cpp\\.o(bj)?\\)")
    if(NOT map MATCHES "${own}")
        message(FATAL_ERROR "${MAP} does not list the program's ${own}")
    endif()
endforeach()
message(STATUS "No test hook among the objects and symbols of ${MAP} (looked for ${hooks})")
