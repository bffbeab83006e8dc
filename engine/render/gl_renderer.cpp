#include "engine/platform/gl.h"
// The GL header first: it must precede any other GL header.

#include "engine/render/internal/gl_renderer.h"

#include <cstddef>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/base/log.h"
#include "engine/content/texture.h"
#include "engine/render/internal/pass_timer.h"
#include "engine/render/internal/shader_header.h"

namespace engine {
namespace {

// Shader variants are separate programs, not branches: llvmpipe runs both sides of every branch under a
// mask, so an untaken texture fetch still costs its full price on every pixel.

const char* kLitVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 i_row0;
layout(location = 4) in vec4 i_row1;
layout(location = 5) in vec4 i_row2;
layout(location = 6) in vec3 i_n0;
layout(location = 7) in vec3 i_n1;
layout(location = 8) in vec3 i_n2;
layout(location = 9) in vec4 i_color;
layout(location = 10) in vec4 i_emission;
uniform mat4 u_viewProj;
out vec3 v_world;
out vec3 v_normal;
#if TEXTURED
out vec2 v_uv;
#endif
// Per-instance values need no interpolation: flat inputs are much cheaper per pixel.
flat out vec4 v_color;
flat out vec4 v_emission;
void main() {
    vec4 p = vec4(a_pos, 1.0);
    vec3 w = vec3(dot(i_row0, p), dot(i_row1, p), dot(i_row2, p));
    v_world = w;
    v_normal = mat3(i_n0, i_n1, i_n2) * a_normal;
#if TEXTURED
    v_uv = vec2(a_uv.x, 1.0 - a_uv.y);
#endif
    v_color = i_color;
    v_emission = i_emission;
    gl_Position = u_viewProj * vec4(w, 1.0);
}
)";

const char* kLitFragment = R"(
in vec3 v_world;
in vec3 v_normal;
#if TEXTURED
in vec2 v_uv;
uniform sampler2D u_tex;
#endif
flat in vec4 v_color;
flat in vec4 v_emission;
uniform vec3 u_toLight;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
uniform float u_opaque;
out vec4 o_color;
void main() {
    vec4 base = v_color;
#if TEXTURED
    base *= texture(u_tex, v_uv);
#endif
    vec3 n = normalize(v_normal);
    float ndl = max(dot(n, u_toLight), 0.0);
    vec3 h = normalize(u_toLight + normalize(u_cameraPos - v_world));
    // x^32 by five squarings: the software rasteriser's pow is a log and an exp per pixel.
    float s2 = max(dot(n, h), 0.0);
    s2 *= s2;
    s2 *= s2;
    s2 *= s2;
    s2 *= s2;
    s2 *= s2;
    float specular = ndl > 0.0 ? s2 * 0.25 : 0.0;
    vec3 lit = base.rgb * (u_ambient + u_lightColor * ndl) + u_lightColor * specular;
    // Emissive surfaces (w = 1) show their own colour.
    o_color = vec4(mix(lit, base.rgb, v_emission.w) + v_emission.rgb, mix(base.a, 1.0, u_opaque));
}
)";

const char* kFlatVertex = R"(
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
#if MODE != 0
out vec2 v_uv;
#endif
out vec4 v_color;
void main() {
#if MODE != 0
    v_uv = a_uv;
#endif
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_pos, 1.0);
}
)";

const char* kFlatFragment = R"(
#if MODE != 0
in vec2 v_uv;
#endif
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
#if MODE == 0
    o_color = v_color;
#elif MODE == 1
    o_color = v_color * texture(u_tex, v_uv);
#elif MODE == 2
    float r = length(v_uv * 2.0 - 1.0);
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.55, 1.0, r)));
#else
    float r = length(v_uv * 2.0 - 1.0);
    o_color = vec4(0.0, 0.0, 0.0, v_color.a * (1.0 - smoothstep(0.35, 1.0, r)));
