#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/ErrorReport.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/GlApi.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MipChain.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/ShaderPrelude.h"
#include "platform/render/Window.h"

namespace th {

namespace {

constexpr int k_ShadowSize = 1024;
// Enough for the floor seen at the camera's angle; more costs software GL dearly.
constexpr float k_MaxAnisotropy = 2;
// Counted in rendered frames, about two seconds at 60 per second; meshes of filters use the same
// limit.
constexpr long k_TextureIdleFrames = 120; // a texture unused this long is freed

const char* k_MeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
#if BATCHED
// A batch: each vertex names its mesh, whose matrices and tint are uniforms as one mesh's are.
layout(location = 3) in float aMember;
uniform mat4 uModels[BATCH];
uniform mat3 uNormalMats[BATCH];
uniform vec4 uColors[BATCH];
flat out vec4 vColor;
#define uModel uModels[int(aMember)]
#define uNormalMat uNormalMats[int(aMember)]
#else
uniform mat4 uModel;
uniform mat3 uNormalMat;
#endif
uniform mat4 uViewProj;
uniform mat4 uLightVP;
uniform vec4 uUvST;
uniform float uNormalOffset; // metres along the surface normal the shadow lookup starts from
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vLightPos;
void main() {
#if BATCHED
    vColor = uColors[int(aMember)];
#endif
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vWorld = world.xyz;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vec3 n = length(vNormal) > 0.0 ? normalize(vNormal) : vec3(0.0);
    vLightPos = uLightVP * vec4(world.xyz + n * uNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

// Colours arrive linear (material tints decoded once per draw, textures by their sRGB format) and
// are lit in linear space; the result is encoded to sRGB here, as the target is plain RGBA8 (one
// path for desktop GL and GL ES, which differ on sRGB framebuffers). CLASSIC keeps the earlier
// look (gamma-space lighting, one shadow tap) for the benchmark's baseline. The switches are
// compiled in, one program per combination in use: software GL runs both sides of a branch.
const char* k_MeshFs = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vLightPos;
#if BATCHED
flat in vec4 vColor;
#define uColor vColor
#else
uniform vec4 uColor; // linear; sRGB-encoded for unlit and classic drawing
#endif
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDir;   // direction the light travels
uniform vec3 uLightColor; // linear
uniform vec3 uSkyAmbient;    // linear, already scaled by the light's ambient share
uniform vec3 uGroundAmbient;
uniform float uAmbient;
uniform vec3 uCamPos;
uniform float uDepthBias; // in the shadow map's depth units
uniform vec2 uShadowTexel;
out vec4 oColor;
// The sRGB curve from three square roots (within half a step of 8 bits above the linear toe):
// pow() is costly in software GL.
vec3 ToSrgb(vec3 c) {
    c = clamp(c, 0.0, 1.0);
    vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);
    vec3 curve = 0.585122381 * s1 + 0.783140355 * s2 - 0.368262736 * s3;
    return mix(c * 12.92, curve, step(vec3(0.0031308), c));
}
float Shadow() {
#if CLASSIC
    vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
    if (p.z >= 1.0 || any(lessThanEqual(p.xy, vec2(0.0))) || any(greaterThanEqual(p.xy, vec2(1.0))))
        return 1.0;
    return texture(uShadowMap, vec3(p.xy, p.z - 0.002));
#else
    // uLightVP lands in the map's 0..1 from an orthographic view (no divide). A point outside the
    // map reads its border, which is kept at the far depth (lit), and a depth outside 0..1 is
    // clamped, so no range test is needed. Four filtered lookups half a texel off the centre: each
    // compares 2x2 texels and blends them, so together they weigh the 3x3 texels around the point
    // (a tent), in four taps.
    vec3 p = vLightPos.xyz;
    float z = p.z - uDepthBias;
    vec2 d = uShadowTexel * 0.5;
    return 0.25 * (texture(uShadowMap, vec3(p.xy + vec2(-d.x, -d.y), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(d.x, -d.y), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(-d.x, d.y), z)) +
                   texture(uShadowMap, vec3(p.xy + vec2(d.x, d.y), z)));
#endif
}
void main() {
#if TEXTURED
    vec4 tex = texture(uTex, vUv);
#else
    vec4 tex = vec4(1.0);
#endif
#if UNLIT
#if CLASSIC
    oColor = uColor * tex;
#else
    oColor = uColor * vec4(ToSrgb(tex.rgb), tex.a);
#endif
#else
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    vec3 v = normalize(uCamPos - vWorld);
#if CLASSIC
    if (dot(n, l) < 0.0) n = -n; // every mesh lit from both sides, as before
#elif TWO_SIDED
    if (dot(n, v) < 0.0) n = -n; // an open mesh (a plane, a sheet) shows its back as a front
#endif
    float ndl = max(dot(n, l), 0.0);
#if SHADOWS && CLASSIC
    float lit = ndl > 0.0 ? Shadow() : 1.0;
#elif SHADOWS
    float lit = Shadow(); // a face turned away (ndl 0) is dark whatever it finds
#else
    float lit = 1.0;
#endif
    vec3 h = normalize(l + v);
#if CLASSIC
    float s = pow(max(dot(n, h), 0.0), 32.0);
#else
    float s = max(dot(n, h), 0.0); // to the 32nd power by squaring, cheaper in software GL
    s *= s; s *= s; s *= s; s *= s; s *= s;
#endif
    float specular = s * 0.15 * float(ndl > 0.0);
    vec3 base = uColor.rgb * tex.rgb;
#if CLASSIC
    oColor = vec4(base * uLightColor * (uAmbient + ndl * lit) + uLightColor * specular * lit, uColor.a * tex.a);
#else
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    vec3 rgb = base * (ambient + uLightColor * ndl * lit) + uLightColor * specular * lit;
    oColor = vec4(ToSrgb(rgb), uColor.a * tex.a);
#endif
#endif
}
)";

const char* k_DepthVs = R"(
layout(location = 0) in vec3 aPos;
#if BATCHED
layout(location = 3) in float aMember;
uniform mat4 uModels[BATCH];
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModels[int(aMember)] * vec4(aPos, 1.0)); }
#else
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
#endif
)";

const char* k_DepthFs = R"(
void main() {}
)";

// Lines and particles: world-space vertices with a colour; particles are soft discs.
const char* k_FxVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() { vUv = aUv; vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

const char* k_FxFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform bool uDisc;
out vec4 oColor;
void main() {
    float a = 1.0;
    if (uDisc) { float d = length(vUv - 0.5) * 2.0; a = clamp((1.0 - d) * 3.0, 0.0, 1.0); }
    oColor = vec4(vColor.rgb, vColor.a * a);
    if (oColor.a <= 0.0) discard;
}
)";

const char* k_OverlayVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aTint;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vTint;
void main() { vUv = aUv; vTint = aTint; gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0); }
)";

const char* k_OverlayFs = R"(
in vec2 vUv;
in vec4 vTint;
uniform sampler2D uTex;
uniform bool uHasTex;
out vec4 oColor;
void main() { oColor = uHasTex ? texture(uTex, vUv) * vTint : vTint; }
)";

// Post-process anti-aliasing over the finished scene, which the frame target already holds: a
// pixel whose four neighbours (above, below, left, right) differ from it little is left as it is
// (discarded, so software GL skips the rest for every block without an edge). Elsewhere the edge
// runs across the axis whose neighbours differ more, and the pixel takes in its neighbour on the
// steeper side, by how far it stands out from the four's mean, so a stair step of an edge gets an
// intermediate colour. A pixel lighter or darker than both its neighbours across the edge is a
// line one pixel wide (a wall's top seen from above) and stays as it is: blending it would fade
// the line at every step into a dotted one. Green stands for luma (one channel to unpack per
// read).
const char* k_FxaaVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The frame target drawn over the window: a draw with a shader of our own, where a blit would
// have software GL build its blitter's shaders in the first frame. At the target's own size
// (EXACT) each pixel reads its texel unfiltered, which software GL does for a fraction of the
// filtered read's cost.
const char* k_PresentFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform ivec2 uOffset; // where the picture starts in the window
out vec4 oColor;
void main() {
#if EXACT
    oColor = vec4(texelFetch(uTex, ivec2(gl_FragCoord.xy) - uOffset, 0).rgb, 1.0);
#else
    oColor = vec4(texture(uTex, vUv).rgb, 1.0);
#endif
}
)";

const char* k_FxaaFs = R"(
in vec2 vUv;
uniform sampler2D uTex;
uniform vec2 uTexel;
out vec4 oColor;
// Unfiltered reads, edges clamped: software GL filters every filtered lookup.
float Luma(ivec2 p, ivec2 hi) { return texelFetch(uTex, clamp(p, ivec2(0), hi), 0).g; }
void main() {
    ivec2 p = ivec2(gl_FragCoord.xy), hi = textureSize(uTex, 0) - 1;
    float lM = Luma(p, hi);
    float lN = Luma(p + ivec2(0, 1), hi), lS = Luma(p + ivec2(0, -1), hi);
    float lE = Luma(p + ivec2(1, 0), hi), lW = Luma(p + ivec2(-1, 0), hi);
    float lMin = min(lM, min(min(lN, lS), min(lE, lW)));
    float lMax = max(lM, max(max(lN, lS), max(lE, lW)));
    float range = lMax - lMin;
    if (range < max(0.0312, lMax * 0.125)) discard;
    bool across = abs(lN + lS - 2.0 * lM) >= abs(lE + lW - 2.0 * lM); // a horizontal edge
    float l1 = across ? lS : lW, l2 = across ? lN : lE;
    if ((lM - l1) * (lM - l2) > 0.0) discard; // a one-pixel line along the edge: kept whole
    vec2 step = across ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0);
    if (abs(l1 - lM) >= abs(l2 - lM)) step = -step;
    float stand = clamp(abs((lN + lS + lE + lW) * 0.25 - lM) / range, 0.0, 1.0);
    stand = stand * stand * (3.0 - 2.0 * stand);
    oColor = vec4(texture(uTex, vUv + step * (stand * stand)).rgb, 1.0);
}
)";

GLuint CompileStage(GLenum i_Kind, const char* i_Source, const char* i_Name, const std::string& i_Defines) {
    GLuint s = glCreateShader(i_Kind);
    const char* parts[] = {ShaderPrelude(), i_Defines.c_str(), i_Source};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        glDeleteShader(s);
        throw std::runtime_error(std::string("Renderer: shader '") + i_Name + "' does not compile: " + log);
    }
    return s;
}

struct Program {
    GLuint Id = 0;
    std::unordered_map<std::string, GLint> Locations;

