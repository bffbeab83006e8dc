// The WebAssembly build's GL "loader": WebGL 2 is OpenGL ES 3.0, declared by emscripten's GLES 3
// headers, so the desktop's libepoxy include resolves here.
#pragma once

#include <GLES3/gl3.h>

// The one desktop call in use that ES spells differently.
#define glClearDepth glClearDepthf
