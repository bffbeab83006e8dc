/*
 * Draws a benchmark scene of robots, ground, blob shadows, sky and UI with direct OpenGL calls.
 * The constructor bakes the robot and ground meshes into static buffers and creates programs and
 * textures, all held in State. Frame then draws the lit geometry first, gathers shadows, sky and
 * UI into one streamed buffer, and draws them in that order, because sky and shadows test against
 * the depth the opaque pass left and the UI covers everything. Construction, Frame and destruction
 * all need the same GL objects reachable from the current context.
 */
#include <epoxy/gl.h>

#include "bench/render/bare_renderer.h"

#include <cstddef>
#include <cstring>
#include <vector>

#include "bench/render/robots.h"
#include "engine/content/font.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"

namespace bench {
namespace {

using namespace engine;

// The alpha of a_color is a flag, not opacity: above 0.5 the vertex takes u_screen and passes 1
// on, otherwise it keeps its own colour and passes 0. This lets one mesh hold both shaded parts
// and a screen whose colour changes per robot.
const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
uniform mat4 u_viewProj;
uniform mat4 u_model;
uniform mat3 u_normal;
uniform vec3 u_screen;
out vec3 v_world;
out vec3 v_normal;
out vec4 v_color;
void main() {
    vec4 w = u_model * vec4(a_pos, 1.0);
    v_world = w.xyz;
    v_normal = u_normal * a_normal;
    v_color = a_color.a > 0.5 ? vec4(u_screen, 1.0) : vec4(a_color.rgb, 0.0);
    gl_Position = u_viewProj * w;
}
)";
// Fragments flagged 1 skip the lighting and show the screen colour as it is. The specular term is
// cut to zero where the surface faces away from the light, so no highlight appears on the dark
// side.
const char* kFs = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec4 v_color;
uniform vec3 u_toLight;
uniform vec3 u_ambient;
uniform vec3 u_cameraPos;
out vec4 o_color;
void main() {
    vec3 rgb = v_color.rgb;
    if (v_color.a < 0.5) {
        vec3 n = normalize(v_normal);
        float ndl = max(dot(n, u_toLight), 0.0);
        vec3 h = normalize(u_toLight + normalize(u_cameraPos - v_world));
        float specular = ndl > 0.0 ? pow(max(dot(n, h), 0.0), 32.0) * 0.25 : 0.0;
        rgb = rgb * (u_ambient + ndl) + specular;
    }
    o_color = vec4(rgb, 1.0);
}
)";
// One program serves clip-space sky, world-space shadows and pixel-space UI; only u_matrix differs
// between them.
const char* kFlatVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_matrix;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_matrix * vec4(a_pos, 1.0);
}
)";
// With u_disc at 1 the quad becomes a soft black disc: full vertex alpha out to 0.35 of the
// half-width, fading to zero at 1, so the quad's corners stay invisible. Otherwise it is the
// vertex colour times the texture.
const char* kFlatFs = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
uniform int u_disc;
out vec4 o_color;
void main() {
    if (u_disc == 1) {
        float r = length(v_uv * 2.0 - 1.0);
        o_color = vec4(0.0, 0.0, 0.0, v_color.a * (1.0 - smoothstep(0.35, 1.0, r)));
    } else {
        o_color = v_color * texture(u_tex, v_uv);
    }
}
)";

