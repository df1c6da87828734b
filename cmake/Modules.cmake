# How a folder becomes a library, its tests and its benchmarks.
#
#   qv_module(<target> [DEPS <targets>...] [PRIVATE_DEPS <targets>...])
#     Library of every .cpp under the folder (tests/ excluded). DEPS are the modules and libraries
#     its public headers need; PRIVATE_DEPS those only its .cpp files use. Includes are rooted at the
#     repository ("platform/base/run_loop.h"), so a header's path says where it lives, but a target
#     sees only the folders of the modules it links (its own included): each module's folder is
#     published under build/include/<target>/ and reaches whoever links the module.
#   qv_tests(<target> [OWN_PROGRAM] [DEPS <targets>...] [LABELS <labels>...])
#     GoogleTest tests from tests/**/*.cpp, registered with CTest as <target> and labelled with the
#     module name: an application or simulator module's join the program app_tests, a platform or
#     test support module's platform_tests; with OWN_PROGRAM they make the executable
#     <target>_tests.
#   qv_bench(<name> [DEPS <targets>...] [SOURCES <files>...])
#     One Google Benchmark program from the folder's .cpp files, or from the SOURCES named (a
#     folder of several programs). Built by the target `bench` (the build preset `bench`) or by
#     its own name, not by a plain build: no test runs them, and they were a third of the test
#     command's compile time.
#
# Modules are linked whole into programs: classes register themselves for creation by name from
# their own object files, which a plain static link would leave out when nothing else refers to
# them.

# Compiled in groups, a source reads as an included file to the compiler, which then warns on every
# class of its own whose member uses a type of the file's unnamed namespace, as it would in a header.
set(QV_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers
    $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)

# A compiled group's heap grows to about a gigabyte, and GCC collected its garbage on the way (a
# tenth of a module group's time, 6 % of a test group's); from 1 GB on it collects once at most, and
# a group peaks at 1.4-1.6 GB rather than 1.1-1.3.
set(QV_COMPILE_OPTIONS ${QV_WARNINGS} $<$<CXX_COMPILER_ID:GNU>:--param=ggc-min-heapsize=1048576>)

# Where the build optimises, the application's and the simulator's modules are compiled at -O1 and
# the platform's at the preset's level: a frame's work is mostly the platform's (layout, text,
# drawing, pictures), and the screens' code at -O1 kept the frame benchmarks within their noise
# while it compiles in about four fifths of the time (a tenth of a clean build's processor time).
# The shared precompiled header stays as it is: the optimisation level may differ from it.
set(QV_APP_OPTIMISATION $<$<CONFIG:RelWithDebInfo,Release>:-O1>)

function(qv_target_defaults target)
  target_compile_options(${target} PRIVATE ${QV_COMPILE_OPTIONS})
endfunction()

# Compiles `target`'s sources in groups of `batch` (QV_MODULE_UNITY_BATCH or QV_TEST_UNITY_BATCH;
# 0 compiles them one by one).
function(qv_unity target batch)
  if(batch GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
  endif()
endfunction()

# Publishes the current folder as <root>/<its path in the repository> for `target` and those that
# link it.
function(qv_publish_folder target scope)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${rel} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${rel})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${rel} SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Modules link each other plainly and remember their project dependencies; a program links the
# archives of every module it reaches whole, once, ahead of its own objects (see qv_link_whole).
function(qv_remember_modules target)
  set(modules)
  foreach(dep IN LISTS ARGN)
    if(dep MATCHES "^(platform|app|test_support|sim)_")
      list(APPEND modules ${dep})
    endif()
  endforeach()
  set_property(GLOBAL APPEND PROPERTY QV_MODULE_DEPS_${target} ${modules})
endfunction()

# Every project module `target` reaches, itself excluded.
function(qv_module_closure target out)
  set(seen)
  get_property(pending GLOBAL PROPERTY QV_MODULE_DEPS_${target})
  while(pending)
    list(POP_FRONT pending module)
    if(NOT module IN_LIST seen)
      list(APPEND seen ${module})
      get_property(deps GLOBAL PROPERTY QV_MODULE_DEPS_${module})
      list(APPEND pending ${deps})
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# Links each reached platform and app archive whole, each exactly once (GNU ld rejects an archive
# loaded whole twice), before the program's objects; the plain links that follow then add nothing.
# Worked out once every folder has been read, since test support is declared after the modules
# whose tests use it.
function(qv_link_whole program)
  qv_remember_modules(${program} ${ARGN})
  target_link_libraries(${program} PRIVATE ${ARGN})
  # A program that several folders add to is linked whole once.
  get_property(scheduled GLOBAL PROPERTY QV_LINK_WHOLE_SCHEDULED_${program})
  if(NOT scheduled)
    set_property(GLOBAL PROPERTY QV_LINK_WHOLE_SCHEDULED_${program} ON)
    # A deferred call reads its arguments when it runs, so the name is written into it now.
    cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL qv_link_archives_whole [[${program}]])")
  endif()