#endif
}
)";

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const std::string& defines, std::string& error) {
    std::string head = ShaderHeader(gl::IsES()) + defines;
    GLuint v = Compile(GL_VERTEX_SHADER, head + vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, head + fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// One sampler state for every texture: llvmpipe compiles a shader variant per sampler state (and
// trilinear sampling is costly code), so bilinear without mipmaps keeps start-up and frames short.
void SetSampler() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

struct Matrix16 {
    float m[16];
    bool operator==(const Matrix16& o) const { return std::memcmp(m, o.m, sizeof m) == 0; }
};

Matrix16 IdentityMatrix() {
    Matrix16 out{};
    for (int i = 0; i < 16; i += 5)
        out.m[i] = 1;
    return out;
}

constexpr int kFlatModes = 4;

}  // namespace

struct GLRenderer::State {
    std::weak_ptr<const int> context;
    bool failed = false;

    struct LitProgram {
        GLuint id = 0;
        GLint viewProj = -1, toLight = -1, lightColor = -1, ambient = -1, cameraPos = -1, opaque = -1;
        int64_t frame = -1;  // the frame whose uniforms it holds
        float opaqueValue = -1;
    } lit[2];  // untextured, textured
    struct FlatProgram {
        GLuint id = 0;
        GLint matrix = -1;
        Matrix16 current{};
        bool hasMatrix = false;
    } flat[kFlatModes];

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    GLuint instanceVbo = 0;
    GLsizeiptr instanceCapacity = 0;
    GLuint flatVao = 0, flatVbo = 0;
    GLsizeiptr flatCapacity = 0;
    GLuint white = 0;
    struct GpuTexture {
        Ref<Texture2D> texture;
        GLuint name = 0;
        uint32_t revision = 0;
    };
    std::vector<GpuTexture> textures;  // Texture2D::gpuHandle - 1
    std::vector<uint32_t> freeTextureSlots;
    std::vector<MeshInstance> instanceScratch;
    std::vector<FlatVertex> flatScratch;
    int64_t frames = 0;
    GLuint bound = 0;  // the program in use
    bool warmed = false;

    const FrameData* frame = nullptr;

    bool UseLit(bool textured, float opaque);
    bool UseFlat(FlatMode mode, const Matrix16& matrix);
    GpuMesh& MeshFor(const Mesh* m);
    GLuint TextureFor(const Texture2D* t);
    void SweepTextures();
    void DrawBatch(const MeshBatch& b, size_t& instanceOffset, RenderStats& stats);
    void DrawFlat(const std::vector<FlatBatch>& batches, int base, const Matrix16& matrix,
                  RenderStats& stats);
    void WarmUp();
};

GLRenderer::GLRenderer() : s_(std::make_unique<State>()) {}

bool GLRenderer::State::UseLit(bool textured, float opaque) {
    LitProgram& p = lit[textured ? 1 : 0];
    if (!p.id) {
        if (failed) return false;
        std::string error;
        // Every variant is built by the first frame's warm-up (WarmUp), not in the middle of play.
        p.id =
            Link(kLitVertex, kLitFragment, textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n", error);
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
    if (bound != p.id) glUseProgram(bound = p.id);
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

bool GLRenderer::State::UseFlat(FlatMode mode, const Matrix16& matrix) {
    FlatProgram& p = flat[int(mode)];
    if (!p.id) {
        if (failed) return false;
        std::string error;
        p.id = Link(kFlatVertex, kFlatFragment, "#define MODE " + std::to_string(int(mode)) + "\n", error);
        if (!p.id) {
            Log::Error("[RENDER] " + error);
            failed = true;
            return false;
        }
        p.matrix = glGetUniformLocation(p.id, "u_matrix");
        glUseProgram(p.id);
        GLint tex = glGetUniformLocation(p.id, "u_tex");
        if (tex >= 0) glUniform1i(tex, 0);
    }
    if (bound != p.id) glUseProgram(bound = p.id);
    if (!p.hasMatrix || !(p.current == matrix)) {
        glUniformMatrix4fv(p.matrix, 1, GL_FALSE, matrix.m);
        p.current = matrix;
        p.hasMatrix = true;
    }
    return true;
}

std::unique_ptr<GLRenderer> GLRenderer::Create(std::weak_ptr<const int> context, std::string& error) {
    const bool es = gl::IsES();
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
    s.context = std::move(context);
    // Compile the one program every frame needs now, so a broken driver shows at once.
    GLuint probe = Link(kFlatVertex, kFlatFragment, "#define MODE 0\n", error);
    if (!probe) return nullptr;
    s.flat[0].id = probe;
    s.flat[0].matrix = glGetUniformLocation(probe, "u_matrix");

    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.flatVao);
    glGenBuffers(1, &s.flatVbo);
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
        if (Texture2D* tex = t.texture.get()) tex->gpuHandle = 0;
    }
    glDeleteTextures(1, &s.white);
    glDeleteBuffers(1, &s.instanceVbo);
    glDeleteBuffers(1, &s.flatVbo);
    glDeleteVertexArrays(1, &s.flatVao);
    for (auto& p : s.lit)
        if (p.id) glDeleteProgram(p.id);
    for (auto& p : s.flat)
        if (p.id) glDeleteProgram(p.id);
}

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
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m->indices.size() * sizeof(uint32_t)), m->indices.data(),
                 GL_STATIC_DRAW);
    for (GLuint a = 3; a <= 10; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    g.indexCount = GLsizei(m->indices.size());
    return meshes.emplace(m, g).first->second;
}

