# Compilers backed by transparent huge pages where the kernel gives them on request (its usual
# "madvise" setting): a compiled group's heap of 1-2 GB is touched about once, and with 4 KB pages
# GCC's shop group took 347,000 page faults, clang's largest test group 413,000, with a TLB miss
# on much of their pointer chasing. GCC's heap comes from mmap, which scripts/huge_pages_preload.c
# advises; clang's from malloc, which glibc advises when its tunable asks. With both (19,000 and
# 170,000 faults), a clean build's steps took a tenth to a sixth less time. QV_COMPILE_LAUNCHER
# then starts every compile; it is empty where the preload cannot be built.
option(QV_COMPILER_HUGE_PAGES "Back the compilers' heaps with transparent huge pages" ON)
set(QV_COMPILE_LAUNCHER)
set(QV_HUGE_PAGES_PRELOAD)
if(QV_COMPILER_HUGE_PAGES AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(source ${PROJECT_SOURCE_DIR}/scripts/huge_pages_preload.c)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  execute_process(COMMAND ${CMAKE_C_COMPILER} -O2 -shared -fPIC
                          -o ${PROJECT_BINARY_DIR}/huge_pages_preload.so ${source}
                  RESULT_VARIABLE failed OUTPUT_QUIET ERROR_QUIET)
  find_program(QV_ENV env)
  if(NOT failed AND QV_ENV)
    set(QV_HUGE_PAGES_PRELOAD ${PROJECT_BINARY_DIR}/huge_pages_preload.so)
    set(QV_COMPILE_LAUNCHER ${QV_ENV} LD_PRELOAD=${QV_HUGE_PAGES_PRELOAD}
                            GLIBC_TUNABLES=glibc.malloc.hugetlb=1)
  else()
    message(STATUS "Compilers run without huge pages: ${source} could not be built")
  endif()
endif()
