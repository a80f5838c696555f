# Windows programs on the APIObjects layer, as the layer's own programs are built. Installed with
# the package (APIObjectsConfig.cmake includes it) and used by the project itself, so that both
# have one definition of the flags and the resources.
#
#   apiobjects_add_program(Name SOURCES src... [ICON file.ico] [NO_COMMON_CONTROLS_6]
#                          [VERSION x.y.z] [DESCRIPTION "..."] [PRODUCT "..."]
#                          [COMPANY "..."] [COPYRIGHT "..."])
#     A WIN32 (GUI) executable linked to APIObjects::APIObjects, built small (apiobjects_size_flags,
#     apiobjects_static_runtime) and carrying apiobjects_program_resources.
#
#   apiobjects_program_resources(target [the same options but SOURCES])
#     Adds a resource script to target: the application manifest (UTF-8 as the code page of the
#     ...A calls, per-monitor DPI awareness with system awareness before it, the supported
#     Windows versions and, unless NO_COMMON_CONTROLS_6, the Common Controls 6 dependency), the
#     version information and, with ICON, the program's icon (the file's first icon group).
#     VERSION defaults to the calling project's version, PRODUCT to its name, DESCRIPTION to the
#     target's name; COMPANY and COPYRIGHT default to APIOBJECTS_COMPANY and APIOBJECTS_COPYRIGHT
#     when set. Texts are UTF-8.
#
#   apiobjects_size_flags(target)      no exceptions, no RTTI; release: -Os and one section per
#                                      function (32-bit mingw: no unwind tables)
#   apiobjects_static_runtime(target)  mingw: the GCC runtime linked statically; release stripped,
#                                      unused sections dropped

set(_APIOBJECTS_PROGRAM_DIR "${CMAKE_CURRENT_LIST_DIR}")

# The resource compiler (windres with mingw, rc with MSVC); enable_language runs in file scope only.
if(WIN32 AND NOT CMAKE_RC_COMPILER_LOADED)
  enable_language(RC)
endif()

