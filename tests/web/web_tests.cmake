# Tests only the browser build has: the WebAssembly runner against the native one, and the page in
# headless Chromium.
set(VH_NATIVE_SIM "${PROJECT_SOURCE_DIR}/build/default/bin/hearts-sim" CACHE FILEPATH
  "The native hearts-sim the WebAssembly one is compared with")
add_test(NAME web/autoplay_matches_native
  COMMAND ${CMAKE_COMMAND} -DSIM=${vh_sim} -DNATIVE=${VH_NATIVE_SIM}
    -DWORK=${CMAKE_CURRENT_BINARY_DIR}/web-autoplay -P ${CMAKE_CURRENT_SOURCE_DIR}/web/autoplay_matches_native.cmake)
set_tests_properties(web/autoplay_matches_native PROPERTIES TIMEOUT 600)
