# How everything is compiled and linked.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_VISIBILITY_INLINES_HIDDEN ON)
set(CMAKE_LINK_DEPENDS_NO_SHARED ON)

# -fPIC for programs too, so that one precompiled header fits every target.
add_compile_options(-fPIC -fno-semantic-interposition -pipe "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=")
add_compile_options(-Wall -Wextra -Wnon-virtual-dtor -Wsuggest-override -Wno-missing-field-initializers)
# The fuzz build, with another compiler, only looks for faults at run time; its warnings stay warnings.
if(NOT CZ_FUZZ)
  add_compile_options(-Werror)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # With optimisation, g++ 12 reports these inside std::string, std::vector and std::optional.
  add_compile_options(-Wno-restrict -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow
                      -Wno-stringop-overread -fpch-preprocess)
endif()
add_link_options(LINKER:--as-needed LINKER:-Bsymbolic-functions)
# Every shared library links again when the script changes (see Targets.cmake).
set(CZ_SHARED_LIBRARY_MAP "${PROJECT_SOURCE_DIR}/CMake/SharedLibrary.map")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,--version-script=${CZ_SHARED_LIBRARY_MAP}")

find_program(CZ_MOLD mold)
if(CZ_MOLD)
  add_link_options(-fuse-ld=mold)
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache. A header that changes while a
# file is compiled keeps that object out of the cache, which would otherwise hand out the old object for the new text.
find_program(CZ_CCACHE ccache)
if(CZ_CCACHE)
  set(CMAKE_CXX_COMPILER_LAUNCHER
      env "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}" CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
      CCACHE_SLOPPINESS=pch_defines,time_macros "${CZ_CCACHE}")
endif()

# Programs, libraries and plug-ins lie side by side, in the build folder and once installed.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_LIBRARY_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/bin")
set(CMAKE_INSTALL_RPATH "$ORIGIN")
# Otherwise CMake pads the search path with an empty entry, which stands for the current folder.
set(CMAKE_BUILD_WITH_INSTALL_RPATH ON)
set(CZ_INSTALL_FOLDER lib/corzelle)

find_package(PkgConfig REQUIRED)