function(apiobjects_size_flags target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /GR- /EHs-c-)
    target_compile_definitions(${target} PRIVATE _HAS_EXCEPTIONS=0)
  else()
    target_compile_options(${target} PRIVATE -fno-exceptions
      $<$<COMPILE_LANGUAGE:CXX>:-fno-rtti>
      $<$<CONFIG:Release,MinSizeRel>:-Os -ffunction-sections -fdata-sections>)
  endif()
  if(MINGW AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit release builds carry no DWARF unwind tables: only the C++ exception unwinder reads
    # them, and nothing here throws. 64-bit builds keep theirs: there the platform's own exception
    # dispatch walks them.
    target_compile_options(${target} PRIVATE
      $<$<CONFIG:Release,MinSizeRel>:-fno-asynchronous-unwind-tables -fno-unwind-tables>)
  endif()
endfunction()

function(apiobjects_static_runtime target)
  if(MINGW)
    # Imports only DLLs that ship with Windows. (-static-libstdc++ for C++ links only: Clang warns
    # that a C link does not use it.)
    target_link_options(${target} PRIVATE -static -static-libgcc
      $<$<LINK_LANGUAGE:CXX>:-static-libstdc++> $<$<CONFIG:Release,MinSizeRel>:-s -Wl,--gc-sections>)
  endif()
endfunction()

# A text for a string of the resource script: quotes doubled, as rc wants them.
function(_apiobjects_rc_text out text)
  string(REPLACE "\"" "\"\"" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(apiobjects_program_resources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_COMMON_CONTROLS_6"
    "ICON;VERSION;DESCRIPTION;PRODUCT;COMPANY;COPYRIGHT" "")
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "apiobjects_program_resources(${target}): unknown arguments "
      "${arg_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT WIN32)
    return()  # resources are a Windows thing
  endif()
  if(NOT arg_VERSION)
    set(arg_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT arg_VERSION)
    set(arg_VERSION 0.0.0)
  endif()
  if(NOT arg_VERSION MATCHES "^[0-9]+(\\.[0-9]+)?(\\.[0-9]+)?(\\.[0-9]+)?$")
    message(FATAL_ERROR "apiobjects_program_resources(${target}): VERSION ${arg_VERSION} is not "
      "numbers separated by dots (x.y.z)")
  endif()
  string(REPLACE "." ";" parts "${arg_VERSION}")
  list(LENGTH parts n)
  while(n LESS 4)
    list(APPEND parts 0)
    math(EXPR n "${n} + 1")
  endwhile()
  list(JOIN parts "," APIO_RES_VERSION_COMMAS)
  list(JOIN parts "." APIO_RES_VERSION4)
  set(APIO_RES_VERSION "${arg_VERSION}")

  get_target_property(APIO_RES_NAME ${target} OUTPUT_NAME)
  if(NOT APIO_RES_NAME)
    set(APIO_RES_NAME ${target})
  endif()
  # An assembly name: letters, digits, dots, hyphens and underscores.
  string(REGEX REPLACE "[^A-Za-z0-9._-]" "_" APIO_RES_IDENTITY "${PROJECT_NAME}.${APIO_RES_NAME}")
  foreach(field IN ITEMS DESCRIPTION PRODUCT COMPANY COPYRIGHT)
    set(value "${arg_${field}}")
    if(NOT value AND DEFINED APIOBJECTS_${field})
      set(value "${APIOBJECTS_${field}}")
    endif()
    _apiobjects_rc_text(APIO_RES_${field} "${value}")
  endforeach()
  if(NOT APIO_RES_DESCRIPTION)
    set(APIO_RES_DESCRIPTION "${APIO_RES_NAME}")
  endif()
  if(NOT APIO_RES_PRODUCT)
    _apiobjects_rc_text(APIO_RES_PRODUCT "${PROJECT_NAME}")
  endif()

  if(arg_NO_COMMON_CONTROLS_6)
    set(APIO_RES_DEPENDENCY "")
  else()
    # Version 6 of the common controls: the themed standard controls where the system has them.
    string(CONCAT APIO_RES_DEPENDENCY
      "  <dependency>\n"
      "    <dependentAssembly>\n"
      "      <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\"\n"
      "                        version=\"6.0.0.0\" processorArchitecture=\"*\"\n"
      "                        publicKeyToken=\"6595b64144ccf1df\" language=\"*\"/>\n"
      "    </dependentAssembly>\n"
      "  </dependency>\n")
  endif()

  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_resources")
  set(APIO_RES_MANIFEST "${dir}/${APIO_RES_NAME}.manifest")
  configure_file("${_APIOBJECTS_PROGRAM_DIR}/ProgramManifest.xml.in" "${APIO_RES_MANIFEST}" @ONLY)
  set(APIO_RES_ICON "")
  if(arg_ICON)
    get_filename_component(icon "${arg_ICON}" ABSOLUTE)
    if(NOT EXISTS "${icon}")
      message(FATAL_ERROR "apiobjects_program_resources(${target}): no icon ${icon}")
    endif()
    # The first icon group: the one Explorer shows for the file.
    set(APIO_RES_ICON "\n// The program's icon: the file's first icon group.\n1 ICON \"${icon}\"\n")
  endif()
  set(rc "${dir}/${APIO_RES_NAME}.rc")
  configure_file("${_APIOBJECTS_PROGRAM_DIR}/ProgramResources.rc.in" "${rc}" @ONLY)
  target_sources(${target} PRIVATE "${rc}")
  # The script names the manifest and the icon: a change of either compiles it again.
  set_property(SOURCE "${rc}" APPEND PROPERTY OBJECT_DEPENDS "${APIO_RES_MANIFEST}" ${icon})
  if(MSVC)
    # The linker would otherwise add a manifest of its own beside the resource.
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
endfunction()

function(apiobjects_add_program name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "NO_COMMON_CONTROLS_6"
    "ICON;VERSION;DESCRIPTION;PRODUCT;COMPANY;COPYRIGHT" "SOURCES")
  if(NOT arg_SOURCES)
    message(FATAL_ERROR "apiobjects_add_program(${name}): SOURCES are required")
  endif()
  if(arg_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "apiobjects_add_program(${name}): unknown arguments "
      "${arg_UNPARSED_ARGUMENTS}")
  endif()
  add_executable(${name} WIN32 ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE APIObjects::APIObjects)
  target_compile_features(${name} PRIVATE cxx_std_17)
  apiobjects_size_flags(${name})
  apiobjects_static_runtime(${name})
  set(forward "")
  if(arg_NO_COMMON_CONTROLS_6)
    list(APPEND forward NO_COMMON_CONTROLS_6)
  endif()
  foreach(field IN ITEMS ICON VERSION DESCRIPTION PRODUCT COMPANY COPYRIGHT)
    if(DEFINED arg_${field})
      list(APPEND forward ${field} "${arg_${field}}")
    endif()
  endforeach()
  apiobjects_program_resources(${name} ${forward})
endfunction()
