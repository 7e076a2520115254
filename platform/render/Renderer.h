#pragma once
// Draws the scene in the engine's render phase: visible mesh renderers lit by the first directional
// light plus ambient (with a single shadow map), line renderers as camera-facing strips, particles
// as billboards, then the UI overlay in screen pixels. Everything goes into an offscreen target of
// the screen's size (so screenshots read back any frame); with a window set, the target is then
// copied to it and the buffers are swapped. Needs a current OpenGL 3.3 core context (a Window) from
// construction to destruction. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/EngineSystem.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

class Engine;
class Window;

/// What the last frame drew.
struct RenderStats {
    int Meshes = 0;
    int Lines = 0;
    int Particles = 0;
    int OverlayTriangles = 0;
    int TextureUploads = 0;    // whole images sent to the GPU
    int TextureSubUploads = 0; // changed regions sent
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
    /// Called once per frame after the scene is drawn; its batches are drawn on top.
    void SetOverlaySource(std::function<const OverlayDrawList&()> i_Source) {
        m_OverlaySource = std::move(i_Source);
    }
    /// Scene of all shadow-casting renderers lands in one shadow map when on (default on).
    void SetShadows(bool i_On) { m_Shadows = i_On; }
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
    std::function<const OverlayDrawList&()> m_OverlaySource;
    int m_FixedWidth = 0;
    int m_FixedHeight = 0;
    bool m_Shadows = true;
    bool m_ClearOnly = false;
    RenderStats m_Stats;
};

} // namespace th
