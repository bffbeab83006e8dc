#include "engine/render/internal/gl_renderer_state.h"
// First: it brings the GL header, which must precede any other GL header.

#include <cstddef>

namespace engine {

// llvmpipe builds machine code for each combination of program, blend, depth and texture state the first
// time a draw uses it (tens of milliseconds each). Drawing one empty triangle in every combination the
// passes below use, into the frame's own target, moves all of that to the renderer's first frame, so the
// first explosion, text or sprite of a level costs no more than the next one.
void GLRenderer::State::WarmUp() {
    warmed = true;
    // Two textures: llvmpipe's code differs for power-of-two sizes (sprites) and others (text).
    GLuint odd = 0;
    const uint8_t pixels[9 * 4] = {};
    glGenTextures(1, &odd);
    glBindTexture(GL_TEXTURE_2D, odd);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    SetSampler();
    const GLuint textureSet[2] = {white, odd};

    // A triangle with no area (every corner at the origin) rasterises nothing.
    const FlatVertex none[3] = {};
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof none, none, GL_STREAM_DRAW);
    flatCapacity = sizeof none;

    Mesh point;
    point.vertices.resize(3);
    point.indices = {0, 1, 2};
    GpuMesh mesh = MeshFor(&point);
    meshes.erase(&point);
    const MeshInstance instance{};
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof instance, &instance, GL_STREAM_DRAW);
    instanceCapacity = sizeof(MeshInstance);

    auto blendFor = [](bool additive) {
        if (additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    };
    auto lit = [&](float opaque) {
        for (int textured = 0; textured < 2; ++textured)
            for (int t = 0; t < (textured ? 2 : 1); ++t) {
                if (!UseLit(textured != 0, opaque)) return;
                glBindTexture(GL_TEXTURE_2D, textureSet[t]);
                glBindVertexArray(mesh.vao);
                glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
                for (int r = 0; r < 3; ++r)
                    glVertexAttribPointer(GLuint(3 + r), 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                          (void*)(offsetof(MeshInstance, model) + size_t(r) * 16));
                for (int c = 0; c < 3; ++c)
                    glVertexAttribPointer(GLuint(6 + c), 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                          (void*)(offsetof(MeshInstance, normal) + size_t(c) * 12));
                glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      (void*)offsetof(MeshInstance, color));
                glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                      (void*)offsetof(MeshInstance, emission));
                glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
            }
    };
    const Matrix16 identity = IdentityMatrix();
    auto flatModes = [&]() {
        glBindVertexArray(flatVao);
        for (FlatMode mode : {FlatMode::Colour, FlatMode::Textured, FlatMode::Disc, FlatMode::Vignette})
            for (bool additive : {false, true})
                for (int t = 0; t < (mode == FlatMode::Textured ? 2 : 1); ++t) {
                    if (additive && mode == FlatMode::Vignette) continue;  // a UI image: alpha-blended only
                    if (!UseFlat(mode, identity)) return;
                    blendFor(additive);
                    glBindTexture(GL_TEXTURE_2D, textureSet[t]);
                    glDrawArrays(GL_TRIANGLES, 0, 3);
                }
    };

    // The same state, in the same order, as the passes of Draw.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    lit(1);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(flatVao);
    glDepthFunc(GL_LEQUAL);
    if (UseFlat(FlatMode::Colour, identity)) glDrawArrays(GL_TRIANGLES, 0, 3);
    if (UseFlat(FlatMode::Shadow, identity)) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -2);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
    glEnable(GL_BLEND);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    for (bool additive : {false, true}) {
        blendFor(additive);
        lit(0);
    }
    glDisable(GL_CULL_FACE);
    flatModes();
    glDisable(GL_DEPTH_TEST);
    flatModes();

    glBindVertexArray(0);
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteBuffers(1, &mesh.ibo);
    glDeleteTextures(1, &odd);
    glBindTexture(GL_TEXTURE_2D, white);
    glFrontFace(GL_CW);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
