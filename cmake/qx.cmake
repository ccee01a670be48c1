# qx_sources(OUT DIR)
#   Every .cpp below DIR, leaving out the subfolders that build themselves
#   (those with a CMakeLists.txt of their own).
function(qx_sources out dir)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB_RECURSE own LIST_DIRECTORIES false ${dir}/*/CMakeLists.txt)
  foreach(cm IN LISTS own)
    get_filename_component(sub ${cm} DIRECTORY)
    list(FILTER all EXCLUDE REGEX "^${sub}/")
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# The standard headers most of the libraries' files include, compiled once per
# library (QX_PCH): parsing them was about a third of a library file's
# compile time. Every file still includes what it uses, so that it builds
# with -DQX_PCH=OFF too. Nothing of ours goes into a precompiled header, so
# a change to our headers never rebuilds one. The JSON header is left out:
# loaded into every file of the platform library it cost more than the few
# files that parse it.
option(QX_PCH "Precompile the standard headers of each library" ON)
set(QX_STD_HEADERS <cstdlib> <cstring> <cstdio> <cstdint> <cmath> <vector> <string>
    <algorithm> <unordered_map>)

# qx_precompile(TARGET header...)
#   TARGET's files compile over one precompiled header of the given system
#   headers (when QX_PCH is on).
function(qx_precompile name)
  if(QX_PCH)
    target_precompile_headers(${name} PRIVATE ${ARGN})
  endif()
endfunction()

# The libraries' files are compiled in unity batches (QX_UNITY_LIBS): under
# the sanitizers each file's own start, its headers and the inline code of
# those headers cost about as much as a small file's own code. Which files
# share a batch is worked out from their text when CMake runs
# (cmake/unity_groups.py): never two files where one keeps to itself a name
# that the other mentions, so a batch cannot change what a file means, and a
# file may keep any helper names it likes.
option(QX_UNITY_LIBS "Compile the libraries' files in batches (unity build)" ON)
set(QX_UNITY_LIB_BATCH 16 CACHE STRING "Library files per unity batch")
find_package(Python3 REQUIRED COMPONENTS Interpreter)

# qx_unity(TARGET)
#   TARGET's C++ files (all given so far) compile in unity batches of files
#   that cannot clash (above). CMake runs again when one of them or a header
#   of ours they include changes, so a new name moves its file to a batch
#   where it cannot clash.
function(qx_unity name)
  if(NOT QX_UNITY_LIBS)
    return()
  endif()
  get_target_property(srcs ${name} SOURCES)
  get_target_property(dir ${name} SOURCE_DIR)
  set(files)
  foreach(src IN LISTS srcs)
    if(src MATCHES "\\.cpp$")
      get_filename_component(src ${src} ABSOLUTE BASE_DIR ${dir})
      list(APPEND files ${src})
    endif()
  endforeach()
  if(NOT files)
    return()
  endif()
  get_target_property(out ${name} BINARY_DIR)
  set(out ${out}/${name}_unity_groups.txt)
  execute_process(COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py
                          ${CMAKE_SOURCE_DIR} ${QX_UNITY_LIB_BATCH} ${out}
                          ${CMAKE_BINARY_DIR}/unity_groups.cache ${files}
                  RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "cmake/unity_groups.py failed for ${name}")
  endif()
  file(STRINGS ${out} lines)
  foreach(line IN LISTS lines)
    string(REGEX MATCH "^([0-9]+) (.*)$" _ ${line})
    if(NOT CMAKE_MATCH_1 EQUAL 0)
      set_source_files_properties(${CMAKE_MATCH_2} TARGET_DIRECTORY ${name}
                                  PROPERTIES UNITY_GROUP ${name}_${CMAKE_MATCH_1})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  file(STRINGS ${out}.headers headers)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${files} ${headers}
               ${CMAKE_SOURCE_DIR}/cmake/unity_groups.py)
endfunction()

# qx_library(NAME [DIRS sub...] [DEPS lib...] [EXCLUDE file...])
#   One static library: every .cpp file of the named subfolders of the
#   current folder (all of it without DIRS) but those EXCLUDE names (full
#   paths: files the folder builds apart). Headers are included as
#   "folder/sub/file.h". DEPS are exactly the libraries below this one whose
#   headers its files include; scripts/check_layers.py holds the order of
#   the layers and checks both.
function(qx_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  set(srcs)
  if(ARG_DIRS)
    foreach(dir IN LISTS ARG_DIRS)
      qx_sources(part ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
      list(APPEND srcs ${part})
    endforeach()
  else()
    qx_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(ARG_EXCLUDE)
    list(REMOVE_ITEM srcs ${ARG_EXCLUDE})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  qx_precompile(${name} ${QX_STD_HEADERS})
  qx_unity(${name})
  if(ARG_DEPS)
    # A plug-in library (QX_PLUGIN_LIBRARY, cmake/qx_plugin.cmake) gets the
    # NX and kernel stand-ins from the program that loads it: it links only
    # the operating-system layer of the platform.
    list(TRANSFORM ARG_DEPS REPLACE "^platform$"
         "platform_os;$<$<NOT:$<BOOL:$<TARGET_PROPERTY:QX_PLUGIN_LIBRARY>>>:platform>")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# How test code compiles under the sanitizers (see qx_test).
set(QX_TEST_SANITIZE_OPTIONS -O0 -fno-sanitize=undefined --param=asan-instrument-reads=0
    --param=asan-instrument-writes=0 --param=asan-memintrin=0)

# qx_test_pch()
#   The one precompiled GoogleTest and standard header of every test program
#   (made once, before the test folders): an object library over an empty file, with
#   the test programs' own compile options, so that the header is valid for
#   each of them.
function(qx_test_pch)
  if(TARGET qx_test_pch)
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/qx_test_pch.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// The shared precompiled header of the test programs.\n")
  endif()
  add_library(qx_test_pch OBJECT ${src})
  target_include_directories(qx_test_pch PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(qx_test_pch PRIVATE GTest::gtest GTest::gmock)
  if(QX_SANITIZE)
    target_compile_options(qx_test_pch PRIVATE ${QX_TEST_SANITIZE_OPTIONS})
  endif()
  target_compile_options(qx_test_pch PRIVATE -Wno-subobject-linkage)
  target_precompile_headers(qx_test_pch PRIVATE <gtest/gtest.h> <gmock/gmock.h>
                            <string> <vector> <cstring> <cmath> <cstdio> <cstdlib>)
endfunction()

# qx_test_env()
#   The pinned environment every test program starts from
#   (tests/support/env/test_env.h): one object library, made once, linked into
#   each test program, so that no test depends on the caller's TEMP, TMP,
#   TMPDIR or family variables.
function(qx_test_env)
  if(TARGET qx_test_env)
    return()
  endif()
  add_library(qx_test_env OBJECT ${CMAKE_SOURCE_DIR}/tests/support/env/test_env.cpp)
  target_include_directories(qx_test_env PRIVATE ${CMAKE_SOURCE_DIR})
  if(QX_SANITIZE)
    target_compile_options(qx_test_env PRIVATE ${QX_TEST_SANITIZE_OPTIONS})
  endif()
endfunction()

# qx_test(NAME [DEPS lib...] [SOURCES file...] [SHARDS n] [COST seconds]
#         [ODD_ENV gtest-filter])
#   One GoogleTest program per tests/ folder: every .cpp of the folder and
#   its subfolders (those without a CMakeLists.txt of their own) unless
#   SOURCES names them.
#   The program runs whole, split into SHARDS ctest tests (default 2) by
#   GoogleTest's own sharding: a sanitized process costs far more to start
#   than most tests take to run, so one process per TEST would spend the CI
#   run starting processes. Run one test with --gtest_filter. COST is
#   about how long one shard runs: ctest starts the costliest first, so a
#   fresh build's run does not end on one long shard while the other cores
#   wait. ODD_ENV names the program's tests that run programs or use
#   temporary folders: they make one more ctest test, NAME/odd_env, labelled
#   odd_env, which scripts/test.sh runs a second time with TEMP, TMP and
#   TMPDIR naming a folder with a space in its name (the whole suite's run
#   leaves it out, the tests being in the shards already).
#   Test code is compiled in batches (unity build) over one precompiled
#   GoogleTest header, and without optimisation under the sanitizers: it
#   runs once per CI run, so compiling it fast matters more than running it
#   fast. Helpers of one test file therefore need names of their own (or a
#   shared header): a batch is one translation unit.
function(qx_test name)
  cmake_parse_arguments(ARG "" "SHARDS;COST;ODD_ENV" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    qx_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  qx_test_env()
  target_link_libraries(${name} PRIVATE qx_test_env)
  if(QX_SANITIZE)
    # The code under test is checked by both sanitizers. The tests' own code
    # keeps AddressSanitizer's red zones round its stack and global arrays,
    # so the code under test is still caught writing past a test's buffer,
    # but not its checks of the tests' own reads and writes nor the
    # undefined-behaviour checks: its many assertion macros cost half as
    # much to compile without them.
    target_compile_options(${name} PRIVATE ${QX_TEST_SANITIZE_OPTIONS})
  endif()
  # Every test program compiles with the same options over the same headers,
  # so they share one precompiled header: compiling it once per program cost
  # about two minutes of a two-core CI run.
  qx_test_pch()
  target_precompile_headers(${name} REUSE_FROM qx_test_pch)
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${QX_UNITY_TESTS}
                        UNITY_BUILD_BATCH_SIZE ${QX_UNITY_BATCH})
  # In a batch every test file is an included file, so a fixture class in an
  # anonymous namespace would be reported as if it sat in a header.
  target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 2)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(i RANGE ${last})
    add_test(NAME ${name}/${i} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}/${i} PROPERTIES ENVIRONMENT
      "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BINARY_DIR=${CMAKE_BINARY_DIR};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${i};GTEST_COLOR=no")
    if(ARG_COST)
      set_tests_properties(${name}/${i} PROPERTIES COST ${ARG_COST})
    endif()
  endforeach()
  if(ARG_ODD_ENV)
    add_test(NAME ${name}/odd_env COMMAND ${name} --gtest_filter=${ARG_ODD_ENV}
             WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${name}/odd_env PROPERTIES LABELS odd_env ENVIRONMENT
      "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BINARY_DIR=${CMAKE_BINARY_DIR};GTEST_COLOR=no")
  endif()
endfunction()

# qx_tool(NAME SOURCES file... [DEPS lib...])
#   A developer program (not a deliverable), under tools/ or a test folder.
#   Every one answers --help and refuses unknown options (tools/tool_words.h);
#   the global property QX_TOOLS lists them for tests/tools.
function(qx_tool name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY QX_TOOLS ${name})
endfunction()

# qx_bench(NAME SOURCES file... [DEPS lib...])
#   A Google Benchmark program under bench/ (built with -DQX_BENCH=ON).
function(qx_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# qx_whole_program(TARGET)
#   A translator program: linked whole when the build links with link-time
#   optimisation (the later -flto overrides the build's -fno-lto). GCC 12,
#   inlining a vector's release across files, takes a pointer to its heap
#   block for one past its start and warns of a delete that is not made
#   (-Wfree-nonheap-object): that warning is left out of the whole link.
function(qx_whole_program name)
  if(QX_LTO_ACTIVE)
    target_link_options(${name} PRIVATE -flto -flto=auto -Wno-free-nonheap-object)
  endif()
endfunction()

# qx_kernel_on_first_use(PROGRAM...)
#   The programs load the solid modelling kernel on the first call that
#   needs it (platform/CMakeLists.txt); they relink when what the kernel
#   module calls back in them changes.
function(qx_kernel_on_first_use)
  set_target_properties(${ARGN} PROPERTIES QX_KERNEL_ON_FIRST_USE ON
                        LINK_DEPENDS "${QX_KERNEL_LINK_FILES}")
endfunction()
