# Installation of the layer as a CMake package:
#
#   <prefix>/lib/libAPIObjects.a (APIObjects.lib with MSVC; a "d" suffix for Debug)
#   <prefix>/include/APIObjects/<folder>/<header>.h, the layer's folders only
#   <prefix>/include/APIObjects/APIObjects.h, the one header that includes them all
#   <prefix>/lib/cmake/APIObjects/ APIObjectsConfig.cmake, its version file and the targets,
#       APIObjectsProgram.cmake (apiobjects_add_program) with its manifest and resource templates
#   <prefix>/lib/cmake/APIObjects/toolchains/ the mingw-w64 toolchain files (GCC and Clang)
#
# so that another project finds it with find_package(APIObjects CONFIG REQUIRED), links
# APIObjects::APIObjects or makes its programs with apiobjects_add_program. The program, its routines and the tests are not installed.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(APIO_INSTALL_CMAKEDIR "${CMAKE_INSTALL_LIBDIR}/cmake/APIObjects")

install(TARGETS APIObjects EXPORT APIObjectsTargets
  ARCHIVE DESTINATION "${CMAKE_INSTALL_LIBDIR}")
# include/APIObjects (the target's INSTALL_INTERFACE) holds the layer's folders as they are, so
# that the headers' own includes ("UtilClass/Str.h") resolve against it.
foreach(dir IN ITEMS UtilClass APIWindow APIControl UtilFunc Binding Commands Layout Files Unicode Diagnostics CommonControls Background Containers Exchange Text Settings)
  install(DIRECTORY "${PROJECT_SOURCE_DIR}/${dir}" DESTINATION include/APIObjects
    FILES_MATCHING PATTERN "*.h")
endforeach()
install(FILES "${PROJECT_SOURCE_DIR}/APIObjects.h" DESTINATION include/APIObjects)

install(EXPORT APIObjectsTargets NAMESPACE APIObjects:: DESTINATION "${APIO_INSTALL_CMAKEDIR}")
configure_package_config_file("${CMAKE_CURRENT_LIST_DIR}/APIObjectsConfig.cmake.in"
  "${PROJECT_BINARY_DIR}/APIObjectsConfig.cmake"
  INSTALL_DESTINATION "${APIO_INSTALL_CMAKEDIR}")
# Before 1.0 a minor version may change the interface: only the same major.minor matches. The
# version file also refuses a build of the other pointer width (a 64-bit consumer, 32-bit build).
write_basic_package_version_file("${PROJECT_BINARY_DIR}/APIObjectsConfigVersion.cmake"
  COMPATIBILITY SameMinorVersion)
install(FILES
  "${PROJECT_BINARY_DIR}/APIObjectsConfig.cmake"
  "${PROJECT_BINARY_DIR}/APIObjectsConfigVersion.cmake"
  DESTINATION "${APIO_INSTALL_CMAKEDIR}")
install(FILES
  "${CMAKE_CURRENT_LIST_DIR}/APIObjectsProgram.cmake"
  "${CMAKE_CURRENT_LIST_DIR}/ProgramManifest.xml.in"
  "${CMAKE_CURRENT_LIST_DIR}/ProgramResources.rc.in"
  DESTINATION "${APIO_INSTALL_CMAKEDIR}")
# Cross-building on Linux: cmake -DCMAKE_TOOLCHAIN_FILE=<prefix>/lib/cmake/APIObjects/toolchains/...
install(FILES
  "${CMAKE_CURRENT_LIST_DIR}/Toolchain-mingw-common.cmake"
  "${CMAKE_CURRENT_LIST_DIR}/Toolchain-mingw-i686.cmake"
  "${CMAKE_CURRENT_LIST_DIR}/Toolchain-mingw-x86_64.cmake"
  "${CMAKE_CURRENT_LIST_DIR}/Toolchain-clang-mingw-i686.cmake"
  "${CMAKE_CURRENT_LIST_DIR}/Toolchain-clang-mingw-x86_64.cmake"
  DESTINATION "${APIO_INSTALL_CMAKEDIR}/toolchains")
