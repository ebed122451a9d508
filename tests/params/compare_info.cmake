# Compares `fxhost info --json` for one plug-in library with its checked-in golden file.
#   cmake -DFXHOST=program -DPLUGIN=library -DGOLDEN=file.json -DOUTPUT=file.json -P compare_info.cmake
# The plug-in's path is written as "<plugin>". On a difference the output is left in OUTPUT: when the
# change is intended, copy it over the golden file.
execute_process(COMMAND ${FXHOST} info --json --plugin ${PLUGIN}
                OUTPUT_VARIABLE actual ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "fxhost info failed (${status}): ${errors}")
endif()
string(REGEX REPLACE "\n  \"plugin\": \"[^\n]*\"\n" "\n  \"plugin\": \"<plugin>\"\n" actual "${actual}")
file(WRITE ${OUTPUT} "${actual}")
file(READ ${GOLDEN} expected)
if(NOT actual STREQUAL expected)
  execute_process(COMMAND diff -u ${GOLDEN} ${OUTPUT})
  message(FATAL_ERROR "fxhost info --json differs from ${GOLDEN} (output in ${OUTPUT})")
endif()
