/*
 * Checks how strokes change a surface's texels and which region it then reports as dirty. The
 * central test runs random strokes through both the surface and ReferencePainter, a plain scalar
 * form of the blend rule, and demands identical texels, tight dirty rects and correct counters.
 * Others cover mapping, edge softness, authored splats, bad dimensions and loading from JSON. A
 * new surface is wholly dirty and TakeDirtyRect() clears what it returns, so tests that measure a
 * stroke's rect take once beforehand.
 */
#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

#include "platform/assets/Reflection.h"
#include "platform/paint/PaintTypes.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace painttest;
using th::Rgba8;
using th::Vector2;
using th::Vector3;

namespace {

void ExpectNear3(const Vector3& i_A, const Vector3& i_B, float i_Eps = 1e-4f) {
    EXPECT_NEAR(i_A.x, i_B.x, i_Eps);
    EXPECT_NEAR(i_A.y, i_B.y, i_Eps);
    EXPECT_NEAR(i_A.z, i_B.z, i_Eps);
}

// The blend rule texel by texel, written out plainly: the painter's row kernels must agree with it
// bit for bit.
struct ReferencePainter {
    int W, H;
    Vector2 Size;
    std::vector<Rgba8> Texels;

    // Clamps while still a float, because converting an out-of-range float to int is undefined and
    // a huge radius would hit that.
    static int ClampToInt(float i_V, int i_Lo, int i_Hi) {
        return int(std::clamp(i_V, float(i_Lo), float(i_Hi)));
    }

    // Works in texel coordinates, where the disc is an ellipse with radii rx and ry and distances
    // are normalised so that the rim lies at 1. Each row blends the span of texels whose centres
    // fall inside.
    void Disc(Vector2 i_Local, float i_R, const th::Color& i_C, float i_Hardness, float i_Opacity) {
        const float opacity = std::clamp(i_Opacity, 0.f, 1.f), hardness = std::clamp(i_Hardness, 0.f, 1.f);
        if (opacity <= 0) return;
        // Local (0, 0) is the middle of the surface, and texel x has its centre at x + 0.5. With
        // 77 texels across 7 units, local 0 gives 38.5, the centre of texel 38.
        const Vector2 c{(i_Local.x / Size.x + 0.5f) * float(W), (i_Local.y / Size.y + 0.5f) * float(H)};
        const float rx = i_R / Size.x * float(W), ry = i_R / Size.y * float(H);
        const float inner2 = hardness * hardness;
        // Scales the fade so that it reaches 1 at the hardness radius: for hardness 0.4, (1 -
        // 0.16) × 1.19 is about 1. At hardness 1 the divisor would be zero, and the 1e30 used
        // instead keeps the weight full right up to the rim.
        const float invFade2 = inner2 < 1.f ? 1.f / (1.f - inner2) : 1e30f, invRx = 1.f / rx;
        const Rgba8 target = Rgba8::FromColor(i_C);
        // i_Dy2 arrives squared and already divided by ry². i_Cx is a parameter so that the
        // tiny-stroke case below can centre the disc on the texel itself.
        auto texel = [&](int i_X, int i_Y, float i_Cx, float i_Dy2) {
            Rgba8& o = Texels[std::size_t(i_Y) * W + i_X];
            const float dx = (float(i_X) - (i_Cx - 0.5f)) * invRx;
            const float d2 = dx * dx + i_Dy2;
            const float t = std::min((1.f - d2) * invFade2, 1.f);
            // Smoothstep from 1 at the hardness radius to 0 at the rim: hardness 0.4 at distance
            // 0.7 gives t of about 0.61 and w of about 0.66. Past the rim t is negative, and
            // squaring it would otherwise yield a positive weight.
            const float w = d2 > 1.f ? 0.f : t * t * (3.f - 2.f * t);
            // Weight in 1/256 steps, 0 to 256; at 256 the step equals the whole difference, so a
            // full stroke lands exactly on the target.
            const int a = int(w * (opacity * 256.f) + 0.5f);
            auto channel = [a](std::uint8_t& io_O, int i_T) {
                const int diff = i_T - io_O;
                // The 128 and 127 make halves round away from zero both ways: at a = 128, a
                // difference of 1 steps by 1 and -1 by -1.
                int step = int(std::floor((double(diff) * a + (diff >= 0 ? 128 : 127)) / 256.0));
                // Faint strokes still move at least one level. With a = 13 and a difference of 5,
                // 65 + 128 is under 256, so the rounded step is 0 and the texel would never reach
                // the target.
                if (step == 0 && a > 0 && diff != 0) step = diff > 0 ? 1 : -1;
                io_O = std::uint8_t(io_O + step);
            };
            channel(o.r, target.r), channel(o.g, target.g), channel(o.b, target.b), channel(o.a, target.a);
        };
        bool touched = false;
        // The bounds leave room for empty ranges: a disc wholly before row 0 gets y1 = -1 and one
        // wholly past the last row gets y0 = H, so the loop does not run.
        const int y0 = ClampToInt(std::floor(c.y - ry), 0, H),
                  y1 = ClampToInt(std::ceil(c.y + ry), -1, H - 1);
        for (int y = y0; y <= y1; ++y) {
            const float dy = (float(y) + 0.5f - c.y) * (1.f / ry);
            // floor and ceil above can admit a row outside the ellipse, which would put a negative
            // number under the square root.
            if (1.f - dy * dy < 0.f) continue;
            const float half = rx * std::sqrt(1.f - dy * dy);
            // First and last texels whose centres lie within the row: with c.x = 50.5 and half =
            // 5.1, ceil(44.9) is 45 and floor(55.1) is 55.
            const int xs = ClampToInt(std::ceil(c.x - half - 0.5f), 0, W);
            const int xe = ClampToInt(std::floor(c.x + half - 0.5f), -1, W - 1);
            for (int x = xs; x <= xe; ++x) texel(x, y, c.x, dy * dy), touched = true;
        }
        // A stroke too small to reach any texel centre still marks the texel it falls in, at full
        // weight since the distance works out as zero. Centres off the texture mark nothing here.
        if (!touched && c.x >= 0 && c.y >= 0 && c.x < float(W) && c.y < float(H)) {
            const int x = std::min(int(c.x), W - 1), y = std::min(int(c.y), H - 1);
            texel(x, y, float(x) + 0.5f, 0.f);
        }
    }
};

} // namespace

