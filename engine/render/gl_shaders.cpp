/*
 * Holds the GLSL sources and builds programs from them. LinkLitProgram and LinkFlatProgram turn a
 * variant into a #define, and Link puts the header and that define before both stages, compiles
 * them and links. Failures come back as 0 with the driver's log in `error`. The attribute
 * locations and uniform names here must match the ones the renderer sets from C++.
 */
#include "engine/platform/gl.h"
// The GL header first: it must precede any other GL header.

#include "engine/render/internal/gl_shaders.h"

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

// Diffuse light plus a highlight from the half vector between light and eye. u_toLight must have
// unit length, as it is not normalised here. At dot(n, h) = 0.9 the highlight is 0.9^32, about
// 0.034, times 0.25. u_opaque = 1 forces alpha to 1, and 0 keeps the base alpha. The emission
// colour is added whatever its w.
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

// Passes uv through unflipped, unlike the lit shader, because flat vertices count v from the top
// row. v_uv depends on the same MODE test in both stages: a fragment input that the vertex stage
// does not write fails to link.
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

// Modes 2 and 3 map uv from 0..1 to -1..1 and fade by distance from the centre: mode 2 is solid up
// to 0.55, mode 3 is black and starts fading at 0.35, and both reach zero at 1. In the last mode,
// colour alpha 0.5 with black 0.5 gives a = 0.75 and scales rgb by 0.25 / 0.75; alpha blending
// multiplies by a again, leaving the wanted 0.25. The 1e-4 avoids dividing by zero where both
// layers are clear.
const char* kFlatFragment = R"(
#if MODE != 0
in vec2 v_uv;
#endif
in vec4 v_color;
uniform sampler2D u_tex;
#if MODE == 4
uniform float u_vignette;
#endif
out vec4 o_color;
void main() {
#if MODE == 0
    o_color = v_color;
#elif MODE == 1
    o_color = v_color * texture(u_tex, v_uv);
#elif MODE == 2
    float r = length(v_uv * 2.0 - 1.0);
    o_color = vec4(v_color.rgb, v_color.a * (1.0 - smoothstep(0.55, 1.0, r)));
#elif MODE == 3
    float r = length(v_uv * 2.0 - 1.0);
    o_color = vec4(0.0, 0.0, 0.0, v_color.a * (1.0 - smoothstep(0.35, 1.0, r)));
#else
    // The colour under black that thickens towards the corners, composed into one layer. t runs from the
    // centre (0) to a corner (1); the black's share rises from none at 0.45 to 0.35 at 0.7 and 1 at the
    // corners, in straight pieces (rising ever faster, so the larger of the two lines is the curve).
    float t = length(v_uv * 2.0 - 1.0) * 0.70710678;
    float black = u_vignette * clamp(max(1.4 * (t - 0.45), 0.35 + 2.1666667 * (t - 0.7)), 0.0, 1.0);
    // The colour then the black over the scene, as one layer: the scene keeps (1 - a) (1 - black).
    float a = 1.0 - (1.0 - v_color.a) * (1.0 - black);
    o_color = vec4(v_color.rgb * (v_color.a * (1.0 - black) / max(a, 1e-4)), a);
#endif
}
)";

// Returns a shader the caller must delete, or 0 with `error` set and nothing left to free.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // A longer log is cut to fit; GL ends the text with a zero byte.
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, const std::string& defines, std::string& error) {
    // The header goes first because GLSL wants #version ahead of other code, and the defines must
    // precede the #if tests that read them.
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
    // An attached shader is only flagged here and goes away with the program. Doing it before the
    // status check covers success and failure alike.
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

}  // namespace

// TEXTURED is defined as 0 rather than left out, since GLSL does not treat an undefined name in
// #if as 0.
uint32_t LinkLitProgram(bool textured, std::string& error) {
    return Link(kLitVertex, kLitFragment, textured ? "#define TEXTURED 1\n" : "#define TEXTURED 0\n", error);
}

// The enum's integer value picks the #if branch, so reordering FlatMode changes which shader a
// mode gets unless the MODE tests change too.
uint32_t LinkFlatProgram(FlatMode mode, std::string& error) {
    return Link(kFlatVertex, kFlatFragment, "#define MODE " + std::to_string(int(mode)) + "\n", error);
}

}  // namespace engine