GLuint Program(const char* vs, const char* fs) {
    auto compile = [](GLenum type, const char* src) {
        GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader attached to a program is only marked for deletion here and goes away with the
    // program, so the destructor need not track it.
    glDeleteShader(v);
    glDeleteShader(f);
    return p;
}

// Field order and sizes must agree with the attribute pointers set in upload and with locations 0
// to 2 of kVs. The fourth colour value is the screen flag.
struct Vertex {
    float pos[3], normal[3], color[4];
};
struct Flat {
    float pos[3], uv[2], color[4];
};

// Adds six vertices, two triangles sharing the diagonal from (x0, y0) to (x1, y1), since the flat
// geometry is drawn without an index buffer.
void Quad(std::vector<Flat>& out, float x0, float y0, float x1, float y1, float z, Color c, float u0 = 0,
          float v0 = 0, float u1 = 1, float v1 = 1) {
    Flat a{{x0, y0, z}, {u0, v0}, {c.r, c.g, c.b, c.a}}, b{{x1, y0, z}, {u1, v0}, {c.r, c.g, c.b, c.a}},
        cc{{x1, y1, z}, {u1, v1}, {c.r, c.g, c.b, c.a}}, d{{x0, y1, z}, {u0, v1}, {c.r, c.g, c.b, c.a}};
    out.insert(out.end(), {a, b, cc, a, cc, d});
}

// Bakes the part's placement into its vertices so that a whole robot needs one model matrix and
// one draw call.
void Append(std::vector<Vertex>& verts, std::vector<uint32_t>& idx, const Mesh& m, const Matrix4x4& place,
            Color c, bool screen) {
    Mesh moved;
    moved.Append(m, place);
    // Indices of the added mesh start at zero, so they are shifted past what is already there:
    // with 24 vertices present, index 3 becomes 27.
    uint32_t base = uint32_t(verts.size());
    for (const MeshVertex& v : moved.vertices)
        verts.push_back({{v.position.x, v.position.y, v.position.z},
                         {v.normal.x, v.normal.y, v.normal.z},
                         {c.r, c.g, c.b, screen ? 1.0f : 0.0f}});
    for (uint32_t i : moved.indices)
        idx.push_back(base + i);
}

}  // namespace

struct BareRenderer::State {
    int robots = 0;
    GLuint lit = 0, flat = 0;
    GLint uViewProj, uModel, uNormal, uScreen, uToLight, uAmbient, uCameraPos, uMatrix, uDisc;
    GLuint robotVao = 0, robotVbo = 0, robotIbo = 0;
    GLsizei robotIndices = 0;
    GLuint arenaVao = 0, arenaVbo = 0, arenaIbo = 0;
    GLsizei arenaIndices = 0;
    GLuint flatVao = 0, flatVbo = 0;
    GLuint white = 0, icon = 0;
    // Flat triples, one per text item in UiItems order: texture name, width, height. Readers must
    // step by three.
    std::vector<GLuint> textTextures;
    // CPU-side vertices rebuilt in each Frame; kept here so their capacity is reused instead of
    // allocated again.
    std::vector<Flat> flat3d, flat2d;
};

