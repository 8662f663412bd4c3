# 32-bit Windows, the designed target.
set(VORSILAN_MINGW_ARCH i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
