/*
 * Checks Base64 in both directions against known pairs, then with every byte value, and finally
 * with input the decoder must refuse. Decode reports success through its return value, fills an
 * output vector and can also explain a refusal through an optional error string.
 */
#include "platform/core/Base64.h"

#include <gtest/gtest.h>

namespace th {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view i_S) { return {i_S.begin(), i_S.end()}; }

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, text] : vectors) {
        EXPECT_EQ(Base64::Encode(Bytes(plain)), text);
        std::vector<std::uint8_t> out;
        EXPECT_TRUE(Base64::Decode(text, out)) << text;
        EXPECT_EQ(out, Bytes(plain)) << text;
    }
    // 256 bytes are 85 groups of three plus one left over, so this round trip also covers a padded
    // ending.
    std::vector<std::uint8_t> all(256);
    for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    std::vector<std::uint8_t> back;
    ASSERT_TRUE(Base64::Decode(Base64::Encode(all), back));
    EXPECT_EQ(back, all);
}

TEST(Base64, SkipsLineBreaksAndRefusesEverythingElseThatIsNotBase64) {
    std::vector<std::uint8_t> out;
    EXPECT_TRUE(Base64::Decode("Zm9v\r\nYmFy\n", out));
    EXPECT_EQ(out, Bytes("foobar"));
    const std::pair<const char*, const char*> bad[] = {
        {"Zm9v!mFy", "offset 4"},          {"Zm9vYmF", "multiple of 4"},  {"Z===", "too early"},
        {"Zg==Zm9v", "after the padding"}, {"Zg=a", "after the padding"}, {"<html>404</html>", "alphabet"},
        {"Zm9vYg===", "after the padding"}};
    for (const auto& [text, why] : bad) {
        std::string error;
        // Filled beforehand so that the emptiness check proves a failed decode clears the output
        // rather than leaving old bytes in it.
        out = {1, 2, 3};
        EXPECT_FALSE(Base64::Decode(text, out, &error)) << text;
        EXPECT_TRUE(out.empty()) << text;
        // Each fragment names the reason for the refusal; "offset 4" is the zero-based position of
        // the '!' in the first entry.
        EXPECT_NE(error.find(why), std::string::npos) << text << ": " << error;
    }
}

} // namespace
} // namespace th
