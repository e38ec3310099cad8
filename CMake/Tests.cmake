# The targets of Tests/ and Benchmarks/. They take the same arguments as those of Targets.cmake.

find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
include(GoogleTest)

# Test code is never optimised: it would only take longer to compile.
cz_precompile(TestHeaders ${CZ_STANDARD_HEADERS} <gmock/gmock.h> <gtest/gtest.h>)
target_compile_options(TestHeaders PRIVATE -O0)
target_link_libraries(TestHeaders PRIVATE GTest::gmock)

function(cz_fill_test target)
  cz_fill(${target} TestHeaders ${ARGN})
  target_compile_options(${target} PRIVATE -O0)
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}/Tests")
  target_link_libraries(${target} PRIVATE Norvik.Core GTest::gmock)
endfunction()

# cz_tests(...): this folder is a test program, "Core.Variables.Tests" for Tests/Core/Variables.
# CTest runs each test in a process of its own, and then the whole program once more in one process, so that a test
# that leaves state behind for the next fails too. That run takes as long as its tests together, so it starts before
# them, where no earlier run of CTest has measured the tests yet. With IN_MEMORY, the program's temporary folder lies on
# the file system in memory where the machine has one (Tests/Support/in-memory).
function(cz_tests)
  cmake_parse_arguments(arg "IN_MEMORY" "" "" ${ARGN})
  cz_folder_name(name Tests)
  add_executable(${name}.Tests)
  cz_fill_test(${name}.Tests ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name}.Tests PRIVATE TestSupport)
  set(launcher)
  if(arg_IN_MEMORY)
    set(launcher "${PROJECT_SOURCE_DIR}/Tests/Support/in-memory")
    # CTest starts the program's tests, and the listing of them, through the launcher.
    set_target_properties(${name}.Tests PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  endif()
  gtest_discover_tests(${name}.Tests TEST_PREFIX "${name}/" DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       NO_PRETTY_VALUES PROPERTIES TIMEOUT 180)
  add_test(NAME ${name}/Whole COMMAND ${launcher} "${PROJECT_SOURCE_DIR}/Tests/Support/run-whole"
                                      $<TARGET_FILE:${name}.Tests>)
  set_tests_properties(${name}/Whole PROPERTIES TIMEOUT 600 COST 10)
endfunction()

# cz_tests_without_process_descriptors(<filter>): the tests of this folder's program that <filter> selects run once more
# where the system has no process descriptors, as on a kernel before 5.3 or under a tool that does not know the calls.
function(cz_tests_without_process_descriptors filter)
  cz_folder_name(name Tests)
  add_test(NAME ${name}/WithoutProcessDescriptors
           COMMAND "${PROJECT_SOURCE_DIR}/Tests/Support/run-whole" $<TARGET_FILE:WithoutProcessDescriptors>
                   $<TARGET_FILE:${name}.Tests> --gtest_filter=${filter})
  set_tests_properties(${name}/WithoutProcessDescriptors PROPERTIES TIMEOUT 600)
  add_dependencies(${name}.Tests WithoutProcessDescriptors)
endfunction()
