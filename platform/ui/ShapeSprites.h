#pragma once
// Sprites drawn in code for the shapes a HUD needs without image files: a disc, a ring and a
// rectangle with rounded corners, white with soft edges, to be tinted by the image's colour. Made
// once per process and shared; safe to call from the main thread only.
#include <memory>
#include <utility>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

/// Pill: the disc cut through its middle, so sliced it stretches into a bar with round ends.
enum class eImageShape { None = 0, Circle = 1, Ring = 2, RoundedRect = 3, Pill = 4 };

template <> struct EnumNames<eImageShape> {
    static const std::vector<std::pair<eImageShape, const char*>>& Get() {
        static const std::vector<std::pair<eImageShape, const char*>> k{
            {eImageShape::None, "None"},
            {eImageShape::Circle, "Circle"},
            {eImageShape::Ring, "Ring"},
            {eImageShape::RoundedRect, "RoundedRect"},
            {eImageShape::Pill, "Pill"}};
        return k;
    }
};

/// The shared sprite of a shape (k_ShapeSpriteSize square), or nullptr for None.
std::shared_ptr<const Image2D> ShapeSprite(eImageShape i_Shape);

inline constexpr int k_ShapeSpriteSize = 128;

/// The sprite pixels at each edge of a shape's sprite (left, bottom, right, top) that keep their
/// shape when the image is sliced: the rounded corners, or half the sprite for the round ones.
Vector4 ShapeSpriteBorder(eImageShape i_Shape);

} // namespace th
