# A pressed button squashes about its centre: with the menu's play button held, the outer edge of its
# rect shows the menu's background, and its middle the button's pressed colour.
set(SCRIPT ${TESTS}/button_squash.scn)
set(PROBE Canvas/PlayButton)
set(BACKGROUND 250 199 214)  # the menu background (0.98, 0.78, 0.84)
set(PRESSED 155 16 61)       # the button (0.87, 0.09, 0.34) at the pressed tint 0.70

include(${TESTS}/run_hearts.cmake)
hearts_under_xvfb(--start MainMenu --script ${SCRIPT} --screenshot ${WORK}/squash.png --probe ${PROBE})
check_picture(${WORK}/squash.png --probes ${WORK}/squash.png.json --tol 30
  --object ${PROBE} --sub 0.0 0.3 0.02 0.7 --color ${BACKGROUND} --at-least 0.9
  --object ${PROBE} --sub 0.3 0.3 0.7 0.7 --color ${PRESSED} --at-least 0.6)
