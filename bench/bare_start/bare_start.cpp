// The start-up baseline: a bare SDL + OpenGL program with nothing of the engine linked in. It opens a
// 540 x 1170 window with a 3.3 core context, compiles a lit and a textured program, uploads a small
// picture, draws a floor and a sprite, presents, and writes one byte to standard output: the parent
// (bench_startup) times process start to that byte. Teardown comes after and is not timed.
#include <epoxy/gl.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1170;

// Attribute locations must follow the order of the sizes given to Buffer: position is 0 and normal
// is 1 here, position 0 and texture coordinate 1 in the flat program.
const char* kLitVs = R"(#version 330 core
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_viewProj;
out vec3 v_normal;
void main() {
    v_normal = a_normal;
    gl_Position = u_viewProj * vec4(a_pos, 1.0);
}
)";
// The 0.3 is ambient light, added to the diffuse term. For the floor, normal (0, 0, 1) and light
// (0.3, 0.5, 0.8) give ndl 0.8, so the base colour is scaled by 1.1 to (0.44, 0.66, 0.33).
const char* kLitFs = R"(#version 330 core
in vec3 v_normal;
uniform vec3 u_toLight;
out vec4 o_color;
void main() {
    float ndl = max(dot(normalize(v_normal), u_toLight), 0.0);
    o_color = vec4(vec3(0.4, 0.6, 0.3) * (0.3 + ndl), 1.0);
}
)";
// Positions are already in clip space, so this program needs no matrix.
const char* kFlatVs = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_pos, 0.0, 1.0);
}
)";
const char* kFlatFs = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_tex;
out vec4 o_color;
void main() { o_color = texture(u_tex, v_uv); }
)";

GLuint Compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    // The null length array makes GL read the source up to its terminating zero.
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) std::fprintf(stderr, "bare_start: a shader did not compile\n");
    return s;
}

GLuint Program(const char* vs, const char* fs) {
    GLuint p = glCreateProgram();
    glAttachShader(p, Compile(GL_VERTEX_SHADER, vs));
    glAttachShader(p, Compile(GL_FRAGMENT_SHADER, fs));
    glLinkProgram(p);
    return p;
}

// Uploads interleaved floats and describes them in a new vertex array, with one attribute per
// entry of sizes, numbered from 0. The sizes must add up to the floats of one vertex. For {3, 3}
// the stride is 24 bytes and the offsets are 0 and 12; for {2, 2} they are 16, 0 and 8.
GLuint Buffer(const std::vector<float>& data, std::initializer_list<int> sizes) {
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    // Bound before the attributes are set, since a core context needs a vertex array to record
    // them. It also remembers the buffer each attribute reads, so returning the vertex array alone
    // is enough to draw.
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    int stride = 0;
    for (int n : sizes)
        stride += n;
    int offset = 0, index = 0;
    for (int n : sizes) {
        glEnableVertexAttribArray(GLuint(index));
        glVertexAttribPointer(GLuint(index++), n, GL_FLOAT, GL_FALSE, stride * int(sizeof(float)),
                              reinterpret_cast<void*>(uintptr_t(offset) * sizeof(float)));
        offset += n;
    }
    return vao;
}

// Needs a current GL context.
void Draw() {
    GLuint lit = Program(kLitVs, kLitFs);
    GLuint flat = Program(kFlatVs, kFlatFs);
    // A floor seen from above at an angle (a fixed projection is enough for a first frame).
    GLuint floor = Buffer({-1, -1, 0, 0, 0, 1, 1, -1,   0,    0, 0, 1, 1,  0.2f, 0.5f, 0, 0, 1,
                           -1, -1, 0, 0, 0, 1, 1, 0.2f, 0.5f, 0, 0, 1, -1, 0.2f, 0.5f, 0, 0, 1},
                          {3, 3});
    // The v coordinate is 1 at the bottom edge and 0 at the top, so the first row of the picture
    // appears at the top of the sprite.
    GLuint sprite = Buffer({-0.3f, 0.5f, 0, 1, 0.3f, 0.5f, 1, 1, 0.3f,  0.8f, 1, 0,
                            -0.3f, 0.5f, 0, 1, 0.3f, 0.8f, 1, 0, -0.3f, 0.8f, 0, 0},
                           {2, 2});
    // Filled with a computed pattern, so no file is read. A row is 1024 bytes, which makes i >> 10
    // the row number; byte 1024 becomes 0 ^ 1 = 1 once cut to eight bits. Alpha follows the
    // pattern too, so the blending below has varied input.
    std::vector<uint8_t> pixels(256 * 256 * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 7) ^ (i >> 10));
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 256, 256, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The default minifying filter expects mipmaps, and only level 0 is uploaded; without this
    // line the texture would be incomplete and not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.5f, 0.7f, 0.9f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // With the identity matrix the floor's coordinates are clip coordinates: it spans the full
    // width and rises from y -1 to 0.2, the lower 60% of the viewport.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    glUseProgram(lit);
    // glUniform calls act on the program in use, so they must follow its glUseProgram.
    glUniformMatrix4fv(glGetUniformLocation(lit, "u_viewProj"), 1, GL_FALSE, identity);
    glUniform3f(glGetUniformLocation(lit, "u_toLight"), 0.3f, 0.5f, 0.8f);
    glBindVertexArray(floor);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    // Turned on after the floor is drawn, so only the sprite blends with what is behind it.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(flat);
    // Unit 0 is the active unit by default, and the texture is still bound there from its upload.
    glUniform1i(glGetUniformLocation(flat, "u_tex"), 0);
    glBindVertexArray(sprite);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

}  // namespace

int main() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bare_start: %s\n", SDL_GetError());
        return 1;
    }
    // These attributes must be set before the window and context are created, as they shape both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI);
    // A failed window leaves the context null as well, so the one check below covers both
    // failures. On success the new context is already current for Draw.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    Draw();
    SDL_GL_SwapWindow(window);
    (void)!write(1, "F", 1);
    // The context goes before the window it was made for, and SDL itself shuts down last.
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
