# The start-up's errors while the window opens on one thread and the content loads on another: the
# content's error is the one said (with its exit code), whether or not a window could open, and a
# start that fails makes no data folder (the runtime is not made). With no display, the window's
# error comes only when the content is good.
#   -DHEARTS=... -DWORK=... [-DXVFB_RUN=...] (the cases with a display run only with xvfb-run)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(no_display ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY)
set(display)
if(XVFB_RUN)
  set(display ${XVFB_RUN} -a -s "-screen 0 1280x1024x24")
endif()

# name | runner (display, no_display) | exit code | what stderr says | extra arguments (split at ^; - for none)
set(cases
  "content_no_display|no_display|2|hearts: content error: ${WORK}/missing/project.json: file not found|--content^${WORK}/missing"
  "start_no_display|no_display|2|hearts: --start: no scene named 'Nowhere'|--start^Nowhere"
  "window_no_display|no_display|3|no display|-"
  "content_display|display|2|hearts: content error: ${WORK}/missing/project.json: file not found|--content^${WORK}/missing"
  "font_display|display|3|cannot read font ${WORK}/missing.ttf|-")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" f "${c}")
  list(GET f 0 name)
  list(GET f 1 runner)
  list(GET f 2 want)
  list(GET f 3 says)
  list(GET f 4 extra)
  string(REPLACE "^" ";" extra "${extra}")
  if(extra STREQUAL "-")
    set(extra)
  endif()
  if(runner STREQUAL "display" AND NOT XVFB_RUN)
    continue()
  endif()
  set(data ${WORK}/${name}-data)
  set(env)
  if(name STREQUAL "font_display")
    set(env ${CMAKE_COMMAND} -E env VH_FONT_FILE=${WORK}/missing.ttf)
  endif()
  execute_process(
    COMMAND ${env} ${${runner}} ${HEARTS} --data-dir ${data} --quiet --mute --cold-start ${extra}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  if(NOT rc EQUAL want)
    message(SEND_ERROR "${name}: hearts exited ${rc}, expected ${want}\n${out}\n${err}")
    continue()
  endif()
  string(FIND "${err}" "${says}" pos)
  if(pos EQUAL -1)
    message(SEND_ERROR "${name}: stderr does not say '${says}'\n${err}")
  endif()
  if(EXISTS ${data})
    message(SEND_ERROR "${name}: the failed start made the data folder ${data}")
  endif()
endforeach()
