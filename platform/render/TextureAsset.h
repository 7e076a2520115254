#pragma once
// An image file under assets/ (PNG), loaded once and shared: UI sprites and mesh textures name it
// by its path ("images/logo.png") in data files. Main thread only.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/assets/Asset.h"
#include "platform/render/OverlayDrawList.h"

namespace th {

class TextureAsset : public Asset {
public:
    /// RGBA8, row 0 at the bottom.
    std::shared_ptr<const Image2D> Image;

    /// Images larger than this many pixels are refused (a broken or hostile header).
    static constexpr long long k_MaxPixels = 4096LL * 4096LL;
    /// Largest image file read; a PNG of k_MaxPixels is well within it.
    static constexpr std::size_t k_MaxFileBytes = 128u << 20;

    /// Decodes a PNG file; throws AssetError naming i_DisplayName when it is missing, not an
    /// image or too large.
    static std::unique_ptr<TextureAsset> LoadPng(const std::filesystem::path& i_File,
                                                 const std::string& i_DisplayName);
};

} // namespace th
