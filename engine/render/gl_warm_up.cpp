#include "engine/render/internal/gl_renderer_state.h"
// First: it brings the GL header, which must precede any other GL header.

#include <cstddef>
#include <initializer_list>

namespace engine {

// llvmpipe builds machine code for each combination of program, blend, depth and texture state the first
// time a draw uses it (tens of milliseconds each). Drawing one empty triangle in every combination the
// passes of Draw use, into the frame's own target, builds them before play needs them, so the first
// explosion, text or sprite of a level costs no more than the next one. The first frame builds only what
// it draws (the start shows its first frame sooner); the rest follow one stage a frame from the second
// frame on, a few milliseconds each, long before a level can start.
void GLRenderer::State::WarmUpStage() {
    if (warmStage == 0) {
        // Two textures: llvmpipe's code differs for power-of-two sizes (sprites) and others (text).
        const uint8_t pixels[9 * 4] = {};
        glGenTextures(1, &warmTexture);
        glBindTexture(GL_TEXTURE_2D, warmTexture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 3, 3, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        SetSampler();
        Mesh point;
        point.vertices.resize(3);
        point.indices = {0, 1, 2};
        warmMesh = MeshFor(&point);
        meshes.erase(&point);
    }
    const GLuint textureSet[2] = {white, warmTexture};
    const GpuMesh& mesh = warmMesh;

    // A triangle with no area (every corner at the origin) rasterises nothing. Both buffers again at every
    // stage: the frames between have filled them.
    const FlatVertex none[3] = {};
    glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof none, none, GL_STREAM_DRAW);
    flatCapacity = sizeof none;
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
    auto flatModes = [&](std::initializer_list<FlatMode> modes) {
        glBindVertexArray(flatVao);
        for (FlatMode mode : modes)
            for (bool additive : {false, true})
                for (int t = 0; t < (mode == FlatMode::Textured ? 2 : 1); ++t) {
                    if (additive && mode == FlatMode::Vignette) continue;  // a UI image: alpha-blended only
                    if (!UseFlat(mode, identity)) return;
                    blendFor(additive);
                    glBindTexture(GL_TEXTURE_2D, textureSet[t]);
                    glDrawArrays(GL_TRIANGLES, 0, 3);
                }
    };
    // Each stage sets the state the matching pass of Draw draws with.
    auto depth = [](bool test, GLenum func, bool write, bool cull, bool blend) {
        if (test)
            glEnable(GL_DEPTH_TEST);
        else
            glDisable(GL_DEPTH_TEST);
        glDepthFunc(func);
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        if (cull)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        if (blend)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
    };

    switch (warmStage) {
        case 0:  // opaque meshes
            depth(true, GL_LESS, true, true, false);
            lit(1);
            break;
        case 1:  // the ground's colour, then shadows
            depth(true, GL_LEQUAL, false, false, false);
            glBindVertexArray(flatVao);
            if (UseFlat(FlatMode::Colour, identity)) glDrawArrays(GL_TRIANGLES, 0, 3);
            if (UseFlat(FlatMode::Shadow, identity)) {
                glEnable(GL_POLYGON_OFFSET_FILL);
                glPolygonOffset(-1, -2);
                glEnable(GL_BLEND);
                glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
                glDrawArrays(GL_TRIANGLES, 0, 3);
                glDisable(GL_POLYGON_OFFSET_FILL);
            }
            break;
        case 2:  // transparent meshes
            depth(true, GL_LESS, false, true, true);
            for (bool additive : {false, true}) {
                blendFor(additive);
                lit(0);
            }
            break;
        case 3:  // the world's lines, particles and canvases
        case 4:
            depth(true, GL_LESS, false, false, true);
            if (warmStage == 3)
                flatModes({FlatMode::Colour, FlatMode::Textured});
            else
                flatModes({FlatMode::Disc, FlatMode::Vignette});
            break;
        default:  // the screen's
            depth(false, GL_LESS, false, false, true);
            if (warmStage == 5)
                flatModes({FlatMode::Colour, FlatMode::Textured});
            else
                flatModes({FlatMode::Disc, FlatMode::Vignette});
            break;
    }

    if (++warmStage == kWarmUpStages) {
        glDeleteVertexArrays(1, &warmMesh.vao);
        glDeleteBuffers(1, &warmMesh.vbo);
        glDeleteBuffers(1, &warmMesh.ibo);
        glDeleteTextures(1, &warmTexture);
        warmMesh = {};
        warmTexture = 0;
    }
    // The state the frame's passes expect.
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, white);
    glFrontFace(GL_CW);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace engine
