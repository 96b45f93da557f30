# Boots the desktop build off-screen into the project's first scene, takes a screenshot and checks that
# the picture is not blank and that a known object shows what it must.
#
# What the boot picture must show, by object path: two seconds into the boot scene its loading bar is
# two fifths full, so the left of the bar shows the fill colour and the right does not. To check
# another scene instead (the main menu's play button, say), set SCENE, AT, PROBE and COLOR, and the
# two sub-regions to what that object shows.
set(SCENE "")  # "": the project's first scene
set(AT 2)
set(PROBE Canvas/LoadingBar/Fill)
set(COLOR 237 84 133)  # the fill's image colour (0.93, 0.33, 0.52)

include(${TESTS}/run_hearts.cmake)
set(start)
if(SCENE)
  set(start --start ${SCENE})
endif()
hearts_under_xvfb(${start} --screenshot ${WORK}/boot.png --at ${AT} --probe ${PROBE})
check_picture(${WORK}/boot.png --not-blank --probes ${WORK}/boot.png.json --color ${COLOR} --tol 30
  --object ${PROBE} --sub 0.02 0.2 0.3 0.8 --at-least 0.9
  --object ${PROBE} --sub 0.55 0.2 0.98 0.8 --at-most 0.05)
