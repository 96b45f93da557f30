# The shipped window binary carries no example component: the test content's registration is linked
# into the headless runner only. Usage: cmake -DNM=<nm> -DHEARTS=<hearts> -P ships_no_examples.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NM} -C ${HEARTS} RESULT_VARIABLE rc OUTPUT_VARIABLE symbols ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm ${HEARTS} exited ${rc}: ${err}")
endif()
if(symbols MATCHES "vh::RegisterExample[A-Za-z]*\\(")
  message(FATAL_ERROR "${HEARTS} links the example components (${CMAKE_MATCH_0})")
endif()
