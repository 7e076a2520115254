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

enum class eImageShape { None = 0, Circle = 1, Ring = 2, RoundedRect = 3 };

template <> struct EnumNames<eImageShape> {
    static const std::vector<std::pair<eImageShape, const char*>>& Get() {
        static const std::vector<std::pair<eImageShape, const char*>> k{
            {eImageShape::None, "None"},
            {eImageShape::Circle, "Circle"},
            {eImageShape::Ring, "Ring"},
            {eImageShape::RoundedRect, "RoundedRect"}};
        return k;
    }
};

/// The shared sprite of a shape (k_ShapeSpriteSize square), or nullptr for None.
std::shared_ptr<const Image2D> ShapeSprite(eImageShape i_Shape);

inline constexpr int k_ShapeSpriteSize = 128;

} // namespace th
