# Renders the desktop's own check scene (tests/desktop/content) and checks what each kind of drawing
# must show, by object: the boy and the girl in their colours, the watcher's cone blended with the
# floor (translucent, not painted over it), and the UI meter filled from the left to 60 %.
include(${TESTS}/run_hearts.cmake)
hearts_under_xvfb(--content ${TESTS}/content --screenshot ${WORK}/scene.png --at 1
  --probe Boy --probe Girl --probe Cone --probe Canvas/Meter)
check_picture(${WORK}/scene.png --not-blank --probes ${WORK}/scene.png.json --tol 40
  --object Boy --sub 0.3 0.3 0.7 0.7 --color 42 75 150 --at-least 0.6
  --object Girl --sub 0.3 0.3 0.7 0.7 --color 163 69 103 --at-least 0.6
  # The cone's far side, clear of the girl: the floor seen through yellow, never plain yellow.
  --object Cone --sub 0.65 0.3 0.9 0.7 --tol 25 --color 236 214 130 --at-least 0.6
  --color 255 230 51 --at-most 0.05
  --object Canvas/Meter --sub 0.1 0.2 0.5 0.8 --color 237 64 115 --at-least 0.9
  --object Canvas/Meter --sub 0.7 0.2 0.95 0.8 --at-most 0.05)
