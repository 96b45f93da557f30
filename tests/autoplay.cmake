# The autoplay bot plays a fresh install from the boot scene through the whole game on the levels'
# own controls: every level is won (the ones that can be lost after losing once on purpose), and the
# summary says so.
file(REMOVE_RECURSE ${WORK})
execute_process(COMMAND ${SIM} --autoplay --data-dir ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay exited ${rc}\n${out}\n${err}")
endif()
set(patterns "Level1 +BoyHangKiss +won +attempts 2 \\(lost once on purpose\\)" "Date0/KissLevel +EifelTowerKiss +won"
             "Date0/CarLevel +KissInCar +won" "girl 1 bought" "CurrentLevel 14 .*: ok")
foreach(level RANGE 14)
  list(APPEND patterns "Level${level} +[A-Za-z0-9]+ +won")
endforeach()
foreach(pattern ${patterns})
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "the report lacks '${pattern}'\n${out}")
  endif()
endforeach()
