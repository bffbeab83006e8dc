/*
 * Selects the shader program for a draw and brings its uniforms up to date. UseLit and UseFlat
 * link a variant on first need, bind it if another is in use, then upload just the values that
 * changed since that program last ran. They share `bound` and `failed` with the rest of the
 * renderer state, and UseLit also needs `frame` set. A false return means the caller must not
 * draw.
 */
#include "engine/render/internal/gl_renderer_state.h"
// First: it brings the GL header, which must precede any other GL header.

#include <string>

#include "engine/base/log.h"
#include "engine/render/internal/gl_shaders.h"

namespace engine {

bool GLRenderer::State::UseLit(bool textured, float opaque) {
    LitProgram& p = lit[textured ? 1 : 0];
    if (!p.id) {
        // One failed link, lit or flat, stops further attempts, so the error is logged once
        // instead of at each draw. Programs linked earlier still work.
        if (failed) return false;
        std::string error;
        // Every variant is built by the warm-up of the first frames (WarmUpStage), not in the middle of play.
        p.id = LinkLitProgram(textured, error);
        if (!p.id) {
            Log::Error("[RENDER] " + error);
            failed = true;
            return false;
        }
        p.viewProj = glGetUniformLocation(p.id, "u_viewProj");
        p.toLight = glGetUniformLocation(p.id, "u_toLight");
        p.lightColor = glGetUniformLocation(p.id, "u_lightColor");
        p.ambient = glGetUniformLocation(p.id, "u_ambient");
        p.cameraPos = glGetUniformLocation(p.id, "u_cameraPos");
        p.opaque = glGetUniformLocation(p.id, "u_opaque");
        glUseProgram(p.id);
        glUniform1i(glGetUniformLocation(p.id, "u_tex"), 0);
    }
    // glUniform calls act on the program in use, so this bind has to precede the uploads below.
    if (bound != p.id) glUseProgram(bound = p.id);
    // Uniform values stay with their program, so camera and light go up once per frame, at the
    // program's first use.
    if (p.frame != frames) {
        const FrameData& f = *frame;
        glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, &f.viewProjection.m[0][0]);
        glUniform3f(p.toLight, f.toLight.x, f.toLight.y, f.toLight.z);
        glUniform3f(p.lightColor, f.lightColor.r, f.lightColor.g, f.lightColor.b);
        glUniform3f(p.ambient, f.ambient.r, f.ambient.g, f.ambient.b);
        glUniform3f(p.cameraPos, f.cameraPosition.x, f.cameraPosition.y, f.cameraPosition.z);
        p.frame = frames;
    }
    if (p.opaqueValue != opaque) glUniform1f(p.opaque, p.opaqueValue = opaque);
    return true;
}

bool GLRenderer::State::UseFlat(FlatMode mode, const Matrix16& matrix, float vignette) {
    FlatProgram& p = flat[int(mode)];
    if (!p.id) {
        if (failed) return false;
        std::string error;
        p.id = LinkFlatProgram(mode, error);
        if (!p.id) {
            Log::Error("[RENDER] " + error);
            failed = true;
            return false;
        }
        p.matrix = glGetUniformLocation(p.id, "u_matrix");
        p.vignette = glGetUniformLocation(p.id, "u_vignette");
        glUseProgram(p.id);
        GLint tex = glGetUniformLocation(p.id, "u_tex");
        if (tex >= 0) glUniform1i(tex, 0);
    }
    if (bound != p.id) glUseProgram(bound = p.id);
    // `hasMatrix` forces the first upload, when `current` does not yet mirror what the program
    // holds.
    if (!p.hasMatrix || !(p.current == matrix)) {
        glUniformMatrix4fv(p.matrix, 1, GL_FALSE, matrix.m);
        p.current = matrix;
        p.hasMatrix = true;
    }
    // The shader declares u_vignette for mode 4 alone; a location of -1 means there is nothing to
    // set.
    if (p.vignette >= 0 && p.vignetteValue != vignette) glUniform1f(p.vignette, p.vignetteValue = vignette);
    return true;
}

}  // namespace engine
