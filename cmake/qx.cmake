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

# qx_library(NAME [DEPS lib...])
#   One static library per top folder: every .cpp file of the folder and its
#   subsystem subfolders. Headers are included as "folder/sub/file.h".
function(qx_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  qx_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  if(ARG_DEPS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# qx_test(NAME [DEPS lib...] [SOURCES file...])
#   One GoogleTest program per tests/ folder: every .cpp of the folder and
#   its subfolders (those without a CMakeLists.txt of their own) unless
#   SOURCES names them. Each TEST becomes one ctest test.
function(qx_test name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  if(ARG_SOURCES)
    set(srcs ${ARG_SOURCES})
  else()
    qx_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  add_executable(${name} ${srcs})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "QX_SOURCE_DIR=${CMAKE_SOURCE_DIR};QX_BINARY_DIR=${CMAKE_BINARY_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# qx_tool(NAME SOURCES file... [DEPS lib...])
#   A developer program (not a deliverable), under tools/ or a test folder.
function(qx_tool name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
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