TEST(PaintSurface, StartsInBaseColourAndWhollyDirty) {
    th::Engine e;
    auto* s = MakeSurface(e, 40, 30);
    ASSERT_EQ(s->TexWidth(), 40);
    ASSERT_EQ(s->TexHeight(), 30);
    ASSERT_EQ(s->Texels().size(), 1200u);
    for (const Rgba8& t : s->Texels()) ASSERT_EQ(t, Rgba8::FromColor(k_Floor));
    EXPECT_EQ(s->TakeDirtyRect(), (th::TexelRect{0, 0, 40, 30}));
    EXPECT_TRUE(s->TakeDirtyRect().Empty());
}

TEST(PaintSurface, MappingFollowsAMovedRotatedScaledObject) {
    th::Engine e;
    auto* s = MakeSurface(e, 100, 50, {10, 20});
    th::Transform& t = s->GetTransform();
    t.SetPosition({5, 1, -3});
    t.SetEulerAngles({0, 90, 0});
    t.SetLocalScale({2, 1, 0.5f});
    ASSERT_NEAR(t.Forward().x, 1.f, 1e-5f); // yaw 90: local +Z is world +X, local +X is world -Z

    // Texel (x, y) centre in local units, then by hand into the world.
    struct Case {
        int X, Y;
    };
    for (Case c : {Case{0, 0}, Case{99, 49}, Case{17, 42}, Case{50, 25}}) {
        SCOPED_TRACE(testing::Message() << c.X << "," << c.Y);
        const float lx = (c.X + 0.5f) / 100.f * 10.f - 5.f;
        const float lz = (c.Y + 0.5f) / 50.f * 20.f - 10.f;
        // Local Z, halved by the scale, runs along world X; local X, doubled, runs along -Z. Texel
        // (0, 0) has lx = -4.95 and lz = -9.8, which gives world x = 0.1 and z = 6.9.
        const Vector3 expected{5 + lz * 0.5f, 1, -3 - lx * 2.f};
        ExpectNear3(s->TexelToWorld(c.X, c.Y), expected);
        int x = -1, y = -1;
        // A point above the plane projects straight down onto it.
        ASSERT_TRUE(s->WorldToTexelIndex(expected + Vector3{0, 3, 0}, x, y));
        EXPECT_EQ(x, c.X);
        EXPECT_EQ(y, c.Y);
    }
    int x, y;
    EXPECT_FALSE(s->WorldToTexelIndex({5 + 5.1f, 1, -3}, x, y));  // past the +Z edge (half-extent 5 world)
    EXPECT_FALSE(s->WorldToTexelIndex({5, 1, -3 - 10.1f}, x, y)); // past the +X edge (half-extent 10 world)

    // Moving the object carries the mapping along.
    const Vector3 before = s->TexelToWorld(10, 10);
    t.Translate({1, 0, 2});
    ExpectNear3(s->TexelToWorld(10, 10), before + Vector3{1, 0, 2});

    // A world-sized brush is measured along the surface's scaled axes: radius 1.02 world is 0.51
    // local across X (5.1 texels) and 2.04 local across Z (5.1 texels).
    s->TakeDirtyRect();
    s->PaintDisc(s->TexelToWorld(50, 25), 1.02f, k_Blood);
    const th::TexelRect r = s->TakeDirtyRect();
    // Texel centre 50.5 ± 5.1 takes in centres 45.5 to 55.5, texels 45 to 55; the same around 25.5
    // gives rows 20 to 30. Hence 11 each way.
    EXPECT_EQ(r, (th::TexelRect{45, 20, 11, 11}));
    EXPECT_EQ(s->GetTexel(50, 25), Rgba8::FromColor(k_Blood));
}

