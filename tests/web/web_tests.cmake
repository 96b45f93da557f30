# Tests only the browser build has: the WebAssembly runner against the native one, and the page in
# headless Chromium.
set(VH_NATIVE_SIM "${PROJECT_SOURCE_DIR}/build/default/bin/hearts-sim" CACHE FILEPATH
  "The native hearts-sim the WebAssembly one is compared with")
add_test(NAME web/autoplay_matches_native
  COMMAND ${CMAKE_COMMAND} -DSIM=${vh_sim} -DNATIVE=${VH_NATIVE_SIM}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/web-autoplay -P ${CMAKE_CURRENT_SOURCE_DIR}/web/autoplay_matches_native.cmake)
set_tests_properties(web/autoplay_matches_native PROPERTIES TIMEOUT 600)

# The window's recordings, made by the native default build's desktop/record_replay test.
add_test(NAME web/desktop_recordings_replay
  COMMAND ${CMAKE_COMMAND} -DSIM=${vh_sim}
    -DRECORDINGS=${PROJECT_SOURCE_DIR}/build/default/desktop-test/record_replay
    -P ${CMAKE_CURRENT_SOURCE_DIR}/web/desktop_recordings_replay.cmake)
set_tests_properties(web/desktop_recordings_replay PROPERTIES TIMEOUT 300)

# The page in headless Chromium, checked with the desktop's picture check (native, from the default
# build, as the autoplay comparison's runner).
find_program(NODE node REQUIRED)
set(VH_PNG_CHECK "${PROJECT_SOURCE_DIR}/build/default/bin/png_region_check" CACHE FILEPATH
  "The desktop's picture check (built by the default preset)")
add_test(NAME web/page_in_browser
  COMMAND ${NODE} ${CMAKE_CURRENT_SOURCE_DIR}/web/page_test.js ${CMAKE_BINARY_DIR}
    ${CMAKE_CURRENT_BINARY_DIR}/web-page ${VH_PNG_CHECK})
# Mostly the game's own timeline in real time (the menu comes 13 s in): started first, so that the
# scenario suite runs beside it rather than after it.
set_tests_properties(web/page_in_browser PROPERTIES TIMEOUT 300 LABELS browser COST 1000)
