# Shared part of the mingw-w64 toolchain files. The including file sets
# APIO_MINGW_TRIPLET (i686-w64-mingw32 / x86_64-w64-mingw32) and APIO_WINE_ARCH (win32 / win64).
#
# The -posix compilers are used: the -win32 ones lack std::mutex and std::thread,
# which GoogleTest needs.

set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER   ${APIO_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${APIO_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER  ${APIO_MINGW_TRIPLET}-windres)

# Headers, libraries and packages come from the mingw-w64 sysroot and from the prefixes named in
# CMAKE_PREFIX_PATH (where packages built for this target are installed, for example
# cmake -DCMAKE_PREFIX_PATH=<prefix> for an installed APIObjects); programs run on the host.
set(CMAKE_FIND_ROOT_PATH /usr/${APIO_MINGW_TRIPLET} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Named here so that host tests (the import check) use the matching objdump.
find_program(CMAKE_OBJDUMP ${APIO_MINGW_TRIPLET}-objdump)

# CTest runs every Windows program through Wine, in this checkout's own prefix for the architecture.
get_filename_component(_apio_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run" ABSOLUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR "${_apio_wine_run};${APIO_WINE_ARCH}")
unset(_apio_wine_run)