TEST(PaintSurface, DirtyRectIsTheBoundingBoxOfChangedTexels) {
    th::Engine e;
    auto* s = MakeSurface(e, 64, 48);
    s->TakeDirtyRect();
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-6, 6), rad(0.05f, 1.5f), unit(0, 1);
    std::vector<Rgba8> before = s->Texels();
    for (int i = 0; i < 200; ++i) {
        const bool blood = unit(rng) < 0.6f;
        s->PaintDisc({pos(rng), 0, pos(rng)}, rad(rng), blood ? k_Blood : k_Floor,
                     unit(rng) < 0.5f ? 1.f : unit(rng), unit(rng));
        // Two strokes between takes now and then, so the rect also has to accumulate.
        if (i % 3 == 1) continue;
        int minX = 64, minY = 48, maxX = -1, maxY = -1;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                if (!(s->GetTexel(x, y) == before[std::size_t(y) * 64 + x])) {
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        const th::TexelRect got = s->TakeDirtyRect();
        if (maxX < 0) {
            ASSERT_TRUE(got.Empty()) << "stroke " << i;
        } else {
            ASSERT_EQ(got, (th::TexelRect{minX, minY, maxX - minX + 1, maxY - minY + 1})) << "stroke " << i;
        }
        // Refreshed only after a take, so the comparison spans the same strokes as the rect.
        before = s->Texels();
    }
    // Floor paint on clean floor changes nothing, so nothing is dirty.
    s->ResetPaint();
    s->TakeDirtyRect();
    s->PaintDisc({0, 0, 0}, 3.f, k_Floor, 0.5f, 1.f);
    EXPECT_TRUE(s->TakeDirtyRect().Empty());
}

