/*
 * Lends the world's render system a temporary surface for one frame, saves that frame, then puts
 * the earlier surface back.
 */
#include "engine/base/log.h"
#include "engine/input/screen.h"
#include "engine/platform/gl_context.h"
#include "engine/render/render_system.h"
#include "engine/window/offscreen_surface.h"
#include "engine/world/world.h"

namespace engine {

bool RunFrameToPng(World& world, double realDeltaSeconds, const std::string& path) {
    std::string error;
    std::unique_ptr<GLSurface> surface = CreateOffscreenSurface(Screen::width(), Screen::height(), error);
    if (!surface) {
        Log::Error("[RENDER] no screenshot " + path + ": no " + GLApiName(RequestedGLApi()) + " context (" +
                   error + ")");
        // The simulation still advances one step, so only the picture is lost.
        world.RunFrame(realDeltaSeconds);
        return false;
    }
    RenderSystem& render = world.GetSystem<RenderSystem>();
    GLSurface* previous = render.surface();
    render.SetSurface(surface.get());
    world.RunFrame(realDeltaSeconds);
    bool ok = render.SaveScreenshot(path);
    // `surface` dies on return, so the system lets go of it here, after the save has read its
    // pixels.
    render.SetSurface(previous);
    return ok;
}

}  // namespace engine
