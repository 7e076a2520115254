// Rich-text parsing and text layout with the real DejaVu fonts.
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Reflection.h"
#include "platform/core/Engine.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTypes.h"
#include "tests/platform/ui/UiTestScene.h"

namespace {

using th::Color;
using th::TextRun;

// The defaults (regular weight, white, size 14) are also the base style handed to the parser as
// MakeRun(""), so an expected run spells out nothing but what its tags change.
TextRun MakeRun(std::string i_Text, bool i_Bold = false, Color i_C = Color::White(), float i_Size = 14) {
    return TextRun{std::move(i_Text), i_Bold, i_C, i_Size};
}

TEST(RichTextParse, TagsBecomeStyledRuns) {
    const Color red{1, 0, 0, 1};
    // The last two hex digits of #00FF0080 are alpha: 0x80 is 128, so the expected alpha is
    // 128/255 and not exactly one half.
    const Color halfGreen{0, 1, 0, 128.f / 255.f};
    struct Case {
        const char* Input;
        std::vector<TextRun> Want;
    };
    // Closing a tag brings back the style that was in force around it: in
    // "<b><color=red>x</color>y</b>" the x is bold and red, while y keeps the bold but is white
    // again. A style change starts a new run.
    const std::vector<Case> cases = {
        {"plain", {MakeRun("plain")}},
        {"a <b>bold</b> c", {MakeRun("a "), MakeRun("bold", true), MakeRun(" c")}},
        {"<color=#FF0000>red</color>", {MakeRun("red", false, red)}},
        {"<color=#00FF0080>g</color>!", {MakeRun("g", false, halfGreen), MakeRun("!")}},
        {"<size=30>big</size>", {MakeRun("big", false, Color::White(), 30)}},
        {"<b><color=red>x</color>y</b>", {MakeRun("x", true, red), MakeRun("y", true)}},
        {"<b>open to the end", {MakeRun("open to the end", true)}},
        // Unknown, malformed and mismatched tags are text.
        {"<i>it</i>", {MakeRun("<i>it</i>")}},
        {"<color=#GG0000>x</color>", {MakeRun("<color=#GG0000>x</color>")}},
        {"<size=-3>x", {MakeRun("<size=-3>x")}},
        {"a</b>", {MakeRun("a</b>")}},
        {"<b>x</color></b>", {MakeRun("x</color>", true)}},
        {"1 < 2 <b>ok</b>", {MakeRun("1 < 2 "), MakeRun("ok", true)}},
        {"<b></b>", {}},
    };
    // The case compares whole vectors, so extra, missing or empty runs fail too; "<b></b>" has to
    // give no run at all.
    for (const Case& c : cases) EXPECT_EQ(th::RichText::Parse(c.Input, MakeRun("")), c.Want) << c.Input;
}

class TextFonts : public ::testing::Test {
protected:
    // The static local is loaded on the first call and then shared by each test of this fixture,
    // which saves reading the font files again. Glyphs laid out by one test can therefore still be
    // present for the next.
    static th::FontLibrary& Fonts() {
        static std::unique_ptr<th::FontLibrary> s_Fonts = th::FontLibrary::LoadDefault();
        return *s_Fonts;
    }
    static th::TextLayoutResult Lay(const std::vector<TextRun>& i_Runs, th::TextLayoutSettings i_S = {}) {
        return th::TextLayout::Build(i_Runs, i_S, Fonts());
    }
};

TEST_F(TextFonts, LayoutMeasuresWithTheRealFont) {
    const auto one = Lay({MakeRun("Hello")});
    EXPECT_GT(one.Size.x, 20);
    EXPECT_GT(one.Size.y, 10);
    EXPECT_EQ(one.LineCount, 1);
    // One quad per visible glyph: the five letters of "Hello".
    EXPECT_EQ(one.Quads.size(), 5u);
    EXPECT_GT(Lay({MakeRun("Hello", true)}).Size.x, one.Size.x) << "bold is wider";
    // Twice the size gives about twice the width; the slack of 3 leaves room for widths that do
    // not scale exactly.
    EXPECT_NEAR(Lay({MakeRun("Hello", false, Color::White(), 28)}).Size.x, 2 * one.Size.x, 3)
        << "size scales";
    th::TextLayoutSettings twice;
    twice.PixelScale = 2;
    // The result is measured after PixelScale is applied, so a scale of 2 widens it just as a
    // doubled font size does.
    EXPECT_NEAR(Lay({MakeRun("Hello")}, twice).Size.x, 2 * one.Size.x, 3) << "canvas scale scales";

    const auto two = Lay({MakeRun("Hello\nWorld")});
    EXPECT_EQ(two.LineCount, 2);
    EXPECT_NEAR(two.Size.y, 2 * one.Size.y, 1e-3f);

    th::TextLayoutSettings narrow;
    // One and a half words wide: a single "Hello" fits but two do not, so three words must take
    // three lines.
    narrow.Rect = {0, 0, one.Size.x * 1.5f, 100};
    const auto wrapped = Lay({MakeRun("Hello Hello Hello")}, narrow);
    EXPECT_EQ(wrapped.LineCount, 3);
    EXPECT_LE(wrapped.Size.x, narrow.Rect.Width);
    // With wrapping off the text stays on one line although it is wider than the same rectangle.
    narrow.Wrap = false;
    EXPECT_EQ(Lay({MakeRun("Hello Hello Hello")}, narrow).LineCount, 1);

    // Glyph colours follow the runs; broken UTF-8 still lays out.
    const auto mixed = Lay(th::RichText::Parse("a<color=#0000FF>b</color>", MakeRun("")));
    // A fatal check, because the next line indexes the second quad.
    ASSERT_EQ(mixed.Quads.size(), 2u);
    EXPECT_EQ(mixed.Quads[1].Colour, Color::Blue());
    // 0xC3 opens a two-byte UTF-8 sequence that never gets its second byte. It must still produce
    // one glyph, which makes three quads with "o" and "k".
    EXPECT_EQ(Lay({MakeRun("ok\xC3")}).Quads.size(), 3u);
}

TEST_F(TextFonts, AlignmentPlacesTheBlockInTheRect) {
    // The rectangle spans x 100 to 500 and y 100 to 300. Y grows upwards, so "upper" means near
    // 300 and "lower" near 100.
    const th::UiRect rect{100, 100, 400, 200};
    auto bounds = [&](th::eTextAnchor a) {
        th::TextLayoutSettings s;
        s.Rect = rect;
        s.Alignment = a;
        const auto r = Lay({MakeRun("Go")}, s);
        // Starting from reversed extremes lets the first quad set both corners. Should no quads
        // come back, these values remain and the checks below fail.
        th::Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (auto& q : r.Quads) {
            lo = glm::min(lo, q.Min);
            hi = glm::max(hi, q.Max);
        }
        return std::pair{lo, hi};
    };
    auto [ulLo, ulHi] = bounds(th::eTextAnchor::UpperLeft);
    EXPECT_NEAR(ulLo.x, 100, 3);
    // The bounds are those of the glyph quads, not of the whole line, so more slack is allowed
    // vertically than horizontally.
    EXPECT_NEAR(ulHi.y, 300, 6);
    auto [mcLo, mcHi] = bounds(th::eTextAnchor::MiddleCenter);
    // The centre of the rectangle is ((100 + 500) / 2, (100 + 300) / 2), that is (300, 200).
    EXPECT_NEAR((mcLo.x + mcHi.x) / 2, 300, 3);
    EXPECT_NEAR((mcLo.y + mcHi.y) / 2, 200, 6);
    auto [lrLo, lrHi] = bounds(th::eTextAnchor::LowerRight);
    EXPECT_NEAR(lrHi.x, 500, 3);
    EXPECT_NEAR(lrLo.y, 100, 6);
}

TEST(FontFile, BadFilesGiveErrorsThatNameThem) {
    try {
        th::Font::LoadFile("/nonexistent/Missing.ttf");
        // FAIL returns from the test and throws nothing here, so the handler below runs just for
        // an error from the loader.
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("/nonexistent/Missing.ttf"));
    }
    try {
        // The bytes come from memory, so the second argument serves as the name that the error has
        // to repeat.
        th::Font::FromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't', '!', '!', '!'}, "junk.ttf");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("junk.ttf"));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("not a TrueType font"));
    }
}

