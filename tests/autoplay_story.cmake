# The autoplay bot plays the story levels that a fresh install reaches only after other levels: the
# phone chat twice on one data directory (first through the rewarded video that unlocks the phone, then
# with the phone owned) and the hangout chat. Each run starts on a store that puts it at the level.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(play level expected)
  file(WRITE ${WORK}/at-level.txt "set-store int FirstTime 1\nset-store int CurrentLevel ${level}\nframes 1\n")
  execute_process(COMMAND ${SIM} --quiet --data-dir ${WORK}/data ${WORK}/at-level.txt RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "preparing level ${level} failed (${rc})\n${err}")
  endif()
  execute_process(COMMAND ${SIM} --autoplay --levels 1 --data-dir ${WORK}/data
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "autoplay of level ${level} exited ${rc}\n${out}\n${err}")
  endif()
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "the report lacks '${expected}'\n${out}")
  endif()
endfunction()
play(3 "Level3 +Level3Manager +won")
play(3 "Level3 +Level3Manager +won")
play(14 "Level14 +Level14HangoutManagement +won")
