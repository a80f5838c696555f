# Test registration. Windows test programs run through CMAKE_CROSSCOMPILING_EMULATOR
# (scripts/wine-run when cross-compiling; natively otherwise), one CTest entry and one
# process per test program.
#
#   apio_add_gtest(NAME name SOURCES src... [LIBS lib...] [DESKTOP] [DPI144] [TIMEOUT seconds]
#                  [PARTS filter...] [NO_COMMON_CONTROLS_6] [IN_PROCESS | IN_PROCESS_FILTER f])
#     A GoogleTest program linked with gtest_main, APIObjects, LIBS and, when the target
#     exists, APIObjectsTestSupport, with the project's manifest and version information
#     (apiobjects_program_resources; NO_COMMON_CONTROLS_6 leaves that dependency out and sets
#     the target property APIO_NO_COMMON_CONTROLS_6, which the test program_resources reads). DESKTOP: the test depends on focus, activation, mouse or
#     keyboard (a label; every Wine test runs on a desktop of its own, apio_test_desktop).
#     TIMEOUT defaults to 60 seconds. PARTS: a long program is registered as one CTest entry
#     per GoogleTest filter, name.1, name.2, ..., each with its own TIMEOUT. DPI144: the program
#     runs a second time, as name.dpi144 (labelled dpi144), in the architecture's 144-DPI prefix
#     (scripts/wine-run <arch>-dpi144); only when the tests run through scripts/wine-run.
#     IN_PROCESS (or IN_PROCESS_FILTER filter: those tests only) runs it once more on the
#     primary preset, as name.in_process, with the in-process binding (APIO_BINDING=in-process).
#
#   apio_add_host_test(NAME name COMMAND command [args...] [WORKING_DIRECTORY dir] [TIMEOUT seconds])
#     A test that runs on the build host itself (for example a shell script), not under Wine.
#
#   apio_test_desktop(test... [DPI144])
#     The tests run Windows programs: each takes one Wine desktop (a prefix, an Xvfb and a
#     desktop keeper of its own) as a CTest resource, "desktop", or "desktop_dpi144" for the
#     144-DPI prefix. scripts/test starts several desktops per preset and writes their list
#     (build/wine/<preset>.json), which the test preset hands CTest, so tests run side by side but
#     never two on one desktop; a window shown by one program can take the activation from
#     another's on the same desktop.

set(APIO_TEST_DEFAULT_TIMEOUT 60 CACHE STRING "Default time limit of a test, in seconds")

