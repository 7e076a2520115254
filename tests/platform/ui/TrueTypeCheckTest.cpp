// The packaged font with one structure damaged at a time: each damage that would send stb_truetype
// outside the file (or into an assertion or endless recursion) is refused naming it; a damaged
// optional kerning table is only left unread.
#include "platform/ui/TrueTypeCheck.h"
#include "platform/ui/Font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Reads the file afresh on each call, so a case damages its own copy and cannot affect the next
// one.
Bytes DejaVu() {
    std::ifstream in(std::string(TH_ASSETS_DIR) + "/fonts/DejaVuSans.ttf", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Font files store numbers with the high byte first: 01 2C reads as 300. There is no bounds check,
// so the offset must lie inside the data.
std::uint32_t U16(const Bytes& i_B, std::size_t i_At) {
    return std::uint32_t(i_B[i_At] << 8 | i_B[i_At + 1]);
}
std::uint32_t U32(const Bytes& i_B, std::size_t i_At) { return U16(i_B, i_At) << 16 | U16(i_B, i_At + 2); }
// Overwrites two bytes in place, high byte first, and drops anything above 16 bits. The size of
// the file stays the same.
void Put16(Bytes& io_B, std::size_t i_At, std::uint32_t i_V) {
    io_B[i_At] = static_cast<unsigned char>(i_V >> 8);
    io_B[i_At + 1] = static_cast<unsigned char>(i_V);
}
// Where a table starts.
std::size_t TableAt(const Bytes& i_B, const char* i_Tag) {
    // The table count is at byte 4 and the 16-byte records start at byte 12: tag, checksum,
    // offset, length. The third record is at 12 + 32 = 44 and its offset field at 52.
    for (std::size_t i = 0, n = U16(i_B, 4); i < n; ++i) {
        const std::size_t rec = 12 + 16 * i;
        if (std::string(i_B.begin() + long(rec), i_B.begin() + long(rec) + 4) == i_Tag)
            return U32(i_B, rec + 8);
    }
    ADD_FAILURE() << "no " << i_Tag;
    return 0;
}
// The Unicode character map stb_truetype reads (the last one, as it picks).
std::size_t UnicodeMapAt(const Bytes& i_B) {
    const std::size_t cmap = TableAt(i_B, "cmap");
    std::size_t map = 0;
    // After a four-byte header come eight-byte records: platform, encoding and an offset counted
    // from the start of cmap. A later match replaces an earlier one.
    for (std::size_t i = 0, n = U16(i_B, cmap + 2); i < n; ++i) {
        const std::size_t rec = cmap + 4 + 8 * i;
        const std::uint32_t platform = U16(i_B, rec), encoding = U16(i_B, rec + 2);
        // Platform 0 is Unicode. Platform 3 is Windows, where encoding 1 covers the basic plane
        // and 10 all of Unicode.
        if (platform == 0 || (platform == 3 && (encoding == 1 || encoding == 10)))
            map = cmap + U32(i_B, rec + 4);
    }
    return map;
}

// One parameterised case: the edit to make and a piece of the error it must cause.
struct Damage {
    const char* Name;
    std::function<void(Bytes&)> Make;
    const char* Error; // nullptr: the font still loads
};

class DamagedFont : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedFont, IsRefusedNamingTheFaultOrLoadsWithoutIt) {
    Bytes bytes = DejaVu();
    // A file that could not be opened gives an empty vector, and the edits below would then index
    // outside it.
    ASSERT_GT(bytes.size(), 100000u);
    GetParam().Make(bytes);
    const th::TrueTypeCheck::Result check = th::TrueTypeCheck::Check(bytes);
    if (GetParam().Error) {
        EXPECT_NE(check.Error.find(GetParam().Error), std::string::npos) << check.Error;
        // The check only returns a result; loading the same bytes must turn that result into an
        // exception.
        EXPECT_THROW(th::Font::FromBytes(bytes, "damaged.ttf"), std::runtime_error);
        return;
    }
    EXPECT_EQ(check.Error, "");
    auto font = th::Font::FromBytes(bytes, "damaged.ttf");
    // Uses the loaded font for lookup, metrics, kerning and drawing. The kerning value is ignored
    // because it depends on whether the table was kept; the call only has to return.
    EXPECT_TRUE(font->HasGlyph('A'));
    EXPECT_GT(font->Advance('A', 16), 0);
    (void)font->Kerning('A', 'V', 16);
    EXPECT_GT(font->Rasterize('A', 24).Width, 0);
}

// Each case edits one structure of a good font, and Intact proves that the unedited font passes.
// The last argument builds the test names, so every Name must be unique and hold only characters
// that GoogleTest allows.
INSTANTIATE_TEST_SUITE_P(
    Font, DamagedFont,
    ::testing::Values(
        Damage{"Intact", [](Bytes&) {}, nullptr},
        Damage{"CutShort", [](Bytes& b) { b.resize(b.size() * 6 / 10); }, "past the end"},
        Damage{"CharacterMapOfFormat2", [](Bytes& b) { Put16(b, UnicodeMapAt(b), 2); }, "format 2"},
        Damage{"CharacterMapPastTheEnd",
               [](Bytes& b) {
                   // Segments (format 4) whose search fields do not match them, or groups (format
                   // 12) far more than the file holds.
                   const std::size_t map = UnicodeMapAt(b);
                   // In format 4, byte 8 is the search range, which must be a power of two; 0xfe
                   // is 254 and never matches. In format 12, byte 12 is the high half of the group
                   // count, giving at least 254 * 65536, over 16 million groups.
                   Put16(b, map + (U16(b, map) == 4 ? 8 : 12), 0x00fe);
               },
               "its character map"},
        Damage{"GlyphThatContainsItself",
               [](Bytes& b) {
                   // Glyph 0 becomes a composite whose one component is glyph 0.
                   const std::size_t g = TableAt(b, "glyf") + 2 * U16(b, TableAt(b, "loca"));
                   // A contour count of -1 marks a composite glyph. The bounding box in bytes 2 to
                   // 9 is left alone, and the component list starts at byte 10.
                   Put16(b, g, 0xffff);
                   // The flags say that the arguments are x and y offsets, stored as single bytes,
                   // and that no component follows. The next two writes are the glyph index 0 and
                   // both offsets, zero.
                   Put16(b, g + 10, 0x0002);
                   Put16(b, g + 12, 0);
                   Put16(b, g + 14, 0);
               },
               "contains itself"},
        Damage{"GlyphLocationsBackwards", [](Bytes& b) { Put16(b, TableAt(b, "loca") + 2, 0xffff); },
               "backwards"},
        Damage{"NoUnitsPerEm", [](Bytes& b) { Put16(b, TableAt(b, "head") + 18, 0); }, "units per em"},
        Damage{"PairKerningCoveragePastTheEnd",
               [](Bytes& b) {
                   // The GPOS entry points at a new table at the end: one pair-kerning subtable whose
                   // coverage lies past the end of the file.
                   for (std::size_t i = 0, n = U16(b, 4); i < n; ++i) {
                       const std::size_t rec = 12 + 16 * i;
                       if (std::string(b.begin() + long(rec), b.begin() + long(rec) + 4) != "GPOS") continue;
                       // Taken before anything is appended, so it is where the new table will
                       // start. The record stores it as a high and a low half.
                       const std::size_t at = b.size();
                       Put16(b, rec + 8, std::uint32_t(at >> 16));
                       Put16(b, rec + 10, std::uint32_t(at & 0xffff));
                       Put16(b, rec + 12, 0);
                       // Sixteen values of two bytes each, the exact length of the table appended
                       // below.
                       Put16(b, rec + 14, 32);
                   }
                   // The lookup list is at byte 10, its lookup at 10 + 4 = 14 and the subtable at
                   // 14 + 8 = 22. Coverage is counted from the subtable, so it points to 22 +
                   // 0x7ff0 = 32774, while the table and the file end at byte 32.
                   const std::vector<std::uint32_t> gpos = {1,
                                                            0,
                                                            0,
                                                            0,
                                                            10,
                                                            /*list*/ 1,
                                                            4,
                                                            /*lookup*/ 2,
                                                            0,
                                                            1,
                                                            8,
                                                            /*subtable*/ 1,
                                                            0x7ff0,
                                                            4,
                                                            0,
                                                            1};
                   for (std::uint32_t v : gpos) {
                       b.push_back(static_cast<unsigned char>(v >> 8));
                       b.push_back(static_cast<unsigned char>(v));
                   }
               },
               nullptr}),
    [](const auto& i_Info) { return std::string(i_Info.param.Name); });

// The counterpart of the damaged kerning case: a check that dropped kerning from every font would
// pass there but fail here.
TEST(TrueTypeCheck, ThePackagedFontKeepsItsKerningTables) {
    const th::TrueTypeCheck::Result check = th::TrueTypeCheck::Check(DejaVu());
    EXPECT_EQ(check.Error, "");
    EXPECT_TRUE(check.GposUsable);
    EXPECT_GT(check.GlyphCount, 5000);
}

} // namespace