// Fonts loaded apart from the frame are the ones a first use would load: from the assets folder in
// use when they are taken, with the same error for a broken file.
TEST(FontPrefetch, TakesTheFontsOfTheFolderInUseOrItsError) {
    namespace fs = std::filesystem;
    const fs::path broken = fs::temp_directory_path() / "th-font-prefetch";
    fs::create_directories(broken / "fonts");
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // font load reads it.
    std::ofstream(broken / "fonts" / "DejaVuSans.ttf") << "not a font at all";
    // The bold face is a good copy, which leaves the regular one as the single cause of failure.
    // Overwriting copes with a folder left behind by a run that stopped before its cleanup.
    fs::copy_file(fs::path(TH_ASSETS_DIR) / "fonts" / "DejaVuSans-Bold.ttf",
                  broken / "fonts" / "DejaVuSans-Bold.ttf", fs::copy_options::overwrite_existing);
    th::Engine engine;
    auto& assets = th::AssetDatabase::Of(engine);
    auto& ui = engine.AddSystem<th::UiSystem>(engine);

    assets.SetRoot(broken);
    // The prefetch itself must not throw for the broken file; the error is expected from the later
    // call that takes the fonts.
    ui.PrefetchFonts();
    try {
        ui.Fonts();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr((broken / "fonts" / "DejaVuSans.ttf").string()));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("cannot be used"));
    }

    // Asked for from the broken folder, taken once the good one is in use.
    th::Engine engine2;
    // A second engine gives a UI system that has not yet taken or failed to load any fonts.
    auto& assets2 = th::AssetDatabase::Of(engine2);
    auto& ui2 = engine2.AddSystem<th::UiSystem>(engine2);
    assets2.SetRoot(broken);
    ui2.PrefetchFonts();
    // The root changes between the request and the use. Fonts prefetched from the old folder must
    // not be handed out, nor may their error surface.
    assets2.SetRoot(TH_ASSETS_DIR);
    EXPECT_EQ(ui2.Fonts().Face(false).Name(),
              (fs::path(TH_ASSETS_DIR) / "fonts").string() + "/DejaVuSans.ttf");
    EXPECT_EQ(ui2.Fonts().Face(true).Name(),
              (fs::path(TH_ASSETS_DIR) / "fonts").string() + "/DejaVuSans-Bold.ttf");
    ui2.PrefetchFonts(); // loaded: nothing more to do
    fs::remove_all(broken);
}

