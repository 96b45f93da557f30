# A play in the window kept with --record replays headless to the same state: for each of the first
# two levels (the kiss won; the kiss under the mother's eye held until caught), the window plays a
# script of finger input and records it; hearts-sim replays the recording, which ends with the
# window's digest, twice. The same recording with another store start must fail its digest, naming
# both digests and where the state first differs (the balance it started with).
include(${TESTS}/run_hearts.cmake)

function(sim_run out_rc out_err)
  execute_process(COMMAND ${SIM} --quiet ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_err} "${out}${err}" PARENT_SCOPE)
endfunction()

foreach(level record_level0 record_level1)
  set(rec ${WORK}/${level}.rec.scn)
  file(REMOVE_RECURSE ${WORK}/data)
  hearts_under_xvfb(--start Gameplay --script ${TESTS}/${level}.scn --record ${rec} --screenshot ${WORK}/${level}.png)
  file(STRINGS ${rec} digest_line REGEX "^expect-digest ")
  if(NOT digest_line)
    message(FATAL_ERROR "${rec} ends without its digest")
  endif()
  foreach(run 1 2)
    sim_run(rc out ${rec})
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "replay ${run} of ${rec} exited ${rc}\n${out}")
    endif()
  endforeach()

  # Another store start: the same input ends somewhere else.
  file(READ ${rec} text)
  string(REPLACE "start Gameplay\n" "start Gameplay\nset-store int Cash 12345\n" text "${text}")
  file(WRITE ${WORK}/${level}.changed.scn "${text}")
  sim_run(rc out ${WORK}/${level}.changed.scn)
  if(NOT rc EQUAL 1 OR NOT out MATCHES "digest [0-9a-f]+, expected [0-9a-f]+; first difference: store Cash: ")
    message(FATAL_ERROR "the replay with another store start should fail its digest (exit 1), got ${rc}\n${out}")
  endif()
endforeach()
