/*
 * Checks that the running count a counter keeps of matching texels agrees with counting them
 * afresh. The tests change texels through a surface, read Solid(), and compare it with
 * BruteCount(), a Recount() or a figure worked out by hand. Others follow Examined() and Total()
 * as counters and surfaces are added, disabled, resized and destroyed, and cover the order in
 * which components wake. Expected totals build on the steps before them, so the order of
 * statements matters.
 */
#include <random>

#include <gtest/gtest.h>

#include "platform/paint/PaintSystem.h"
#include "tests/platform/paint/PaintFixture.h"

using namespace painttest;
using th::Rgba8;

TEST(ColorCounter, StaysEqualToARecountThroughTenThousandStrokesAndWashesToZero) {
    th::Engine e;
    auto* s = MakeSurface(e, 128, 96);
    const th::Color dark{0.3f, 0.05f, 0.05f, 1.f};
    auto* blood = AddCounter(s->GetGameObject(), k_Blood, 0.1f);
    auto* floor = AddCounter(s->GetGameObject(), k_Floor, 0.02f);
    auto* other = AddCounter(s->GetGameObject(), dark, 0.25f); // overlaps the blood band

    struct Disc {
        th::Vector3 P;
        float R;
    };
    // Holds the blood and dark strokes alike, since both leave texels that the final wash has to
    // cover.
    std::vector<Disc> bloodDiscs;
    std::mt19937 rng(20240611);
    // Centres reach 0.5 past the surface's half-extent of 5, so some discs are clipped by the edge
    // or miss it; the smallest radii are under half a texel.
    std::uniform_real_distribution<float> pos(-5.5f, 5.5f), rad(0.02f, 0.8f), unit(0, 1);
    for (int i = 1; i <= 10000; ++i) {
        const bool isBlood = unit(rng) < 0.55f;
        const bool hard = unit(rng) < 0.5f;
        const Disc d{{pos(rng), 0, pos(rng)}, rad(rng)};
        const float hardness = hard ? 1.f : unit(rng);
        const float opacity = unit(rng) < 0.5f ? 1.f : unit(rng);
        const th::Color c = isBlood ? (unit(rng) < 0.8f ? k_Blood : dark) : k_Floor;
        s->PaintDisc(d.P, d.R, c, hardness, opacity);
        if (isBlood) bloodDiscs.push_back(d);
        if (i % 2500 == 0) {
            SCOPED_TRACE(i);
            for (th::ColorCounter* k : {blood, floor, other}) {
                // Read before Recount(), so that the running value is what gets compared.
                const std::int64_t incremental = k->Solid();
                EXPECT_EQ(incremental, BruteCount(*s, k->Color, k->Tolerance));
                k->Recount();
                EXPECT_EQ(k->Solid(), incremental);
            }
        }
    }
    // Without blood and dark texels present, the zero counts after the wash would prove nothing.
    ASSERT_GT(blood->Solid(), 0);
    ASSERT_GT(other->Solid(), 0);

    // Every non-floor texel lies inside some blood disc, so washing those discs cleans everything.
    const float texel = 10.f / 96.f;
    // The added texel, about 0.104 units, covers strokes too small to reach a texel centre: they
    // can still mark the texel under them, whose centre is at most about 0.065 away. Full hardness
    // and opacity replace the old colour outright.
    for (const Disc& d : bloodDiscs) s->PaintDisc(d.P, d.R + texel, k_Floor, 1.f, 1.f);
    EXPECT_EQ(blood->Solid(), 0);
    EXPECT_EQ(other->Solid(), 0);
    EXPECT_EQ(floor->Solid(), 128 * 96);
    for (th::ColorCounter* k : {blood, floor, other}) {
        const std::int64_t incremental = k->Solid();
        k->Recount();
        EXPECT_EQ(k->Solid(), incremental);
    }
}

TEST(ColorCounter, ToleranceBoundaryIsInclusive) {
    th::Engine e;
    auto* s = MakeSurface(e, 8, 1);
    // Target 100/255 in every channel but alpha, tolerance 10 levels.
    const th::Color target{100 / 255.f, 100 / 255.f, 100 / 255.f, 1.f};
    auto* c = AddCounter(s->GetGameObject(), target, 10 / 255.f);
    struct Case {
        Rgba8 T;
        bool Counts;
    };
    // Each channel is judged alone: 90, 90, 110 matches although three channels are off by 10,
    // while a single 111 or 89 fails. Alpha counts too, so 245 passes and 244 does not.
    const Case cases[] = {
        {{100, 100, 100, 255}, true},  {{110, 100, 100, 255}, true}, {{90, 90, 110, 255}, true},
        {{111, 100, 100, 255}, false}, {{100, 89, 100, 255}, false}, {{100, 100, 100, 244}, false},
        {{100, 100, 100, 245}, true},  {{0, 0, 0, 255}, false},
    };
    // The counter is already attached, so Solid() below has to have followed these single-texel
    // writes.
    for (int i = 0; i < 8; ++i) s->SetTexel(i, 0, cases[i].T);
    int expected = 0;
    for (const Case& k : cases) {
        EXPECT_EQ(c->Matches(k.T), k.Counts)
            << int(k.T.r) << "," << int(k.T.g) << "," << int(k.T.b) << "," << int(k.T.a);
        expected += k.Counts;
    }
    EXPECT_EQ(c->Solid(), expected);
}

