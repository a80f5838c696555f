# 64-bit Windows with Debian's Clang targeting mingw-w64; tests run in a win64 Wine prefix.
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(APIO_MINGW_TRIPLET x86_64-w64-mingw32)
set(APIO_WINE_ARCH win64)
set(APIO_MINGW_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/Toolchain-mingw-common.cmake)
