# Shared by the desktop tests: runs hearts under Xvfb with the given arguments, then the region check.
#   hearts_under_xvfb(ARGS...)   fails the test unless hearts exits 0
#   check_picture(ARGS...)       fails the test unless png_region_check exits 0
function(hearts_under_xvfb)
  execute_process(
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${HEARTS} --data-dir ${WORK}/data --quiet ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "hearts ${ARGN} exited ${rc}\n${out}\n${err}")
  endif()
endfunction()

function(check_picture)
  execute_process(COMMAND ${CHECK} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  message("${out}${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the picture check failed (${rc})")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
