# Compiler and linker settings shared by the layer, the program and the helpers.

option(APIO_WERROR "Make warnings in the project's own targets errors (scripts/test turns it on)" OFF)

# The warning set of the project's own targets (layer, program, benchmark, examples), PRIVATE so
# that a consumer of the installed package inherits none of it. Test programs and GoogleTest keep
# their own, smaller set.
function(apio_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4 $<$<BOOL:${APIO_WERROR}>:/WX>)
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
      -Wsign-conversion -Wcast-align -Wnull-dereference -Wdouble-promotion -Wformat=2
      $<$<BOOL:${APIO_WERROR}>:-Werror>)
  endif()
endfunction()

# The layer and the program: the warning set, no exceptions and no RTTI (the layer uses neither,
# and they drag the C++ runtime's support code into the executable).
function(apio_layer_flags target)
  apio_warnings(${target})
  if(MSVC)
    target_compile_options(${target} PRIVATE /GR- /EHs-c-)
    target_compile_definitions(${target} PRIVATE _HAS_EXCEPTIONS=0 _CRT_SECURE_NO_WARNINGS)
  else()
    target_compile_options(${target} PRIVATE -fno-exceptions
      $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>
      $<$<CONFIG:Release,MinSizeRel>:-Os -ffunction-sections -fdata-sections>)
  endif()
  if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit release builds carry no DWARF unwind tables: only the C++ exception unwinder reads
    # them, and nothing here throws. They were a quarter of APIDemo.exe (7 KiB of .eh_frame).
    # 64-bit builds keep theirs: there the platform's own exception dispatch walks them.
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release,MinSizeRel>:-fno-asynchronous-unwind-tables -fno-unwind-tables>)
  endif()
  target_compile_definitions(${target} PRIVATE WIN32_LEAN_AND_MEAN NOMINMAX)
endfunction()

# Executables link the GCC runtime statically, so that they import only DLLs that ship with Windows;
# release builds are stripped and drop unused sections.
function(apio_static_runtime target)
  if(MINGW)
    # (-static-libstdc++ for C++ links only: Clang warns that a C link does not use it.)
    target_link_options(${target} PRIVATE -static -static-libgcc
      $<$<LINK_LANGUAGE:CXX>:-static-libstdc++> $<$<CONFIG:Release,MinSizeRel>:-s -Wl,--gc-sections>)
  endif()
endfunction()
