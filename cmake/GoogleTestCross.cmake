# GoogleTest for the test programs, built from source with the project's own compiler
# (Debian ships it as sources in /usr/src/googletest, package googletest), static, and only
# the parts that tests link (EXCLUDE_FROM_ALL). Provides GTest::gtest, GTest::gtest_main
# (and GTest::gmock, GTest::gmock_main).
#
# Elsewhere (for example MSVC on Windows) point APIO_GOOGLETEST_DIR at a GoogleTest source tree,
# or make an installed GoogleTest findable by find_package(GTest); without either, a native build
# configures without the GoogleTest programs (APIO_HAVE_GTEST is FALSE).

set(APIO_GOOGLETEST_DIR "/usr/src/googletest" CACHE PATH "GoogleTest source tree to build the tests with")

function(_apio_add_googletest)
  # Settings for GoogleTest's own options; the function scope keeps them out of the project.
  set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
  set(BUILD_SHARED_LIBS OFF)
  set(INSTALL_GTEST OFF)
  set(BUILD_GMOCK ON)
  # Same C runtime as the project's own MSVC targets (/MD).
  set(gtest_force_shared_crt ON)
  add_subdirectory("${APIO_GOOGLETEST_DIR}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)

  foreach(t IN ITEMS gtest gtest_main gmock gmock_main)
    if(NOT TARGET ${t})
      continue()
    endif()
    # Third-party code: its warnings are not ours to fix.
    if(MSVC)
      target_compile_options(${t} PRIVATE /W0)
    else()
      target_compile_options(${t} PRIVATE -w)
    endif()
    # Treat its headers as system headers, so that the project's warning flags skip them.
    get_target_property(inc ${t} INTERFACE_INCLUDE_DIRECTORIES)
    if(inc)
      set_property(TARGET ${t} APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${inc}")
    endif()
  endforeach()
endfunction()

if(NOT TARGET GTest::gtest_main)
  if(EXISTS "${APIO_GOOGLETEST_DIR}/CMakeLists.txt")
    _apio_add_googletest()
  else()
    find_package(GTest CONFIG QUIET)
  endif()
endif()

set(APIO_HAVE_GTEST FALSE)
if(TARGET GTest::gtest_main)
  set(APIO_HAVE_GTEST TRUE)
elseif(CMAKE_CROSSCOMPILING)
  # The Wine test set-up: a missing GoogleTest is an installation fault, not a reason to skip.
  message(FATAL_ERROR
    "GoogleTest not found: no sources at APIO_GOOGLETEST_DIR='${APIO_GOOGLETEST_DIR}' and no "
    "installed package (on Debian: apt-get install googletest).")
else()
  message(WARNING
    "GoogleTest not found (APIO_GOOGLETEST_DIR='${APIO_GOOGLETEST_DIR}', find_package(GTest)): "
    "the GoogleTest programs are not built. Point APIO_GOOGLETEST_DIR at a GoogleTest source tree.")
endif()
