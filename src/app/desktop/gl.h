#pragma once
// OpenGL 3.3 core entry points. The system's libGL (glvnd) exports every core function, so they are
// linked directly rather than fetched through a loader. In the browser the same calls are OpenGL ES
// 3.0 (WebGL 2), which the renderers keep to.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
