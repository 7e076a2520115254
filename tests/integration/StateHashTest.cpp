// The state hash sees exactly what decides the game: the same steps give the same hash, and one
// changed body, texel, stored entry, frame or component value changes its own section.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/IStateHashed.h"
#include "platform/core/StateHash.h"
#include "platform/core/StateHasher.h"
#include "platform/device/PreferencesSystem.h"
#include "platform/paint/PaintSurface.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

using namespace th;

namespace {

// Builds identical small engines, steps them the same number of frames and compares their state
// hashes section by section. World holds a ground box, a paint floor, a falling ball, stored
// preferences and a Counter, which feeds its one value into the "flow" section. The test takes one
// run of 30 frames as the baseline, checks that a second run equals it, then gives a fresh World
// one change per case and lists the sections that moved. A World has to run those same 30 frames
// before its change, or "clock" and "bodies" would differ as well.
class Counter : public Component, public IStateHashed {
public:
    int Value = 3;
    std::string_view StateHashSection() const override { return "flow"; }
    void HashState(StateHasher& io_H) const override { io_H.Add(Value); }
};

struct World {
    Engine e;
    // Initialised from e, so it must stay declared after it; members are built in declaration
    // order.
    IPreferenceStore& prefs = e.AddSystem<PreferencesSystem>().Store();
    Rigidbody* ball = nullptr;
    PaintSurface* floor = nullptr;
    Counter* counter = nullptr;

    explicit World(bool i_PrefsInOtherOrder = false) {
        if (i_PrefsInOtherOrder) {
            prefs.SetFloat("Volume", 0.5f);
            prefs.SetInt("CurrentLevel", 2);
        } else {
            prefs.SetInt("CurrentLevel", 2);
            prefs.SetFloat("Volume", 0.5f);
        }
        GameObject* ground = e.CreateObject("Ground");
        ground->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        // The box is 1 high and centred at -0.5, which puts its top face at y = 0, below the ball
        // that starts at y = 3.
        ground->GetTransform().SetPosition({0, -0.5f, 0});
        {
            // The batch holds back the creation hooks until the scope closes, so the surface is
            // created with the 16 x 16 size set here.
            Engine::CreationBatch batch(e);
            floor = e.CreateObject("Floor")->AddComponent<PaintSurface>();
            floor->Width = floor->Height = 16;
        }
        GameObject* b = e.CreateObject("Ball");
        b->GetTransform().SetPosition({0, 3, 0});
        b->AddComponent<SphereCollider>()->SetRadius(0.5f);
        ball = b->AddComponent<Rigidbody>();
        counter = e.CreateObject("Flow")->AddComponent<Counter>();
    }
    void Run(int i_Frames) {
        for (int i = 0; i < i_Frames; ++i) e.Step(1.f / 60);
    }
    std::map<std::string, std::uint64_t> Sections() {
        std::map<std::string, std::uint64_t> out;
        // Keyed by name, so comparisons ignore the order in which the hash lists its sections.
        for (const auto& s : StateHash::Of(e).Sections) out[s.Name] = s.Value;
        return out;
    }
};

} // namespace

TEST(StateHash, SameStepsSameHashAndEachChangeShowsInItsOwnSection) {
    World a;
    a.Run(30);
    const auto base = a.Sections();
    // The map iterates in key order, so the expected names must be written alphabetically; the
    // same goes for Differ below.
    EXPECT_EQ((std::vector<std::string>{"bodies", "clock", "flow", "paint", "preferences"}), [&] {
        std::vector<std::string> names;
        for (auto& [n, v] : base) names.push_back(n);
        return names;
    }());

    World same(/*i_PrefsInOtherOrder=*/true); // the store's own order does not count
    same.Run(30);
    EXPECT_EQ(same.Sections(), base);
    EXPECT_EQ(StateHash::Of(same.e).Value, StateHash::Of(a.e).Value);

    struct Case {
        const char* What;
        std::function<void(World&)> Change;
        std::vector<std::string> Differ;
    } cases[] = {
        {"a stored entry", [](World& w) { w.prefs.SetInt("CurrentLevel", 3); }, {"preferences"}},
        {"an entry's kind", [](World& w) { w.prefs.SetFloat("CurrentLevel", 2.f); }, {"preferences"}},
        {"one texel",
         [](World& w) {
             w.floor->SetTexel(7, 9, {1, 2, 3, 255});
         },
         {"paint"}},
        {"a body's velocity",
         [](World& w) { w.ball->SetVelocity(w.ball->Velocity() + Vector3(0, 0, 1e-3f)); },
         {"bodies"}},
        {"a component's state", [](World& w) { w.counter->Value = 4; }, {"flow"}},
        {"two more frames", [](World& w) { w.Run(2); }, {"bodies", "clock"}},
    };
    for (const Case& c : cases) {
        World w;
        w.Run(30);
        c.Change(w);
        const auto got = w.Sections();
        std::vector<std::string> differ;
        // at() throws if a change adds a section the baseline lacks.
        for (auto& [name, v] : got)
            if (base.at(name) != v) differ.push_back(name);
        EXPECT_EQ(differ, c.Differ) << c.What;
        EXPECT_NE(StateHash::Of(w.e).Value, StateHash::Of(a.e).Value) << c.What;
    }
}
