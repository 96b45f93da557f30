# The window's recordings (made by the native desktop/record_replay test, which scripts/test runs
# first) replay on the WebAssembly runner to the window's digest: the browser build's simulation is
# the desktop's, draw for draw.
file(GLOB recordings ${RECORDINGS}/*.rec.scn)
if(NOT recordings)
  message(FATAL_ERROR "no recordings in ${RECORDINGS}: run the native desktop/record_replay test first")
endif()
foreach(rec ${recordings})
  execute_process(COMMAND ${SIM} --quiet ${rec} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the web runner's replay of ${rec} exited ${rc}\n${out}${err}")
  endif()
  message(STATUS "replayed ${rec} to its digest")
endforeach()
