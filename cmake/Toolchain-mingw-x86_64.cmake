# 64-bit Windows with Debian's mingw-w64 GCC; tests run in a win64 Wine prefix.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(APIO_MINGW_TRIPLET x86_64-w64-mingw32)
set(APIO_WINE_ARCH win64)
include(${CMAKE_CURRENT_LIST_DIR}/Toolchain-mingw-common.cmake)