GLuint GLRenderer::State::TextureFor(const Texture2D* t) {
    if (!t || t->width() <= 0 || t->height() <= 0 ||
        t->pixels().size() < size_t(t->width()) * size_t(t->height()) * 4)
        return white;
    auto* tex = const_cast<Texture2D*>(t);  // only the GPU handle fields are written
    uint32_t slot = tex->gpuHandle;
    if (slot == 0 || slot > textures.size() || textures[slot - 1].texture.get() != tex) {
        if (!freeTextureSlots.empty()) {
            slot = freeTextureSlots.back();
            freeTextureSlots.pop_back();
        } else {
            textures.emplace_back();
            slot = uint32_t(textures.size());
        }
        GpuTexture& g = textures[slot - 1];
        g.texture = Ref<Texture2D>(tex);
        g.revision = 0;
        if (!g.name) glGenTextures(1, &g.name);
        tex->gpuHandle = slot;
    }
    GpuTexture& g = textures[slot - 1];
    if (g.revision != t->revision()) {
        glBindTexture(GL_TEXTURE_2D, g.name);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 is the top row: it lands at t = 0, which is how flat quads address textures.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        SetSampler();
        g.revision = t->revision();
        tex->gpuRevision = g.revision;
    }
    return g.name;
}

void GLRenderer::State::SweepTextures() {
    // Textures whose asset died (a text run evicted, a sprite unloaded) give their GL name back.
    for (size_t i = 0; i < textures.size(); ++i) {
        GpuTexture& g = textures[i];
        if (g.name && !g.texture) {
            glDeleteTextures(1, &g.name);
            g.name = 0;
            g.texture = nullptr;
            freeTextureSlots.push_back(uint32_t(i + 1));
        }
    }
}

