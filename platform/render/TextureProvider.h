#pragma once
// A texture that another library keeps changing (the paintable floor). The renderer asks for the
// image every frame and uploads only the region that TakeDirty reports.
#include <functional>

#include "platform/render/DirtyRect.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

struct TextureProvider {
    /// The current image, or nullptr for none this frame. The image must stay alive until the
    /// next call; a different pointer or size, or a new Version, uploads it whole.
    std::function<const Image2D*()> Image;
    /// Returns the region changed since the last call and forgets it (may be empty or unset:
    /// then only a new Version triggers an upload).
    std::function<DirtyRect()> TakeDirty;

    explicit operator bool() const { return static_cast<bool>(Image); }
};

} // namespace th
