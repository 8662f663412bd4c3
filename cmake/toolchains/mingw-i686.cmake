# 32-bit Windows: the 32-bit target, which the program is designed for.
set(VORSILAN_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
