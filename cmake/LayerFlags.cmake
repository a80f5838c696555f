# Compiler and linker settings shared by the layer, the program and the helpers.

option(APIO_WERROR "Make warnings in the project's own targets errors (scripts/test turns it on)" OFF)

# The warning set of the project's own targets (layer, program, benchmark, examples), the one
# docs/building.md names for programs, PRIVATE so that a consumer of the installed package
# inherits none of it. Test programs and GoogleTest keep their own, smaller set.
if(MSVC)
  set(APIO_WARNING_FLAGS /W4)
  set(APIO_WERROR_FLAG /WX)
else()
  set(APIO_WARNING_FLAGS -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wcast-align -Wnull-dereference -Wdouble-promotion -Wformat=2)
  set(APIO_WERROR_FLAG -Werror)
endif()
function(apio_warnings target)
  target_compile_options(${target} PRIVATE ${APIO_WARNING_FLAGS}
    $<$<BOOL:${APIO_WERROR}>:${APIO_WERROR_FLAG}>)
endfunction()

# The size flags and the program resources, as an installed package hands them to consumers.
include(APIObjectsProgram)
# The project's programs say whose they are in their version information.
set(APIOBJECTS_COMPANY "The APIObjects developers")
set(APIOBJECTS_COPYRIGHT "Copyright (C) 2026 The APIObjects developers")

# The layer and the program: the warning set, no exceptions and no RTTI (the layer uses neither,
# and they drag the C++ runtime's support code into the executable), the size flags.
function(apio_layer_flags target)
  apio_warnings(${target})
  apiobjects_size_flags(${target})
  if(MSVC)
    target_compile_definitions(${target} PRIVATE _CRT_SECURE_NO_WARNINGS)
  endif()
  target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
endfunction()

# Executables link the GCC runtime statically, so that they import only DLLs that ship with Windows;
# release builds are stripped and drop unused sections.
function(apio_static_runtime target)
  apiobjects_static_runtime(${target})
endfunction()

