#pragma once
// OpenGL 3.3 core entry points. The system's libGL (glvnd) exports every core function, so they are
// linked directly rather than fetched through a loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
