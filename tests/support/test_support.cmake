# Shared by the test groups (included by tests/CMakeLists.txt): the plug-in variants under test,
# a fixture that runs one, and zelkra_add_test().
add_library(test_support INTERFACE)
target_include_directories(test_support INTERFACE ${CMAKE_CURRENT_LIST_DIR} ${CMAKE_SOURCE_DIR}/plugin)
target_link_libraries(test_support INTERFACE zelkra_host GTest::gtest GTest::gtest_main GTest::gmock)
# The one name of each plug-in library in the tests.
target_compile_definitions(test_support INTERFACE
  ZELKRA_PLUGIN_CS5_PATH="$<TARGET_FILE:Zelkra15puzzle_CS5>"
  ZELKRA_PLUGIN_32_PATH="$<TARGET_FILE:Zelkra15puzzle>")

# A test executable of one group, built after the plug-in libraries, its tests discovered one by one:
#   zelkra_add_test(name source... [LINK target...] [TEST_PREFIX prefix])
function(zelkra_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TEST_PREFIX" "LINK")
  add_executable(${name} ${arg_UNPARSED_ARGUMENTS})
  target_link_libraries(${name} PRIVATE test_support ${arg_LINK})
  add_dependencies(${name} Zelkra15puzzle_CS5 Zelkra15puzzle)
  zelkra_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${arg_TEST_PREFIX}")
endfunction()
