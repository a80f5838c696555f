# 32-bit Windows with Debian's Clang targeting mingw-w64; tests run in a win32 Wine prefix.
set(CMAKE_SYSTEM_PROCESSOR i686)
set(APIO_MINGW_TRIPLET i686-w64-mingw32)
set(APIO_WINE_ARCH win32)
set(APIO_MINGW_CLANG ON)
include(${CMAKE_CURRENT_LIST_DIR}/Toolchain-mingw-common.cmake)
