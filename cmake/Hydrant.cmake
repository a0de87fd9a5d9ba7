# Every library and test program picks up the sources of its folder, so adding a file never
# means editing a list here.

# hydrant_module(NAME DIR [DEPS ...]): a static library from every .cpp below DIR.
function(hydrant_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# hydrant_tests(NAME DIR [DEPS ...]): one GoogleTest program from every .cpp in DIR.
function(hydrant_tests name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  # NO_PRETTY_VALUES: the cases name themselves; the value would only repeat the name.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
    PROPERTIES ENVIRONMENT "HYDRANT_CONTENT=${PROJECT_SOURCE_DIR}/content;HYDRANT_LOG_LEVEL=warning")
endfunction()

# hydrant_bench(NAME FILE [DEPS ...]): one Google Benchmark program.
function(hydrant_bench name file)
  add_executable(${name} ${file})
  target_link_libraries(${name} PRIVATE ${ARGN} benchmark::benchmark benchmark::benchmark_main)
endfunction()
