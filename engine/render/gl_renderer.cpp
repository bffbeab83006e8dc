#include "engine/render/internal/gl_renderer_state.h"
// First: it brings the GL header, which must precede any other GL header.

#include <cstddef>
#include <cstring>
#include <vector>

#include "engine/render/internal/pass_timer.h"

// A frame's draw: every instance and flat vertex uploaded at once, then the passes in a fixed order.

namespace engine {

void GLRenderer::Draw(const FrameData& f, uint32_t framebuffer, RenderStats& stats) {
    State& s = *s_;
    s.frame = &f;
    PassTimer timer(RenderSystem::profilePasses ? &stats : nullptr);
    auto mark = [&](RenderPass pass) {
        if (!timer.active()) return;
        glFinish();
        timer.Mark(pass);
    };
    if (++s.frames % 60 == 0) s.SweepTextures();
    s.PrefetchTextures();
    s.BeginFrame(framebuffer);
    s.UploadInstances();
    const State::FlatBases bases = s.UploadFlatVertices();
    mark(RenderPass::Upload);
    Matrix16 vp;
    std::memcpy(vp.m, f.viewProjection.m, sizeof vp.m);

    if (f.hasCamera) {
        const size_t instanceOffset = s.DrawOpaque(stats);
        mark(RenderPass::Opaque);
        s.DrawSky(bases.sky, stats);
        mark(RenderPass::Sky);
        s.DrawShadows(bases.shadows, vp, stats);
        mark(RenderPass::Shadows);
        s.DrawTransparent(instanceOffset, stats);
        mark(RenderPass::Transparent);
        // Lines, particles and world-space canvases, in order.
        s.DrawFlat(f.worldBatches, bases.world, vp, stats);
        mark(RenderPass::World);
    }
    s.DrawScreen(bases.screen, stats);
    mark(RenderPass::Screen);
    s.EndFrame();
}

void GLRenderer::State::BeginFrame(uint32_t framebuffer) {
    const FrameData& f = *frame;
    bound = 0;
    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, f.width, f.height);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glClearColor(f.background.r, f.background.g, f.background.b, 1);
    gl::ClearDepth(1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, white);
    // Not on the first frame: it builds what it draws, and the start shows it sooner.
    if (frames > 1 && warmStage < kWarmUpStages) WarmUpStage();
    // Known state for the caches: textures may have been deleted and their names reused since last frame.
    glBindTexture(GL_TEXTURE_2D, texture = white);
    blend = Blend::Unknown;
}

void GLRenderer::State::BindTexture(GLuint name) {
    if (name != texture) glBindTexture(GL_TEXTURE_2D, texture = name);
}

void GLRenderer::State::SetBlend(Blend wanted) {
    if (wanted == blend) return;
    blend = wanted;
    if (wanted == Blend::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else if (wanted == Blend::Shadow)
        glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GLRenderer::State::UploadInstances() {
    const FrameData& f = *frame;
    size_t total = 0;
    for (auto& b : f.opaque)
        total += b.instances.size();
    for (auto& b : f.transparent)
        total += b.instances.size();
    if (total == 0) return;
    instanceScratch.clear();
    instanceScratch.reserve(total);
    for (auto& b : f.opaque)
        instanceScratch.insert(instanceScratch.end(), b.instances.begin(), b.instances.end());
    for (auto& b : f.transparent)
        instanceScratch.insert(instanceScratch.end(), b.instances.begin(), b.instances.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    GLsizeiptr bytes = GLsizeiptr(total * sizeof(MeshInstance));
    if (bytes > instanceCapacity) instanceCapacity = bytes * 3 / 2;
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity, nullptr, GL_STREAM_DRAW);  // orphan the old storage
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instanceScratch.data());
}

GLRenderer::State::FlatBases GLRenderer::State::UploadFlatVertices() {
    const FrameData& f = *frame;
    // Sky, shadows, world, screen, in that order.
    FlatBases bases;
    flatScratch.clear();
    bases.sky = 0;
    flatScratch.insert(flatScratch.end(), f.sky.begin(), f.sky.end());
    bases.shadows = int(flatScratch.size());
    flatScratch.insert(flatScratch.end(), f.shadows.begin(), f.shadows.end());
    bases.world = int(flatScratch.size());
    flatScratch.insert(flatScratch.end(), f.world.begin(), f.world.end());
    bases.screen = int(flatScratch.size());
    flatScratch.insert(flatScratch.end(), f.screen.begin(), f.screen.end());
    if (!flatScratch.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, flatVbo);
        GLsizeiptr bytes = GLsizeiptr(flatScratch.size() * sizeof(FlatVertex));
        if (bytes > flatCapacity) flatCapacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, flatCapacity, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, flatScratch.data());
    }
    return bases;
}

size_t GLRenderer::State::DrawOpaque(RenderStats& stats) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    size_t instanceOffset = 0;
    for (const MeshBatch& b : frame->opaque)
        if (UseLit(b.texture != nullptr, 1)) DrawBatch(b, instanceOffset, stats);
    return instanceOffset;
}

