# vh_module(NAME DIR [DEPS ...] [EXCLUDE subdir ...]): a static library of every .cpp under DIR,
# leaving out the listed sub-folders (modules of their own). A folder without sources yet gives an
# interface library, so that later modules can fill it in without touching the build.
function(vh_module name dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE vh_warnings)
    vh_precompile(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# vh_precompile(TARGET [HEADER ...]): the headers nearly every file of the game includes, parsed once
# instead of once per file (half of a typical file's compile time is platform/core/runtime.h and what
# it includes). Only the standard library, fmt, glm and the runtime's own header: <nlohmann/json.hpp>
# stays out, so a file that parses JSON still says so. The first target to ask builds the header and
# every later one without headers of its own reuses it, so the build parses it once (a 130 MB file
# for GCC); a target that adds headers (the tests: gtest) or says OWN (the desktop, whose SDL flags
# define _REENTRANT, which the standard library's headers read) gets one of its own. VH_PCH=OFF turns
# it off.
function(vh_precompile target)
  if(NOT VH_PCH)
    return()
  endif()
  cmake_parse_arguments(ARG "OWN" "" "" ${ARGN})
  set(ARGN ${ARG_UNPARSED_ARGUMENTS})
  if(ARG_OWN)
    set(ARGN ${ARGN} <string>)  # a header of its own (listed twice is harmless)
  endif()
  get_property(owner GLOBAL PROPERTY VH_PCH_OWNER)
  if(owner AND NOT ARGN)
    target_precompile_headers(${target} REUSE_FROM ${owner})
    return()
  endif()
  target_precompile_headers(${target} PRIVATE
    <algorithm> <functional> <map> <memory> <string> <string_view> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>
    <platform/core/runtime.h> ${ARGN})
  if(NOT owner AND NOT ARGN)
    set_property(GLOBAL PROPERTY VH_PCH_OWNER ${target})
  endif()
endfunction()
