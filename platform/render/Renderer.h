#pragma once
// Draws the scene in the engine's render phase into an offscreen target of the screen's size (so
// screenshots read back any frame); with a window set, the target is then copied to it and the
// buffers are swapped. Needs a current OpenGL 3.3 core context (a Window) from construction to
// destruction. Main thread only.
//
// A frame is one gathering walk over the active objects, then these passes in this order
// (docs/rendering.md says more):
//   shadows    depth of every shadow-casting mesh renderer into one shadow map from the first
//              directional light (planes receive, never cast), fitted to what the camera sees of
//              the casters' room; drawn again only when a caster or that fit moved
//   opaque     mesh renderers the camera can see, lit in linear space by that light plus a sky and
//              ground ambient, shadowed, textured by their texture provider (painted surfaces) or
//              material, depth-tested: still meshes drawn alike in batches, solid ones nearest
//              first and planes last, then the translucent rest blended in gathering order
//   lines      line renderers as camera-facing strips, depth-tested and depth-writing
//   particles  particle systems as soft camera-facing discs, depth-tested, not depth-writing
//   resolve    the scene's anti-aliasing: the multisampled target resolved, or the post-process
//              pass over where the scene can have an edge
//   overlay    each overlay source's batches in screen pixels over everything, sources in the
//              order they were added (a later one draws on top)
// A new kind of drawing joins the pass whose state it shares: something on a surface (blood, a
// wet floor) is a texture provider on a mesh renderer (opaque); a world-space strip (the hose) is
// a line renderer (lines); a spray (water) is a particle system (particles); anything in screen
// pixels (test ads, a video frame as an image) is an overlay source or a batch of one (overlay).
// A kind that needs a shader of its own gets a pass function of its own in Renderer.cpp, gathered
// in the same walk and called from RenderFrame between the passes it must follow and precede.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

class Engine;
class Window;

/// How scene edges are smoothed. The overlay (text, HUD) is drawn after it, never smoothed.
enum class AntiAliasing {
    eNone,
    eMultisample, // four samples per pixel, resolved before the overlay
    ePostProcess, // one pass over the finished scene's edges (FXAA's sub-pixel blend)
};

/// What the last frame drew.
struct RenderStats {
    int Meshes = 0;
    int Triangles = 0;           // drawn by the opaque pass
    int CulledMeshes = 0;        // outside the camera's view, not drawn
    int Batches = 0;             // draws of still meshes that look alike, each one draw
    int BatchedMeshes = 0;       // the visible meshes those drew (also counted in Meshes)
    int BatchBuilds = 0;         // batches built (again) this frame
    bool ShadowMapDrawn = false; // false: the shadow map of an earlier frame was still right
    int ShadowTexelsDrawn = 0;   // of the shadow map's, drawn again (where casters moved, or all)
    int Lines = 0;
    int Particles = 0;
    int OverlayTriangles = 0;
    int TextureUploads = 0;     // whole images sent to the GPU
    int TextureSubUploads = 0;  // changed regions sent
    int TextureAllocations = 0; // texture storage made or resized (a new image, a new size)
};

class Renderer : public EngineSystem {
public:
    /// Compiles the shaders and builds the primitive meshes; throws std::runtime_error when the
    /// context cannot (no context current, a shader that does not compile).
    explicit Renderer(Engine& i_Engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    /// Copies every frame to this window and swaps its buffers (nullptr: offscreen only). The
    /// window must outlive the renderer or be unset first.
    void SetPresentWindow(Window* i_Window) { m_Window = i_Window; }
    /// Fixed size of the target in pixels; 0 × 0 follows th::Screen (540 × 960 without one).
    void SetTargetSize(int i_Width, int i_Height);
    /// An overlay source is called once per frame in the overlay pass; its batches are drawn over
    /// the scene and over the sources added before it. The source and what it returns must stay
    /// valid while the renderer draws. SetOverlaySource makes i_Source the only one (nullptr: none).
    using OverlaySource = std::function<const OverlayDrawList&()>;
    void SetOverlaySource(OverlaySource i_Source);
    void AddOverlaySource(OverlaySource i_Source);
    /// Scene of all shadow-casting renderers lands in one shadow map when on (default on).
    void SetShadows(bool i_On) { m_Shadows = i_On; }
    /// Scene anti-aliasing (default the post-process pass: on software GL multisampling costs more).
    void SetAntiAliasing(AntiAliasing i_Aa) { m_AntiAliasing = i_Aa; }
    AntiAliasing GetAntiAliasing() const { return m_AntiAliasing; }
    /// Keeps the shadow map while the light's fit stays, drawing again only where casters moved
    /// (default on). Off: drawn whole every frame.
    void SetShadowCache(bool i_On) { m_ShadowCache = i_On; }
    /// Draws meshes that have kept still for half a second and look alike (one tint, lit,
    /// untextured, opaque) as one draw each, built again when one of them moves (default on).
    void SetBatching(bool i_On) { m_Batching = i_On; }
    /// Draws as the renderer did before its shadows were fitted to the view (benchmark baseline):
    /// the shadow frustum around every mesh, one shadow tap and a fixed bias, gamma-space lighting,
    /// no anti-aliasing, no culling and no shadow cache.
    void SetClassic(bool i_On) { m_Classic = i_On; }
    /// Only clears the target with the camera's colour (benchmark baseline, loading screens).
    void SetClearOnly(bool i_On) { m_ClearOnly = i_On; }

    void OnRender() override;
    /// Draws one frame now (OnRender does this).
    void RenderFrame();

    int TargetWidth() const;
    int TargetHeight() const;
    /// The last frame as RGBA8, row 0 at the bottom. Waits for the GPU.
    Image2D ReadPixels() const;
    /// Writes the last frame as a PNG (top row first). False, with a logged reason, on failure.
    bool SavePng(const std::string& i_Path) const;
    const RenderStats& LastStats() const { return m_Stats; }

private:
    struct Impl;
    Engine& m_Engine;
    std::unique_ptr<Impl> m_Impl;
    Window* m_Window = nullptr;
    std::vector<OverlaySource> m_OverlaySources;
    int m_FixedWidth = 0;
    int m_FixedHeight = 0;
    bool m_Shadows = true;
    bool m_ClearOnly = false;
    bool m_ShadowCache = true;
    bool m_Batching = true;
    bool m_Classic = false;
    AntiAliasing m_AntiAliasing = AntiAliasing::ePostProcess;
    RenderStats m_Stats;
};

} // namespace th