TEST(ColorCounter, TotalIsWhatAllCountersExamine) {
    th::Engine e;
    auto* a = MakeSurface(e, 20, 10);
    auto* c1 = AddCounter(a->GetGameObject(), k_Blood, 0.1f);
    EXPECT_EQ(c1->Total(), 200); // one counter on one surface: W × H

    auto* c2 = AddCounter(a->GetGameObject(), k_Floor, 0.1f);
    EXPECT_EQ(c1->Total(), 400); // the same surface examined twice
    EXPECT_EQ(c2->Total(), 400);

    // A counter on another object pointing at a second surface.
    auto* b = MakeSurface(e, 5, 4);
    th::ColorCounter* c3;
    {
        th::Engine::CreationBatch batch(e);
        auto* hud = e.CreateObject("Hud");
        c3 = hud->AddComponent<th::ColorCounter>();
        // Names the surface outright because Hud has none of its own, and does so inside the batch
        // so that it is set before the counter wakes.
        c3->Surface = b;
        c3->Color = k_Floor;
    }
    EXPECT_EQ(c3->Examined(), 20);
    EXPECT_EQ(c3->Solid(), 20);
    // 200 + 200 + 20: the sum spans counters on different objects and surfaces.
    EXPECT_EQ(c1->Total(), 420);

    c2->SetEnabled(false);
    EXPECT_EQ(c2->Solid(), 0);
    EXPECT_EQ(c1->Total(), 220);
    c2->SetEnabled(true);
    EXPECT_EQ(c2->Solid(), 200); // recounted on enable
    EXPECT_EQ(c1->Total(), 420);

    // Resolution changes show up at once.
    a->SetResolution(30, 10);
    // Both counters on the resized surface now examine 30 × 10, so 300 + 300 + 20.
    EXPECT_EQ(c1->Total(), 620);
    EXPECT_EQ(c2->Solid(), 300);

    // A destroyed surface leaves its counters examining nothing.
    e.DestroyImmediate(&b->GetGameObject());
    EXPECT_EQ(c3->Examined(), 0);
    EXPECT_EQ(c3->Solid(), 0);
    EXPECT_EQ(c1->Total(), 600);
    e.DestroyImmediate(c1);
    EXPECT_EQ(c2->Total(), 300);
}

TEST(ColorCounter, CountsSplatsWhateverTheWakeOrder) {
    // The counter wakes before the surface it counts (it comes first in the batch).
    th::Engine e;
    th::ColorCounter* c;
    th::PaintSurface* s;
    {
        th::Engine::CreationBatch batch(e);
        auto* o = e.CreateObject("Floor");
        c = o->AddComponent<th::ColorCounter>();
        c->Color = k_Blood;
        s = o->AddComponent<th::PaintSurface>();
        s->Width = s->Height = 100;
        s->BaseColor = k_Floor;
        s->Splats.push_back({{0, 0}, 2.f, k_Blood, 1.f});
    }
    EXPECT_GT(c->Solid(), 1200); // about pi × 20² texels
    EXPECT_EQ(c->Solid(), BruteCount(*s, k_Blood, c->Tolerance));

    // An inactive object's counter counts once the object is activated.
    th::ColorCounter* late;
    {
        th::Engine::CreationBatch batch(e);
        auto* o = e.CreateObject("Late");
        // Deactivated before the counter is added, so closing the batch does not wake it.
        o->SetActive(false);
        late = o->AddComponent<th::ColorCounter>();
        late->Surface = s;
        late->Color = k_Blood;
    }
    EXPECT_EQ(late->Solid(), 0);
    late->GetGameObject().SetActive(true);
    EXPECT_EQ(late->Solid(), c->Solid());
}

TEST(ColorCounter, WithoutASurfaceItWarnsAndCountsNothing) {
    th::Engine e;
    // Installed before the counter is added, because the warning is logged as it wakes.
    LogCapture log;
    auto* o = e.CreateObject("Hud");
    auto* c = o->AddComponent<th::ColorCounter>();
    if (th::Log::k_Compiled) { EXPECT_TRUE(log.Contains("ColorCounter on 'Hud': no PaintSurface")); }
    EXPECT_EQ(c->Solid(), 0);
    EXPECT_EQ(c->Total(), 0);
}