endfunction()

function(qv_link_archives_whole program)
  qv_module_closure(${program} modules)
  set(archives)
  foreach(module IN LISTS modules)
    if(module MATCHES "^(platform|app|sim)_")
      get_target_property(type ${module} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        list(APPEND archives $<TARGET_FILE:${module}>)
      endif()
    endif()
  endforeach()
  if(archives)
    list(JOIN archives " " joined)
    target_link_options(${program} PRIVATE
                        "SHELL:-Wl,--whole-archive ${joined} -Wl,--no-whole-archive")
  endif()
endfunction()

# Headers that nearly every source reads (the JSON library comes in through base::Json): parsing
# them was most of a module source's compile time. One precompiled header serves every module and
# benchmark; a header of each module's own cost 10-15 s apiece, more than a module of one or two
# compiled groups saved with it.
set(QV_MODULE_PCH <nlohmann/json.hpp> <algorithm> <functional> <map> <memory> <optional> <string>
    <string_view> <vector>)
function(qv_module_pch target)
  if(NOT TARGET qv_module_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/qv_module_pch.cpp
                   CONTENT "// Owner of the shared module header.\n")
    add_library(qv_module_pch STATIC ${PROJECT_BINARY_DIR}/qv_module_pch.cpp)
    target_link_libraries(qv_module_pch PUBLIC Deps::json)
    qv_target_defaults(qv_module_pch)
    target_precompile_headers(qv_module_pch PRIVATE ${QV_MODULE_PCH})
  endif()
  target_precompile_headers(${target} REUSE_FROM qv_module_pch)
endfunction()

function(qv_module target)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER srcs EXCLUDE REGEX "(^|/)tests/")
  qv_remember_modules(${target} ${M_DEPS} ${M_PRIVATE_DEPS})
  set(public ${M_DEPS})
  set(private ${M_PRIVATE_DEPS})
  if(srcs)
    add_library(${target} STATIC ${srcs})
    qv_target_defaults(${target})
    if(target MATCHES "^(app|sim)_")
      target_compile_options(${target} PRIVATE ${QV_APP_OPTIMISATION})
    endif()
    qv_module_pch(${target})
    # In groups, test support's too (one by one its sources took 2.4 times the processor time); its
    # main alone stays an object of its own, so that it does not ride along with the helpers a
    # benchmark links.
    qv_unity(${target} ${QV_MODULE_UNITY_BATCH})
    qv_publish_folder(${target} PUBLIC)
    target_link_libraries(${target} PUBLIC ${public} PRIVATE ${private})
  else()
    add_library(${target} INTERFACE)
    qv_publish_folder(${target} INTERFACE)
    target_link_libraries(${target} INTERFACE ${public})
  endif()
endfunction()

# Timeouts only catch a test that hangs. A sanitized program runs several times slower, and under
# a busy machine more again, so the sanitize preset stretches every timeout (QV_TEST_TIMEOUT_SCALE).
set(QV_TEST_TIMEOUT_SCALE 1 CACHE STRING "Factor on every test's timeout")
function(qv_test_timeout test seconds)
  math(EXPR scaled "${seconds} * ${QV_TEST_TIMEOUT_SCALE}")
  set_tests_properties(${test} PROPERTIES TIMEOUT ${scaled})
endfunction()

# How every test program is compiled: without optimisation, whatever the preset (the code under test
# keeps its own; a test body gains nothing from the optimiser, which took half of a test file's
# compile time), and with one shared precompiled header of GoogleTest, the JSON library and the
# standard headers nearly every test reads. The header needs the same optimisation level as its
# users, so both are set here together. Every program made of test files uses it, with qv_tests
# or directly, and compiles its files in groups (QV_TEST_UNITY_BATCH): the fuzz entry points'
# replay, built as one object per entry at -O2, took 133 s of processor time, as a test program
# 21.5 s. Where module code is optimised (the benchmarks' presets), test units carry no debug
# information: writing it was about a seventh of their compile time, and a failure names its line
# anyway.
set(QV_TEST_OPTIONS -O0 $<$<CONFIG:RelWithDebInfo,Release,MinSizeRel>:-g0>)
# Unoptimised, clang generates code in about half GCC's time: a test group compiles in 14 s rather
# than 29, all test programs in 244 s of processor time rather than 413. So a GCC build may have
# its test programs (and their header) compiled by clang, through a launcher that turns GCC's
# command into clang's; the modules under test stay GCC's, and the two share the ABI and the
# standard library. Clang 16, since 14 rejects C++20 the tests use.
option(QV_CLANG_TESTS "Compile the test programs of a GCC build with clang++-16" OFF)
if(QV_CLANG_TESTS AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  find_program(QV_TEST_CLANG clang++-16 REQUIRED)
  set(QV_TEST_LAUNCHER ${QV_COMPILE_LAUNCHER} ${PROJECT_SOURCE_DIR}/scripts/compile_with_clang.py
      --compiler ${QV_TEST_CLANG})
endif()
function(qv_test_compiler target)
  if(QV_TEST_LAUNCHER)
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER "${QV_TEST_LAUNCHER}")
  endif()
