# Runs the layer test on one fixture tree and passes only if it fails with the expected fault.
# Usage: cmake -DLAYERS=<layers.cmake> -DSRC=<fixture src> -DEXPECT=<the fault line> -P layers_fixture.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${SRC} -P ${LAYERS}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "the layer test passed on ${SRC}; it must report:\n  ${EXPECT}\n${out}${err}")
endif()
string(FIND "${err}\n" " ${EXPECT}\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "the layer test failed on ${SRC} without reporting:\n  ${EXPECT}\n--- it said:\n${out}${err}")
endif()
