# With no display the window cannot open: hearts exits 3 and says so, instead of playing on in a
# window nobody can see (SDL's off-screen driver).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
    ${HEARTS} --data-dir ${WORK}/data --quiet --mute
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
if(NOT rc EQUAL 3)
  message(FATAL_ERROR "hearts without a display exited ${rc}, expected 3\n${out}\n${err}")
endif()
string(FIND "${err}" "no display" pos)
if(pos EQUAL -1)
  message(FATAL_ERROR "stderr does not say there is no display\n${err}")
endif()