    /// i_Defines: preprocessor lines put after the prelude.
    void Build(const char* i_Vs, const char* i_Fs, const char* i_Name, const std::string& i_Defines = {}) {
        GLuint vs = CompileStage(GL_VERTEX_SHADER, i_Vs, i_Name, i_Defines);
        GLuint fs = CompileStage(GL_FRAGMENT_SHADER, i_Fs, i_Name, i_Defines);
        Id = glCreateProgram();
        glAttachShader(Id, vs);
        glAttachShader(Id, fs);
        glLinkProgram(Id);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(Id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(Id, sizeof log, nullptr, log);
            throw std::runtime_error(std::string("Renderer: program '") + i_Name + "' does not link: " + log);
        }
    }
    GLint Loc(const char* i_Name) {
        auto it = Locations.find(i_Name);
        if (it != Locations.end()) return it->second;
        return Locations[i_Name] = glGetUniformLocation(Id, i_Name);
    }
    void Set(const char* n, const Matrix4& m) { glUniformMatrix4fv(Loc(n), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* n, const glm::mat3& m) { glUniformMatrix3fv(Loc(n), 1, GL_FALSE, &m[0][0]); }
    void Set(const char* n, const Vector4& v) { glUniform4fv(Loc(n), 1, &v[0]); }
    void Set(const char* n, const Vector3& v) { glUniform3fv(Loc(n), 1, &v[0]); }
    void Set(const char* n, const Vector2& v) { glUniform2fv(Loc(n), 1, &v[0]); }
    void Set(const char* n, float f) { glUniform1f(Loc(n), f); }
    void Set(const char* n, int i) { glUniform1i(Loc(n), i); }
    void Set(const char* n, bool b) { glUniform1i(Loc(n), b ? 1 : 0); }
};

// A program built the first time it is used: software GL spends the start on every program it
// builds, and the loading screen's frames draw with two of them.
struct LazyProgram : Program {
    const char *Vs, *Fs, *Name;
    std::string Defines;
    LazyProgram(const char* i_Vs, const char* i_Fs, const char* i_Name, std::string i_Defines)
        : Vs(i_Vs), Fs(i_Fs), Name(i_Name), Defines(std::move(i_Defines)) {}
    LazyProgram& Use() {
        if (!Id) Build(Vs, Fs, Name, Defines);
        glUseProgram(Id);
        return *this;
    }
};

// The interleaved vertex layout. Upload hard-codes its byte offsets 0, 12 and 24 and its size of
// 32, so a change here needs a change there.
struct MeshVertex {
    Vector3 Pos;
    Vector3 Normal;
    Vector2 Uv;
};

struct GpuMesh {
    GLuint Vao = 0, Vbo = 0, Ebo = 0;
    GLsizei Count = 0;
    float Radius = 1;            // bounding radius of the unit mesh, for the shadow volume
    Vector3 Lo{-0.5f}, Hi{0.5f}; // local bounds
    bool Open = false;           // some edge borders one triangle: both sides can be seen
    std::uint32_t Uploads = 0;   // counts uploads, so a changed mesh is told from the same one
};

// True when some edge (vertices matched by position, so seams count as joined) is not shared by
// exactly two triangles.
bool IsOpen(const Mesh& i_Mesh) {
    std::map<std::array<long long, 3>, std::uint32_t> ids;
    std::vector<std::uint32_t> canonical(i_Mesh.Vertices.size());
    for (std::size_t i = 0; i < canonical.size(); ++i) {
        const Vector3 q = glm::round(i_Mesh.Vertices[i] * 1e4f);
        const std::array<long long, 3> key{static_cast<long long>(q.x), static_cast<long long>(q.y),
                                           static_cast<long long>(q.z)};
        canonical[i] = ids.try_emplace(key, static_cast<std::uint32_t>(ids.size())).first->second;
    }
    std::unordered_map<std::uint64_t, int> edges;
    for (std::size_t t = 0; t + 2 < i_Mesh.Indices.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = canonical[i_Mesh.Indices[t + k]];
            const std::uint32_t b = canonical[i_Mesh.Indices[t + (k + 1) % 3]];
            if (a != b) ++edges[(std::uint64_t{std::min(a, b)} << 32) | std::max(a, b)];
        }
    }
    return std::any_of(edges.begin(), edges.end(), [](const auto& e) { return e.second != 2; });
}

// A new vertex array with its vertex and index buffers bound, the vertices interleaved float
// attributes of i_Sizes floats each, numbered from 0.
void MakeVertexArray(GpuMesh& o_Gpu, std::initializer_list<int> i_Sizes, GLsizei i_Stride) {
    glGenVertexArrays(1, &o_Gpu.Vao);
    glGenBuffers(1, &o_Gpu.Vbo);
    glGenBuffers(1, &o_Gpu.Ebo);
    glBindVertexArray(o_Gpu.Vao);
    glBindBuffer(GL_ARRAY_BUFFER, o_Gpu.Vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, o_Gpu.Ebo);
    GLuint index = 0;
    std::uintptr_t offset = 0;
    for (const int size : i_Sizes) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index++, size, GL_FLOAT, GL_FALSE, i_Stride, reinterpret_cast<void*>(offset));
        offset += static_cast<std::uintptr_t>(size) * sizeof(float);
    }
}

// Sends a mesh's vertices (interleaved) and indices to the GPU, making the buffers on first use.
void Upload(GpuMesh& io_Gpu, const Mesh& i_Mesh, GLenum i_Usage) {
    std::vector<MeshVertex> vertices(i_Mesh.Vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {i_Mesh.Vertices[i], i_Mesh.Normals[i], i_Mesh.Uvs[i]};
    static_assert(sizeof(MeshVertex) == 32);
    if (!io_Gpu.Vao) {
        MakeVertexArray(io_Gpu, {3, 3, 2}, sizeof(MeshVertex));
    } else {
        glBindVertexArray(io_Gpu.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, io_Gpu.Vbo);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), i_Usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(i_Mesh.Indices.size() * sizeof(std::uint32_t)),
                 i_Mesh.Indices.data(), i_Usage);
    glBindVertexArray(0);
    io_Gpu.Count = static_cast<GLsizei>(i_Mesh.Indices.size());
    io_Gpu.Radius = i_Mesh.BoundingRadius();
    io_Gpu.Lo = Vector3(1e30f);
    io_Gpu.Hi = Vector3(-1e30f);
    for (const Vector3& v : i_Mesh.Vertices) {
        io_Gpu.Lo = glm::min(io_Gpu.Lo, v);
        io_Gpu.Hi = glm::max(io_Gpu.Hi, v);
    }
    if (i_Mesh.Vertices.empty()) io_Gpu.Lo = io_Gpu.Hi = Vector3(0);
    io_Gpu.Open = IsOpen(i_Mesh);
    ++io_Gpu.Uploads;
}

struct BatchVertex {
    Vector3 Pos;
    Vector3 Normal;
    Vector2 Uv;
    float Member; // which of the batch's meshes
};
static_assert(sizeof(BatchVertex) == 36);

// A batch's vertices and indices to the GPU, in a new vertex array.
void UploadBatch(GpuMesh& o_Gpu, const std::vector<BatchVertex>& i_Vertices,
                 const std::vector<std::uint32_t>& i_Indices) {
    MakeVertexArray(o_Gpu, {3, 3, 2, 1}, sizeof(BatchVertex));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(i_Vertices.size() * sizeof(BatchVertex)),
                 i_Vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(i_Indices.size() * sizeof(std::uint32_t)),
                 i_Indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    o_Gpu.Count = static_cast<GLsizei>(i_Indices.size());
}

void Release(GpuMesh& io_Gpu) {
    glDeleteBuffers(1, &io_Gpu.Vbo);
    glDeleteBuffers(1, &io_Gpu.Ebo);
    glDeleteVertexArrays(1, &io_Gpu.Vao);
    // Back to zero names, so a second Release does nothing: GL ignores deleting 0.
    io_Gpu = GpuMesh{};
}

// A mesh of a MeshFilter on the GPU: uploaded again when its Version changes, freed once its
// owner is gone or it has not been drawn for a while.
struct MeshEntry {
    GpuMesh Gpu;
    // The Version last checked, whether or not that mesh was usable.
    std::uint32_t Version = 0;
    // False forces a check even when Version matches, as it can when a new mesh takes over an old
    // address.
    bool Checked = false;
    bool Usable = false; // the version checked was a valid mesh
    // Weak, so the cache does not keep a mesh alive.
    std::weak_ptr<const Mesh> Owner;
    long LastUsed = 0;
};

// A vertex buffer refilled every frame with float records of a fixed layout.
struct StreamBuffer {
    GLuint Vao = 0, Vbo = 0;
    GLsizeiptr Capacity = 0;
    // Each pair is a component count and an offset in floats, and its place in the list is the
    // attribute location. With {4, 5} and a stride of 9, the third attribute has four floats
    // starting at byte 20 of each 36-byte record.
    void Create(const std::vector<std::pair<int, int>>& i_Attribs, int i_StrideFloats) {
        glGenVertexArrays(1, &Vao);
        glGenBuffers(1, &Vbo);
        glBindVertexArray(Vao);
        glBindBuffer(GL_ARRAY_BUFFER, Vbo);
        GLuint index = 0;
        for (auto [size, offset] : i_Attribs) {
            glEnableVertexAttribArray(index);
            glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, i_StrideFloats * 4,
                                  reinterpret_cast<void*>(static_cast<std::uintptr_t>(offset * 4)));
            ++index;
        }
        glBindVertexArray(0);
    }
    void Fill(const void* i_Data, GLsizeiptr i_Bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, Vbo);
        // Grows at least twofold and does not shrink: a capacity of 1000 bytes becomes 2000 for a
        // fill of 1200, but 5000 for a fill of 5000. The buffer keeps its name, so the vertex
        // array set up in Create stays valid.
        if (i_Bytes > Capacity) {
            Capacity = std::max<GLsizeiptr>(i_Bytes, Capacity * 2);
            glBufferData(GL_ARRAY_BUFFER, Capacity, nullptr, GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, i_Bytes, i_Data);
    }
    void Destroy() {
        glDeleteBuffers(1, &Vbo);
        glDeleteVertexArrays(1, &Vao);
    }
};

struct FxVertex {
    Vector3 Pos;
    Vector2 Uv;
    Color Col;
};
// Nine floats without padding, matching the stride of 9 that the constructor gives the line and
// particle buffers.
static_assert(sizeof(FxVertex) == 36);
static_assert(sizeof(OverlayVertex) == 32, "overlay vertices are uploaded as they are");

// How a texture is sampled: a mesh's (sRGB, repeating, mipmapped), a mesh's as the classic look drew
// it (plain, repeating), or an overlay's image (plain, clamped).
enum TextureUse { eOverlayImage, eSurface, eClassicSurface };

struct TextureEntry {
    GLuint Id = 0;
    int Use = 0; // a TextureUse
    int Width = 0, Height = 0;
    bool Opaque = false; // every texel's alpha is whole (known after a full upload)
    std::uint32_t Version = 0;
    std::weak_ptr<const Image2D> Owner; // set for shared images: a freed one must not be reused
    bool Shared = false;
    long LastUsed = 0;
    std::unique_ptr<MipChain> Mips; // a surface texture's smaller levels, kept to mend painted changes
};

// A rectangle of texels, X1 and Y1 past its last.
// Corner i (0 to 7) of the box i_Lo..i_Hi: bit 0 takes the high x, bit 1 the high y, bit 2 the high z.
Vector3 BoxCorner(const Vector3& i_Lo, const Vector3& i_Hi, int i) {
    return {i & 1 ? i_Hi.x : i_Lo.x, i & 2 ? i_Hi.y : i_Lo.y, i & 4 ? i_Hi.z : i_Lo.z};
}

struct TexelRect {
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    bool Empty() const { return X1 <= X0 || Y1 <= Y0; }
    int Area() const { return Empty() ? 0 : (X1 - X0) * (Y1 - Y0); }
    bool Overlaps(const TexelRect& i_O) const {
        return !Empty() && !i_O.Empty() && X0 < i_O.X1 && i_O.X0 < X1 && Y0 < i_O.Y1 && i_O.Y0 < Y1;
    }
    TexelRect Union(const TexelRect& i_O) const {
        if (Empty()) return i_O;
        if (i_O.Empty()) return *this;
        return {std::min(X0, i_O.X0), std::min(Y0, i_O.Y0), std::max(X1, i_O.X1), std::max(Y1, i_O.Y1)};
    }
    TexelRect Clipped(int i_X0, int i_Y0, int i_X1, int i_Y1) const {
        return {std::max(X0, i_X0), std::max(Y0, i_Y0), std::min(X1, i_X1), std::min(Y1, i_Y1)};
    }
};

// A caster as the shadow map holds it: its matrix and mesh when drawn, the texels it covered.
struct ShadowCaster {
    Matrix4 Model{1.f};
    const GpuMesh* Gpu = nullptr;
    std::uint32_t Uploads = 0;
    TexelRect Rect;
    long Seen = 0; // the last frame it was gathered (0: new)
};

