/*
 * Creates, caches and frees the GL objects the renderer draws with. Create checks the context
 * version and builds the shared buffers, the white texture and one program. During drawing,
 * MeshFor and TextureFor turn engine assets into GL names, uploading on first use, and TextureFor
 * again when a texture's revision changes. SweepTextures recycles the slots of dead textures, and
 * the destructor frees what is left if the context still lives.
 */
#include "engine/render/internal/gl_renderer_state.h"
// First: it brings the GL header, which must precede any other GL header.

#include <cstddef>
#include <string>

#include "engine/base/log.h"
#include "engine/render/internal/gl_shaders.h"

// The renderer's GL objects: made at Create, GPU copies of meshes and textures made on first use, all
// deleted with the renderer.

namespace engine {

void SetSampler() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GLRenderer::GLRenderer() : s_(std::make_unique<State>()) {}

std::unique_ptr<GLRenderer> GLRenderer::Create(std::weak_ptr<const int> context, std::string& error) {
    const bool es = gl::IsES();
    // Versions compare as major * 10 + minor: a desktop context of 32 is refused, while 30 is
    // enough on ES.
    if (gl::Version() < (es ? 30 : 33)) {
        error = std::string(es ? "OpenGL ES 3.0" : "OpenGL 3.3 core") + " is needed, the context offers " +
                std::to_string(gl::Version());
        return nullptr;
    }
    // Said for ES only, so desktop runs log what they always did.
    if (es) {
        const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        Log::Info(std::string("[RENDER] drawing through ") + (version ? version : "OpenGL ES"));
    }
    std::unique_ptr<GLRenderer> r(new GLRenderer());
    State& s = *r->s_;
    // Set before any GL object is made: a later `return nullptr` destroys `r`, and its destructor
    // deletes nothing when `context` reads as expired.
    s.context = std::move(context);
    // Compile the one program every frame needs now, so a broken driver shows at once.
    GLuint probe = LinkFlatProgram(FlatMode::Colour, error);
    if (!probe) return nullptr;
    // Filling slot 0 here means UseFlat finds the Colour program already linked and skips its own
    // set-up.
    s.flat[0].id = probe;
    s.flat[0].matrix = glGetUniformLocation(probe, "u_matrix");

    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.flatVao);
    glGenBuffers(1, &s.flatVbo);
    // The vertex array records these pointers together with flatVbo, so a pass only binds flatVao.
    // Later uploads replace the buffer's storage but keep its name, which leaves the pointers
    // valid.
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex),
                          (void*)offsetof(FlatVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), (void*)offsetof(FlatVertex, color));
    glBindVertexArray(0);

    // Stands in where a texture has no usable pixels: multiplying by white leaves the vertex or
    // instance colour as it is.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    SetSampler();
    if (glGetError() != GL_NO_ERROR) {
        error = "GL objects could not be created";
        return nullptr;
    }
    return r;
}

GLRenderer::~GLRenderer() {
    State& s = *s_;
    if (s.context.expired()) return;  // the context and its objects are gone already
    for (auto& [mesh, g] : s.meshes) {
        glDeleteVertexArrays(1, &g.vao);
        glDeleteBuffers(1, &g.vbo);
        glDeleteBuffers(1, &g.ibo);
    }
    for (auto& t : s.textures) {
        if (t.name) glDeleteTextures(1, &t.name);
        // The asset may outlive this renderer, and its handle is an index into the table that goes
        // away here.
        if (Texture2D* tex = t.texture.get()) tex->gpuHandle = 0;
    }
    glDeleteTextures(1, &s.white);
    glDeleteTextures(1, &s.warmTexture);  // a warm-up cut short (0 names are ignored)
    glDeleteVertexArrays(1, &s.warmMesh.vao);
    glDeleteBuffers(1, &s.warmMesh.vbo);
    glDeleteBuffers(1, &s.warmMesh.ibo);
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.flatVbo);
    glDeleteVertexArrays(1, &s.flatVao);
    for (auto& p : s.lit)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : s.flat)
        if (p.id) glDeleteProgram(p.id);
}