void GLRenderer::State::DrawSky(int base, RenderStats& stats) {
    const FrameData& f = *frame;
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glBindVertexArray(flatVao);
    // Sky after the opaque pass, so only the pixels left uncovered pay for it (measured: as cheap as
    // a plain fill of the whole screen drawn first, and it keeps the colour clear).
    if (!f.sky.empty() && UseFlat(FlatMode::Colour, IdentityMatrix())) {
        glDepthFunc(GL_LEQUAL);
        glDrawArrays(GL_TRIANGLES, base, int(f.sky.size()));
        stats.drawCalls++;
    }
}

void GLRenderer::State::DrawShadows(int base, const Matrix16& viewProjection, RenderStats& stats) {
    const FrameData& f = *frame;
    // Blob shadows darken what is under them: colour x (1 - alpha). The parts of one model share one
    // blob, so only separate casters overlap, and their overlap is darker, as it would be.
    if (f.shadows.empty() || !UseFlat(FlatMode::Shadow, viewProjection)) return;
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    SetBlend(Blend::Shadow);
    glDrawArrays(GL_TRIANGLES, base, int(f.shadows.size()));
    glDisable(GL_POLYGON_OFFSET_FILL);
    stats.drawCalls++;
}

void GLRenderer::State::DrawTransparent(size_t instanceOffset, RenderStats& stats) {
    const FrameData& f = *frame;
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    glDepthFunc(GL_LESS);
    // Back to front, as the frame lists them.
    if (f.transparent.empty()) return;
    glEnable(GL_CULL_FACE);
    for (const MeshBatch& b : f.transparent) {
        if (!UseLit(b.texture != nullptr, 0)) break;
        SetBlend(b.blend == MaterialBlend::Additive ? Blend::Additive : Blend::Alpha);
        DrawBatch(b, instanceOffset, stats);
    }
    glFrontFace(GL_CW);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(flatVao);
}

void GLRenderer::State::DrawScreen(int base, RenderStats& stats) {
    const FrameData& f = *frame;
    // Screen canvases: pixels with y up from the bottom-left, over everything.
    if (f.screenBatches.empty()) return;
    glBindVertexArray(flatVao);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    Matrix16 ortho = IdentityMatrix();
    ortho.m[0] = 2.0f / float(f.width);
    ortho.m[5] = 2.0f / float(f.height);
    ortho.m[12] = -1;
    ortho.m[13] = -1;
    DrawFlat(f.screenBatches, base, ortho, stats);
}

void GLRenderer::State::EndFrame() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    frame = nullptr;
}

void GLRenderer::State::DrawBatch(const MeshBatch& b, size_t& instanceOffset, RenderStats& stats) {
    if (b.instances.empty()) return;
    GpuMesh& g = MeshFor(b.mesh);
    glBindVertexArray(g.vao);
    // GL 3.3 has no base instance: point the instance attributes at this batch's slice instead. The
    // vertex array keeps them, and a mesh's batch mostly starts where it did last frame: then there is
    // nothing to set (eight calls a batch, the largest share of a browser's frame).
    const size_t base = instanceOffset * sizeof(MeshInstance);
    if (g.instanceBase != base) {
        g.instanceBase = base;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = sizeof(MeshInstance);
        for (int r = 0; r < 3; ++r)
            glVertexAttribPointer(GLuint(3 + r), 4, GL_FLOAT, GL_FALSE, stride,
                                  (void*)(base + offsetof(MeshInstance, model) + size_t(r) * 16));
        for (int c = 0; c < 3; ++c)
            glVertexAttribPointer(GLuint(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                                  (void*)(base + offsetof(MeshInstance, normal) + size_t(c) * 12));
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(MeshInstance, emission)));
    }
    if (b.texture) BindTexture(TextureFor(b.texture));
    glFrontFace(b.mirrored ? GL_CCW : GL_CW);
    glDrawElementsInstanced(GL_TRIANGLES, g.indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(b.instances.size()));
    instanceOffset += b.instances.size();
    stats.drawCalls++;
    stats.meshInstances += int(b.instances.size());
    stats.triangles += int(b.instances.size()) * (g.indexCount / 3);
}

void GLRenderer::State::DrawFlat(const std::vector<FlatBatch>& batches, int base, const Matrix16& matrix,
                                 RenderStats& stats) {
    for (const FlatBatch& b : batches) {
        if (!UseFlat(b.mode, matrix, b.vignette)) return;
        SetBlend(b.blend == FlatBlend::Additive ? Blend::Additive : Blend::Alpha);
        if (b.mode == FlatMode::Textured) BindTexture(TextureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, base + b.first, b.count);
        stats.drawCalls++;
        stats.triangles += b.count / 3;
    }
}

// Copies the framebuffer's colours into out. On false, for an empty size or a GL error, out is
// left as it was.
bool GLRenderer::ReadPixels(uint32_t framebuffer, int width, int height, FramePixels& out) {
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    // A framebuffer object is read from its first colour attachment, while the window's own,
    // number 0, has a back buffer instead.
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    // glGetError also reports an error still pending from an earlier call, so that makes the read
    // fail too.
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom-up; images run top-down.
    out.width = width;
    out.height = height;
    out.rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    // The rows are copied in reverse order: with a height of 3, output row 0 comes from GL row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
    return true;
}

}  // namespace engine