// A mesh renderer and the GPU mesh it draws (nullptr: one that cannot be drawn).
struct DrawnMesh {
    MeshRenderer* Renderer = nullptr;
    const GpuMesh* Gpu = nullptr;
    Matrix4 Model{1.f};    // as drawn: between the last two physics steps for what the physics moves
    Vector3 Lo{0}, Hi{0};  // world bounds
    bool Visible = true;   // inside the camera's view
    GLuint Tex = 0;        // the opaque pass's texture (0: none)
    bool Solid = false;    // fully opaque: drawing it only replaces what is behind
    bool Batched = false;  // drawn as part of a batch of still meshes
    TexelRect InShadowMap; // the shadow map's texels a caster may cover
};

// Still meshes drawn alike (lit, untextured, opaque; open or closed; casting or not) are drawn
// k_BatchSize at a time: their vertices in one buffer, each naming its mesh, whose matrices and
// tint are uniforms (so a batch draws exactly what its meshes would one by one).
constexpr int k_BatchSize = 24;

struct BatchKey {
    bool Open = false, Casts = false;
    auto operator<=>(const BatchKey&) const = default;
};

struct BatchChunk {
    GpuMesh Gpu;
    std::vector<const MeshRenderer*> Members;
    std::vector<const DrawnMesh*> Now; // the members as gathered this frame
    Vector3 Lo{0}, Hi{0};
    bool Drawn = false; // some member is visible this frame
};

// The still meshes of one key, nearest the camera first when built.
struct Batch {
    std::vector<std::tuple<const MeshRenderer*, const GpuMesh*, std::uint32_t>> Members;
    std::vector<BatchChunk> Chunks;
};

// How long a mesh renderer has kept its matrix and mesh.
struct Stillness {
    Matrix4 Model{1.f};
    const GpuMesh* Gpu = nullptr;
    std::uint32_t Uploads = 0;
    long Since = 0; // the frame it last changed
    long Seen = 0;  // the last frame it was gathered
};

// Meshes of more indices (spheres, capsules, models) are drawn on their own: a batch's vertex
// reads its matrices from uniform arrays by index, which software GL's vertex stage (on the
// calling thread) does per vertex, dearer than a draw for a mesh of hundreds of vertices. Boxes
// and cylinders stay in.
constexpr GLsizei k_BatchMaxIndices = 800;

// Frames a mesh keeps its place before it joins a batch (half a second at 60 per second).
constexpr long k_StillFrames = 30;

// World box of a local box under a transform (the box of its eight transformed corners).
void WorldBounds(const Matrix4& i_M, const Vector3& i_Lo, const Vector3& i_Hi, Vector3& o_Lo, Vector3& o_Hi) {
    const Vector3 c = Vector3(i_M * Vector4((i_Lo + i_Hi) * 0.5f, 1.f));
    const Vector3 e = (i_Hi - i_Lo) * 0.5f;
    const glm::mat3 a(glm::abs(Vector3(i_M[0])), glm::abs(Vector3(i_M[1])), glm::abs(Vector3(i_M[2])));
    const Vector3 r = a * e;
    o_Lo = c - r;
    o_Hi = c + r;
}

// The six planes (xyz · p + w >= 0 inside) of a view-projection's clip volume.
std::array<Vector4, 6> FrustumPlanes(const Matrix4& i_Vp) {
    const Matrix4 t = glm::transpose(i_Vp);
    std::array<Vector4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                  t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    for (Vector4& p : planes) p /= glm::length(Vector3(p));
    return planes;
}

bool BoxOutside(const std::array<Vector4, 6>& i_Planes, const Vector3& i_Lo, const Vector3& i_Hi) {
    for (const Vector4& p : i_Planes) {
        const Vector3 far(p.x >= 0 ? i_Hi.x : i_Lo.x, p.y >= 0 ? i_Hi.y : i_Lo.y, p.z >= 0 ? i_Hi.z : i_Lo.z);
        if (glm::dot(Vector3(p), far) + p.w < 0) return true;
    }
    return false;
}

// What one frame draws and from where, gathered once and read by every pass.
struct FrameView {
    int Width = 0, Height = 0;
    std::vector<DrawnMesh> Meshes;
    std::vector<LineRenderer*> Lines;
    std::vector<ParticleSystem*> Particles;
    Light* Sun = nullptr;
    Camera* Cam = nullptr;
    Matrix4 ViewProj{1.f};
    Vector3 CamPos{0}, CamForward{0, 0, -1}, CamRight{1, 0, 0}, CamUp{0, 1, 0};
    Vector3 LightDir{0, -1, 0}, LightColor{1}, SkyAmbient{0.4f}, GroundAmbient{0.4f};
    float Ambient = 0.4f;
    bool Shadows = false;
    bool Classic = false;
    bool ClearOnly = false;
    Matrix4 LightViewProj{1.f};
    std::array<Vector4, 6> ShadowPlanes{}; // the shadow map's volume in the world
    float ShadowTexelMetres = 0;           // world size of one shadow-map texel
    float ShadowDepthMetres = 1;           // world depth the shadow map's 0..1 spans
};

} // namespace

struct Renderer::Impl {
    // GLSL ES refuses a name #if has not been told of, where desktop GL takes it as 0.
    LazyProgram DepthProg{k_DepthVs, k_DepthFs, "depth", "#define BATCHED 0\n"};
    LazyProgram FxProg{k_FxVs, k_FxFs, "effects", ""};
    LazyProgram OverlayProg{k_OverlayVs, k_OverlayFs, "overlay", ""};
    std::unordered_map<int, Program> MeshProgs; // by MeshSwitches::Key
    GpuMesh Meshes[5];
    std::unordered_map<const Mesh*, MeshEntry> FilterMeshes;
    StreamBuffer Lines, Overlay;
    GLuint Fbo = 0, ColorTex = 0, DepthRb = 0;
    int FboW = 0, FboH = 0;
    GLuint ShadowFbo = 0, ShadowTex = 0;
    std::unordered_map<const Image2D*, TextureEntry> Textures;
    std::vector<DirtyRect> MipRects; // the levels' changed rectangles, kept for their storage
    long Frame = 0;
    std::vector<FxVertex> FxVerts;
    StreamBuffer Footprints;                // a plane's parts under shadows, MeshVertex records
    std::vector<MeshVertex> FootprintVerts; // kept for its storage
    std::vector<const DrawnMesh*> Order;    // the opaque pass's, kept for its storage
    StreamBuffer Particles;
    FrameView View;
    // Points at the owner's m_Stats. RenderFrame resets those counts by assignment, so the pointer
    // stays good.
    RenderStats* Stats = nullptr;

    // The target the scene passes draw into (the multisampled one, or the post-process pass's
    // source) and the frame target everything ends in; the overlay draws into the latter.
    GLuint MsaaFbo = 0, MsaaColorRb = 0, MsaaDepthRb = 0;
    GLuint SceneFbo = 0, SceneTex = 0, SceneDepthRb = 0;
    AntiAliasing TargetAa = AntiAliasing::eNone;
    GLuint EmptyVao = 0;
    LazyProgram FxaaProg{k_FxaaVs, k_FxaaFs, "post-process anti-aliasing", ""};
    LazyProgram PresentProg{k_FxaaVs, k_PresentFs, "present", "#define EXACT 1\n"};
    LazyProgram ScaledPresentProg{k_FxaaVs, k_PresentFs, "scaled present", "#define EXACT 0\n"};
    // The shadow map's inputs when it was drawn: the light's view and each caster's.
    Matrix4 ShadowViewProj{1.f};
    std::unordered_map<const MeshRenderer*, ShadowCaster> ShadowCasters;
    std::vector<TexelRect> ShadowDirty; // kept for its storage
    // The light's window over the room in its own view: centre, side and depth range, metres.
    struct ShadowWindow {
        float Cx = 0, Cy = 0, Extent = 0, ZNear = 0, ZFar = 0;
        Vector3 Dir{0};
    } LightWindow;
    bool ShadowValid = false;
    std::map<BatchKey, Batch> Batches;
    std::unordered_map<const MeshRenderer*, Stillness> Still;
    LazyProgram DepthBatchProg{k_DepthVs, k_DepthFs, "depth of a batch", BatchDefines()};
    std::vector<Matrix4> BatchModels; // a chunk's uniforms, kept for their storage
    std::vector<glm::mat3> BatchNormals;
    std::vector<Vector4> BatchColors;

    static void Check(const char* i_What, int i_W, int i_H) {
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error(std::string("Renderer: the ") + i_What + " of " + std::to_string(i_W) +
                                     "x" + std::to_string(i_H) + " is not complete");
    }