// Copies are keyed by the mesh's address. Once one exists it is returned without looking at the
// mesh's vertices again.
GLRenderer::State::GpuMesh& GLRenderer::State::MeshFor(const Mesh* m) {
    auto it = meshes.find(m);
    if (it != meshes.end()) return it->second;
    GpuMesh g;
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m->vertices.size() * sizeof(MeshVertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          (void*)offsetof(MeshVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)offsetof(MeshVertex, uv));
    // The index buffer binding is part of the vertex array, so it must be made while g.vao is
    // bound; DrawBatch then binds the vertex array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                 GL_STATIC_DRAW);
    // Attributes 3 to 5 are the model rows, 6 to 8 the normal columns, 9 the colour and 10 the
    // emission. Divisor 1 advances them once per instance. DrawBatch sets their pointers, since
    // the offset depends on the batch.
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = GLsizei(m->indices.size());
    return meshes.emplace(m, g).first->second;
}

// Applies from the next upload on; pixels of textures already uploaded stay until their revision
// changes.
void GLRenderer::SetReleaseUploadedPixels(bool release) {
    s_->releaseUploadedPixels = release;
}

// Returns the GL name for `t`, uploading if its revision differs from the one stored. An upload
// changes the bound texture, so call this before relying on a binding.
GLuint GLRenderer::State::TextureFor(const Texture2D* t) {
    if (!t || t->width() <= 0 || t->height() <= 0) return white;
    auto* tex = const_cast<Texture2D*>(t);  // only the GPU handle fields (and a release) are written
    // Handles are slot numbers from 1, with 0 for none: handle 3 means textures[2]. The pointer
    // comparison rejects a handle that belongs to another table or to a reused slot.
    uint32_t slot = tex->gpuHandle;
    const bool known = slot != 0 && slot <= textures.size() && textures[slot - 1].texture.get() == tex;
    if (known && textures[slot - 1].revision == t->revision()) return textures[slot - 1].name;
    // Comes after the early return above, so a texture whose pixels were released once uploaded
    // still draws. A 2 x 2 picture needs 16 bytes here; fewer would let glTexImage2D read past the
    // end.
    if (t->pixels().size() < size_t(t->width()) * size_t(t->height()) * 4) {
        if (t->pixelsReleased() && !warnedReleased) {
            Log::Error("[RENDER] the picture " + t->name() +
                       " left memory when another renderer took it; it draws white here");
            warnedReleased = true;
        }
        return white;
    }
    if (!known) {
        if (!freeTextureSlots.empty()) {
            slot = freeTextureSlots.back();
            freeTextureSlots.pop_back();
        } else {
            textures.emplace_back();
            slot = uint32_t(textures.size());
        }
        GpuTexture& g = textures[slot - 1];
        g.texture = Ref<Texture2D>(tex);
        // A reused slot still holds its former texture's revision, which could match the new one
        // and skip the upload.
        g.revision = 0;
        if (!g.name) glGenTextures(1, &g.name);
        tex->gpuHandle = slot;
    }
    GpuTexture& g = textures[slot - 1];
    if (g.revision != t->revision()) {
        // Recording the name in `texture` keeps BindTexture's cache in step with GL.
        glBindTexture(GL_TEXTURE_2D, texture = g.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 is the top row: it lands at t = 0, which is how flat quads address textures.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        SetSampler();
        g.revision = t->revision();
        tex->gpuRevision = g.revision;
        // Must follow the upload and the stored revision: from then on the early return answers
        // without needing pixels.
        if (releaseUploadedPixels) tex->ReleasePixels();
    }
    return g.name;
}

// Runs before the passes, so textures not yet decoded are asked for ahead of TextureFor reading
// their pixels. Batches without a texture are skipped.
void GLRenderer::State::PrefetchTextures() const {
    auto ahead = [](const Texture2D* t) {
        if (t && !t->decoded()) t->Prefetch();
    };
    for (const auto* batches : {&frame->opaque, &frame->transparent})
        for (const MeshBatch& b : *batches)
            ahead(b.texture);
    for (const auto* batches : {&frame->worldBatches, &frame->screenBatches})
        for (const FlatBatch& b : *batches)
            ahead(b.texture);
}

void GLRenderer::State::SweepTextures() {
    // Textures whose asset died (a text run evicted, a sprite unloaded) give their GL name back.
    for (size_t i = 0; i < textures.size(); ++i) {
        GpuTexture& g = textures[i];
        // A zero name marks a slot already freed, which keeps a later sweep from listing it twice.
        // Slots are reused rather than erased, because erasing would shift the indexes that live
        // textures hold as handles.
        if (g.name && !g.texture) {
            glDeleteTextures(1, &g.name);
            g.name = 0;
            g.texture = nullptr;
            freeTextureSlots.push_back(uint32_t(i + 1));
        }
    }
}

}  // namespace engine