BareRenderer::BareRenderer(int robots) : s_(std::make_unique<State>()) {
    State& s = *s_;
    s.robots = robots;
    s.lit = Program(kVs, kFs);
    s.flat = Program(kFlatVs, kFlatFs);
    s.uViewProj = glGetUniformLocation(s.lit, "u_viewProj");
    s.uModel = glGetUniformLocation(s.lit, "u_model");
    s.uNormal = glGetUniformLocation(s.lit, "u_normal");
    s.uScreen = glGetUniformLocation(s.lit, "u_screen");
    s.uToLight = glGetUniformLocation(s.lit, "u_toLight");
    s.uAmbient = glGetUniformLocation(s.lit, "u_ambient");
    s.uCameraPos = glGetUniformLocation(s.lit, "u_cameraPos");
    s.uMatrix = glGetUniformLocation(s.flat, "u_matrix");
    s.uDisc = glGetUniformLocation(s.flat, "u_disc");

    auto upload = [](GLuint& vao, GLuint& vbo, GLuint& ibo, const std::vector<Vertex>& v,
                     const std::vector<uint32_t>& i) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
        // The element buffer binding is stored in the bound vertex array, so this must come after
        // glBindVertexArray; drawing later needs only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(i.size() * 4), i.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, pos));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, normal));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, color));
        glBindVertexArray(0);
    };
    std::vector<Vertex> v;
    std::vector<uint32_t> idx;
    // Indexed by the part's material. The white of material 2 never shows, because those vertices
    // carry the screen flag and take u_screen instead.
    const Color colors[3] = {kBody, kDark, Color::white()};
    for (const RobotPart& p : RobotParts())
        Append(v, idx, *Mesh::Primitive(p.mesh), Matrix4x4::TRS(p.position, Quaternion::identity(), p.scale),
               colors[p.material], p.material == 2);
    upload(s.robotVao, s.robotVbo, s.robotIbo, v, idx);
    s.robotIndices = GLsizei(idx.size());
    // The robot data has been copied to its buffers, so the vectors can be reused; leaving them
    // filled would add the robot to the ground mesh.
    v.clear();
    idx.clear();
    Append(v, idx, *Mesh::Primitive("Plane"),
           Matrix4x4::TRS({0, 0, 10}, Quaternion::identity(), {2, 1, 3.2f}), kArena, false);
    upload(s.arenaVao, s.arenaVbo, s.arenaIbo, v, idx);
    s.arenaIndices = GLsizei(idx.size());

    glGenVertexArrays(1, &s.flatVao);
    glGenBuffers(1, &s.flatVbo);
    // The pointers below record the buffer's name, not its contents, so they stay valid when Frame
    // gives the buffer new storage.
    glBindVertexArray(s.flatVao);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Flat), (void*)offsetof(Flat, pos));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Flat), (void*)offsetof(Flat, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Flat), (void*)offsetof(Flat, color));
    glBindVertexArray(0);

    auto texture = [](int w, int h, const std::vector<uint8_t>& rgba) {
        GLuint t;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        // The default minifying filter expects mipmaps; with only level 0 uploaded the texture
        // would be incomplete and would not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return t;
    };
    // Untextured items use this texel: multiplying by white leaves the vertex colour unchanged,
    // and any texture coordinate gives the same result.
    s.white = texture(1, 1, {255, 255, 255, 255});
    std::vector<uint8_t> icon(64 * 64 * 4, 255);
    for (int i = 0; i < 64 * 64; ++i) {
        // Offsets from the centre of the 64-pixel square. Within a radius of 30 (30 * 30 = 900)
        // the alpha is 255; the corner, at 31.5 * 31.5 * 2 = 1984.5, gets 60.
        float dx = float(i % 64) - 31.5f, dy = float(i / 64) - 31.5f;
        icon[size_t(i) * 4 + 3] = (dx * dx + dy * dy < 900) ? 255 : 60;
    }
    s.icon = texture(64, 64, icon);
    // Text runs as quads of the size the engine's text would take, with a glyph-like alpha pattern.
    for (const UiItem& u : UiItems())
        if (u.text) {
            Vector2 size = MeasureText(u.text, u.h * 0.8f, true);
            // At least one pixel each way, so a text that measures zero still gets a valid
            // texture.
            int w = std::max(1, int(size.x)), h = std::max(1, int(size.y));
            std::vector<uint8_t> px(size_t(w * h) * 4, 255);
            for (int i = 0; i < w * h; ++i)
                px[size_t(i) * 4 + 3] = ((i % w) / 6 + (i / w) / 9) % 2 ? 255 : 0;
            s.textTextures.push_back(texture(w, h, px));
            s.textTextures.push_back(GLuint(w));
            s.textTextures.push_back(GLuint(h));
        }
}

// Deletes GL objects, so the context must still be current.
BareRenderer::~BareRenderer() {
    State& s = *s_;
    GLuint buffers[] = {s.robotVbo, s.robotIbo, s.arenaVbo, s.arenaIbo, s.flatVbo};
    glDeleteBuffers(5, buffers);
    GLuint vaos[] = {s.robotVao, s.arenaVao, s.flatVao};
    glDeleteVertexArrays(3, vaos);
    glDeleteTextures(1, &s.white);
    glDeleteTextures(1, &s.icon);
    // Only the first value of each triple is a texture name; the other two are sizes and must not
    // be deleted.
    for (size_t i = 0; i < s.textTextures.size(); i += 3)
        glDeleteTextures(1, &s.textTextures[i]);
    glDeleteProgram(s.lit);
    glDeleteProgram(s.flat);
}