endfunction()
function(qv_test_defaults target)
  if(NOT TARGET qv_test_pch)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/qv_test_pch.cpp
                   CONTENT "// Owner of the shared test header.\n")
    add_library(qv_test_pch STATIC ${PROJECT_BINARY_DIR}/qv_test_pch.cpp)
    target_link_libraries(qv_test_pch PUBLIC GTest::gmock Deps::json)
    target_compile_options(qv_test_pch PRIVATE ${QV_COMPILE_OPTIONS} ${QV_TEST_OPTIONS})
    target_precompile_headers(qv_test_pch PRIVATE
      <gtest/gtest.h> <gmock/gmock.h> <nlohmann/json.hpp>
      <functional> <map> <memory> <optional> <string> <string_view> <vector>)
    qv_test_compiler(qv_test_pch)
  endif()
  target_compile_options(${target} PRIVATE ${QV_TEST_OPTIONS})
  qv_test_compiler(${target})
  # GoogleTest's settings are the header's: a program that uses no GoogleTest still needs them.
  target_link_libraries(${target} PRIVATE GTest::gmock)
  target_precompile_headers(${target} REUSE_FROM qv_test_pch)
  qv_unity(${target} ${QV_TEST_UNITY_BATCH})
  # Fixtures kept beside the tests are found from the source tree, whatever path the compiler
  # recorded (a compiler cache makes __FILE__ relative).
  target_compile_definitions(${target} PRIVATE QV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
endfunction()

# Modules share test programs, the application's and the simulator's app_tests, the platform's and
# the test support's platform_tests: their tests read mostly the same headers and instantiate
# mostly the same templates, and in the same compiled groups the application's took about a
# quarter less processor time than as a program each. Each module stays a test of its own in CTest,
# which runs the program on the tests of the module's folder (--tests_in).
function(qv_tests target)
  if(NOT QV_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(T "OWN_PROGRAM" "" "DEPS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(program ${target}_tests)
  set(selection)
  if(NOT T_OWN_PROGRAM AND target MATCHES "^(app|sim|platform|test_support)_")
    if(target MATCHES "^(app|sim)_")
      set(layer app)
    else()
      set(layer platform)
    endif()
    set(program ${layer}_tests)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(selection --tests_in=${folder})
  endif()
  if(NOT TARGET ${program})
    add_executable(${program})
    qv_target_defaults(${program})
    qv_test_defaults(${program})
    if(selection)
      # Beside its layer's folders rather than in the first one that added to it.
      set_target_properties(${program} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/${layer})
      cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL qv_even_groups [[${program}]])")
    endif()
  endif()
  target_sources(${program} PRIVATE ${srcs})
  qv_link_whole(${program} ${target} test_support_base ${T_DEPS} GTest::gmock)
  add_test(NAME ${target} COMMAND ${program} --gtest_brief=1 ${selection})
  set_tests_properties(${target} PROPERTIES LABELS "${target};${T_LABELS}")
  qv_test_timeout(${target} 900)
endfunction()

# Compiled groups of a shared test program as even as QV_TEST_UNITY_BATCH allows, once every
# folder has added its files: a last group of a few files would pay the shared headers for little.
function(qv_even_groups program)
  get_target_property(sources ${program} SOURCES)
  list(LENGTH sources count)
  if(QV_TEST_UNITY_BATCH GREATER 0 AND count GREATER 0)
    math(EXPR groups "(${count} + ${QV_TEST_UNITY_BATCH} - 1) / ${QV_TEST_UNITY_BATCH}")
    math(EXPR batch "(${count} + ${groups} - 1) / ${groups}")
    qv_unity(${program} ${batch})
  endif()
endfunction()

function(qv_bench name)
  cmake_parse_arguments(B "" "" "DEPS;SOURCES" ${ARGN})
  if(B_SOURCES)
    list(TRANSFORM B_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/ OUTPUT_VARIABLE srcs)
  else()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(${name} EXCLUDE_FROM_ALL ${srcs})
  if(NOT TARGET bench)
    add_custom_target(bench)
  endif()
  add_dependencies(bench ${name})
  # A folder's benchmark sources share their fixtures and the code under test's headers, so they
  # compile in groups as module sources do.
  qv_unity(${name} ${QV_MODULE_UNITY_BATCH})
  qv_target_defaults(${name})
  qv_module_pch(${name})
  qv_publish_folder(${name} PRIVATE)
  # The helpers benchmarks share, as "bench/support/…" beside the program's own folder.
  set(support ${PROJECT_BINARY_DIR}/include/${name}/bench/support)
  if(NOT EXISTS ${support})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/bench/support ${support} SYMBOLIC)
  endif()
  qv_link_whole(${name} ${B_DEPS} benchmark::benchmark_main)
endfunction()
