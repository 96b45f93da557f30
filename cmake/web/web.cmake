# The browser build (Emscripten): the libraries come from VH_WEB_DEPS, a folder that scripts/web
# fills once from Debian's source packages (cmake/web/build-deps.sh), under the same target names
# the native build finds, so that the rest of the build does not tell the two apart.
set(VH_WEB_DEPS "$ENV{VH_WEB_DEPS}" CACHE PATH "The browser build's libraries (scripts/web builds them)")
if(NOT EXISTS "${VH_WEB_DEPS}/lib/libsqlite3.a")
  message(FATAL_ERROR "VH_WEB_DEPS ('${VH_WEB_DEPS}') holds no browser libraries: build through scripts/web")
endif()
set(inc ${VH_WEB_DEPS}/include)
set(lib ${VH_WEB_DEPS}/lib)

function(vh_web_lib name)
  cmake_parse_arguments(ARG "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDE}"
    INTERFACE_LINK_LIBRARIES "${ARG_LIBS}" INTERFACE_COMPILE_DEFINITIONS "${ARG_DEFINES}")
endfunction()
vh_web_lib(nlohmann_json::nlohmann_json INCLUDE ${inc})
vh_web_lib(fmt::fmt INCLUDE ${inc} DEFINES FMT_HEADER_ONLY=1)
vh_web_lib(glm::glm INCLUDE ${inc})
vh_web_lib(SQLite::SQLite3 INCLUDE ${inc} LIBS ${lib}/libsqlite3.a)
vh_web_lib(PkgConfig::BULLET INCLUDE ${inc}/bullet
  LIBS "${lib}/libBulletDynamics.a;${lib}/libBulletCollision.a;${lib}/libLinearMath.a")
vh_web_lib(PkgConfig::BOX2D INCLUDE ${inc} LIBS ${lib}/libbox2d.a)
vh_web_lib(PkgConfig::SDL2 LIBS ${lib}/libSDL2.a)
# -I, not -isystem: Emscripten puts its own SDL 1 headers on the system path, ahead of ours.
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_COMPILE_OPTIONS "-I${inc}/SDL2")
vh_web_lib(PkgConfig::IMGUI INCLUDE ${inc}/imgui LIBS ${lib}/libimgui.a)
vh_web_lib(PkgConfig::STB INCLUDE ${inc}/stb LIBS ${lib}/libstb.a)
vh_web_lib(OpenGL::GL)

# libc++ 13's gaps (<coroutine>, floating-point <charconv>, std::bit_cast), filled in one folder.
include_directories(SYSTEM ${CMAKE_CURRENT_LIST_DIR}/libcxx13)
# Exceptions are part of the game's error handling (bad content, bad scripts): kept on, as
# WebAssembly's own (no detour through JavaScript; browsers from 2022 on, node 17 or later) or, with
# VH_WEB_EXCEPTIONS=js, Emscripten's JavaScript-based ones, where every call that may throw goes out
# through JavaScript and back (the runner under node takes 1.4 times as long).
set(VH_WEB_EXCEPTIONS "wasm" CACHE STRING "How the browser build throws: wasm or js")
if(VH_WEB_EXCEPTIONS STREQUAL "wasm")
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
else()
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
endif()
# Emscripten's libc++ is built for size (-Oz), and its strings' members come from it out of line
# (extern templates) rather than inlined into our code: std::string compare alone was 5 % of the
# runner's time. Instantiated in our own -O2 code instead.
add_compile_definitions(_LIBCPP_DISABLE_EXTERN_TEMPLATE)

# LLVM 14 crashes at -O2 on some coroutine bodies in wasm; those files build at -O1 (with options of their
# own, CMake keeps them out of the unity batches).
# vh_web_o1(FILE...) is called where such files are listed.
function(vh_web_o1)
  set_source_files_properties(${ARGN} DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTIES COMPILE_OPTIONS "-O1")
endfunction()