TEST(GlyphAtlasFull, ReportsOverflowAndResets) {
    auto font = th::Font::LoadFile(std::string(TH_ASSETS_DIR) + "/fonts/DejaVuSans.ttf");
    // An atlas this small cannot hold the whole alphabet at size 20, which forces the overflow
    // within the loop.
    th::GlyphAtlas atlas(64);
    int baked = 0;
    // A null result ends the loop, so the count covers just the glyphs that found room before the
    // atlas filled up.
    for (std::uint32_t cp = 'A'; cp <= 'Z' && atlas.Find(*font, cp, 20); ++cp) ++baked;
    EXPECT_TRUE(atlas.Overflowed());
    EXPECT_GT(baked, 0);
    const auto gen = atlas.Generation();
    atlas.Reset();
    EXPECT_FALSE(atlas.Overflowed());
    // The generation has to change on a reset, so that glyph positions obtained earlier can be
    // recognised as stale.
    EXPECT_NE(atlas.Generation(), gen);
    // The space is usable again after the reset, even for a letter the loop may never have
    // reached.
    EXPECT_NE(atlas.Find(*font, 'Z', 20), nullptr);
}

class TextComponent : public th::test::UiTestScene {};

TEST_F(TextComponent, PreferredSizeAndRegistration) {
    auto* canvas = MakeCanvas("Canvas");
    // At this scale a width in pixels would be twice the width in canvas units, which is what the
    // upper bound below tells apart.
    canvas->GetComponent<th::Canvas>()->ScaleFactor = 2;
    auto* t = MakeBox(canvas, "Label", {0, 0}, {200, 40})->AddComponent<th::Text>();
    t->SetText("<b>2</b>/3");
    const auto size = t->PreferredSize();
    EXPECT_GT(size.x, 10);
    EXPECT_LT(size.x, 60) << "canvas units, not pixels";

    th::RegisterUiTypes();
    th::RegisterUiTypes(); // idempotent
    const th::TypeInfo* info = th::TypeRegistry::Instance().Find("Text");
    // Must be fatal, since the entry is dereferenced further down.
    ASSERT_NE(info, nullptr);
    for (const char* n : {"RectTransform", "Canvas", "Image", "Button", "Slider"})
        EXPECT_NE(th::TypeRegistry::Instance().Find(n), nullptr) << n;
    // Reading a Text from data: base fields and its own.
    th::Text loaded;
    th::LoadContext ctx("inline.json", nullptr);
    // The object is filled through its registry entry, the way data-driven loading reaches a type,
    // with strings turned into an enum value and a colour.
    info->Read(
        loaded,
        th::Json::parse(R"({"Text":"Hi","FontSize":20,"Alignment":"MiddleCenter","Colour":"#FF0000"})"), ctx,
        {});
    EXPECT_EQ(loaded.GetText(), "Hi");
    EXPECT_EQ(loaded.FontSize, 20);
    EXPECT_EQ(loaded.Alignment, th::eTextAnchor::MiddleCenter);
    EXPECT_EQ(loaded.Colour, Color::Red());
}

} // namespace