TEST(PaintSurface, HardAndSoftDiscEdges) {
    th::Engine e;
    auto* s = MakeSurface(e, 100, 100); // 0.1 units per texel
    const Rgba8 floor = Rgba8::FromColor(k_Floor), blood = Rgba8::FromColor(k_Blood);
    auto red = [&](int x, int y) { return int(s->GetTexel(x, y).g); }; // g falls from floor to blood

    // Hard: every texel centre within the radius is blood, everything else untouched.
    s->PaintDisc(s->TexelToWorld(30, 30), 1.f, k_Blood, 1.f, 1.f);
    for (int y = 15; y < 45; ++y)
        for (int x = 15; x < 45; ++x) {
            // Distance in world units at 0.1 per texel. Centres such as (40, 30) lie exactly on
            // the radius, where rounding may go either way, so 0.99 to 1.01 is left unchecked.
            const float d = std::hypot(float(x - 30), float(y - 30)) * 0.1f;
            if (d <= 0.99f) { ASSERT_EQ(s->GetTexel(x, y), blood) << x << "," << y; }
            if (d >= 1.01f) { ASSERT_EQ(s->GetTexel(x, y), floor) << x << "," << y; }
        }

    // Soft (hardness 0.4): solid core, then a monotone fade out to untouched floor at the radius.
    s->PaintDisc(s->TexelToWorld(70, 70), 1.f, k_Blood, 0.4f, 1.f);
    EXPECT_EQ(s->GetTexel(70, 70), blood);
    EXPECT_EQ(s->GetTexel(73, 70), blood); // 0.3 < 0.4
    EXPECT_EQ(s->GetTexel(81, 70), floor); // beyond the radius
    for (int x = 74; x < 80; ++x) EXPECT_LE(red(x, 70), red(x + 1, 70)) << x;
    EXPECT_GT(red(77, 70), blood.g);
    EXPECT_LT(red(77, 70), floor.g);

    // Half opacity on a hard disc lands halfway.
    s->PaintDisc(s->TexelToWorld(30, 70), 0.5f, k_Blood, 1.f, 0.5f);
    EXPECT_NEAR(red(30, 70), (floor.g + blood.g) / 2.0, 1.0);

    // Degenerate strokes are ignored.
    s->TakeDirtyRect();
    // A zero radius paints nothing, unlike a tiny positive one, which still marks a texel.
    s->PaintDisc({0, 0, 0}, 0.f, k_Blood);
    s->PaintDisc({0, 0, 0}, -1.f, k_Blood);
    s->PaintDisc({std::nanf(""), 0, 0}, 1.f, k_Blood);
    s->PaintDisc({0, 0, 0}, 1.f, k_Blood, 1.f, 0.f);
    s->PaintDisc({1e30f, 0, 0}, 1.f, k_Blood);
    EXPECT_TRUE(s->TakeDirtyRect().Empty());
    s->PaintDisc({0, 0, 0}, 1e30f, k_Blood); // huge: clipped to the texture, no overflow
    EXPECT_EQ(s->TakeDirtyRect(), (th::TexelRect{0, 0, 100, 100}));
}

TEST(PaintSurface, StrokesMatchTheTexelByTexelRuleWithManyCounters) {
    // Odd sizes and off-edge, sub-texel, soft, faint and full strokes; five counters, so the ones
    // past the kernel's built-in few are covered as well.
    th::Engine e;
    auto* s = MakeSurface(e, 77, 53, {7.f, 5.f});
    ReferencePainter ref{77, 53, {7.f, 5.f}, s->Texels()};
    const th::Color tones[] = {k_Blood, k_Floor, {0, 0, 0, 1}, {1, 1, 1, 0}, {0.3f, 0.05f, 0.05f, 1.f}};
    const float tolerances[] = {0.1f, 0.02f, 0.3f, 0.f, 0.25f};
    std::vector<th::ColorCounter*> counters;
    for (int k = 0; k < 5; ++k) counters.push_back(AddCounter(s->GetGameObject(), tones[k], tolerances[k]));
    std::mt19937 rng(77);
    std::uniform_real_distribution<float> px(-4.2f, 4.2f), pz(-3.f, 3.f), unit(0, 1);
    for (int i = 0; i < 3000; ++i) {
        const Vector2 at{px(rng), pz(rng)};
        // About one stroke in five has a radius of 0.01 to 0.06 against a texel of about 0.09, to
        // reach the case where no texel centre is covered.
        const float r = unit(rng) < 0.2f ? 0.01f + 0.05f * unit(rng) : 0.05f + 2.5f * unit(rng) * unit(rng);
        const float hardness = unit(rng) < 0.3f ? 1.f : (unit(rng) < 0.1f ? 0.f : unit(rng));
        const float opacity = unit(rng) < 0.5f ? 1.f : unit(rng);
        const th::Color c =
            unit(rng) < 0.6f ? tones[i % 5] : th::Color{unit(rng), unit(rng), unit(rng), unit(rng)};
        s->TakeDirtyRect();
        const std::vector<Rgba8> before = s->Texels();
        s->PaintDiscLocal(at, r, r, c, hardness, opacity);
        ref.Disc(at, r, c, hardness, opacity);
        ASSERT_TRUE(s->Texels() == ref.Texels) << "stroke " << i;
        th::TexelRect changed;
        int minX = 77, minY = 53, maxX = -1, maxY = -1;
        for (int y = 0; y < 53; ++y)
            for (int x = 0; x < 77; ++x)
                if (before[std::size_t(y) * 77 + x] != s->GetTexel(x, y))
                    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y),
                    maxY = std::max(maxY, y);
        if (maxX >= 0) changed = {minX, minY, maxX - minX + 1, maxY - minY + 1};
        // When no texel differs, the expected rect is still default-constructed. Peeking is
        // enough, as the next pass takes the rect before it paints.
        ASSERT_EQ(s->PeekDirtyRect(), changed) << "stroke " << i;
        if (i % 500 == 0) {
            for (th::ColorCounter* k : counters)
                ASSERT_EQ(k->Solid(), BruteCount(*s, k->Color, k->Tolerance)) << i;
        }
    }
    for (th::ColorCounter* k : counters) {
        EXPECT_EQ(k->Solid(), BruteCount(*s, k->Color, k->Tolerance));
        EXPECT_GT(k->Solid(), 0);
    }
}

