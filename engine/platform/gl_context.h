// GLSurface: a GL context (OpenGL 3.3 core, or OpenGL ES 3.0 as on phones and the web) and the
// framebuffer drawn into — a window's back buffer, or an offscreen framebuffer. OffscreenGLContext is
// the fully offscreen one: EGL on Mesa's surfaceless platform with a colour + depth framebuffer object,
// needing neither an X server nor SDL (headless screenshots, GL tests).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Which GL every window and offscreen surface of the process is made with. The desktop uses 3.3 core
// unless asked for ES 3.0 (zapper --gles, the GLES path tests); the web has ES only. Set it before the
// first surface is made.
enum class GLApi { Core33, ES30 };
void RequestGLApi(GLApi api);
GLApi RequestedGLApi();
const char* GLApiName(GLApi api);  // "OpenGL 3.3 core", "OpenGL ES 3.0": for messages

class GLSurface {
public:
    virtual ~GLSurface() = default;

    // Makes its context current on this thread; false if that failed.
    virtual bool MakeCurrent() = 0;
    // Size of the framebuffer in pixels (the drawable size for a high-DPI window).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // The GL framebuffer to draw into (0: the window's own).
    virtual uint32_t framebuffer() const = 0;
    // Shows the frame (swaps a window's buffers; nothing offscreen). Read pixels before this.
    virtual void Present() = 0;
    // "window", "offscreen window", "EGL surfaceless": for logs.
    virtual const char* kind() const = 0;

    // Alive as long as the GL context: GL objects made in it are only deleted while it lives.
    std::weak_ptr<const int> contextToken() const { return token_; }

protected:
    void ContextDestroyed() { token_.reset(); }

private:
    std::shared_ptr<const int> token_ = std::make_shared<const int>(0);
};

class OffscreenGLContext final : public GLSurface {
public:
    // A current context of the requested API drawing into a width x height RGBA8 + depth framebuffer;
    // null (and `error` set) when EGL offers no such context.
    static std::unique_ptr<OffscreenGLContext> Create(int width, int height, std::string& error);
    ~OffscreenGLContext() override;

    // Reallocates the framebuffer (the context must be current).
    void Resize(int width, int height);

    bool MakeCurrent() override;
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    uint32_t framebuffer() const override { return fbo_; }
    void Present() override {}
    const char* kind() const override { return "EGL surfaceless"; }

private:
    OffscreenGLContext() = default;
    // Unused where there is no EGL (the web).
    [[maybe_unused]] void* display_ = nullptr;
    [[maybe_unused]] void* context_ = nullptr;
    uint32_t fbo_ = 0;
    [[maybe_unused]] uint32_t colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace engine
