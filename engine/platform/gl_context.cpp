/*
 * Holds the process-wide choice of GL API and makes an offscreen context for it through EGL.
 * Create reads the choice, so RequestGLApi has to come first; it then goes through display, API,
 * configuration and context, makes the context current and has Resize build the framebuffer that
 * stands in for a window. In the browser the choice is fixed and Create only returns an error.
 */
#include "engine/platform/gl.h"
// The GL header first: it must precede any other GL header.

#include "engine/platform/gl_context.h"

#if !defined(__EMSCRIPTEN__)
#include <epoxy/egl.h>  // EGL_NO_X11 comes from the build
#endif

#include <algorithm>
#include <cstdio>
#include <string>

namespace engine {
namespace {

#if defined(__EMSCRIPTEN__)
GLApi g_api = GLApi::ES30;  // WebGL2
#else
GLApi g_api = GLApi::Core33;
#endif

}  // namespace

void RequestGLApi(GLApi api) {
#if defined(__EMSCRIPTEN__)
    (void)api;  // WebGL2 (ES 3.0) is the browser's only GL, whatever the command line says
#else
    g_api = api;
#endif
}

GLApi RequestedGLApi() {
    return g_api;
}

const char* GLApiName(GLApi api) {
    return api == GLApi::ES30 ? "OpenGL ES 3.0" : "OpenGL 3.3 core";
}

#if defined(__EMSCRIPTEN__)

// The browser has no surfaceless EGL: its one context draws on the page's canvas.
std::unique_ptr<OffscreenGLContext> OffscreenGLContext::Create(int, int, std::string& error) {
    error = "no offscreen GL context in the browser";
    return nullptr;
}

OffscreenGLContext::~OffscreenGLContext() = default;

bool OffscreenGLContext::MakeCurrent() {
    return false;
}

void OffscreenGLContext::Resize(int, int) {}

#else

namespace {

std::string EglErrorText() {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%04x", unsigned(eglGetError()));
    return buf;
}

}  // namespace

std::unique_ptr<OffscreenGLContext> OffscreenGLContext::Create(int width, int height, std::string& error) {
    if (!epoxy_has_egl()) {
        error = "no EGL library";
        return nullptr;
    }
    // Mesa's surfaceless platform needs no display server; plain eglGetDisplay would need X.
    EGLDisplay dpy = EGL_NO_DISPLAY;
    // Asking with EGL_NO_DISPLAY queries the client extensions, which are available before any
    // display is initialised.
    if (epoxy_has_egl_extension(EGL_NO_DISPLAY, "EGL_MESA_platform_surfaceless"))
        dpy = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (dpy == EGL_NO_DISPLAY) {
        error = "EGL has no surfaceless platform";
        return nullptr;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(dpy, &major, &minor)) {
        error = "eglInitialize failed (" + EglErrorText() + ")";
        return nullptr;
    }
    const bool es = RequestedGLApi() == GLApi::ES30;
    // eglCreateContext makes a context for the API bound on this thread, so the binding has to
    // precede it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        error = std::string("EGL offers no ") + (es ? "OpenGL ES" : "desktop OpenGL");
        eglTerminate(dpy);
        return nullptr;
    }
    // A surface type of 0 puts no demand on surfaces. Left out, it would default to window
    // support, which a surfaceless configuration need not have.
    const EGLint configAttribs[] = {EGL_SURFACE_TYPE,
                                    0,
                                    EGL_RED_SIZE,
                                    8,
                                    EGL_GREEN_SIZE,
                                    8,
                                    EGL_BLUE_SIZE,
                                    8,
                                    EGL_ALPHA_SIZE,
                                    8,
                                    EGL_DEPTH_SIZE,
                                    24,
                                    EGL_RENDERABLE_TYPE,
                                    es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, so the count has to be checked as well.
    if (!eglChooseConfig(dpy, configAttribs, &config, 1, &count) || count < 1) {
        error = "no EGL configuration for RGBA8 + depth";
        eglTerminate(dpy);
        return nullptr;
    }
    const EGLint coreAttribs[] = {EGL_CONTEXT_MAJOR_VERSION,
                                  3,
                                  EGL_CONTEXT_MINOR_VERSION,
                                  3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK,
                                  EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                  EGL_NONE};
    const EGLint esAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, es ? esAttribs : coreAttribs);
    if (ctx == EGL_NO_CONTEXT) {
        // The error text is built before eglTerminate, which would replace the error code with its
        // own result.
        error = std::string("no ") + GLApiName(RequestedGLApi()) + " context (" + EglErrorText() + ")";
        eglTerminate(dpy);
        return nullptr;
    }
    // No draw or read surface is attached: all drawing goes to the framebuffer object made below.
    if (!eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx)) {
        error = "eglMakeCurrent failed (" + EglErrorText() + ")";
        eglDestroyContext(dpy, ctx);
        eglTerminate(dpy);
        return nullptr;
    }
    // From here the object owns the context, so a failure below is cleaned up by its destructor.
    // The constructor is private, which rules out make_unique.
    std::unique_ptr<OffscreenGLContext> c(new OffscreenGLContext());
    c->display_ = dpy;
    c->context_ = ctx;
    // Needs the context made current above, and leaves the new framebuffer bound for the
    // completeness check.
    c->Resize(width, height);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "the offscreen framebuffer is incomplete";
        return nullptr;
    }
    return c;
}

OffscreenGLContext::~OffscreenGLContext() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (!dpy) return;
    // GL names belong to a context. If this one cannot be made current, the deletes are skipped,
    // as they could hit objects of another.
    if (MakeCurrent()) {
        glDeleteFramebuffers(1, &fbo_);
        glDeleteRenderbuffers(1, &colour_);
        glDeleteRenderbuffers(1, &depth_);
    }
    // Expires the tokens given out by contextToken(), so their holders can see that their GL
    // objects must no longer be deleted.
    ContextDestroyed();
    // Released first, because EGL puts off destroying a context for as long as it is current.
    eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(dpy, static_cast<EGLContext>(context_));
    // The display stays initialised: other contexts in the process may share it, and terminating it
    // under Mesa invalidates them.
}

bool OffscreenGLContext::MakeCurrent() {
    auto dpy = static_cast<EGLDisplay>(display_);
    auto ctx = static_cast<EGLContext>(context_);
    if (eglGetCurrentContext() == ctx) return true;
    return eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, ctx) == EGL_TRUE;
}

void OffscreenGLContext::Resize(int width, int height) {
    // A framebuffer with a zero-sized attachment is incomplete, so 0 x 0 becomes 1 x 1.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    // The names are generated once. Later calls only give the same renderbuffers new storage, so
    // framebuffer() keeps its value while the old pixels are lost.
    if (!fbo_) {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &colour_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
}

#endif

}  // namespace engine
