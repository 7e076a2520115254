/*
 * Turns an image file into an Image2D that can be shared. LoadPng reads the whole file into
 * memory, checks the size given in the header, decodes the pixels and turns the rows over into the
 * bottom-first order Image promises. Each step that fails throws AssetError starting with the
 * display name.
 */
#include "platform/render/TextureAsset.h"

#include <stb/stb_image.h>

#include <cstring>
#include <vector>

#include "platform/assets/Reflection.h"
#include "platform/core/RegularFile.h"

namespace th {

std::unique_ptr<TextureAsset> TextureAsset::LoadPng(const std::filesystem::path& i_File,
                                                    const std::string& i_DisplayName) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!RegularFile::Read(i_File, k_MaxFileBytes, bytes, error))
        throw AssetError(i_DisplayName + ": " + error);
    // stb takes the length as an int. The 128 MiB limit given to Read is 134,217,728 bytes, which
    // fits.
    const int size = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), size, &w, &h, &channels))
        throw AssetError(i_DisplayName + ": not an image (" + stbi_failure_reason() + ")");
    // Checked from the header alone, before decoding allocates memory for the pixels. The product
    // is taken in long long so that it cannot overflow an int; 4096x4096 still passes, 4097x4096
    // does not.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > k_MaxPixels)
        throw AssetError(i_DisplayName + ": " + std::to_string(w) + "x" + std::to_string(h) +
                         " pixels is more than an image may have");
    // The 4 asks for RGBA whatever the file holds; channels still receives the file's own count
    // and is not used further.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), size, &w, &h, &channels, 4);
    if (!pixels)
        throw AssetError(i_DisplayName + ": cannot decode the image (" + stbi_failure_reason() + ")");
    auto image = std::make_shared<Image2D>();
    image->Width = w;
    image->Height = h;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    image->Pixels.resize(row * static_cast<std::size_t>(h));
    // With a height of 3, file row 0 goes to row 2, row 1 stays and row 2 goes to row 0.
    for (int y = 0; y < h; ++y) // files store the top row first
        std::memcpy(&image->Pixels[static_cast<std::size_t>(h - 1 - y) * row],
                    pixels + static_cast<std::size_t>(y) * row, row);
    stbi_image_free(pixels);
    auto asset = std::make_unique<TextureAsset>();
    asset->Image = std::move(image);
    return asset;
}

} // namespace th