TEST(PaintSurface, RepeatedSoftStrokesReachTheTargetExactly) {
    th::Engine e;
    auto* s = MakeSurface(e, 32, 32, {10, 10}, [](th::PaintSurface& p) {
        p.Splats.push_back({{0, 0}, 4.f, k_Blood, 1.f});
    });
    // A differing channel moves at least one level per stroke wherever the weight does not round
    // to 0. The widest gap is about 199 levels, in green, so 400 strokes suffice; at the splat's
    // edge the weight is still about 4/256.
    for (int i = 0; i < 400; ++i) s->PaintDisc({0, 0, 0}, 5.f, k_Floor, 0.f, 0.05f);
    for (const Rgba8& t : s->Texels()) ASSERT_EQ(t, Rgba8::FromColor(k_Floor));
}

TEST(PaintSurface, AuthoredSplatsArePaintedAtAwakeAndOnReset) {
    th::Engine e;
    const th::Color other{0.1f, 0.2f, 0.9f, 1.f};
    auto* s = MakeSurface(e, 100, 100, {10, 10}, [&](th::PaintSurface& p) {
        p.Splats.push_back({{-2.f, 3.f}, 1.f, k_Blood, 1.f});
        p.Splats.push_back({{4.f, -4.f}, 0.5f, other, 0.5f});
    });
    int x, y;
    ASSERT_TRUE(s->WorldToTexelIndex({-2, 0, 3}, x, y));
    EXPECT_EQ(s->GetTexel(x, y), Rgba8::FromColor(k_Blood));
    ASSERT_TRUE(s->WorldToTexelIndex({4, 0, -4}, x, y));
    EXPECT_EQ(s->GetTexel(x, y), Rgba8::FromColor(other));
    ASSERT_TRUE(s->WorldToTexelIndex({0, 0, 0}, x, y));
    EXPECT_EQ(s->GetTexel(x, y), Rgba8::FromColor(k_Floor));

    const std::vector<Rgba8> authored = s->Texels();
    s->PaintDisc({0, 0, 0}, 20.f, k_Floor);
    s->ResetPaint();
    EXPECT_EQ(s->Texels(), authored);
    // Splats are held in surface units, so they are painted anew on the 50 × 20 grid and the same
    // world point still finds blood.
    s->SetResolution(50, 20);
    ASSERT_TRUE(s->WorldToTexelIndex({-2, 0, 3}, x, y));
    EXPECT_EQ(s->GetTexel(x, y), Rgba8::FromColor(k_Blood));
}