    static GLuint MakeRenderbuffer(GLenum i_Format, int i_Samples, int i_W, int i_H) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (i_Samples > 0)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, i_Samples, i_Format, i_W, i_H);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, i_Format, i_W, i_H);
        return rb;
    }

    static GLuint MakeColorTexture(int i_W, int i_H) {
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, i_W, i_H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return tex;
    }

    // A framebuffer of a colour texture (read back, or read by the post-process pass) and a depth
    // buffer.
    static GLuint MakeTextureTarget(int i_W, int i_H, GLuint& o_Tex, GLuint& o_Depth, const char* i_What) {
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        o_Tex = MakeColorTexture(i_W, i_H);
        o_Depth = MakeRenderbuffer(GL_DEPTH24_STENCIL8, 0, i_W, i_H);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, o_Tex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, o_Depth);
        Check(i_What, i_W, i_H);
        return fbo;
    }

    void ReleaseSceneTargets() {
        for (GLuint* fb : {&MsaaFbo, &SceneFbo})
            if (*fb) glDeleteFramebuffers(1, fb);
        for (GLuint* rb : {&MsaaColorRb, &MsaaDepthRb, &SceneDepthRb})
            if (*rb) glDeleteRenderbuffers(1, rb);
        if (SceneTex) glDeleteTextures(1, &SceneTex);
        MsaaFbo = MsaaColorRb = MsaaDepthRb = SceneFbo = SceneTex = SceneDepthRb = 0;
    }

    void EnsureTarget(int i_W, int i_H, AntiAliasing i_Aa) {
        if (Fbo && FboW == i_W && FboH == i_H && TargetAa == i_Aa) return;
        if (!Fbo || FboW != i_W || FboH != i_H) {
            if (Fbo) {
                glDeleteFramebuffers(1, &Fbo);
                glDeleteTextures(1, &ColorTex);
                glDeleteRenderbuffers(1, &DepthRb);
            }
            Fbo = MakeTextureTarget(i_W, i_H, ColorTex, DepthRb, "offscreen target");
        }
        ReleaseSceneTargets();
        if (i_Aa == AntiAliasing::eMultisample) {
            GLint most = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &most);
            const int samples = std::min(4, static_cast<int>(most));
            if (samples > 1) {
                glGenFramebuffers(1, &MsaaFbo);
                MsaaColorRb = MakeRenderbuffer(GL_RGBA8, samples, i_W, i_H);
                MsaaDepthRb = MakeRenderbuffer(GL_DEPTH24_STENCIL8, samples, i_W, i_H);
                glBindFramebuffer(GL_FRAMEBUFFER, MsaaFbo);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, MsaaColorRb);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                          MsaaDepthRb);
                Check("multisampled target", i_W, i_H);
            }
        } else if (i_Aa == AntiAliasing::ePostProcess) {
            SceneFbo = MakeTextureTarget(i_W, i_H, SceneTex, SceneDepthRb, "post-process source");
        }
        FboW = i_W;
        FboH = i_H;
        TargetAa = i_Aa;
    }

    // A frame without a scene (no camera, clear only) is cleared straight into the frame target.
    GLuint SceneTarget() const {
        if (!View.Cam || View.ClearOnly) return Fbo;
        return MsaaFbo ? MsaaFbo : SceneFbo ? SceneFbo : Fbo;
    }

    // The scene's anti-aliasing: the multisampled target resolved into the frame target, or the
    // post-process pass from its source into it.
    void ResolvePass() {
        const FrameView& f = View;
        const GLuint scene = SceneTarget();
        if (scene == MsaaFbo) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, MsaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Fbo);
            glBlitFramebuffer(0, 0, f.Width, f.Height, 0, 0, f.Width, f.Height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
        } else if (scene == SceneFbo) {
            // The scene copied whole (software GL copies memory), then the edges drawn over it.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, SceneFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, Fbo);
            glBlitFramebuffer(0, 0, f.Width, f.Height, 0, 0, f.Width, f.Height, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            if (EdgeBounds(x0, y0, x1, y1)) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(x0, y0, x1 - x0, y1 - y0);
                PostProcess();
                glDisable(GL_SCISSOR_TEST);
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    }

    // The pixels (with two to spare) where the scene can have an edge: every visible mesh's box
    // and every line seen by the camera, but of a plane (the floor, the yard, often larger than
    // the view) only its border. The yard around a room has none. False when there are none.
    bool EdgeBounds(int& o_X0, int& o_Y0, int& o_X1, int& o_Y1) const {
        const FrameView& f = View;
        Vector2 lo(1e30f), hi(-1e30f);
        auto segment = [&](Vector3 a, Vector3 b) {
            Vector4 ca = f.ViewProj * Vector4(a, 1.f), cb = f.ViewProj * Vector4(b, 1.f);
            constexpr float k_Near = 1e-3f;
            if (ca.w < k_Near && cb.w < k_Near) return;
            // An end behind the eye moves along the segment to just in front of it.
            if (ca.w < k_Near) ca = cb + (ca - cb) * ((cb.w - k_Near) / (cb.w - ca.w));
            if (cb.w < k_Near) cb = ca + (cb - ca) * ((ca.w - k_Near) / (ca.w - cb.w));
            for (const Vector4& c : {ca, cb}) {
                const Vector2 n = Vector2(c) / c.w;
                lo = glm::min(lo, n);
                hi = glm::max(hi, n);
            }
        };
        auto box = [&](const Vector3& i_Lo, const Vector3& i_Hi) {
            for (int i = 0; i < 8; ++i)
                for (int axis = 0; axis < 3; ++axis) {
                    if (i & (1 << axis)) continue;
                    segment(BoxCorner(i_Lo, i_Hi, i), BoxCorner(i_Lo, i_Hi, i | (1 << axis)));
                }
        };
        const GpuMesh* plane = &Meshes[static_cast<int>(PrimitiveKind::ePlane)];
        for (const DrawnMesh& d : f.Meshes) {
            if (!d.Gpu || !d.Visible) continue;
            if (d.Gpu != plane) {
                box(d.Lo, d.Hi);
                continue;
            }
            Vector3 c[4];
            for (int k = 0; k < 4; ++k)
                c[k] = Vector3(d.Model * Vector4(k & 1 ? plane->Hi.x : plane->Lo.x, 0.f,
                                                 k & 2 ? plane->Hi.z : plane->Lo.z, 1.f));
            segment(c[0], c[1]);
            segment(c[1], c[3]);
            segment(c[3], c[2]);
            segment(c[2], c[0]);
        }
        for (const LineRenderer* l : f.Lines) {
            const std::vector<Vector3> pts = l->WorldPositions();
            const Vector3 half(l->Width * 0.5f);
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                box(glm::min(pts[i], pts[i + 1]) - half, glm::max(pts[i], pts[i + 1]) + half);
        }
        if (lo.x > hi.x) return false;
        auto px = [](float ndc, int size) { return (ndc * 0.5f + 0.5f) * static_cast<float>(size); };
        o_X0 = std::max(0, static_cast<int>(std::floor(px(std::max(lo.x, -2.f), f.Width))) - 2);
        o_Y0 = std::max(0, static_cast<int>(std::floor(px(std::max(lo.y, -2.f), f.Height))) - 2);
        o_X1 = std::min(f.Width, static_cast<int>(std::ceil(px(std::min(hi.x, 2.f), f.Width))) + 2);
        o_Y1 = std::min(f.Height, static_cast<int>(std::ceil(px(std::min(hi.y, 2.f), f.Height))) + 2);
        return o_X1 > o_X0 && o_Y1 > o_Y0;
    }

    // The post-process pass from the scene's copy into the frame target.
    void PostProcess() {
        const FrameView& f = View;
        glViewport(0, 0, f.Width, f.Height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        FxaaProg.Use();
        FxaaProg.Set("uTex", 0);
        FxaaProg.Set("uTexel",
                     Vector2(1.f / static_cast<float>(f.Width), 1.f / static_cast<float>(f.Height)));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, SceneTex);
        glBindVertexArray(EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }

    void EnsureShadowMap() {
        if (ShadowFbo) return;
        glGenTextures(1, &ShadowTex);
        glBindTexture(GL_TEXTURE_2D, ShadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, k_ShadowSize, k_ShadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTex, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }

    static bool Valid(const Image2D& i_I) {
        // The product is taken in size_t so large sizes do not overflow int. Surplus pixel data is
        // accepted.
        return i_I.Width > 0 && i_I.Height > 0 &&
               i_I.Pixels.size() >=
                   static_cast<std::size_t>(i_I.Width) * static_cast<std::size_t>(i_I.Height) * 4;
    }

    /// The GL texture for an image, uploading what changed. 0 for an unusable image. A surface
    /// texture (a mesh's) is sRGB, repeats and is mipmapped with trilinear and, where the driver
    /// has it, anisotropic filtering; an overlay's image is plain RGBA, clamped and linear.
    GLuint Bind(const Image2D* i_Image, const std::shared_ptr<const Image2D>* i_Shared,
                const DirtyRect& i_Dirty, TextureUse i_Use, bool* o_Opaque = nullptr) {
        const bool surface = i_Use == eSurface;
        if (!i_Image || !Valid(*i_Image)) return 0;
        TextureEntry& e = Textures[i_Image];
        // The address now belongs to another image: a freed shared one, or one of the other kind.
        const bool stale = (e.Shared && e.Owner.expired()) || (e.Id && e.Shared != (i_Shared != nullptr)) ||
                           (e.Id && e.Use != i_Use);
        if (!e.Id) glGenTextures(1, &e.Id);
        glBindTexture(GL_TEXTURE_2D, e.Id);
        const bool resized = stale || e.Width != i_Image->Width || e.Height != i_Image->Height;
        if (resized || e.Version != i_Image->Version) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            if (surface) {
                if (!e.Mips) e.Mips = std::make_unique<MipChain>();
                e.Mips->Build(*i_Image);
            } else {
                e.Mips.reset();
            }
            if (resized) {
                const GLint format = surface ? GL_SRGB8_ALPHA8 : GL_RGBA8;
                glTexImage2D(GL_TEXTURE_2D, 0, format, i_Image->Width, i_Image->Height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, i_Image->Pixels.data());
                GLint level = 0;
                if (surface)
                    for (const MipChain::Level& m : e.Mips->Levels())
                        glTexImage2D(GL_TEXTURE_2D, ++level, format, m.Width, m.Height, 0, GL_RGBA,
                                     GL_UNSIGNED_BYTE, m.Pixels.data());
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
                SetFilters(i_Use);
                ++Stats->TextureAllocations;
            } else {
                // Same size, new pixels (a video frame): refill the storage in place.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, i_Image->Width, i_Image->Height, GL_RGBA,
                                GL_UNSIGNED_BYTE, i_Image->Pixels.data());
                if (surface) UploadMips(*e.Mips, nullptr);
            }
            e.Width = i_Image->Width;
            e.Height = i_Image->Height;
            e.Version = i_Image->Version;
            e.Use = i_Use;
            e.Opaque = AlphaWhole(*i_Image, {0, 0, e.Width, e.Height});
            ++Stats->TextureUploads;
        } else if (const DirtyRect r = i_Dirty.ClippedTo(e.Width, e.Height); !r.Empty()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, e.Width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            i_Image->Pixels.data());
            if (surface && e.Mips) {
                e.Mips->Update(*i_Image, r, MipRects);
                UploadMips(*e.Mips, &MipRects);
            }
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            e.Opaque = e.Opaque && AlphaWhole(*i_Image, r);
            ++Stats->TextureSubUploads;
        }
        e.Shared = i_Shared != nullptr;
        e.Owner = i_Shared ? std::weak_ptr<const Image2D>(*i_Shared) : std::weak_ptr<const Image2D>();
        e.LastUsed = Frame;
        if (o_Opaque) *o_Opaque = e.Opaque;
        return e.Id;
    }

    // Whether every texel of a region has a whole alpha.
    static bool AlphaWhole(const Image2D& i_Image, const DirtyRect& i_R) {
        for (int y = i_R.y; y < i_R.y + i_R.h; ++y) {
            const std::uint8_t* row =
                i_Image.Pixels.data() + (static_cast<std::size_t>(y) * i_Image.Width + i_R.x) * 4;
            for (int x = 0; x < i_R.w; ++x)
                if (row[x * 4 + 3] != 255) return false;
        }
        return true;
    }

    // The bound texture's levels from 1 down, whole or (i_Rects, one per level) only what changed.
    static void UploadMips(const MipChain& i_Mips, const std::vector<DirtyRect>* i_Rects) {
        GLint level = 0;
        for (const MipChain::Level& m : i_Mips.Levels()) {
            const std::size_t i = static_cast<std::size_t>(level++);
            if (i_Rects && i >= i_Rects->size()) break;
            const DirtyRect r = i_Rects ? (*i_Rects)[i] : DirtyRect{0, 0, m.Width, m.Height};
            glPixelStorei(GL_UNPACK_ROW_LENGTH, m.Width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, level, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            m.Pixels.data());
        }
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
        glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
        glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    }

    static void SetFilters(TextureUse i_Use) {
        const bool surface = i_Use == eSurface;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, surface ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = i_Use == eOverlayImage ? GL_CLAMP_TO_EDGE : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        static const float s_MaxAnisotropy = [] {
            float most = 0;
            if (gl::HasExtension("GL_EXT_texture_filter_anisotropic"))
                glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &most);
            return std::min(most, k_MaxAnisotropy);
        }();
        if (surface && s_MaxAnisotropy > 1)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, s_MaxAnisotropy);
    }

    // Every enabled mesh, line and particle renderer of an active object, and the first light;
    // each mesh's world bounds and whether the camera can see it.
    void Gather(Engine& i_Engine, bool i_Scene, bool i_Cull) {
        FrameView& f = View;
        f.Meshes.clear();
        f.Lines.clear();
        f.Particles.clear();
        f.Sun = nullptr;
        if (i_Scene) {
            i_Engine.ForEachObject([&](GameObject& o) {
                if (!o.ActiveInHierarchy()) return;
                for (auto& c : o.Components()) {
                    Component* comp = c.get();
                    if (!comp->Enabled()) continue;
                    if (auto* m = dynamic_cast<MeshRenderer*>(comp))
                        f.Meshes.emplace_back().Renderer = m;
                    else if (auto* l = dynamic_cast<LineRenderer*>(comp))
                        f.Lines.push_back(l);
                    else if (auto* p = dynamic_cast<ParticleSystem*>(comp))
                        f.Particles.push_back(p);
                    else if (auto* li = dynamic_cast<Light*>(comp); li && !f.Sun)
                        f.Sun = li;
                }
            });
        }
        f.Cam = Camera::Main(i_Engine);
        if (!f.Cam) return;
        const float aspect = static_cast<float>(f.Width) / static_cast<float>(f.Height);
        const Matrix4 proj = glm::perspective(glm::radians(f.Cam->FieldOfView), aspect, f.Cam->NearClipPlane,
                                              f.Cam->FarClipPlane);
        f.ViewProj = proj * f.Cam->ViewMatrix();
        const Transform& camT = f.Cam->GetGameObject().GetTransform();
        f.CamPos = camT.Position();
        f.CamForward = camT.Forward();
        f.CamRight = camT.Right();
        f.CamUp = camT.Up();
        // Without a camera no pass reads the meshes, so they are neither uploaded nor kept alive.
        const std::array<Vector4, 6> planes = FrustumPlanes(f.ViewProj);
        for (DrawnMesh& d : f.Meshes) {
            d.Gpu = MeshOf(*d.Renderer);
            if (!d.Gpu) continue;
            const Transform& t = d.Renderer->GetGameObject().GetTransform();
            d.Model = f.Classic ? t.LocalToWorld() : i_Engine.Poses().LocalToWorld(t);
            WorldBounds(d.Model, d.Gpu->Lo, d.Gpu->Hi, d.Lo, d.Hi);
            d.Visible = !i_Cull || !BoxOutside(planes, d.Lo, d.Hi);
            if (!d.Visible) ++Stats->CulledMeshes;
        }
    }

    static bool Caster(const DrawnMesh& i_D) {
        return i_D.Gpu && i_D.Renderer->CastShadows && i_D.Renderer->Primitive != PrimitiveKind::ePlane;
    }

    // The light (a default sun without one) and, when shadows are on, one orthographic view from
    // it over the part of the casters' room the camera sees.
    void SetUpLight(bool i_ShadowsOn) {
        FrameView& f = View;
        const Light* light = f.Sun;
        f.LightDir = light ? glm::normalize(light->Direction()) : glm::normalize(Vector3(-0.3f, -1.f, 0.4f));
        const Color c = light ? light->Color : Color::White();
        const float intensity = light ? light->Intensity : 1.f;
        f.Ambient = light ? light->Ambient : 0.4f;
        if (f.Classic) {
            f.LightColor = Vector3(c.r, c.g, c.b) * intensity;
        } else {
            const Color sky = light ? light->SkyColor : Light().SkyColor;
            const Color ground = light ? light->GroundColor : Light().GroundColor;
            f.LightColor = LinearOf(c) * intensity;
            f.SkyAmbient = LinearOf(sky) * f.LightColor * f.Ambient;
            f.GroundAmbient = LinearOf(ground) * f.LightColor * f.Ambient;
        }
        f.LightViewProj = Matrix4(1.f);
        f.Shadows = i_ShadowsOn && f.Cam && std::any_of(f.Meshes.begin(), f.Meshes.end(), Caster);
        if (!f.Shadows) return;
        if (f.Classic) return ClassicLightView();
        Vector3 lo(1e30f), hi(-1e30f);
        for (const DrawnMesh& d : f.Meshes) {
            if (!Caster(d)) continue;
            lo = glm::min(lo, d.Lo);
            hi = glm::max(hi, d.Hi);
        }
        // The room: the casters' box, widened by how far the tallest caster's shadow reaches.
        const float flat = std::sqrt(f.LightDir.x * f.LightDir.x + f.LightDir.z * f.LightDir.z);
        const float reach = std::min((hi.y - lo.y) * flat / std::max(std::abs(f.LightDir.y), 0.2f), 6.f);
        const Vector3 roomLo = lo - Vector3(reach, 0, reach), roomHi = hi + Vector3(reach, 0, reach);
        // What the camera sees of it: its four corner rays between the near and far planes, cut to
        // the room's height and held inside the room.
        const Matrix4 inv = glm::inverse(f.ViewProj);
        Vector3 seenLo(1e30f), seenHi(-1e30f);
        for (const Vector2 corner : {Vector2(-1, -1), Vector2(1, -1), Vector2(-1, 1), Vector2(1, 1)}) {
            const Vector4 n4 = inv * Vector4(corner, -1, 1), f4 = inv * Vector4(corner, 1, 1);
            const Vector3 a = Vector3(n4) / n4.w, b = Vector3(f4) / f4.w;
            float t0 = 0, t1 = 1;
            if (std::abs(b.y - a.y) > 1e-6f) {
                const float ta = (roomLo.y - a.y) / (b.y - a.y), tb = (roomHi.y - a.y) / (b.y - a.y);
                t0 = std::max(t0, std::min(ta, tb));
                t1 = std::min(t1, std::max(ta, tb));
            } else if (a.y < roomLo.y || a.y > roomHi.y) {
                continue;
            }
            if (t0 > t1) continue;
            for (const float t : {t0, t1}) {
                const Vector3 p = glm::clamp(a + (b - a) * t, roomLo, roomHi);
                seenLo = glm::min(seenLo, p);
                seenHi = glm::max(seenHi, p);
            }
        }
        if (seenLo.x > seenHi.x) {
            seenLo = roomLo;
            seenHi = roomHi;
        }
        seenLo.y = roomLo.y;
        seenHi.y = roomHi.y;
        // A view that only turns (it does not follow the camera), so a texel stays on the same
        // world spot while the fitted window slides over it by whole texels.
        const Vector3 up = std::abs(f.LightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Matrix4 view = glm::lookAt(Vector3(0), f.LightDir, up);
        Vector3 lsLo(1e30f), lsHi(-1e30f), zLo(1e30f), zHi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const Vector3 p = Vector3(view * Vector4(BoxCorner(seenLo, seenHi, i), 1));
            lsLo = glm::min(lsLo, p);
            lsHi = glm::max(lsHi, p);
            const Vector3 q = Vector3(view * Vector4(BoxCorner(lo, hi, i), 1));
            zLo = glm::min(zLo, q);
            zHi = glm::max(zHi, q);
        }
        // The last window stays while it still holds what is seen and is not much larger, so a
        // camera that follows the cleaner does not redraw the map every frame; a new one is 1 m
        // wider on each side, its size in steps of 2 m and its place in whole texels. The depth
        // range is the casters' (and whatever they stand on), with a metre to spare.
        const float need = std::max({lsHi.x - lsLo.x, lsHi.y - lsLo.y, 1.f});
        const float zNear = -zHi.z - 1.f, zFar = -zLo.z + 1.f;
        ShadowWindow& w = LightWindow;
        const float half = w.Extent * 0.5f;
        const bool keep = w.Extent > 0 && w.Dir == f.LightDir && lsLo.x >= w.Cx - half &&
                          lsHi.x <= w.Cx + half && lsLo.y >= w.Cy - half && lsHi.y <= w.Cy + half &&
                          w.Extent <= need + 6.f && zNear >= w.ZNear && zFar <= w.ZFar;
        if (!keep) {
            w.Extent = std::ceil((need + 2.f) / 2.f) * 2.f;
            const float texel = w.Extent / static_cast<float>(k_ShadowSize);
            w.Cx = std::round((lsLo.x + lsHi.x) * 0.5f / texel) * texel;
            w.Cy = std::round((lsLo.y + lsHi.y) * 0.5f / texel) * texel;
            w.ZNear = std::floor(zNear) - 1.f;
            w.ZFar = std::ceil(zFar) + 1.f;
            w.Dir = f.LightDir;
        }
        const float e = w.Extent * 0.5f;
        f.LightViewProj = glm::ortho(w.Cx - e, w.Cx + e, w.Cy - e, w.Cy + e, w.ZNear, w.ZFar) * view;
        f.ShadowTexelMetres = w.Extent / static_cast<float>(k_ShadowSize);
        f.ShadowDepthMetres = w.ZFar - w.ZNear;
        f.ShadowPlanes = FrustumPlanes(f.LightViewProj);
    }

    // The earlier fit, kept for the baseline: a cube from the light around every mesh's sphere.
    void ClassicLightView() {
        FrameView& f = View;
        Vector3 lo(1e30f), hi(-1e30f);
        for (const auto& d : f.Meshes) {
            const Transform& t = d.Renderer->GetGameObject().GetTransform();
            const Vector3 s = glm::abs(t.LossyScale());
            const float r = (d.Gpu ? d.Gpu->Radius : 1.f) * std::max({s.x, s.y, s.z});
            lo = glm::min(lo, t.Position() - Vector3(r));
            hi = glm::max(hi, t.Position() + Vector3(r));
        }
        const Vector3 centre = (lo + hi) * 0.5f;
        const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
        const Vector3 up = std::abs(f.LightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Matrix4 view = glm::lookAt(centre - f.LightDir * radius * 2.f, centre, up);
        f.LightViewProj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f) * view;
        f.ShadowTexelMetres = 0;
        f.ShadowDepthMetres = radius * 3.f;
    }

    static Vector3 LinearOf(const Color& i_C) {
        auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return {lin(i_C.r), lin(i_C.g), lin(i_C.b)};
    }

    // The batches brought up to date: a gathered mesh that has kept its matrix and mesh for
    // k_StillFrames and is drawn alike (BatchKey) goes into its key's batch, which is built again
    // when its members change; what moves is drawn on its own. Off: no batches.
    void UpdateBatches(bool i_On) {
        FrameView& f = View;
        std::map<BatchKey, std::vector<DrawnMesh*>> members;
        for (DrawnMesh& d : f.Meshes) {
            d.Batched = false;
            if (!d.Gpu) continue;
            Stillness& st = Still[d.Renderer];
            if (st.Gpu != d.Gpu || st.Uploads != d.Gpu->Uploads || st.Model != d.Model)
                st = {d.Model, d.Gpu, d.Gpu->Uploads, Frame, Frame};
            st.Seen = Frame;
            const MeshRenderer& m = *d.Renderer;
            const Material& mat = m.GetMaterial();
            // Planes stay out: they are drawn after what stands on them (DrawOrder).
            if (!i_On || Frame - st.Since < k_StillFrames || mat.Unlit || mat.Texture ||
                m.GetTextureProvider() || mat.Color.a < 1.f || m.Primitive == PrimitiveKind::ePlane ||
                d.Gpu->Count > k_BatchMaxIndices)
                continue;
            members[{d.Gpu->Open, Caster(d)}].push_back(&d);
        }
        std::erase_if(Still, [&](const auto& i_S) { return i_S.second.Seen != Frame; });
        for (auto it = Batches.begin(); it != Batches.end();) {
            if (members.count(it->first)) {
                ++it;
                continue;
            }
            for (BatchChunk& c : it->second.Chunks) Release(c.Gpu);
            it = Batches.erase(it);
        }
        for (auto& [key, list] : members) {
            Batch& b = Batches[key];
            std::vector<std::tuple<const MeshRenderer*, const GpuMesh*, std::uint32_t>> now;
            std::unordered_map<const MeshRenderer*, const DrawnMesh*> drawn;
            for (DrawnMesh* d : list) {
                now.emplace_back(d->Renderer, d->Gpu, d->Gpu->Uploads);
                drawn[d->Renderer] = d;
                d->Batched = true;
            }
            if (now != b.Members) {
                b.Members = std::move(now);
                Build(b, list);
            }
            for (BatchChunk& c : b.Chunks) {
                c.Now.clear();
                c.Lo = Vector3(1e30f);
                c.Hi = Vector3(-1e30f);
                c.Drawn = false;
                for (const MeshRenderer* m : c.Members) {
                    const DrawnMesh* d = drawn.at(m);
                    c.Now.push_back(d);
                    c.Lo = glm::min(c.Lo, d->Lo);
                    c.Hi = glm::max(c.Hi, d->Hi);
                    c.Drawn = c.Drawn || d->Visible;
                }
            }
        }
    }

    // A batch's buffers: its members nearest the camera first (so the depth test spares what they
    // hide), k_BatchSize to a buffer, each vertex naming its member.
    void Build(Batch& io_B, std::vector<DrawnMesh*> i_Members) {
        for (BatchChunk& c : io_B.Chunks) Release(c.Gpu);
        io_B.Chunks.clear();
        const Vector3 eye = View.CamPos;
        std::stable_sort(i_Members.begin(), i_Members.end(), [&](const DrawnMesh* a, const DrawnMesh* b) {
            return glm::length((a->Lo + a->Hi) * 0.5f - eye) < glm::length((b->Lo + b->Hi) * 0.5f - eye);
        });
        for (std::size_t first = 0; first < i_Members.size(); first += k_BatchSize) {
            BatchChunk& c = io_B.Chunks.emplace_back();
            std::vector<BatchVertex> vertices;
            std::vector<std::uint32_t> indices;
            for (std::size_t k = first; k < std::min(i_Members.size(), first + k_BatchSize); ++k) {
                const std::shared_ptr<const Mesh> mesh = CpuMeshOf(*i_Members[k]->Renderer);
                const auto base = static_cast<std::uint32_t>(vertices.size());
                const auto slot = static_cast<float>(c.Members.size());
                for (std::size_t i = 0; i < mesh->Vertices.size(); ++i)
                    vertices.push_back({mesh->Vertices[i], mesh->Normals[i], mesh->Uvs[i], slot});
                for (const std::uint32_t i : mesh->Indices) indices.push_back(base + i);
                c.Members.push_back(i_Members[k]->Renderer);
            }
            UploadBatch(c.Gpu, vertices, indices);
            c.Gpu.Open = i_Members[first]->Gpu->Open;
            ++Stats->BatchBuilds;
        }
    }

    // The uniforms of a chunk's members (matrices; tints with i_Colors) for a batched program.
    void SetMembers(Program& p, const BatchChunk& i_C, bool i_Colors) {
        const auto n = static_cast<GLsizei>(i_C.Now.size());
        BatchModels.clear();
        BatchNormals.clear();
        BatchColors.clear();
        for (const DrawnMesh* d : i_C.Now) {
            BatchModels.push_back(d->Model);
            BatchNormals.push_back(glm::transpose(glm::inverse(glm::mat3(d->Model))));
            const Color& c = d->Renderer->GetMaterial().Color;
            BatchColors.push_back(Vector4(LinearOf(c), c.a));
        }
        glUniformMatrix4fv(p.Loc("uModels"), n, GL_FALSE, &BatchModels[0][0][0]);
        if (!i_Colors) return;
        glUniformMatrix3fv(p.Loc("uNormalMats"), n, GL_FALSE, &BatchNormals[0][0][0]);
        glUniform4fv(p.Loc("uColors"), n, &BatchColors[0][0]);
    }

    // The shadow map's texels a world box covers (with a texel to spare), clipped to the map inside
    // its border; empty for a box outside the map's volume.
    TexelRect ShadowRectOf(const Vector3& i_Lo, const Vector3& i_Hi) const {
        const FrameView& f = View;
        if (BoxOutside(f.ShadowPlanes, i_Lo, i_Hi)) return {};
        Vector2 lo(1e30f), hi(-1e30f);
        for (int i = 0; i < 8; ++i) {
            const Vector4 p = f.LightViewProj * Vector4(BoxCorner(i_Lo, i_Hi, i), 1.f);
            lo = glm::min(lo, Vector2(p));
            hi = glm::max(hi, Vector2(p));
        }
        constexpr float k_Half = 0.5f * k_ShadowSize;
        const TexelRect r{static_cast<int>(std::floor(lo.x * k_Half + k_Half)) - 1,
                          static_cast<int>(std::floor(lo.y * k_Half + k_Half)) - 1,
                          static_cast<int>(std::ceil(hi.x * k_Half + k_Half)) + 1,
                          static_cast<int>(std::ceil(hi.y * k_Half + k_Half)) + 1};
        return r.Clipped(1, 1, k_ShadowSize - 1, k_ShadowSize - 1);
    }

    // Shadows: the depth of every shadow-casting mesh (planes only receive) into the shadow map.
    // While the light's view stays, only the texels under a caster that moved, came or went (where
    // it was and where it is) are drawn again, with every caster over them: the same depth as a
    // whole redraw, for the area of the cleaner rather than of the room. Without the cache, and
    // when the view changes, the map is drawn whole.
    void ShadowPass(bool i_Cache) {
        FrameView& f = View;
        if (!f.Shadows) return;
        EnsureShadowMap();
        constexpr TexelRect k_Whole{1, 1, k_ShadowSize - 1, k_ShadowSize - 1};
        bool whole = f.Classic || !i_Cache || !ShadowValid || f.LightViewProj != ShadowViewProj;
        std::vector<TexelRect>& dirty = ShadowDirty;
        dirty.clear();
        for (DrawnMesh& d : f.Meshes) {
            if (!Caster(d)) continue;
            d.InShadowMap = f.Classic ? k_Whole : ShadowRectOf(d.Lo, d.Hi);
            ShadowCaster& c = ShadowCasters[d.Renderer];
            if (c.Seen == 0 || c.Model != d.Model || c.Gpu != d.Gpu || c.Uploads != d.Gpu->Uploads) {
                dirty.push_back(c.Rect);
                dirty.push_back(d.InShadowMap);
                c = {d.Model, d.Gpu, d.Gpu->Uploads, d.InShadowMap, 0};
            }
            c.Seen = Frame;
        }
        for (auto it = ShadowCasters.begin(); it != ShadowCasters.end();) {
            if (it->second.Seen == Frame) {
                ++it;
                continue;
            }
            dirty.push_back(it->second.Rect);
            it = ShadowCasters.erase(it);
        }
        if (whole) {
            dirty.assign(1, k_Whole);
        } else {
            MergeRects(dirty);
            if (dirty.empty()) return;
        }
        ShadowValid = true;
        ShadowViewProj = f.LightViewProj;
        Stats->ShadowMapDrawn = true;
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glViewport(0, 0, k_ShadowSize, k_ShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.f, 4.f);
        if (whole) glClear(GL_DEPTH_BUFFER_BIT);
        if (f.Classic) {
            dirty.assign(1, TexelRect{0, 0, k_ShadowSize, k_ShadowSize});
        } else {
            // The border texels stay at the far depth, so a lookup outside the map finds light.
            glEnable(GL_SCISSOR_TEST);
        }
        for (const TexelRect& r : dirty) {
            if (!f.Classic) {
                glScissor(r.X0, r.Y0, r.X1 - r.X0, r.Y1 - r.Y0);
                if (!whole) glClear(GL_DEPTH_BUFFER_BIT);
                Stats->ShadowTexelsDrawn += r.Area();
            }
            DepthProg.Use();
            for (const DrawnMesh& d : f.Meshes) {
                if (!Caster(d) || d.Batched || !d.InShadowMap.Overlaps(r)) continue;
                DepthProg.Set("uMvp", f.LightViewProj * d.Model);
                glBindVertexArray(d.Gpu->Vao);
                glDrawElements(GL_TRIANGLES, d.Gpu->Count, GL_UNSIGNED_INT, nullptr);
            }
            for (const auto& [key, b] : Batches) {
                if (!key.Casts) continue;
                for (const BatchChunk& c : b.Chunks) {
                    TexelRect in;
                    for (const DrawnMesh* m : c.Now) in = in.Union(m->InShadowMap);
                    if (!in.Overlaps(r)) continue;
                    DepthBatchProg.Use();
                    DepthBatchProg.Set("uViewProj", f.LightViewProj);
                    SetMembers(DepthBatchProg, c, false);
                    glBindVertexArray(c.Gpu.Vao);
                    glDrawElements(GL_TRIANGLES, c.Gpu.Count, GL_UNSIGNED_INT, nullptr);
                    DepthProg.Use();
                }
            }
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // Rectangles that overlap joined into their union until none overlap, empty ones dropped.
    static void MergeRects(std::vector<TexelRect>& io_Rects) {
        std::erase_if(io_Rects, [](const TexelRect& r) { return r.Empty(); });
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < io_Rects.size() && !joined; ++i)
                for (std::size_t j = i + 1; j < io_Rects.size(); ++j) {
                    if (!io_Rects[i].Overlaps(io_Rects[j])) continue;
                    io_Rects[i] = io_Rects[i].Union(io_Rects[j]);
                    io_Rects.erase(io_Rects.begin() + static_cast<std::ptrdiff_t>(j));
                    joined = true;
                    break;
                }
        }
    }

    void ClearTarget() {
        const FrameView& f = View;
        glBindFramebuffer(GL_FRAMEBUFFER, SceneTarget());
        glViewport(0, 0, f.Width, f.Height);
        const Color clear = f.Cam ? f.Cam->ClearColor : Color::Black();
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        glClearStencil(0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    // Solid meshes (opaque tint and texture: blending them only replaces) first, then the rest in
    // gathering order, so the depth test spares the shading of whatever a solid mesh hides: nearest
    // first, and planes (floors, the yard) after everything that stands on them, the smaller
    // first (the room's floor hides most of the yard). Classic keeps the gathering order.
    void DrawOrder(std::vector<const DrawnMesh*>& o_Order) const {
        const FrameView& f = View;
        o_Order.clear();
        for (const DrawnMesh& d : f.Meshes)
            if (d.Gpu && d.Visible && !d.Batched) o_Order.push_back(&d);
        if (f.Classic) return;
        const auto rest = std::stable_partition(o_Order.begin(), o_Order.end(),
                                                [](const DrawnMesh* d) { return d->Solid; });
        const auto planes = std::stable_partition(o_Order.begin(), rest, [](const DrawnMesh* d) {
            return d->Renderer->Primitive != PrimitiveKind::ePlane;
        });
        auto distance = [&](const DrawnMesh* i_D) {
            return glm::length((i_D->Lo + i_D->Hi) * 0.5f - f.CamPos);
        };
        std::stable_sort(o_Order.begin(), planes,
                         [&](const DrawnMesh* a, const DrawnMesh* b) { return distance(a) < distance(b); });
        std::stable_sort(planes, rest, [](const DrawnMesh* a, const DrawnMesh* b) {
            return glm::length(a->Hi - a->Lo) < glm::length(b->Hi - b->Lo);
        });
    }

    // Each visible mesh's texture (a texture provider's image first, else the material's), sent
    // to the GPU where it changed, and whether the mesh is solid.
    void BindTextures() {
        const TextureUse use = View.Classic ? eClassicSurface : eSurface;
        for (DrawnMesh& d : View.Meshes) {
            if (!d.Gpu || !d.Visible || d.Batched) continue;
            const MeshRenderer& m = *d.Renderer;
            const Material& mat = m.GetMaterial();
            bool opaque = true;
            d.Tex = 0;
            if (const TextureProvider& tp = m.GetTextureProvider(); tp) {
                const DirtyRect dirty = tp.TakeDirty ? tp.TakeDirty() : DirtyRect{};
                d.Tex = Bind(tp.Image(), nullptr, dirty, use, &opaque);
            }
            if (!d.Tex && mat.Texture) d.Tex = Bind(mat.Texture.get(), &mat.Texture, {}, use, &opaque);
            d.Solid = mat.Color.a >= 1.f && (!d.Tex || opaque);
        }
    }

    // Opaque meshes the camera sees: lit, shadowed and textured, depth-tested and alpha-blended in
    // DrawOrder's order.
    void OpaquePass() {
        const FrameView& f = View;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        // What is solid replaces what it covers: blending it would only cost the reads.
        glDisable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, f.Shadows ? ShadowTex : 0);
        glActiveTexture(GL_TEXTURE0);
        Program* prog = nullptr;
        BindTextures();
        DrawOrder(Order);
        // The batches first: the still room and its props, which hide most of the floor.
        for (const auto& [key, b] : Batches)
            for (const BatchChunk& c : b.Chunks) {
                if (!c.Drawn) continue;
                const bool shadows = f.Shadows && !BoxOutside(f.ShadowPlanes, c.Lo, c.Hi);
                Program& p = MeshVariant({false, shadows, false, false, key.Open, true});
                if (&p != prog) UseMeshProgram(*(prog = &p));
                SetMembers(p, c, true);
                p.Set("uUvST", Vector4(1, 1, 0, 0));
                glBindTexture(GL_TEXTURE_2D, 0);
                glBindVertexArray(c.Gpu.Vao);
                glDrawElements(GL_TRIANGLES, c.Gpu.Count, GL_UNSIGNED_INT, nullptr);
                Stats->Triangles += c.Gpu.Count / 3;
                ++Stats->Batches;
            }
        for (const DrawnMesh& d : View.Meshes) Stats->BatchedMeshes += d.Batched && d.Visible;
        Stats->Meshes += Stats->BatchedMeshes;
        int planes = 0; // stencil values used by planes so far
        for (const DrawnMesh* drawn : Order) {
            const DrawnMesh& d = *drawn;
            const Material& mat = d.Renderer->GetMaterial();
            if (!d.Solid) glEnable(GL_BLEND); // the translucent rest, after every solid mesh
            // i_Footprints: the plane's parts under the casters' shadows (FxVerts) in place of the mesh.
            auto draw = [&](bool i_Shadows, bool i_Footprints = false) {
                Program& p = MeshVariant({f.Classic, i_Shadows, d.Tex != 0, mat.Unlit, d.Gpu->Open});
                if (&p != prog) UseMeshProgram(*(prog = &p));
                p.Set("uModel", d.Model);
                p.Set("uNormalMat", glm::transpose(glm::inverse(glm::mat3(d.Model))));
                const bool encoded = f.Classic || mat.Unlit;
                p.Set("uColor",
                      Vector4(encoded ? Vector3(mat.Color.r, mat.Color.g, mat.Color.b) : LinearOf(mat.Color),
                              mat.Color.a));
                p.Set("uUvST", Vector4(mat.TextureScale, mat.TextureOffset));
                glBindTexture(GL_TEXTURE_2D, d.Tex);
                if (i_Footprints) {
                    Footprints.Fill(FootprintVerts.data(),
                                    static_cast<GLsizeiptr>(FootprintVerts.size() * sizeof(MeshVertex)));
                    glBindVertexArray(Footprints.Vao);
                    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(FootprintVerts.size()));
                    return;
                }
                glBindVertexArray(d.Gpu->Vao);
                glDrawElements(GL_TRIANGLES, d.Gpu->Count, GL_UNSIGNED_INT, nullptr);
                Stats->Triangles += d.Gpu->Count / 3;
            };
            ++Stats->Meshes;
            if (!f.Shadows || f.Classic || mat.Unlit) {
                draw(f.Shadows);
                continue;
            }
            // Wholly outside the shadow map's volume: its lookups would find it lit.
            const bool shadows = !BoxOutside(f.ShadowPlanes, d.Lo, d.Hi);
            // A level plane (a floor, the yard) looks its shadows up only under the casters'
            // shadows and is drawn without the lookups elsewhere, each pixel once: the footprints
            // mark the stencil with the plane's own value, the plane draws where they did not.
            if (!shadows || planes == 255 || !FootprintsOn(d)) {
                draw(shadows);
                continue;
            }
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_GREATER, ++planes, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            if (!FootprintVerts.empty()) draw(true, true);
            draw(false);
            glDisable(GL_STENCIL_TEST);
        }
        glEnable(GL_BLEND); // for the lines and particles
    }

    // The parts of a level primitive plane that the casters' shadows can reach, as triangles in
    // its own space (FootprintVerts): each caster's box carried along the light down to the
    // plane, widened by what the lookup reads around a point. False for a plane that is not level
    // (or not the primitive), which looks its shadows up everywhere.
    bool FootprintsOn(const DrawnMesh& i_Plane) {
        const FrameView& f = View;
        const GpuMesh& plane = Meshes[static_cast<int>(PrimitiveKind::ePlane)];
        FootprintVerts.clear();
        const Matrix4& m = i_Plane.Model;
        const Vector3 up = glm::normalize(Vector3(m[1]));
        if (i_Plane.Gpu != &plane || std::abs(up.y) < 0.9999f ||
            std::abs(m[0].y) > 1e-4f * glm::length(Vector3(m[0])) ||
            std::abs(m[2].y) > 1e-4f * glm::length(Vector3(m[2])) || f.LightDir.y > -0.05f)
            return false;
        const float h = m[3].y;
        const Matrix4 toLocal = glm::inverse(m);
        // The lookup starts 1.5 texels up the normal and reads 1.5 texels around; a caster's
        // depth covers up to a texel past its edge. Taken generously, along the light's slant.
        const float margin = 6.f * f.ShadowTexelMetres / std::abs(f.LightDir.y) + 0.02f;
        const Vector3 n(0, 1, 0);
        for (const DrawnMesh& c : f.Meshes) {
            if (!Caster(c) || c.InShadowMap.Empty() || c.Hi.y < h) continue;
            Vector2 lo(1e30f), hi(-1e30f);
            for (int i = 0; i < 8; ++i) {
                Vector3 p = BoxCorner(c.Lo, c.Hi, i);
                if (p.y > h) p += f.LightDir * ((h - p.y) / f.LightDir.y);
                lo = glm::min(lo, Vector2(p.x, p.z));
                hi = glm::max(hi, Vector2(p.x, p.z));
            }
            lo -= margin;
            hi += margin;
            // The rectangle in the plane's space (the box of its corners there), cut to the plane.
            Vector2 llo(1e30f), lhi(-1e30f);
            for (int k = 0; k < 4; ++k) {
                const Vector4 q = toLocal * Vector4(k & 1 ? hi.x : lo.x, h, k & 2 ? hi.y : lo.y, 1.f);
                llo = glm::min(llo, Vector2(q.x, q.z));
                lhi = glm::max(lhi, Vector2(q.x, q.z));
            }
            llo = glm::max(llo, Vector2(plane.Lo.x, plane.Lo.z));
            lhi = glm::min(lhi, Vector2(plane.Hi.x, plane.Hi.z));
            if (llo.x >= lhi.x || llo.y >= lhi.y) continue;
            auto vertex = [&](float x, float z) {
                return MeshVertex{{x, 0, z},
                                  n,
                                  {(x - plane.Lo.x) / (plane.Hi.x - plane.Lo.x),
                                   (z - plane.Lo.z) / (plane.Hi.z - plane.Lo.z)}};
            };
            const MeshVertex a = vertex(llo.x, llo.y), b = vertex(lhi.x, llo.y);
            const MeshVertex cc = vertex(lhi.x, lhi.y), d = vertex(llo.x, lhi.y);
            FootprintVerts.insert(FootprintVerts.end(), {a, b, cc, a, cc, d});
        }
        return true;
    }

    // The switches of the mesh shader, compiled in.
    struct MeshSwitches {
        bool Classic, Shadows, Textured, Unlit, TwoSided, Batched = false;
        int Key() const {
            return Classic | Shadows << 1 | Textured << 2 | Unlit << 3 | TwoSided << 4 | Batched << 5;
        }
    };

    static std::string BatchDefines() {
        return "#define BATCHED 1\n#define BATCH " + std::to_string(k_BatchSize) + "\n";
    }

    /// The mesh program of these switches, built the first time they are drawn.
    Program& MeshVariant(const MeshSwitches& i_S) {
        Program& p = MeshProgs[i_S.Key()];
        if (!p.Id) {
            auto line = [](const char* i_Name, bool i_On) {
                return std::string("#define ") + i_Name + (i_On ? " 1\n" : " 0\n");
            };
            p.Build(k_MeshVs, k_MeshFs, "mesh",
                    line("CLASSIC", i_S.Classic) + line("SHADOWS", i_S.Shadows) +
                        line("TEXTURED", i_S.Textured) + line("UNLIT", i_S.Unlit) +
                        line("TWO_SIDED", i_S.TwoSided) +
                        (i_S.Batched ? BatchDefines() : line("BATCHED", false)));
        }
        return p;
    }

    // A mesh program made current with what is the same for every mesh of the frame.
    void UseMeshProgram(Program& p) {
        const FrameView& f = View;
        glUseProgram(p.Id);
        p.Set("uViewProj", f.ViewProj);
        // The new look's lookups take the map's 0..1 straight from the matrix.
        const Matrix4 toMap =
            glm::translate(Matrix4(1.f), Vector3(0.5f)) * glm::scale(Matrix4(1.f), Vector3(0.5f));
        p.Set("uLightVP", f.Classic ? f.LightViewProj : toMap * f.LightViewProj);
        p.Set("uLightDir", f.LightDir);
        p.Set("uLightColor", f.LightColor);
        p.Set("uSkyAmbient", f.SkyAmbient);
        p.Set("uGroundAmbient", f.GroundAmbient);
        p.Set("uAmbient", f.Ambient);
        p.Set("uCamPos", f.CamPos);
        // The lookup starts a texel and a half out along the normal (so a lit face never meets its
        // own depth) and compares against depth less a centimetre and a texel.
        p.Set("uNormalOffset", f.ShadowTexelMetres * 1.5f);
        p.Set("uDepthBias", (0.01f + f.ShadowTexelMetres) / std::max(f.ShadowDepthMetres, 1e-3f));
        p.Set("uShadowTexel", Vector2(1.f / static_cast<float>(k_ShadowSize)));
        p.Set("uTex", 0);
        p.Set("uShadowMap", 1);
    }

    // Draws FxVerts from i_Buffer with the effects program (depth test and blending as the opaque
    // pass left them).
    void DrawEffects(StreamBuffer& i_Buffer, bool i_Disc) {
        if (FxVerts.empty()) return;
        FxProg.Use();
        FxProg.Set("uViewProj", View.ViewProj);
        FxProg.Set("uDisc", i_Disc);
        i_Buffer.Fill(FxVerts.data(), static_cast<GLsizeiptr>(FxVerts.size() * sizeof(FxVertex)));
        glBindVertexArray(i_Buffer.Vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(FxVerts.size()));
    }

    // Lines: each segment of each line renderer a quad turned to face the camera, depth-tested.
    void LinePass() {
        const FrameView& f = View;
        FxVerts.clear();
        for (LineRenderer* l : f.Lines) {
            const std::vector<Vector3> pts = l->WorldPositions();
            const float half = l->Width * 0.5f;
            // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty
            // list.
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                const Vector3 a = pts[i], b = pts[i + 1];
                const Vector3 dir = b - a;
                // Perpendicular to both the segment and the line from its middle to the camera, so
                // the quad shows its full width.
                Vector3 side = glm::cross(dir, f.CamPos - (a + b) * 0.5f);
                const float len = glm::length(side);
                // Happens when the segment has no length or points straight at the camera;
                // dividing by len would then blow up.
                if (len < 1e-8f) continue;
                // Rescales side to half the width: with a width of 0.2 and len 5 the factor is
                // 0.02, leaving a side 0.1 long.
                side *= half / len;
                const FxVertex va0{a - side, {0, 0}, l->Color}, va1{a + side, {0, 1}, l->Color};
                const FxVertex vb0{b - side, {1, 0}, l->Color}, vb1{b + side, {1, 1}, l->Color};
                // Two triangles per segment, so a line of four points adds up to 18 vertices.
                FxVerts.insert(FxVerts.end(), {va0, vb0, vb1, va0, vb1, va1});
            }
            ++Stats->Lines;
        }
        DrawEffects(Lines, false);
    }

    // Particles: soft camera-facing discs, depth-tested against the scene but not writing depth,
    // so billboards do not hide each other.
    void ParticlePass() {
        const FrameView& f = View;
        FxVerts.clear();
        for (ParticleSystem* ps : f.Particles) {
            for (const Particle& p : ps->Particles()) {
                const Vector3 c = ps->WorldPosition(p);
                // The camera's own axes, each half the size long, so the quad lies parallel to the
                // screen and is Size wide.
                const Vector3 r = f.CamRight * (p.Size * 0.5f), u = f.CamUp * (p.Size * 0.5f);
                const FxVertex v0{c - r - u, {0, 0}, p.Color}, v1{c + r - u, {1, 0}, p.Color};
                const FxVertex v2{c + r + u, {1, 1}, p.Color}, v3{c - r + u, {0, 1}, p.Color};
                FxVerts.insert(FxVerts.end(), {v0, v1, v2, v0, v2, v3});
                ++Stats->Particles;
            }
        }
        glDepthMask(GL_FALSE);
        DrawEffects(Particles, true);
        // The mask is global GL state that also gates depth clears, so it goes back on at once.
        glDepthMask(GL_TRUE);
    }

    // Overlay: each source's batches in screen pixels over everything, the sources in the order
    // they were added, so a later source draws on top of an earlier one.
    void OverlayPass(const std::vector<OverlaySource>& i_Sources) {
        if (i_Sources.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        OverlayProg.Use();
        OverlayProg.Set("uScreen", Vector2(static_cast<float>(View.Width), static_cast<float>(View.Height)));
        OverlayProg.Set("uTex", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(Overlay.Vao);
        for (const auto& source : i_Sources) {
            for (const OverlayBatch& b : source().Batches) {
                if (b.Vertices.size() < 3) continue;
                const GLuint tex = b.Texture ? Bind(b.Texture.get(), &b.Texture, {}, eOverlayImage) : 0;
                if (b.Texture && !tex) continue; // a broken image draws nothing rather than a white block
                if (b.Clip) {
                    glEnable(GL_SCISSOR_TEST);
                    glScissor(static_cast<GLint>(std::floor(b.ClipRect.x)),
                              static_cast<GLint>(std::floor(b.ClipRect.y)),
                              static_cast<GLsizei>(std::max(0.f, std::ceil(b.ClipRect.z))),
                              static_cast<GLsizei>(std::max(0.f, std::ceil(b.ClipRect.w))));
                }
                OverlayProg.Set("uHasTex", tex != 0);
                glBindTexture(GL_TEXTURE_2D, tex);
                Overlay.Fill(b.Vertices.data(),
                             static_cast<GLsizeiptr>(b.Vertices.size() * sizeof(OverlayVertex)));
                const auto count = static_cast<GLsizei>(b.Vertices.size() / 3 * 3);
                glDrawArrays(GL_TRIANGLES, 0, count);
                Stats->OverlayTriangles += count / 3;
                if (b.Clip) glDisable(GL_SCISSOR_TEST);
            }
        }
    }

    // The target copied to the window, whose buffers are then swapped.
    // A landscape window shows the picture letterboxed in the part th::Screen says, bars black.
    void Present(Window* i_Window, const Screen* i_Screen) {
        if (!i_Window || !i_Window->IsOpen()) return;
        int x = 0, y = 0, w = i_Window->DrawableWidth(), h = i_Window->DrawableHeight();
        const bool letterboxed =
            i_Screen && i_Screen->WindowWidth > 0 && (i_Screen->OffsetX > 0 || i_Screen->OffsetY > 0);
        if (letterboxed)
            x = i_Screen->OffsetX, y = i_Screen->OffsetY, w = i_Screen->Width, h = i_Screen->Height;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        if (letterboxed) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glViewport(x, y, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        const bool exact = w == FboW && h == FboH;
        Program& p = (exact ? PresentProg : ScaledPresentProg).Use();
        p.Set("uTex", 0);
        if (exact) glUniform2i(p.Loc("uOffset"), x, y);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, ColorTex);
        glBindVertexArray(EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        i_Window->SwapBuffers();
        glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
        glViewport(0, 0, View.Width, View.Height);
    }

    // The GPU mesh a renderer draws: its MeshFilter's mesh when it has one, else its primitive;
    // nullptr for a mesh whose indices or attributes do not fit its vertices.
    const GpuMesh* MeshOf(const MeshRenderer& i_Renderer) {
        const GpuMesh& primitive = Meshes[static_cast<int>(i_Renderer.Primitive)];
        const MeshFilter* filter = i_Renderer.GetGameObject().GetComponent<MeshFilter>();
        if (!filter) return &primitive;
        const std::shared_ptr<const Mesh> mesh = filter->SharedMesh();
        // An unset filter returns the primitive itself, which the constructor has already
        // uploaded, so no cache entry is made for it.
        if (!mesh || mesh == Mesh::Primitive(i_Renderer.Primitive)) return &primitive;
        MeshEntry& e = FilterMeshes[mesh.get()];
        if (e.Owner.expired()) e.Checked = false; // new, or the address belongs to a new mesh
        // Validity is checked once per Version, so a broken mesh is reported once and not on each
        // frame.
        if (!e.Checked || e.Version != mesh->Version) {
            e.Checked = true;
            e.Version = mesh->Version;
            e.Usable = mesh->IsValid();
            if (e.Usable)
                Upload(e.Gpu, *mesh, GL_DYNAMIC_DRAW);
            else
                ErrorReport::Error("Renderer: a mesh of '", i_Renderer.GetGameObject().Path(),
                                   "' has indices or attributes that do not fit its vertices; not drawn");
        }
        e.Owner = mesh;
        e.LastUsed = Frame;
        // The pointer stays good for the frame: unordered_map does not move its elements when it
        // grows, and eviction runs after the passes. Buffers of an earlier usable version may
        // remain, which is why Usable is tested too.
        return e.Usable && e.Gpu.Vao ? &e.Gpu : nullptr;
    }

    // The CPU mesh MeshOf draws for a renderer (one that MeshOf found usable).
    static std::shared_ptr<const Mesh> CpuMeshOf(const MeshRenderer& i_Renderer) {
        const MeshFilter* filter = i_Renderer.GetGameObject().GetComponent<MeshFilter>();
        std::shared_ptr<const Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
        return mesh ? mesh : Mesh::Primitive(i_Renderer.Primitive);
    }

    void EvictIdleMeshes() {
        for (auto it = FilterMeshes.begin(); it != FilterMeshes.end();) {
            // Runs after drawing, so an entry used in this frame has an age of 0. At the limit of
            // 120 an entry stays until its age reaches 121.
            if (it->second.Owner.expired() || Frame - it->second.LastUsed > k_TextureIdleFrames) {
                if (it->second.Gpu.Vao) Release(it->second.Gpu);
                it = FilterMeshes.erase(it);
            } else {
                ++it;
            }
        }
    }

    void EvictIdleTextures() {
        for (auto it = Textures.begin(); it != Textures.end();) {
            // Only shared images can be known to be gone; the others wait for the idle limit.
            const bool gone = it->second.Shared && it->second.Owner.expired();
            if (gone || Frame - it->second.LastUsed > k_TextureIdleFrames) {
                glDeleteTextures(1, &it->second.Id);
                it = Textures.erase(it);
            } else {
                ++it;
            }
        }
    }
};

Renderer::Renderer(Engine& i_Engine) : m_Engine(i_Engine), m_Impl(std::make_unique<Impl>()) {
    if (!SDL_GL_GetCurrentContext())
        throw std::runtime_error("Renderer: no OpenGL context is current (open a Window first)");
    Impl& g = *m_Impl;
    g.Stats = &m_Stats;
    // Every program is built the first time it draws (LazyProgram, MeshVariant).
    glGenVertexArrays(1, &g.EmptyVao);
    for (PrimitiveKind kind : {PrimitiveKind::eBox, PrimitiveKind::eSphere, PrimitiveKind::eCapsule,
                               PrimitiveKind::eCylinder, PrimitiveKind::ePlane})
        Upload(g.Meshes[static_cast<int>(kind)], *Mesh::Primitive(kind), GL_STATIC_DRAW);
    g.Lines.Create({{3, 0}, {2, 3}, {4, 5}}, 9);
    g.Particles.Create({{3, 0}, {2, 3}, {4, 5}}, 9);
    g.Overlay.Create({{2, 0}, {2, 2}, {4, 4}}, 8);
    g.Footprints.Create({{3, 0}, {3, 3}, {2, 6}}, 8);
}

Renderer::~Renderer() {
    if (!SDL_GL_GetCurrentContext()) return; // the context is gone and took its objects with it
    Impl& g = *m_Impl;
    for (GLuint p : {g.DepthProg.Id, g.FxProg.Id, g.OverlayProg.Id, g.FxaaProg.Id, g.PresentProg.Id,
                     g.ScaledPresentProg.Id})
        glDeleteProgram(p);
    for (auto& [key, p] : g.MeshProgs) glDeleteProgram(p.Id);
    glDeleteVertexArrays(1, &g.EmptyVao);
    g.ReleaseSceneTargets();
    for (GpuMesh& m : g.Meshes) Release(m);
    for (auto& [k, m] : g.FilterMeshes)
        if (m.Gpu.Vao) Release(m.Gpu);
    for (auto& [k, b] : g.Batches)
        for (BatchChunk& c : b.Chunks) Release(c.Gpu);
    glDeleteProgram(g.DepthBatchProg.Id);
    g.Lines.Destroy();
    g.Particles.Destroy();
    g.Overlay.Destroy();
    g.Footprints.Destroy();
    for (auto& [k, t] : g.Textures) glDeleteTextures(1, &t.Id);
    glDeleteFramebuffers(1, &g.Fbo);
    glDeleteTextures(1, &g.ColorTex);
    glDeleteRenderbuffers(1, &g.DepthRb);
    glDeleteFramebuffers(1, &g.ShadowFbo);
    glDeleteTextures(1, &g.ShadowTex);
}

// Zero or a negative number gives that side back to the Screen. The sides are independent: (800,
// 0) fixes the width and leaves the height to follow the Screen.
void Renderer::SetTargetSize(int i_Width, int i_Height) {
    m_FixedWidth = std::max(0, i_Width);
    m_FixedHeight = std::max(0, i_Height);
}

int Renderer::TargetWidth() const {
    if (m_FixedWidth > 0) return m_FixedWidth;
    const Screen* s = m_Engine.FindSystem<Screen>();
    return s && s->Width > 0 ? s->Width : 540;
}

int Renderer::TargetHeight() const {
    if (m_FixedHeight > 0) return m_FixedHeight;
    const Screen* s = m_Engine.FindSystem<Screen>();
    return s && s->Height > 0 ? s->Height : 960;
}

// Replaces all sources at once; an empty one leaves the list empty, because AddOverlaySource
// ignores it.
void Renderer::SetOverlaySource(OverlaySource i_Source) {
    m_OverlaySources.clear();
    AddOverlaySource(std::move(i_Source));
}

void Renderer::AddOverlaySource(OverlaySource i_Source) {
    if (i_Source) m_OverlaySources.push_back(std::move(i_Source));
}

void Renderer::OnRender() { RenderFrame(); }

void Renderer::RenderFrame() {
    Impl& g = *m_Impl;
    ++g.Frame;
    m_Stats = RenderStats{};
    FrameView& f = g.View;
    f.Width = TargetWidth();
    f.Height = TargetHeight();
    f.Classic = m_Classic;
    f.ClearOnly = m_ClearOnly;
    g.EnsureTarget(f.Width, f.Height, m_Classic ? AntiAliasing::eNone : m_AntiAliasing);
    g.Gather(m_Engine, !m_ClearOnly, !m_Classic);
    g.SetUpLight(m_Shadows);
    g.UpdateBatches(m_Batching && !m_Classic && f.Cam && !m_ClearOnly);

    // The passes, in drawing order (Renderer.h says what each draws).
    g.ShadowPass(m_ShadowCache && !m_Classic);
    g.ClearTarget();
    if (f.Cam && !m_ClearOnly) {
        g.OpaquePass();
        g.LinePass();
        g.ParticlePass();
    }
    g.ResolvePass();
    if (!m_ClearOnly) g.OverlayPass(m_OverlaySources);
    glBindVertexArray(0);
    g.EvictIdleTextures();
    g.EvictIdleMeshes();
    g.Present(m_Window, m_Engine.FindSystem<Screen>());
}

// Copies the last rendered frame back from the GPU, bottom row first as Image2D keeps it. Before
// the first frame the result is an empty image. The target stays bound for reading afterwards.
Image2D Renderer::ReadPixels() const {
    Image2D img;
    const Impl& g = *m_Impl;
    if (!g.Fbo) return img;
    img.Width = g.FboW;
    img.Height = g.FboH;
    img.Pixels.resize(static_cast<std::size_t>(img.Width) * static_cast<std::size_t>(img.Height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.Fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.Width, img.Height, GL_RGBA, GL_UNSIGNED_BYTE, img.Pixels.data());
    return img;
}

bool Renderer::SavePng(const std::string& i_Path) const {
    if (!m_Impl->Fbo) {
        Log::Error("Renderer.SavePng: nothing rendered yet, not writing ", i_Path);
        return false;
    }
    // The th:: prefix picks the free function; a plain SavePng would find this member instead.
    return th::SavePng(ReadPixels(), i_Path);
}

} // namespace th