void GLRenderer::State::DrawBatch(const MeshBatch& b, size_t& instanceOffset, RenderStats& stats) {
    if (b.instances.empty()) return;
    GpuMesh& g = MeshFor(b.mesh);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    // GL 3.3 has no base instance: point the instance attributes at this batch's slice instead.
    const size_t base = instanceOffset * sizeof(MeshInstance);
    const GLsizei stride = sizeof(MeshInstance);
    for (int r = 0; r < 3; ++r)
        glVertexAttribPointer(GLuint(3 + r), 4, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(MeshInstance, model) + size_t(r) * 16));
    for (int c = 0; c < 3; ++c)
        glVertexAttribPointer(GLuint(6 + c), 3, GL_FLOAT, GL_FALSE, stride,
                              (void*)(base + offsetof(MeshInstance, normal) + size_t(c) * 12));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, (void*)(base + offsetof(MeshInstance, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          (void*)(base + offsetof(MeshInstance, emission)));
    if (b.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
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
        if (!UseFlat(b.mode, matrix)) return;
        if (b.blend == FlatBlend::Additive)
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        else
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        if (b.mode == FlatMode::Textured) glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glDrawArrays(GL_TRIANGLES, base + b.first, b.count);
        stats.drawCalls++;
        stats.triangles += b.count / 3;
    }
}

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
        for (FlatMode mode : {FlatMode::Colour, FlatMode::Textured, FlatMode::Disc})
            for (bool additive : {false, true})
                for (int t = 0; t < (mode == FlatMode::Textured ? 2 : 1); ++t) {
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
    s.bound = 0;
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
    glBindTexture(GL_TEXTURE_2D, s.white);
    if (!s.warmed) s.WarmUp();

    // Upload every instance of the frame at once.
    size_t total = 0;
    for (auto& b : f.opaque)
        total += b.instances.size();
    for (auto& b : f.transparent)
        total += b.instances.size();
    if (total > 0) {
        s.instanceScratch.clear();
        s.instanceScratch.reserve(total);
        for (auto& b : f.opaque)
            s.instanceScratch.insert(s.instanceScratch.end(), b.instances.begin(), b.instances.end());
        for (auto& b : f.transparent)
            s.instanceScratch.insert(s.instanceScratch.end(), b.instances.begin(), b.instances.end());
        glBindBuffer(GL_ARRAY_BUFFER, s.instanceVbo);
        GLsizeiptr bytes = GLsizeiptr(total * sizeof(MeshInstance));
        if (bytes > s.instanceCapacity) s.instanceCapacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, s.instanceCapacity, nullptr, GL_STREAM_DRAW);  // orphan the old storage
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.instanceScratch.data());
    }
    // And every flat vertex: sky, shadows, world, screen, in that order.
    s.flatScratch.clear();
    const int skyBase = 0;
    s.flatScratch.insert(s.flatScratch.end(), f.sky.begin(), f.sky.end());
    const int shadowBase = int(s.flatScratch.size());
    s.flatScratch.insert(s.flatScratch.end(), f.shadows.begin(), f.shadows.end());
    const int worldBase = int(s.flatScratch.size());
    s.flatScratch.insert(s.flatScratch.end(), f.world.begin(), f.world.end());
    const int screenBase = int(s.flatScratch.size());
    s.flatScratch.insert(s.flatScratch.end(), f.screen.begin(), f.screen.end());
    if (!s.flatScratch.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
        GLsizeiptr bytes = GLsizeiptr(s.flatScratch.size() * sizeof(FlatVertex));
        if (bytes > s.flatCapacity) s.flatCapacity = bytes * 3 / 2;
        glBufferData(GL_ARRAY_BUFFER, s.flatCapacity, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, s.flatScratch.data());
    }

    mark(RenderPass::Upload);
    Matrix16 vp;
    std::memcpy(vp.m, f.viewProjection.m, sizeof vp.m);
    const Matrix16 identity = IdentityMatrix();

    if (f.hasCamera) {
        // Opaque meshes.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        size_t instanceOffset = 0;
        for (const MeshBatch& b : f.opaque)
            if (s.UseLit(b.texture != nullptr, 1)) s.DrawBatch(b, instanceOffset, stats);
        mark(RenderPass::Opaque);
        glFrontFace(GL_CW);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glBindVertexArray(s.flatVao);
        // Sky after the opaque pass, so only the pixels left uncovered pay for it (measured: as cheap as
        // a plain fill of the whole screen drawn first, and it keeps the colour clear).
        if (!f.sky.empty() && s.UseFlat(FlatMode::Colour, identity)) {
            glDepthFunc(GL_LEQUAL);
            glDrawArrays(GL_TRIANGLES, skyBase, int(f.sky.size()));
            stats.drawCalls++;
        }
        mark(RenderPass::Sky);
        // Blob shadows darken what is under them: colour x (1 - alpha). The parts of one model share one
        // blob, so only separate casters overlap, and their overlap is darker, as it would be.
        if (!f.shadows.empty() && s.UseFlat(FlatMode::Shadow, vp)) {
            glDepthFunc(GL_LEQUAL);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(-1, -2);
            glEnable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            glDrawArrays(GL_TRIANGLES, shadowBase, int(f.shadows.size()));
            glDisable(GL_POLYGON_OFFSET_FILL);
            stats.drawCalls++;
        }
        mark(RenderPass::Shadows);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glDepthFunc(GL_LESS);
        // Transparent meshes, back to front.
        if (!f.transparent.empty()) {
            glEnable(GL_CULL_FACE);
            for (const MeshBatch& b : f.transparent) {
                if (!s.UseLit(b.texture != nullptr, 0)) break;
                if (b.blend == MaterialBlend::Additive)
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
                else
                    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
                s.DrawBatch(b, instanceOffset, stats);
            }
            glFrontFace(GL_CW);
            glDisable(GL_CULL_FACE);
            glBindVertexArray(s.flatVao);
        }
        mark(RenderPass::Transparent);
        // Lines, particles and world-space canvases, in order.
        s.DrawFlat(f.worldBatches, worldBase, vp, stats);
        mark(RenderPass::World);
    }

    // Screen canvases: pixels with y up from the bottom-left, over everything.
    if (!f.screenBatches.empty()) {
        glBindVertexArray(s.flatVao);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        Matrix16 ortho = identity;
        ortho.m[0] = 2.0f / float(f.width);
        ortho.m[5] = 2.0f / float(f.height);
        ortho.m[12] = -1;
        ortho.m[13] = -1;
        s.DrawFlat(f.screenBatches, screenBase, ortho, stats);
    }
    mark(RenderPass::Screen);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    s.frame = nullptr;
}

bool GLRenderer::ReadPixels(uint32_t framebuffer, int width, int height, FramePixels& out) {
    if (width <= 0 || height <= 0) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glReadBuffer(framebuffer ? GL_COLOR_ATTACHMENT0 : GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<uint8_t> raw(size_t(width) * size_t(height) * 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's rows run bottom-up; images run top-down.
    out.width = width;
    out.height = height;
    out.rgba.resize(raw.size());
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * row, raw.data() + size_t(height - 1 - y) * row, row);
    return true;
}

}  // namespace engine
