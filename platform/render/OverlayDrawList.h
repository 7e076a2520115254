#pragma once
// What the UI hands to the renderer each frame: screen-space quads, back to front, in pixels with
// the origin at the bottom-left. The renderer draws them over the 3D scene.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace th {

/// A CPU-side RGBA8 image (sprites, the font atlas). Bump Version after changing Pixels so the
/// renderer uploads it again.
struct Image2D {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels; // RGBA8, row 0 at the bottom
    std::uint32_t Version = 1;
};

struct OverlayVertex {
    Vector2 Position; // pixels, origin bottom-left
    Vector2 Uv;       // [0,1], v = 0 at the image's bottom row
    Color Tint;
};

/// Triangles sharing one image (nullptr: untextured, plain tint), optionally clipped.
struct OverlayBatch {
    std::shared_ptr<const Image2D> Texture;
    std::vector<OverlayVertex> Vertices; // three per triangle
    bool Clip = false;
    Vector4 ClipRect{0, 0, 0, 0}; // x, y, width, height in pixels
};

struct OverlayDrawList {
    std::vector<OverlayBatch> Batches;
    void Clear() { Batches.clear(); }
};

} // namespace th
