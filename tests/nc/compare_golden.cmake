# cmake -DPROGRAM=... -DARGS="a;b" -DGOLDEN=... -P compare_golden.cmake: runs
# the program and fails unless its output equals the golden file.
execute_process(COMMAND ${PROGRAM} ${ARGS} OUTPUT_VARIABLE output RESULT_VARIABLE result)
file(READ ${GOLDEN} golden)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} failed: ${result}")
endif()
if(NOT output STREQUAL golden)
  message(FATAL_ERROR "output differs from ${GOLDEN}:\n${output}")
endif()
