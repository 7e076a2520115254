#pragma once
// Shows a paintable surface on the mesh renderer of its own object: keeps an image that mirrors
// the texels and hands the renderer only the region painted since it last looked. The surface and
// the plane mesh share their local XZ layout (row 0 at -Z, v = 0 at -Z), so no flip is needed.
#include <memory>

#include "platform/core/Ref.h"
#include "platform/render/DirtyRect.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

class MeshRenderer;
class PaintSurface;

class PaintTexture {
public:
    /// Installs itself as i_Renderer's texture provider; the surface must outlive the link.
    PaintTexture(PaintSurface& i_Surface, MeshRenderer& i_Renderer);
    ~PaintTexture();
    PaintTexture(const PaintTexture&) = delete;
    PaintTexture& operator=(const PaintTexture&) = delete;

    /// Brings the mirror up to date; returns the region that changed (all of it after a resize).
    DirtyRect Sync();
    const Image2D* Image() const { return m_Mirror.get(); }

private:
    PaintSurface& m_Surface;
    Ref<MeshRenderer> m_Renderer;
    std::unique_ptr<Image2D> m_Mirror;
};

} // namespace th