// A floor stretched twice as long along X as along Z: a splat given its own Z radius is round in the
// world; one without it follows the stretch.
TEST(PaintSurface, SplatWithItsOwnZRadiusIsRoundOnAStretchedFloor) {
    th::Engine e;
    th::GameObject* floor = e.CreateObject("Floor");
    floor->GetTransform().SetLocalScale({2, 1, 1}); // 20 x 10 world metres, 5 texels a metre
    auto* s = MakeSurface(
        e, 100, 50, {10, 10},
        [&](th::PaintSurface& p) {
            th::PaintSplat round{{-2.5f, 0}, 1.f, k_Blood, 1.f};
            round.RadiusZ = 2.f; // 2 world metres both ways
            p.Splats.push_back(round);
            p.Splats.push_back({{2.5f, 0}, 1.f, k_Blood, 1.f}); // 2 m along X, 1 m along Z
        },
        floor);
    auto blood = [&](th::Vector3 i_World) {
        int x, y;
        return s->WorldToTexelIndex(i_World, x, y) && s->GetTexel(x, y) == Rgba8::FromColor(k_Blood);
    };
    // The 1.8 m and 2.2 m points lie one texel, 0.2 m, to either side of a 2 m edge. The splat
    // without RadiusZ ends at 1 m along Z, hence 0.8 and 1.4.
    const struct {
        th::Vector3 At;
        bool Blood;
    } cases[] = {{{-5 + 1.8f, 0, 0}, true}, {{-5 + 2.2f, 0, 0}, false}, {{-5, 0, 1.8f}, true},
                 {{-5, 0, -2.2f}, false},   {{5 + 1.8f, 0, 0}, true},   {{5, 0, 0.8f}, true},
                 {{5, 0, 1.4f}, false}};
    for (const auto& c : cases) EXPECT_EQ(blood(c.At), c.Blood) << "at (" << c.At.x << ", " << c.At.z << ")";
}

TEST(PaintSurface, BadDimensionsAreReportedAndClamped) {
    th::Engine e;
    LogCapture log;
    auto* s = MakeSurface(e, 0, 20000, {-1, 5});
    if (th::Log::k_Compiled) {
        EXPECT_TRUE(log.Contains("PaintSurface on 'Floor': resolution 0 x 20000"));
        EXPECT_TRUE(log.Contains("Size (-1, 5) must be positive"));
    }
    EXPECT_EQ(s->TexWidth(), 1);
    EXPECT_EQ(s->TexHeight(), th::PaintSurface::k_MaxResolution);
    // One bad component replaces both, so the valid 5 is lost as well.
    EXPECT_EQ(s->Size, (Vector2{10, 10}));
}

TEST(PaintSurface, LoadsFromDataThroughTheRegistry) {
    th::RegisterPaintTypes();
    th::RegisterPaintTypes(); // twice is harmless
    const th::TypeInfo* info = th::TypeRegistry::Instance().Find("PaintSurface");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(th::TypeRegistry::Instance().Find("ColorCounter"), nullptr);
    ASSERT_NE(th::TypeRegistry::Instance().Find("WaterPainter"), nullptr);

    th::Engine e;
    th::Engine::CreationBatch batch(e);
    auto* o = e.CreateObject("Floor");
    auto made = info->Create();
    th::LoadContext ctx("level.json", nullptr);
    info->Read(*made, th::Json::parse(R"({"Width": 20, "Height": 10, "Size": [4, 2], "BaseColor": "#FFFFFF",
        "Splats": [{"Center": [0, 0], "Radius": 0.5, "Color": [1, 0, 0, 1]}]})"),
               ctx, {});
    // release() hands the object to a new unique_ptr, so it keeps a single owner on its way to
    // AddComponent.
    auto* s = static_cast<th::PaintSurface*>(o->AddComponent(
        std::unique_ptr<th::Component>(static_cast<th::Component*>(made.release())), info->ExecutionOrder));
    EXPECT_EQ(s->Width, 20);
    ASSERT_EQ(s->Splats.size(), 1u);
    EXPECT_EQ(s->Splats[0].Hardness, 1.f); // missing member keeps its default

    th::LoadContext bad("level.json", nullptr);
    auto other = info->Create();
    // A member of the wrong type must fail the load rather than fall back to its default as a
    // missing one does.
    EXPECT_THROW(info->Read(*other, th::Json::parse(R"({"Splats": [{"Radius": "big"}]})"), bad, {}),
                 th::AssetError);
}
