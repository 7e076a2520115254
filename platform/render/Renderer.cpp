#include "platform/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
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
#include "platform/render/ParticleSystem.h"
#include "platform/render/PngFile.h"
#include "platform/render/ShaderPrelude.h"
#include "platform/render/Window.h"

namespace th {

namespace {

constexpr int k_ShadowSize = 1024;
constexpr long k_TextureIdleFrames = 120; // a texture unused this long is freed

const char* k_MeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightVP;
uniform vec4 uUvST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPos;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vNormal = uNormalMat * aNormal;
    vUv = aUv * uUvST.xy + uUvST.zw;
    vLightPos = uLightVP * world;
    gl_Position = uViewProj * world;
}
)";

const char* k_MeshFs = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPos;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
uniform bool uHasTex;
uniform bool uUnlit;
uniform bool uShadows;
uniform vec3 uLightDir;   // direction the light travels
uniform vec3 uLightColor;
uniform float uAmbient;
uniform vec3 uViewDir;    // camera forward
out vec4 oColor;
void main() {
    vec4 base = uColor;
    if (uHasTex) base *= texture(uTex, vUv);
    if (uUnlit) { oColor = base; return; }
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(uLightDir);
    float ndl = dot(n, l);
    if (ndl < 0.0) { n = -n; ndl = -ndl; }  // planes and open shapes light from both sides
    float lit = 1.0;
    if (uShadows) {
        vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
        if (p.z < 1.0 && all(greaterThan(p.xy, vec2(0.0))) && all(lessThan(p.xy, vec2(1.0))))
            lit = texture(uShadowMap, vec3(p.xy, p.z - 0.002));
    }
    vec3 h = normalize(l - normalize(uViewDir));
    float specular = pow(max(dot(n, h), 0.0), 32.0) * 0.15;
    vec3 rgb = base.rgb * uLightColor * (uAmbient + ndl * lit) + uLightColor * specular * lit;
    oColor = vec4(rgb, base.a);
}
)";

const char* k_DepthVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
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