void BareRenderer::Frame(int frame, uint32_t framebuffer) {
    State& s = *s_;
    Matrix4x4 view;
    {
        // Builds the view matrix as the inverse of the camera's placement: its axes become the
        // rows, and the last column is minus the camera position measured along each axis.
        // Matrices are indexed column first, and the bottom row keeps its default.
        Quaternion q = Quaternion::LookRotation((kCameraTarget - kCameraPosition).normalized());
        Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
        for (int row = 0; row < 3; ++row) {
            view.m[0][row] = axes[row].x;
            view.m[1][row] = axes[row].y;
            view.m[2][row] = axes[row].z;
            view.m[3][row] = -Vector3::Dot(axes[row], kCameraPosition);
        }
    }
    Matrix4x4 vp = detail::PerspectiveLH(60, float(kWidth) / float(kHeight), 0.3f, 1000) * view;
    // The shader wants the direction towards the light, hence the sign change.
    Vector3 toLight = -kLightDirection.normalized();

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.86f, 0.9f, 0.96f, 1);
    // glClear obeys the depth mask, so writes must be on before it or the old depth would survive.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Front faces wind clockwise here, the opposite of OpenGL's default; without this, back-face
    // culling would drop the visible side.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glUseProgram(s.lit);
    glUniformMatrix4fv(s.uViewProj, 1, GL_FALSE, &vp.m[0][0]);
    glUniform3f(s.uToLight, toLight.x, toLight.y, toLight.z);
    glUniform3f(s.uAmbient, 0.42f, 0.44f, 0.5f);
    glUniform3f(s.uCameraPos, kCameraPosition.x, kCameraPosition.y, kCameraPosition.z);
    const float identity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Matrix4x4 one;
    // The ground's placement is already baked into its vertices, so it is drawn with an untouched
    // model matrix.
    glUniformMatrix4fv(s.uModel, 1, GL_FALSE, &one.m[0][0]);
    glUniformMatrix3fv(s.uNormal, 1, GL_FALSE, identity3);
    glBindVertexArray(s.arenaVao);
    glDrawElements(GL_TRIANGLES, s.arenaIndices, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(s.robotVao);
    s.flat3d.clear();
    for (int i = 0; i < s.robots; ++i) {
        Placement at = RobotAt(i, s.robots, frame);
        Matrix4x4 m = Matrix4x4::TRS(at.position, at.rotation, Vector3::one());
        float n[9];  // rotation only: the normal matrix is the rotation itself
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r)
                n[c * 3 + r] = m.m[c][r];
        Color sc = ScreenColor(i);
        glUniformMatrix4fv(s.uModel, 1, GL_FALSE, &m.m[0][0]);
        glUniformMatrix3fv(s.uNormal, 1, GL_FALSE, n);
        glUniform3f(s.uScreen, sc.r, sc.g, sc.b);
        glDrawElements(GL_TRIANGLES, s.robotIndices, GL_UNSIGNED_INT, nullptr);
        // Its blob shadow, flat on the ground.
        float r = 0.64f, x = at.position.x, z = at.position.z;
        // A ground square 1.28 wide, raised by 0.01, with coordinates from 0 to 1 so the disc
        // shader can find its centre. It is only collected here and drawn after the sky.
        Flat a{{x - r, 0.01f, z - r}, {0, 0}, {0, 0, 0, 0.45f}},
            b{{x + r, 0.01f, z - r}, {1, 0}, {0, 0, 0, 0.45f}},
            c{{x + r, 0.01f, z + r}, {1, 1}, {0, 0, 0, 0.45f}},
            d{{x - r, 0.01f, z + r}, {0, 1}, {0, 0, 0, 0.45f}};
        s.flat3d.insert(s.flat3d.end(), {a, b, c, a, c, d});
    }
    // Sky after the opaque pass: a gradient quad at the far plane.
    const Color top{0.35f, 0.58f, 0.92f, 1}, bottom{0.86f, 0.9f, 0.96f, 1};
    // Equals the number of shadow vertices, six per robot. It marks both where the sky starts and
    // how many vertices the shadow draw takes.
    size_t skyFirst = s.flat3d.size();
    {
        // Already in clip space and just nearer than the cleared depth of 1, so it passes the
        // depth test only where no geometry was drawn.
        Flat a{{-1, -1, 0.999999f}, {0, 0}, {bottom.r, bottom.g, bottom.b, 1}},
            b{{1, -1, 0.999999f}, {0, 0}, {bottom.r, bottom.g, bottom.b, 1}},
            c{{1, 1, 0.999999f}, {0, 0}, {top.r, top.g, top.b, 1}},
            d{{-1, 1, 0.999999f}, {0, 0}, {top.r, top.g, top.b, 1}};
        s.flat3d.insert(s.flat3d.end(), {a, b, c, a, c, d});
    }
    // UI.
    s.flat2d.clear();
    std::vector<std::pair<GLuint, int>> uiDraws;  // texture, vertex count
    size_t text = 0;
    for (const UiItem& u : UiItems()) {
        size_t before = s.flat2d.size();
        GLuint tex = s.white;
        if (u.text) {
            tex = s.textTextures[text];
            float w = float(s.textTextures[text + 1]), h = float(s.textTextures[text + 2]);
            text += 3;
            // Centres the text in its item: x 10, width 100 and a 60-pixel texture give 30.
            // Rounding to whole pixels keeps linear filtering from blurring it.
            float x = std::round(u.x + (u.w - w) / 2), y = std::round(u.y + (u.h - h) / 2);
            Quad(s.flat2d, x, y, x + w, y + h, 0, u.color);
        } else if (u.radial) {
            // The same fan shape as a 0.7 sweep: five triangles from the centre.
            float cx = u.x + u.w / 2, cy = u.y + u.h / 2;
            Flat c{{cx, cy, 0}, {0.5f, 0.5f}, {u.color.r, u.color.g, u.color.b, u.color.a}};
            float pts[6][2] = {{cx, u.y},        {u.x + u.w, u.y},        {u.x + u.w, u.y + u.h},
                               {u.x, u.y + u.h}, {u.x, u.y + u.h * 0.3f}, {u.x, u.y + u.h * 0.3f}};
            for (int k = 0; k < 4; ++k) {
                Flat p{{pts[k][0], pts[k][1], 0}, {0, 0}, {u.color.r, u.color.g, u.color.b, u.color.a}};
                Flat q{
                    {pts[k + 1][0], pts[k + 1][1], 0}, {0, 0}, {u.color.r, u.color.g, u.color.b, u.color.a}};
                s.flat2d.insert(s.flat2d.end(), {c, p, q});
            }
        } else {
            if (u.icon) tex = s.icon;
            // A partial fill narrows the quad from the right: width 200 with fill 0.5 covers 100
            // pixels.
            Quad(s.flat2d, u.x, u.y, u.x + u.w * u.fill, u.y + u.h, 0, u.color);
        }
        // Neighbouring items with the same texture share a draw call: two plain quads in a row
        // make one draw of 12 vertices. Only neighbours merge, because overlapping items must keep
        // their order.
        if (!uiDraws.empty() && uiDraws.back().first == tex)
            uiDraws.back().second += int(s.flat2d.size() - before);
        else
            uiDraws.push_back({tex, int(s.flat2d.size() - before)});
    }

    size_t bytes3d = s.flat3d.size() * sizeof(Flat);
    glBindBuffer(GL_ARRAY_BUFFER, s.flatVbo);
    // Passing no data asks for fresh storage, so the driver need not wait for draws still reading
    // the last frame's. Shadows and sky fill the front, the UI follows.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes3d + s.flat2d.size() * sizeof(Flat)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes3d), s.flat3d.data());
    glBufferSubData(GL_ARRAY_BUFFER, GLsizeiptr(bytes3d), GLsizeiptr(s.flat2d.size() * sizeof(Flat)),
                    s.flat2d.data());
    glUseProgram(s.flat);
    glBindVertexArray(s.flatVao);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The sampler uniform is never set, so it keeps its initial value of 0 and reads unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, s.white);
    float ident[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glDepthFunc(GL_LEQUAL);
    glUniform1i(s.uDisc, 0);
    glUniformMatrix4fv(s.uMatrix, 1, GL_FALSE, ident);
    glDrawArrays(GL_TRIANGLES, GLint(skyFirst), 6);
    glEnable(GL_BLEND);
    // Pulls the shadows towards the camera in depth, as their small height above the ground may be
    // too little to separate the two at a distance.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    // Darkens what is already there and ignores the source colour: at a shadow's centre, alpha
    // 0.45 leaves 55% of the ground.
    glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(s.uDisc, 1);
    glUniformMatrix4fv(s.uMatrix, 1, GL_FALSE, &vp.m[0][0]);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(skyFirst));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_DEPTH_TEST);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(s.uDisc, 0);
    // Maps pixels with y pointing down to clip space, column by column: (0, 0) goes to (-1, 1),
    // the top left, and (kWidth, kHeight) to (1, -1).
    float ortho[16] = {2.0f / kWidth, 0, 0, 0, 0, -2.0f / kHeight, 0, 0, 0, 0, 1, 0, -1, 1, 0, 1};
    glUniformMatrix4fv(s.uMatrix, 1, GL_FALSE, ortho);
    // UI vertices start after the shadows and sky in the shared buffer; the draws then advance in
    // the order they were gathered.
    GLint first = GLint(s.flat3d.size());
    for (auto& [tex, count] : uiDraws) {
        glBindTexture(GL_TEXTURE_2D, tex);
        glDrawArrays(GL_TRIANGLES, first, count);
        first += count;
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

}  // namespace bench
