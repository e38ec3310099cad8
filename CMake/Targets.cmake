# The kinds of target. A source folder's CMakeLists.txt calls one of these functions, which finds the folder's files.
# Each takes PACKAGES (pkg-config names) and LIBRARIES (CMake targets or plain library names).

# Everything that running a project needs.
add_custom_target(Product)

# cz_precompile(<target> <header>...) makes a target that only owns a precompiled header.
function(cz_precompile target)
  file(CONFIGURE OUTPUT "${PROJECT_BINARY_DIR}/Empty.cpp" CONTENT "")
  add_library(${target} OBJECT "${PROJECT_BINARY_DIR}/Empty.cpp")
  target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

set(CZ_STANDARD_HEADERS
    <algorithm> <any> <array> <atomic> <chrono> <condition_variable> <cstdint> <deque> <functional> <map> <memory>
    <mutex> <optional> <span> <string> <string_view> <thread> <unordered_map> <unordered_set> <utility> <variant>
    <vector>)
cz_precompile(StandardHeaders ${CZ_STANDARD_HEADERS})

add_library(Norvik.Core SHARED "${PROJECT_BINARY_DIR}/Empty.cpp")
set_property(TARGET Norvik.Core APPEND PROPERTY LINK_DEPENDS "${CZ_SHARED_LIBRARY_MAP}")
target_link_options(Norvik.Core PRIVATE $<$<CONFIG:Release>:LINKER:--no-undefined>)
add_dependencies(Product Norvik.Core)
install(TARGETS Norvik.Core DESTINATION ${CZ_INSTALL_FOLDER})

# cz_add_folders(<root>) adds every folder at or below <root> that has a CMakeLists.txt.
function(cz_add_folders root)
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt")
  foreach(list IN LISTS lists)
    get_filename_component(folder "${list}" DIRECTORY)
    add_subdirectory("${folder}")
  endforeach()
endfunction()

# cz_folder_name(<variable> <root>) gives "Core.Actions" in <root>/Core/Actions.
function(cz_folder_name variable root)
  file(RELATIVE_PATH path "${PROJECT_SOURCE_DIR}/${root}" "${CMAKE_CURRENT_SOURCE_DIR}")
  string(REPLACE "/" "." name "${path}")
  set(${variable} "${name}" PARENT_SCOPE)
endfunction()

# cz_own_sources(<variable> <folder>) lists the folder's sources, with those of subfolders that are no target.
function(cz_own_sources variable folder)
  file(GLOB entries CONFIGURE_DEPENDS "${folder}/*")
  set(sources "")
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT EXISTS "${entry}/CMakeLists.txt")
      cz_own_sources(inner "${entry}")
      list(APPEND sources ${inner})
    elseif(entry MATCHES "\\.cpp$")
      list(APPEND sources "${entry}")
    endif()
  endforeach()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()

# cz_fill(<target> <precompiled header target> ...) gives a target this folder's sources and what they depend on.
function(cz_fill target headers)
  cmake_parse_arguments(arg "" "" "PACKAGES;LIBRARIES" ${ARGN})
  cz_own_sources(sources "${CMAKE_CURRENT_SOURCE_DIR}")
  if(NOT sources)
    set(sources "${PROJECT_BINARY_DIR}/Empty.cpp")
  endif()
  target_sources(${target} PRIVATE ${sources})
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/Src")
  target_precompile_headers(${target} REUSE_FROM ${headers})
  set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "")
  target_link_libraries(${target} PRIVATE ${arg_LIBRARIES})
  foreach(package IN LISTS arg_PACKAGES)
    pkg_check_modules(${package} REQUIRED QUIET IMPORTED_TARGET GLOBAL ${package})
    target_link_libraries(${target} PRIVATE PkgConfig::${package})
  endforeach()
endfunction()

# cz_core_folder(...): this folder is part of libNorvik.Core.so. Its target is named as cz_folder_name says.
function(cz_core_folder)
  cz_folder_name(name Src)
  add_library(${name} OBJECT)
  cz_fill(${name} StandardHeaders ${ARGN})
  target_link_libraries(Norvik.Core PRIVATE ${name})