GLuint CompileStage(GLenum i_Kind, const char* i_Source, const char* i_Name) {
    GLuint s = glCreateShader(i_Kind);
    const char* parts[] = {ShaderPrelude(), i_Source};
    glShaderSource(s, 2, parts, nullptr);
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

    void Build(const char* i_Vs, const char* i_Fs, const char* i_Name) {
        GLuint vs = CompileStage(GL_VERTEX_SHADER, i_Vs, i_Name);
        GLuint fs = CompileStage(GL_FRAGMENT_SHADER, i_Fs, i_Name);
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

struct MeshVertex {
    Vector3 Pos;
    Vector3 Normal;
    Vector2 Uv;
};

struct GpuMesh {
    GLuint Vao = 0, Vbo = 0, Ebo = 0;
    GLsizei Count = 0;
    float Radius = 1; // bounding radius of the unit mesh, for the shadow volume
};

// Sends a mesh's vertices (interleaved) and indices to the GPU, making the buffers on first use.
void Upload(GpuMesh& io_Gpu, const Mesh& i_Mesh, GLenum i_Usage) {
    std::vector<MeshVertex> vertices(i_Mesh.Vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i] = {i_Mesh.Vertices[i], i_Mesh.Normals[i], i_Mesh.Uvs[i]};
    if (!io_Gpu.Vao) {
        glGenVertexArrays(1, &io_Gpu.Vao);
        glGenBuffers(1, &io_Gpu.Vbo);
        glGenBuffers(1, &io_Gpu.Ebo);
        glBindVertexArray(io_Gpu.Vao);
        glBindBuffer(GL_ARRAY_BUFFER, io_Gpu.Vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, io_Gpu.Ebo);
        static_assert(sizeof(MeshVertex) == 32);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(24));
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
}

void Release(GpuMesh& io_Gpu) {
    glDeleteBuffers(1, &io_Gpu.Vbo);
    glDeleteBuffers(1, &io_Gpu.Ebo);
    glDeleteVertexArrays(1, &io_Gpu.Vao);
    io_Gpu = GpuMesh{};
}

// A mesh of a MeshFilter on the GPU: uploaded again when its Version changes, freed once its
// owner is gone or it has not been drawn for a while.
struct MeshEntry {
    GpuMesh Gpu;
    std::uint32_t Version = 0;
    bool Checked = false;
    bool Usable = false; // the version checked was a valid mesh
    std::weak_ptr<const Mesh> Owner;
    long LastUsed = 0;
};

// A vertex buffer refilled every frame with float records of a fixed layout.
struct StreamBuffer {
    GLuint Vao = 0, Vbo = 0;
    GLsizeiptr Capacity = 0;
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
static_assert(sizeof(FxVertex) == 36);
static_assert(sizeof(OverlayVertex) == 32, "overlay vertices are uploaded as they are");

struct TextureEntry {
    GLuint Id = 0;
    int Width = 0, Height = 0;
    std::uint32_t Version = 0;
    std::weak_ptr<const Image2D> Owner; // set for shared images: a freed one must not be reused
    bool Shared = false;
    bool Repeat = true;
    long LastUsed = 0;
};

// A mesh renderer and the GPU mesh it draws (nullptr: one that cannot be drawn).
struct DrawnMesh {
    MeshRenderer* Renderer = nullptr;
    const GpuMesh* Gpu = nullptr;
};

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
    Vector3 LightDir{0, -1, 0}, LightColor{1};
    float Ambient = 0.4f;
    bool Shadows = false;
    Matrix4 LightViewProj{1.f};
};

} // namespace

struct Renderer::Impl {
    Program MeshProg, DepthProg, FxProg, OverlayProg;
    GpuMesh Meshes[5];
    std::unordered_map<const Mesh*, MeshEntry> FilterMeshes;
    StreamBuffer Lines, Overlay;
    GLuint Fbo = 0, ColorTex = 0, DepthRb = 0;
    int FboW = 0, FboH = 0;
    GLuint ShadowFbo = 0, ShadowTex = 0;
    std::unordered_map<const Image2D*, TextureEntry> Textures;
    long Frame = 0;
    std::vector<FxVertex> FxVerts;
    StreamBuffer Particles;
    FrameView View;
    RenderStats* Stats = nullptr;

    void EnsureTarget(int i_W, int i_H) {
        if (Fbo && FboW == i_W && FboH == i_H) return;
        if (!Fbo) glGenFramebuffers(1, &Fbo);
        if (ColorTex) glDeleteTextures(1, &ColorTex);
        if (DepthRb) glDeleteRenderbuffers(1, &DepthRb);
        glGenTextures(1, &ColorTex);
        glBindTexture(GL_TEXTURE_2D, ColorTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, i_W, i_H, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glGenRenderbuffers(1, &DepthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, DepthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, i_W, i_H);
        glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, ColorTex, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, DepthRb);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw std::runtime_error("Renderer: the offscreen target of " + std::to_string(i_W) + "x" +
                                     std::to_string(i_H) + " is not complete");
        FboW = i_W;
        FboH = i_H;
    }

    void EnsureShadowMap() {
        if (ShadowFbo) return;
        glGenTextures(1, &ShadowTex);
        glBindTexture(GL_TEXTURE_2D, ShadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, k_ShadowSize, k_ShadowSize, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                     nullptr); // the type ES pairs with DEPTH_COMPONENT24
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &ShadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }

    static bool Valid(const Image2D& i_I) {
        return i_I.Width > 0 && i_I.Height > 0 &&
               i_I.Pixels.size() >=
                   static_cast<std::size_t>(i_I.Width) * static_cast<std::size_t>(i_I.Height) * 4;
    }

    /// The GL texture for an image, uploading what changed. 0 for an unusable image.
    GLuint Bind(const Image2D* i_Image, const std::shared_ptr<const Image2D>* i_Shared,
                const DirtyRect& i_Dirty, bool i_Repeat) {
        if (!i_Image || !Valid(*i_Image)) return 0;
        TextureEntry& e = Textures[i_Image];
        // The address now belongs to another image: a freed shared one, or one of the other kind.
        const bool stale = (e.Shared && e.Owner.expired()) || (e.Id && e.Shared != (i_Shared != nullptr));
        if (!e.Id) glGenTextures(1, &e.Id);
        glBindTexture(GL_TEXTURE_2D, e.Id);
        const bool resized = stale || e.Width != i_Image->Width || e.Height != i_Image->Height;
        if (resized || e.Version != i_Image->Version) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            if (resized) {
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, i_Image->Width, i_Image->Height, 0, GL_RGBA,
                             GL_UNSIGNED_BYTE, i_Image->Pixels.data());
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                e.Repeat = !i_Repeat; // forces the wrap mode below
                ++Stats->TextureAllocations;
            } else {
                // Same size, new pixels (a video frame): refill the storage in place.
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, i_Image->Width, i_Image->Height, GL_RGBA,
                                GL_UNSIGNED_BYTE, i_Image->Pixels.data());
            }
            e.Width = i_Image->Width;
            e.Height = i_Image->Height;
            e.Version = i_Image->Version;
            ++Stats->TextureUploads;
        } else if (const DirtyRect r = i_Dirty.ClippedTo(e.Width, e.Height); !r.Empty()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glPixelStorei(GL_UNPACK_ROW_LENGTH, e.Width);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, r.x);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, r.y);
            glTexSubImage2D(GL_TEXTURE_2D, 0, r.x, r.y, r.w, r.h, GL_RGBA, GL_UNSIGNED_BYTE,
                            i_Image->Pixels.data());
            glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
            glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
            glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
            ++Stats->TextureSubUploads;
        }
        if (e.Repeat != i_Repeat) {
            const GLint wrap = i_Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            e.Repeat = i_Repeat;
        }
        e.Shared = i_Shared != nullptr;
        e.Owner = i_Shared ? std::weak_ptr<const Image2D>(*i_Shared) : std::weak_ptr<const Image2D>();
        e.LastUsed = Frame;
        return e.Id;
    }

    // Every enabled mesh, line and particle renderer of an active object, and the first light.
    void Gather(Engine& i_Engine, bool i_Scene) {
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
                        f.Meshes.push_back({m});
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
        // Without a camera no pass reads the meshes, so they are neither uploaded nor kept alive.
        for (DrawnMesh& d : f.Meshes) d.Gpu = MeshOf(*d.Renderer);
        const float aspect = static_cast<float>(f.Width) / static_cast<float>(f.Height);
        const Matrix4 proj = glm::perspective(glm::radians(f.Cam->FieldOfView), aspect, f.Cam->NearClipPlane,
                                              f.Cam->FarClipPlane);
        f.ViewProj = proj * f.Cam->ViewMatrix();
        const Transform& camT = f.Cam->GetGameObject().GetTransform();
        f.CamPos = camT.Position();
        f.CamForward = camT.Forward();
        f.CamRight = camT.Right();
        f.CamUp = camT.Up();
    }

    // The light (a default sun without one) and, when shadows are on, one orthographic view from
    // it around all meshes.
    void SetUpLight(bool i_ShadowsOn) {
        FrameView& f = View;
        const Light* light = f.Sun;
        f.LightDir = light ? glm::normalize(light->Direction()) : glm::normalize(Vector3(-0.3f, -1.f, 0.4f));
        f.LightColor =
            light ? Vector3(light->Color.r, light->Color.g, light->Color.b) * light->Intensity : Vector3(1);
        f.Ambient = light ? light->Ambient : 0.4f;
        f.LightViewProj = Matrix4(1.f);
        f.Shadows = i_ShadowsOn && f.Cam && !f.Meshes.empty();
        if (!f.Shadows) return;
        Vector3 lo(1e30f), hi(-1e30f);
        for (const auto& [m, mesh] : f.Meshes) {
            const Transform& t = m->GetGameObject().GetTransform();
            const Vector3 s = glm::abs(t.LossyScale());
            const float r = (mesh ? mesh->Radius : 1.f) * std::max({s.x, s.y, s.z});
            lo = glm::min(lo, t.Position() - Vector3(r));
            hi = glm::max(hi, t.Position() + Vector3(r));
        }
        const Vector3 centre = (lo + hi) * 0.5f;
        const float radius = std::max(glm::length(hi - lo) * 0.5f, 0.01f);
        const Vector3 up = std::abs(f.LightDir.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
        const Matrix4 view = glm::lookAt(centre - f.LightDir * radius * 2.f, centre, up);
        f.LightViewProj = glm::ortho(-radius, radius, -radius, radius, radius * 0.5f, radius * 3.5f) * view;
    }

    // Shadows: the depth of every shadow-casting mesh (planes only receive) into the shadow map.
    void ShadowPass() {
        const FrameView& f = View;
        if (!f.Shadows) return;
        EnsureShadowMap();
        glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
        glViewport(0, 0, k_ShadowSize, k_ShadowSize);
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(DepthProg.Id);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(2.f, 4.f);
        for (const auto& [m, mesh] : f.Meshes) {
            if (!mesh || !m->CastShadows || m->Primitive == PrimitiveKind::ePlane) continue;
            DepthProg.Set("uMvp", f.LightViewProj * m->GetGameObject().GetTransform().LocalToWorld());
            glBindVertexArray(mesh->Vao);
            glDrawElements(GL_TRIANGLES, mesh->Count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void ClearTarget() {
        const FrameView& f = View;
        glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
        glViewport(0, 0, f.Width, f.Height);
        const Color clear = f.Cam ? f.Cam->ClearColor : Color::Black();
        glClearColor(clear.r, clear.g, clear.b, clear.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    // Opaque meshes: lit, shadowed and textured (a texture provider's image first, else the
    // material's), depth-tested and alpha-blended in gathering order.
    void OpaquePass() {
        const FrameView& f = View;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(MeshProg.Id);
        MeshProg.Set("uViewProj", f.ViewProj);
        MeshProg.Set("uLightVP", f.LightViewProj);
        MeshProg.Set("uLightDir", f.LightDir);
        MeshProg.Set("uLightColor", f.LightColor);
        MeshProg.Set("uAmbient", f.Ambient);
        MeshProg.Set("uViewDir", f.CamForward);
        MeshProg.Set("uShadows", f.Shadows);
        MeshProg.Set("uTex", 0);
        MeshProg.Set("uShadowMap", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, f.Shadows ? ShadowTex : 0);
        glActiveTexture(GL_TEXTURE0);
        for (const auto& [m, mesh] : f.Meshes) {
            if (!mesh) continue;
            const Material& mat = m->GetMaterial();
            const Matrix4& model = m->GetGameObject().GetTransform().LocalToWorld();
            GLuint tex = 0;
            if (const TextureProvider& tp = m->GetTextureProvider(); tp) {
                const DirtyRect dirty = tp.TakeDirty ? tp.TakeDirty() : DirtyRect{};
                tex = Bind(tp.Image(), nullptr, dirty, true);
            }
            if (!tex && mat.Texture) tex = Bind(mat.Texture.get(), &mat.Texture, {}, true);
            MeshProg.Set("uModel", model);
            MeshProg.Set("uNormalMat", glm::transpose(glm::inverse(glm::mat3(model))));
            MeshProg.Set("uColor", Vector4(mat.Color.r, mat.Color.g, mat.Color.b, mat.Color.a));
            MeshProg.Set("uUvST", Vector4(mat.TextureScale, mat.TextureOffset));
            MeshProg.Set("uHasTex", tex != 0);
            MeshProg.Set("uUnlit", mat.Unlit);
            glBindTexture(GL_TEXTURE_2D, tex);
            glBindVertexArray(mesh->Vao);
            glDrawElements(GL_TRIANGLES, mesh->Count, GL_UNSIGNED_INT, nullptr);
            ++Stats->Meshes;
        }
    }

    // Draws FxVerts from i_Buffer with the effects program (depth test and blending as the opaque
    // pass left them).
    void DrawEffects(StreamBuffer& i_Buffer, bool i_Disc) {
        if (FxVerts.empty()) return;
        glUseProgram(FxProg.Id);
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
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                const Vector3 a = pts[i], b = pts[i + 1];
                const Vector3 dir = b - a;
                Vector3 side = glm::cross(dir, f.CamPos - (a + b) * 0.5f);
                const float len = glm::length(side);
                if (len < 1e-8f) continue;
                side *= half / len;
                const FxVertex va0{a - side, {0, 0}, l->Color}, va1{a + side, {0, 1}, l->Color};
                const FxVertex vb0{b - side, {1, 0}, l->Color}, vb1{b + side, {1, 1}, l->Color};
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
                const Vector3 r = f.CamRight * (p.Size * 0.5f), u = f.CamUp * (p.Size * 0.5f);
                const FxVertex v0{c - r - u, {0, 0}, p.Color}, v1{c + r - u, {1, 0}, p.Color};
                const FxVertex v2{c + r + u, {1, 1}, p.Color}, v3{c - r + u, {0, 1}, p.Color};
                FxVerts.insert(FxVerts.end(), {v0, v1, v2, v0, v2, v3});
                ++Stats->Particles;
            }
        }
        glDepthMask(GL_FALSE);
        DrawEffects(Particles, true);
        glDepthMask(GL_TRUE);
    }

    // Overlay: each source's batches in screen pixels over everything, the sources in the order
    // they were added, so a later source draws on top of an earlier one.
    void OverlayPass(const std::vector<OverlaySource>& i_Sources) {
        if (i_Sources.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(OverlayProg.Id);
        OverlayProg.Set("uScreen", Vector2(static_cast<float>(View.Width), static_cast<float>(View.Height)));
        OverlayProg.Set("uTex", 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(Overlay.Vao);
        for (const auto& source : i_Sources) {
            for (const OverlayBatch& b : source().Batches) {
                if (b.Vertices.size() < 3) continue;
                const GLuint tex = b.Texture ? Bind(b.Texture.get(), &b.Texture, {}, false) : 0;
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
        glBindFramebuffer(GL_READ_FRAMEBUFFER, Fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        if (letterboxed) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glBlitFramebuffer(0, 0, View.Width, View.Height, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        i_Window->SwapBuffers();
        glBindFramebuffer(GL_FRAMEBUFFER, Fbo);
    }

    // The GPU mesh a renderer draws: its MeshFilter's mesh when it has one, else its primitive;
    // nullptr for a mesh whose indices or attributes do not fit its vertices.
    const GpuMesh* MeshOf(const MeshRenderer& i_Renderer) {
        const GpuMesh& primitive = Meshes[static_cast<int>(i_Renderer.Primitive)];
        const MeshFilter* filter = i_Renderer.GetGameObject().GetComponent<MeshFilter>();
        if (!filter) return &primitive;
        const std::shared_ptr<const Mesh> mesh = filter->SharedMesh();
        if (!mesh || mesh == Mesh::Primitive(i_Renderer.Primitive)) return &primitive;
        MeshEntry& e = FilterMeshes[mesh.get()];
        if (e.Owner.expired()) e.Checked = false; // new, or the address belongs to a new mesh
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
        return e.Usable && e.Gpu.Vao ? &e.Gpu : nullptr;
    }

    void EvictIdleMeshes() {
        for (auto it = FilterMeshes.begin(); it != FilterMeshes.end();) {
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
    g.MeshProg.Build(k_MeshVs, k_MeshFs, "mesh");
    g.DepthProg.Build(k_DepthVs, k_DepthFs, "depth");
    g.FxProg.Build(k_FxVs, k_FxFs, "effects");
    g.OverlayProg.Build(k_OverlayVs, k_OverlayFs, "overlay");
    for (PrimitiveKind kind : {PrimitiveKind::eBox, PrimitiveKind::eSphere, PrimitiveKind::eCapsule,
                               PrimitiveKind::eCylinder, PrimitiveKind::ePlane})
        Upload(g.Meshes[static_cast<int>(kind)], *Mesh::Primitive(kind), GL_STATIC_DRAW);
    g.Lines.Create({{3, 0}, {2, 3}, {4, 5}}, 9);
    g.Particles.Create({{3, 0}, {2, 3}, {4, 5}}, 9);
    g.Overlay.Create({{2, 0}, {2, 2}, {4, 4}}, 8);
}

Renderer::~Renderer() {
    if (!SDL_GL_GetCurrentContext()) return; // the context is gone and took its objects with it
    Impl& g = *m_Impl;
    for (GLuint p : {g.MeshProg.Id, g.DepthProg.Id, g.FxProg.Id, g.OverlayProg.Id}) glDeleteProgram(p);
    for (GpuMesh& m : g.Meshes) Release(m);
    for (auto& [k, m] : g.FilterMeshes)
        if (m.Gpu.Vao) Release(m.Gpu);
    g.Lines.Destroy();
    g.Particles.Destroy();
    g.Overlay.Destroy();
    for (auto& [k, t] : g.Textures) glDeleteTextures(1, &t.Id);
    glDeleteFramebuffers(1, &g.Fbo);
    glDeleteTextures(1, &g.ColorTex);
    glDeleteRenderbuffers(1, &g.DepthRb);
    glDeleteFramebuffers(1, &g.ShadowFbo);
    glDeleteTextures(1, &g.ShadowTex);
}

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
    g.EnsureTarget(f.Width, f.Height);
    g.Gather(m_Engine, !m_ClearOnly);
    g.SetUpLight(m_Shadows);

    // The passes, in drawing order (Renderer.h says what each draws).
    g.ShadowPass();
    g.ClearTarget();
    if (f.Cam && !m_ClearOnly) {
        g.OpaquePass();
        g.LinePass();
        g.ParticlePass();
    }
    if (!m_ClearOnly) g.OverlayPass(m_OverlaySources);
    glBindVertexArray(0);
    g.EvictIdleTextures();
    g.EvictIdleMeshes();
    g.Present(m_Window, m_Engine.FindSystem<Screen>());
}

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
    return th::SavePng(ReadPixels(), i_Path);
}

} // namespace th
