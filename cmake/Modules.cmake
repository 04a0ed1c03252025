# bb_module(NAME DIR DEPS ...): a static library of every .cpp below DIR.
function(bb_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    # A module with no code yet still links.
    set(srcs ${CMAKE_BINARY_DIR}/empty_${name}.cpp)
    file(WRITE ${srcs} "")
  endif()
  add_library(bb_${name} STATIC ${srcs})
  target_include_directories(bb_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(bb_${name} PUBLIC bb_options ${M_DEPS})
endfunction()

# bb_test(NAME DIR DEPS ...): one GoogleTest program of every .cpp below DIR.
function(bb_test name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(test_${name} ${srcs})
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE ${M_DEPS} bb_testsupport GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(test_${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
