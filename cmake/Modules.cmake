# How a folder becomes a library, its tests and its benchmarks.
#
#   qv_module(<target> [DEPS <targets>...])
#     Library of every .cpp under the folder (tests/ excluded); includes are rooted at the repository
#     ("platform/base/run_loop.h"), so a header's path says where it lives.
#   qv_tests(<target> [DEPS <targets>...] [LABELS <labels>...])
#     One GoogleTest executable <target>_tests from tests/*.cpp, registered with CTest as <target>,
#     labelled with the module name.
#   qv_bench(<name> [DEPS <targets>...])
#     One Google Benchmark program from the folder's .cpp files.

set(QV_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE ${QV_WARNINGS})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
endfunction()

function(qv_module target)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(^|/)tests/")
  if(srcs)
    add_library(${target} STATIC ${srcs})
    qv_target_defaults(${target})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

function(qv_tests target)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "" "" "DEPS;LABELS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target}_tests ${srcs})
  qv_target_defaults(${target}_tests)
  target_link_libraries(${target}_tests PRIVATE ${target} test_support_base ${T_DEPS}
                        GTest::gmock)
  target_precompile_headers(${target}_tests PRIVATE <gtest/gtest.h> <gmock/gmock.h>)
  add_test(NAME ${target} COMMAND ${target}_tests --gtest_brief=1)
  set_tests_properties(${target} PROPERTIES LABELS "${target};${T_LABELS}" TIMEOUT 900)
endfunction()

function(qv_bench name)
  cmake_parse_arguments(B "" "" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  qv_target_defaults(${name})
  target_link_libraries(${name} PRIVATE ${B_DEPS} benchmark::benchmark_main)
endfunction()
