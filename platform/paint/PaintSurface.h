#pragma once
// A paintable floor: a Width × Height RGBA8 texture stretched over a Size.x × Size.y rectangle
// in the object's local XZ plane (local y = 0), centred on the object and following its transform.
//
// Texel (x, y) covers local X in [-Size.x/2 + x·Size.x/W, ... + Size.x/W) and local Z likewise
// with y; row 0 is the -Z edge, texels are stored row-major from there (x fastest). Texel centres
// sit at half-texel offsets. Main thread only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/paint/PaintSplat.h"
#include "platform/paint/Rgba8.h"
#include "platform/paint/TexelRect.h"

namespace th {

class PaintTexture;

class ColorCounter;

class PaintSurface : public Component {
public:
    static constexpr int k_MaxResolution = 8192;
    PaintSurface();
    ~PaintSurface() override;

    // Authored fields; Width, Height and Size are read when the texture is made (Awake, or the
    // first counter attach), later changes go through SetResolution / SetSize.
    /// Texels across local X.
    int Width = 256;
    /// Texels across local Z.
    int Height = 256;
    /// Extent of the painted rectangle in local units (x along local X, y along local Z).
    Vector2 Size{10.f, 10.f};
    /// The clean floor's colour; the texture starts in it and water paints it back.
    Color BaseColor{0.8f, 0.8f, 0.78f, 1.f};
    /// Painted once at Awake over the base colour.
    std::vector<PaintSplat> Splats;

    static void Reflect(Reflector<PaintSurface>& r) {
        r.Field("Width", &PaintSurface::Width)
            .Field("Height", &PaintSurface::Height)
            .Field("Size", &PaintSurface::Size)
            .Field("BaseColor", &PaintSurface::BaseColor)
            .Field("Splats", &PaintSurface::Splats);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    /// Remakes the texture at a new resolution, filled with BaseColor and the authored Splats.
    /// Attached counters recount; the whole texture becomes dirty.
    void SetResolution(int i_Width, int i_Height);
    /// Changes the rectangle's extent (local units); texels keep their contents.
    void SetSize(Vector2 i_Size);
    /// Refills with BaseColor and repaints the authored Splats (a level restart).
    void ResetPaint();

    int TexWidth() const { return m_W; }
    int TexHeight() const { return m_H; }
    std::int64_t TexelCount() const { return std::int64_t(m_W) * m_H; }

    // ---- painting -------------------------------------------------------------------------------
    /// Paints a disc of i_Color centred on the projection of i_WorldPoint onto the surface's plane.
    /// i_RadiusWorld is measured in world units along the surface's axes. i_Hardness in [0, 1]:
    /// the disc is solid out to Hardness × radius, then fades smoothly to nothing at the radius.
    /// i_Opacity in [0, 1] scales the blend. Parts outside the texture are clipped; a disc that
    /// covers no texel centre paints the texel under its centre.
    void PaintDisc(const Vector3& i_WorldPoint, float i_RadiusWorld, const Color& i_Color,
                   float i_Hardness = 1.f, float i_Opacity = 1.f);
    /// As PaintDisc, in local units on the plane (x = local X, y = local Z).
    void PaintDiscLocal(Vector2 i_LocalXZ, float i_RadiusLocalX, float i_RadiusLocalZ, const Color& i_Color,
                        float i_Hardness = 1.f, float i_Opacity = 1.f);
    /// Writes one texel (ignored outside the texture); counters and the dirty rect follow.
    void SetTexel(int i_X, int i_Y, Rgba8 i_Value);
    Rgba8 GetTexel(int i_X, int i_Y) const { return m_Texels[std::size_t(i_Y) * m_W + i_X]; }

    // ---- upload ---------------------------------------------------------------------------------
    /// Row-major texels, TexWidth() × TexHeight(), row 0 at the -Z edge. Valid until the next
    /// SetResolution.
    const std::vector<Rgba8>& Texels() const { return m_Texels; }
    const std::uint8_t* Data() const { return reinterpret_cast<const std::uint8_t*>(m_Texels.data()); }
    /// The bounding rectangle of the texels changed since the last call, then forgets it. A fresh
    /// or remade texture is dirty everywhere. Empty when nothing changed.
    TexelRect TakeDirtyRect();
    /// As TakeDirtyRect without forgetting.
    TexelRect PeekDirtyRect() const;

    // ---- mapping --------------------------------------------------------------------------------
    /// Continuous texel coordinates of a world point projected onto the plane (texel (x, y) spans
    /// [x, x + 1) × [y, y + 1); may be outside [0, W) × [0, H)).
    Vector2 WorldToTexel(const Vector3& i_World) const;
    /// The texel under a world point; false when the point projects outside the rectangle.
    bool WorldToTexelIndex(const Vector3& i_World, int& o_X, int& o_Y) const;
    /// World position of a texel's centre.
    Vector3 TexelToWorld(int i_X, int i_Y) const;
    /// Local XZ point → continuous texel coordinates, and back.
    Vector2 LocalToTexel(Vector2 i_LocalXZ) const;
    Vector2 TexelToLocal(Vector2 i_Texel) const;

private:
    friend class ColorCounter;
    void EnsureTexture();
    void Allocate();
    void PaintSplats();
    void AttachCounter(ColorCounter& i_C);
    void DetachCounter(ColorCounter& i_C);
    void MarkAllDirty();
    /// Widens the dirty rect to take in the inclusive rectangle given.
    void GrowDirty(int i_MinX, int i_MinY, int i_MaxX, int i_MaxY);
    inline void Write(std::size_t i_Index, int i_X, int i_Y, Rgba8 i_New);

    int m_W = 0, m_H = 0;
    Vector2 m_Size{10.f, 10.f};
    std::vector<Rgba8> m_Texels;
    std::vector<ColorCounter*> m_Counters;
    std::unique_ptr<PaintTexture> m_Shown; // the mesh renderer of this object, when there is one
    int m_DirtyMinX = 0, m_DirtyMinY = 0, m_DirtyMaxX = -1,
        m_DirtyMaxY = -1; // inclusive; empty when max < min
    bool m_SplatsPainted = false;
};

} // namespace th