function(apio_add_gtest)
  cmake_parse_arguments(PARSE_ARGV 0 arg "DESKTOP;DPI144;NO_COMMON_CONTROLS_6;IN_PROCESS"
    "NAME;TIMEOUT;IN_PROCESS_FILTER" "SOURCES;LIBS;PARTS")
  if(NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "apio_add_gtest: NAME and SOURCES are required")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "apio_add_gtest(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${APIO_TEST_DEFAULT_TIMEOUT})
  endif()
  if(DEFINED APIO_HAVE_GTEST AND NOT APIO_HAVE_GTEST)
    return()  # GoogleTestCross.cmake has said why
  endif()

  # Console subsystem: the test prints to stdout and CTest reads it.
  add_executable(${arg_NAME} ${arg_SOURCES})
  target_link_libraries(${arg_NAME} PRIVATE
    GTest::gtest_main APIObjects ${arg_LIBS}
    # Resolved at generation time, so the support library may be defined after this call.
    $<TARGET_NAME_IF_EXISTS:APIObjectsTestSupport> $<TARGET_NAME_IF_EXISTS:APIObjectsTestBinding>)
  target_compile_definitions(${arg_NAME} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
  if(MSVC)
    target_compile_options(${arg_NAME} PRIVATE /W4)
  else()
    target_compile_options(${arg_NAME} PRIVATE -Wall -Wextra)
  endif()
  if(MINGW)
    # No mingw runtime DLLs needed at run time: the prefix has none.
    target_link_options(${arg_NAME} PRIVATE -static)
  endif()
  # The manifest of every program of the project: the tests run under the code page and the DPI
  # awareness that programs get.
  if(arg_NO_COMMON_CONTROLS_6)
    apiobjects_program_resources(${arg_NAME} NO_COMMON_CONTROLS_6
      DESCRIPTION "APIObjects test: ${arg_NAME}")
    set_target_properties(${arg_NAME} PROPERTIES APIO_NO_COMMON_CONTROLS_6 TRUE)
  else()
    apiobjects_program_resources(${arg_NAME} DESCRIPTION "APIObjects test: ${arg_NAME}")
  endif()

  set(tests "")
  if(arg_PARTS)
    set(n 0)
    foreach(filter IN LISTS arg_PARTS)
      math(EXPR n "${n} + 1")
      add_test(NAME ${arg_NAME}.${n} COMMAND ${arg_NAME} --gtest_filter=${filter}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${arg_NAME}>)
      list(APPEND tests ${arg_NAME}.${n})
    endforeach()
  else()
    add_test(NAME ${arg_NAME} COMMAND ${arg_NAME}
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${arg_NAME}>)
    set(tests ${arg_NAME})
  endif()
  # Once more with the in-process binding, on the primary preset (mingw-w64 GCC, 32-bit): the
  # test support opts in before the first window when APIO_BINDING is "in-process".
  if((arg_IN_PROCESS OR arg_IN_PROCESS_FILTER) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
     AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # Split as the first run is when it has PARTS and no filter of its own.
    set(filters "")
    set(names ${arg_NAME}.in_process)
    if(arg_IN_PROCESS_FILTER)
      set(filters ${arg_IN_PROCESS_FILTER})
    elseif(arg_PARTS)
      set(filters ${arg_PARTS})
      set(names "")
      set(n 0)
      foreach(filter IN LISTS arg_PARTS)
        math(EXPR n "${n} + 1")
        list(APPEND names ${arg_NAME}.in_process.${n})
      endforeach()
    endif()
    set(i 0)
    foreach(name IN LISTS names)
      set(filter "")
      if(filters)
        list(GET filters ${i} f)
        set(filter --gtest_filter=${f})
      endif()
      math(EXPR i "${i} + 1")
      add_test(NAME ${name} COMMAND ${arg_NAME} ${filter}
        WORKING_DIRECTORY $<TARGET_FILE_DIR:${arg_NAME}>)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT APIO_BINDING=in-process)
      list(APPEND tests ${name})
    endforeach()
  endif()
  apio_dpi144_command(dpi_run)
  if(arg_DPI144 AND dpi_run)
    add_test(NAME ${arg_NAME}.dpi144 COMMAND ${dpi_run} $<TARGET_FILE:${arg_NAME}>
      WORKING_DIRECTORY $<TARGET_FILE_DIR:${arg_NAME}>)
    set_tests_properties(${arg_NAME}.dpi144 PROPERTIES LABELS "dpi144")
    list(APPEND tests ${arg_NAME}.dpi144)
  endif()
  foreach(t IN LISTS tests)
    set(labels wine)
    if(arg_DESKTOP)
      list(APPEND labels desktop)
    endif()
    if(t MATCHES "\\.dpi144$")
      list(APPEND labels dpi144)
    endif()
    set_tests_properties(${t} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "${labels}")
    # Passed only with GoogleTest's summary and no failure: under Wine a process that went wrong
    # in the middle of a test (an overrun that jumped into the stack) has ended with exit code
    # 0. CTest then ignores the exit code, so scripts/wine-run's line for a failed program counts.
    if(dpi_run)
      set_tests_properties(${t} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\]"
        FAIL_REGULAR_EXPRESSION "\\[  FAILED  \\];wine-run: .* exited with code")
    endif()
    if(t MATCHES "\\.dpi144$")
      apio_test_desktop(${t} DPI144)
    else()
      apio_test_desktop(${t})
    endif()
  endforeach()
endfunction()

function(apio_test_desktop)
  cmake_parse_arguments(PARSE_ARGV 0 arg "DPI144" "" "")
  set(type desktop)
  if(arg_DPI144)
    set(type desktop_dpi144)
  endif()
  set_tests_properties(${arg_UNPARSED_ARGUMENTS} PROPERTIES RESOURCE_GROUPS "${type}:1")
endfunction()

# Sets var to the command that runs a Windows program in the 144-DPI prefix of the tests'
# architecture (scripts/wine-run <arch>-dpi144), or to nothing when the tests do not run through
# scripts/wine-run.
function(apio_dpi144_command var)
  set(${var} "" PARENT_SCOPE)
  list(LENGTH CMAKE_CROSSCOMPILING_EMULATOR n)
  if(n EQUAL 2)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 0 run)
    list(GET CMAKE_CROSSCOMPILING_EMULATOR 1 arch)
    if(run MATCHES "wine-run$")
      set(${var} ${run} ${arch}-dpi144 PARENT_SCOPE)
    endif()
  endif()
endfunction()

function(apio_add_host_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "NAME;TIMEOUT;WORKING_DIRECTORY" "COMMAND")
  if(NOT arg_NAME OR NOT arg_COMMAND)
    message(FATAL_ERROR "apio_add_host_test: NAME and COMMAND are required")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "apio_add_host_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT ${APIO_TEST_DEFAULT_TIMEOUT})
  endif()
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
  add_test(NAME ${arg_NAME} COMMAND ${arg_COMMAND} WORKING_DIRECTORY ${arg_WORKING_DIRECTORY})
  set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT} LABELS "host")
endfunction()
