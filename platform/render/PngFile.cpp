/*
 * Checks that the pixels cover the stated size, turns the rows top first and lets stb write the
 * PNG.
 */
#include "platform/render/PngFile.h"

#include <stb/stb_image_write.h>

#include <cstring>

#include "platform/core/Log.h"

namespace th {

bool SavePng(const Image2D& i_Image, const std::string& i_Path) {
    // A negative width is raised to 0 before the cast, which would otherwise make it a huge
    // unsigned number.
    const std::size_t row = static_cast<std::size_t>(std::max(0, i_Image.Width)) * 4;
    if (i_Image.Width <= 0 || i_Image.Height <= 0 ||
        i_Image.Pixels.size() < row * static_cast<std::size_t>(i_Image.Height)) {
        Log::Error("SavePng: the image is empty or shorter than ", i_Image.Width, "x", i_Image.Height,
                   ", not writing ", i_Path);
        return false;
    }
    std::vector<std::uint8_t> flipped(row * static_cast<std::size_t>(i_Image.Height));
    // With a height of 3, row 0 lands in row 2 and row 1 stays.
    for (int y = 0; y < i_Image.Height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(i_Image.Height - 1 - y) * row],
                    &i_Image.Pixels[static_cast<std::size_t>(y) * row], row);
    if (!stbi_write_png(i_Path.c_str(), i_Image.Width, i_Image.Height, 4, flipped.data(),
                        static_cast<int>(row))) {
        Log::Error("SavePng: cannot write ", i_Path);
        return false;
    }
    return true;
}

} // namespace th
