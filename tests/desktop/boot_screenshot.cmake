# Boots the desktop build off-screen from the project's first scene to the main menu (the start-up
# hands over at about 13.1 s), takes a screenshot and checks that the picture is not blank and that
# the play button's region shows the button: its colour at both ends and its white label between.
set(SCENE "")  # "": the project's first scene
set(AT 14)
set(PROBE Canvas/PlayButton)
set(COLOR 222 23 87)  # the button's image colour (0.87, 0.09, 0.34)

include(${TESTS}/run_hearts.cmake)
set(start)
if(SCENE)
  set(start --start ${SCENE})
endif()
hearts_under_xvfb(${start} --screenshot ${WORK}/boot.png --at ${AT} --probe ${PROBE})
check_picture(${WORK}/boot.png --not-blank --probes ${WORK}/boot.png.json --color ${COLOR} --tol 30
  --object ${PROBE} --sub 0.02 0.2 0.12 0.8 --at-least 0.9
  --object ${PROBE} --sub 0.88 0.2 0.98 0.8 --at-least 0.9
  --object ${PROBE} --sub 0.4 0.35 0.6 0.65 --at-most 0.9)
