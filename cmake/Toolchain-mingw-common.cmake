# Shared part of the mingw-w64 toolchain files. The including file sets
# APIO_MINGW_TRIPLET (i686-w64-mingw32 / x86_64-w64-mingw32), APIO_WINE_ARCH (win32 / win64) and,
# for Clang, APIO_MINGW_CLANG to ON.
#
# GCC: the -posix compilers are used: the -win32 ones lack std::mutex and std::thread, which
# GoogleTest needs.
# Clang: Debian's clang with --target=<triplet>, the mingw-w64 sysroot, the C++ library of the
# -posix GCC (its headers and libraries; Clang does not find them by itself under Debian's
# "12-posix" folder name) and LLVM's lld (GNU ld would warn about every typeinfo name that Clang
# and GCC emit in different sizes). Programs are thus binary-compatible with the GCC builds: same
# C++ library, same exception model.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_RC_COMPILER ${APIO_MINGW_TRIPLET}-windres)

if(APIO_MINGW_CLANG)
  set(CMAKE_C_COMPILER clang)
  set(CMAKE_CXX_COMPILER clang++)
  set(CMAKE_C_COMPILER_TARGET ${APIO_MINGW_TRIPLET})
  set(CMAKE_CXX_COMPILER_TARGET ${APIO_MINGW_TRIPLET})
  set(CMAKE_SYSROOT /usr/${APIO_MINGW_TRIPLET})

  execute_process(COMMAND ${APIO_MINGW_TRIPLET}-g++-posix -print-libgcc-file-name
    OUTPUT_VARIABLE _apio_libgcc OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE _apio_rc)
  if(NOT _apio_rc EQUAL 0 OR NOT EXISTS "${_apio_libgcc}")
    string(REPLACE "_" "-" _apio_pkg "g++-mingw-w64-${CMAKE_SYSTEM_PROCESSOR}-posix")
    message(FATAL_ERROR "${APIO_MINGW_TRIPLET}-g++-posix not found: Clang uses its C++ library "
      "(on Debian: apt-get install ${_apio_pkg})")
  endif()
  get_filename_component(_apio_gcc_dir "${_apio_libgcc}" DIRECTORY)
  # Before Clang's own and the sysroot's headers, as with GCC: libstdc++'s <cstdlib> and friends
  # include_next the C headers.
  set(CMAKE_CXX_FLAGS_INIT "-isystem ${_apio_gcc_dir}/include/c++ -isystem ${_apio_gcc_dir}/include/c++/${APIO_MINGW_TRIPLET}")
  # -pthread links winpthreads, which the posix libstdc++ and libgcc need.
  foreach(_apio_kind IN ITEMS EXE SHARED MODULE)
    set(CMAKE_${_apio_kind}_LINKER_FLAGS_INIT "-fuse-ld=lld -L${_apio_gcc_dir} -pthread")
  endforeach()
  unset(_apio_kind)
  unset(_apio_gcc_dir)
  unset(_apio_libgcc)
  unset(_apio_rc)
else()
  set(CMAKE_C_COMPILER ${APIO_MINGW_TRIPLET}-gcc-posix)
  set(CMAKE_CXX_COMPILER ${APIO_MINGW_TRIPLET}-g++-posix)
endif()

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

# CTest runs every Windows program through Wine, in this checkout's own prefix for the architecture
# (not from an installed copy of this file, which has no scripts beside it).
get_filename_component(_apio_wine_run "${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run" ABSOLUTE)
if(EXISTS "${_apio_wine_run}")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${_apio_wine_run};${APIO_WINE_ARCH}")
endif()
unset(_apio_wine_run)
