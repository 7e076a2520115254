// Image files as assets: the shipped logo decodes with its rows bottom first, a data file's image
// field loads it once and shares it, and broken files are refused with their name.
#include "platform/render/TextureAsset.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/assets/AssetDatabase.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTypes.h"
#include "tests/support/TempDir.h"

namespace {
// Pixels holds four values per pixel, row after row, so the index is (y * Width + x) * 4. In the
// 256 wide logo, (178, 185) starts at (185 * 256 + 178) * 4 = 190152. Nothing here checks the
// range, so both coordinates must lie inside the image. Index 3 of the result is the alpha.
std::array<int, 4> PixelAt(const th::Image2D& i_Image, int i_X, int i_Y) {
    const std::size_t at = (static_cast<std::size_t>(i_Y) * static_cast<std::size_t>(i_Image.Width) +
                            static_cast<std::size_t>(i_X)) *
                           4;
    return {i_Image.Pixels[at], i_Image.Pixels[at + 1], i_Image.Pixels[at + 2], i_Image.Pixels[at + 3]};
}
} // namespace

TEST(TextureAssetTest, TheLogoDecodesBottomRowFirstAndDataFilesShareIt) {
    th::RegisterRenderTypes();
    th::test::TempDir dir;
    // copy_file does not create missing folders, so the target folder has to exist first.
    std::filesystem::create_directories(dir / "images");
    std::filesystem::copy_file(std::filesystem::path(TH_ASSETS_DIR) / "images/logo.png",
                               dir / "images/logo.png");
    // The temporary stream is flushed and closed at the end of this statement, so the file is
    // complete before the database reads it.
    std::ofstream(dir / "Prop.json") << R"({"type": "Template", "root": {"name": "Prop", "components": [
        {"type": "MeshRenderer", "Material": {"Texture": "images/logo.png"}}]}})";
    th::Engine engine;
    auto& db = th::AssetDatabase::Of(engine);
    db.SetRoot(dir.Path());
    auto& logo = db.Load<th::TextureAsset>("images/logo.png");
    ASSERT_TRUE(logo.Image);
    EXPECT_EQ(logo.Image->Width, 256);
    EXPECT_EQ(logo.Image->Height, 256);
    EXPECT_EQ(PixelAt(*logo.Image, 0, 0)[3], 0);            // a transparent corner
    // y counts from the bottom row, so row 70 from the top is 255 - 70 = 185. With the rows stored
    // top first this would read a different part of the logo.
    const auto spark = PixelAt(*logo.Image, 178, 255 - 70); // the spark near the top right
    EXPECT_GT(spark[0], 200);
    EXPECT_GT(spark[1], 200);
    EXPECT_LT(spark[2], 200);
    EXPECT_EQ(PixelAt(*logo.Image, 128, 128)[3], 255);

    const th::Template& prop = db.LoadTemplate("Prop.json");
    // This compares the image handles, not the pixels: the path in the material has to lead to the
    // image that Load already returned.
    EXPECT_EQ(prop.Root()->GetComponent<th::MeshRenderer>()->GetMaterial().Texture, logo.Image);
}

TEST(TextureAssetTest, BrokenImageFilesAreRefusedWithTheirName) {
    th::RegisterRenderTypes();
    th::test::TempDir dir;
    std::ofstream(dir / "garbage.png") << "not an image at all";
    // A PNG header claiming 5000 x 5000 pixels, and nothing after it.
    const unsigned char huge[] = {0x89, 'P',  'N', 'G', '\r', '\n', 0x1a, '\n', 0,    0,    0,
                                  13,   'I',  'H', 'D', 'R',  0x00, 0x00, 0x13, 0x88, 0x00, 0x00,
                                  0x13, 0x88, 8,   6,   0,    0,    0,    0,    0,    0,    0};
    // Binary mode keeps the carriage return and line feed bytes of the signature as they are on
    // every platform.
    std::ofstream(dir / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(huge), sizeof huge);
    // Valid JSON with a number where the path belongs, so the refusal has to come from reading the
    // field and not from the parser.
    std::ofstream(dir / "Prop.json") << R"({"type": "Template", "root": {"name": "Prop", "components": [
        {"type": "MeshRenderer", "Material": {"Texture": 7}}]}})";
    th::Engine engine;
    auto& db = th::AssetDatabase::Of(engine);
    db.SetRoot(dir.Path());
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage.png", "not an image"},
        {"huge.png", "more than an image may have"},
        {"missing.png", "cannot be opened"}};
    // ADD_FAILURE does not stop the test, so one file that loads by mistake still lets the
    // remaining cases run. An exception of another type is not caught here and fails the whole
    // test.
    for (const auto& [file, why] : cases) {
        try {
            db.Load<th::TextureAsset>(file);
            ADD_FAILURE() << file << " loaded";
        } catch (const th::AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(file + ": "), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(why), std::string::npos) << e.what();
        }
    }
    try {
        db.LoadTemplate("Prop.json");
        ADD_FAILURE() << "a number loaded as an image";
    } catch (const th::AssetError& e) {
        // The message has to give the path of the field inside the component, since the file
        // itself can be read.
        EXPECT_NE(std::string(e.what()).find("Material.Texture"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("expected the path of an image file"), std::string::npos)
            << e.what();
    }
}
