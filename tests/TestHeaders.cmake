# Included from the top folder before the libraries, so that its one slow
# step, the precompiled headers, is among the first a clean build starts:
# every test file waits for it.
find_package(GTest REQUIRED)
# GoogleTest's headers took half of a test file's compile time. They are
# parsed once, in a target of their own that has only the flags every test
# program shares, and each test program reuses that parse (-Winvalid-pch
# with -Werror fails the build if one could not).
file(WRITE ${CMAKE_BINARY_DIR}/tests/test_headers.cpp "")
add_library(test_headers OBJECT ${CMAKE_BINARY_DIR}/tests/test_headers.cpp)
target_link_libraries(test_headers PRIVATE GTest::gtest GTest::gmock PkgConfig::SDL2)
target_precompile_headers(test_headers PRIVATE
  <gtest/gtest.h> <algorithm> <array> <atomic> <chrono> <filesystem> <fstream>
  <functional> <memory> <string> <thread> <vector>)
function(use_test_settings target)
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE RB_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  # Test code needs no optimiser: at -O2 (and far more under UBSan) the
  # expanded assertions made single test files take a minute to compile.
  # Without the optimiser's value ranges, snprintf's truncation check
  # warns on every bounded call, so it is left to the optimised code.
  target_compile_options(${target} PRIVATE -O0 -Wno-format-truncation -Winvalid-pch)
endfunction()
use_test_settings(test_headers)
