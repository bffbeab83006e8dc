// See gl.h beside this file: emscripten's EGL in place of libepoxy's.
#pragma once

#include <EGL/egl.h>
