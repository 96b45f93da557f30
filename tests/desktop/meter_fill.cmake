# Drives a level in the window with a scenario script and checks a region that only a filled meter
# colours: in the first kiss level, the start tap brings the heart meter up and holding the kiss
# button fills it from the bottom, so after the hold the bottom of the heart shows the fill colour and
# its top does not yet.
#
# For another level: point SCRIPT at a script that plays it, PROBE at the meter's fill image, and the
# sub-regions and colour at what the filled meter shows.
set(SCENE Gameplay)  # "CurrentLevel" starts at 0: the first kiss level
set(SCRIPT ${TESTS}/kiss_level0.scn)
set(PROBE Level0/Canvas/Meter/HeartFill)
set(COLOR 255 64 115)  # the fill's colour (1, 0.25, 0.45)

include(${TESTS}/run_hearts.cmake)
hearts_under_xvfb(--start ${SCENE} --script ${SCRIPT} --screenshot ${WORK}/meter.png --probe ${PROBE})
check_picture(${WORK}/meter.png --probes ${WORK}/meter.png.json --color ${COLOR} --tol 40
  --object ${PROBE} --sub 0.4 0.62 0.6 0.8 --at-least 0.8
  --object ${PROBE} --sub 0.15 0.1 0.4 0.3 --at-most 0.02)