endfunction()

function(cz_deliver target)
  cz_fill(${target} StandardHeaders ${ARGN})
  target_link_libraries(${target} PRIVATE Norvik.Core)
  add_dependencies(Product ${target})
  install(TARGETS ${target} DESTINATION ${CZ_INSTALL_FOLDER})
endfunction()

# cz_library(<name> ...): this folder is lib<name>.so, on top of the core.
function(cz_library name)
  add_library(${name} SHARED)
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS "${CZ_SHARED_LIBRARY_MAP}")
  cz_deliver(${name} ${ARGN})
endfunction()

# cz_plugin(<name> ...): this folder is the action package <name>.bpl.
function(cz_plugin name)
  cz_library(${name} ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".bpl")
endfunction()

# cz_use_fast_allocator(<program>) has the program allocate with jemalloc in place of the C library's malloc. A build
# spends much of its time allocating texts and records on one thread that another thread frees, where the C library's
# arenas take a contended lock. Src/Hosts/FastAllocator holds its settings. The sanitizers bring their own allocator, so
# they keep theirs.
function(cz_use_fast_allocator target)
  if(NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    pkg_check_modules(jemalloc REQUIRED QUIET IMPORTED_TARGET GLOBAL jemalloc)
    target_link_libraries(${target} PRIVATE PkgConfig::jemalloc Hosts.FastAllocator)
  endif()
endfunction()

# cz_program(<name> ...): this folder is a host program. Installing links it into bin.
function(cz_program name)
  add_executable(${name})
  cz_deliver(${name} ${ARGN})
  cz_use_fast_allocator(${name})
  install(CODE "set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
                file(MAKE_DIRECTORY \"\${bin}\")
                file(CREATE_LINK ../${CZ_INSTALL_FOLDER}/${name} \"\${bin}/${name}\" SYMBOLIC)")
endfunction()

# cz_embed_icons(<target>) gives the target "Icons.inc", a row for a table of TIconResource for each of this folder's
# Icons/*.svg, drawn 16 pixels square by rsvg-convert as the build goes, and each Icons/*.png as it is. A row's name is
# its file's name without the extension.
find_program(CZ_RSVG_CONVERT rsvg-convert REQUIRED)
function(cz_embed_icons target)
  file(GLOB drawings CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Icons/*.svg")
  file(GLOB pictures CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/Icons/*.png")
  set(folder "${CMAKE_CURRENT_BINARY_DIR}/Icons")
  file(MAKE_DIRECTORY "${folder}")
  foreach(drawing IN LISTS drawings)
    get_filename_component(name "${drawing}" NAME_WLE)
    add_custom_command(OUTPUT "${folder}/${name}.png"
                       COMMAND "${CZ_RSVG_CONVERT}" --width=16 --height=16 --output "${folder}/${name}.png" "${drawing}"
                       DEPENDS "${drawing}" VERBATIM)
    list(APPEND pictures "${folder}/${name}.png")
  endforeach()
  set(table "${CMAKE_CURRENT_BINARY_DIR}/Icons.inc")
  string(REPLACE ";" "|" list "${pictures}")
  add_custom_command(OUTPUT "${table}"
                     COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${table}" "-DPICTURES=${list}" -P
                             "${PROJECT_SOURCE_DIR}/CMake/EmbedIcons.cmake"
                     DEPENDS ${pictures} "${PROJECT_SOURCE_DIR}/CMake/EmbedIcons.cmake" VERBATIM)
  target_sources(${target} PRIVATE "${table}")
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}")
endfunction()

# cz_deliver_files(<folder> <file>...) puts files into <folder>, below that of the programs.
function(cz_deliver_files folder)
  foreach(file IN LISTS ARGN)
    get_filename_component(name "${file}" NAME)
    configure_file("${file}" "${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/${folder}/${name}" COPYONLY)
  endforeach()
  install(FILES ${ARGN} DESTINATION ${CZ_INSTALL_FOLDER}/${folder})
endfunction()
