/*
 * Copies a surface's texels into an image the renderer reads through two callbacks, one reporting
 * the changed region and one returning the image. Sync does the copying and consumes the surface's
 * dirty rect, so a second consumer of that rect would leave the mirror stale.
 */
#include "platform/paint/PaintTexture.h"

#include <cstring>

#include "platform/paint/PaintSurface.h"
#include "platform/render/MeshRenderer.h"

namespace th {

PaintTexture::PaintTexture(PaintSurface& i_Surface, MeshRenderer& i_Renderer)
    : m_Surface(i_Surface), m_Renderer(&i_Renderer) {
    TextureProvider p;
    // Both callbacks capture this, so the destructor has to clear the provider.
    p.TakeDirty = [this] { return Sync(); };
    p.Image = [this] { return Image(); };
    i_Renderer.SetTextureProvider(std::move(p));
}

PaintTexture::~PaintTexture() {
    if (MeshRenderer* r = m_Renderer.Get()) r->SetTextureProvider({});
}

DirtyRect PaintTexture::Sync() {
    const int w = m_Surface.TexWidth();
    const int h = m_Surface.TexHeight();
    const std::uint8_t* src = m_Surface.Data();
    if (!src || w <= 0 || h <= 0) return {};
    if (!m_Mirror || m_Mirror->Width != w || m_Mirror->Height != h) {
        // Read before the old mirror is replaced, so the number keeps rising across resizes.
        const std::uint32_t version = m_Mirror ? m_Mirror->Version + 1 : 1;
        m_Mirror = std::make_unique<Image2D>();
        m_Mirror->Width = w;
        m_Mirror->Height = h;
        m_Mirror->Version = version;
        m_Mirror->Pixels.assign(src, src + static_cast<std::size_t>(w) * h * 4);
        m_Surface.TakeDirtyRect();
        return {0, 0, w, h};
    }
    const TexelRect r = m_Surface.TakeDirtyRect();
    if (r.Empty()) return {};
    for (int y = r.Y; y < r.Y + r.Height; ++y) {
        // Byte offset of the row's first dirty texel: width 256, X 10, y 2 gives (512 + 10) × 4 =
        // 2088.
        const std::size_t at = (static_cast<std::size_t>(y) * w + r.X) * 4;
        std::memcpy(m_Mirror->Pixels.data() + at, src + at, static_cast<std::size_t>(r.Width) * 4);
    }
    return {r.X, r.Y, r.Width, r.Height};
}

} // namespace th
