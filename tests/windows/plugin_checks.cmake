# The plug-in library of a Windows cross build: imports and exports, the descriptor resource, and
# loading it the way the host does under Wine, beside a stand-in plug-in linked the same way.
list(GET ZELKRA_PLUGIN_VARIANTS 0 variant)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(bits 64)
  set(table ${CMAKE_SOURCE_DIR}/tests/descriptor/descriptor_x64.hex)
else()
  set(bits 32)
  set(table ${CMAKE_SOURCE_DIR}/tests/descriptor/descriptor_x86.hex)
endif()

add_library(fake_plugin SHARED fake_plugin.cpp)
target_link_libraries(fake_plugin PRIVATE host_interface)
set_target_properties(fake_plugin PROPERTIES PREFIX "")
zelkra_windows_plugin(fake_plugin ${variant}_descriptor)
zelkra_warnings(fake_plugin)

# The probe runs on Windows: a static program with the host's descriptor reader and parser.
add_executable(aex_probe aex_probe.cpp ${CMAKE_SOURCE_DIR}/host/descriptor_reader.cpp
                         ${CMAKE_SOURCE_DIR}/host/descriptor_parser.cpp)
target_include_directories(aex_probe PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests/descriptor)
target_link_libraries(aex_probe PRIVATE host_interface)
target_link_options(aex_probe PRIVATE -static)
zelkra_warnings(aex_probe)
set_target_properties(aex_probe PROPERTIES CROSSCOMPILING_EMULATOR
                      "${CMAKE_CURRENT_SOURCE_DIR}/run_under_wine.sh;${bits}")

set(libraries fake_plugin)
if(TARGET ${variant})
  list(APPEND libraries ${variant})
endif()
foreach(library ${libraries})
  add_test(NAME ${library}.imports_exports_descriptor
           COMMAND ${CMAKE_COMMAND} -DLIBRARY=$<TARGET_FILE:${library}> -DOBJDUMP=${CMAKE_OBJDUMP}
                   -DNM=${CMAKE_NM} -DTABLE=${table} -DBITS=${bits}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/check_library.cmake)
  set(call "")
  if(library STREQUAL fake_plugin)
    set(call 0 516)  # About: the stand-in throws 516 and catches it
  endif()
  add_test(NAME ${library}.loads_under_wine COMMAND aex_probe $<TARGET_FILE:${library}> ${table} ${call})
  set_tests_properties(${library}.loads_under_wine PROPERTIES
    SKIP_RETURN_CODE 77 TIMEOUT 300 ENVIRONMENT ZELKRA_WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix)
  set_tests_properties(${library}.imports_exports_descriptor ${library}.loads_under_wine PROPERTIES LABELS windows)
endforeach()
