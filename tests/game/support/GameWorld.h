#pragma once
// A small game world built in code for unit tests of the game's classes: a 540 x 960 screen with
// pointer input and UI, the managers root (storage over a recording store, remote settings, a
// recording analytics stand-in, the game manager with one empty level template), the touch input
// and the HUD singletons. Each frame
// is one physics step of 0.02 s. GameConfig is made in code; edit it before Boot.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/config/GameConfig.h"
#include "game/flow/GameManager.h"
#include "game/hud/UIManager.h"
#include "game/input/InputManager.h"
#include "game/storage/StorageManager.h"
#include "kit/core/Managers.h"
#include "kit/remoteconfig/RemoteSettingsManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/support/GameTypes.h"
#include "tests/support/FrameRunner.h"
#include "tests/support/ManagersRoot.h"
#include "tests/support/RecordingFlowAnalytics.h"

namespace th::test {

class GameWorld : public ::testing::Test {
protected:
    static constexpr float k_Step = 0.02f;

    GameWorld() {
        RegisterShippedLevelTypes();
        screen.Width = 540;
        screen.Height = 960;
        auto made = std::make_unique<GameConfig>();
        auto level = std::make_unique<Template>();
        level->SetRoot(engine.CreateDetachedObject("EmptyLevel"));
        auto& db = AssetDatabase::Of(engine);
        made->Levels.Levels.emplace_back(static_cast<Template*>(&db.Add(std::move(level))));
        config = made.get();
        db.Add(std::move(made));
        engine.GetTime().FixedDeltaTime = k_Step;
    }

    /// Creates the managers, the touch input and the HUD; the first frame loads the level.
    void Boot() {
        managers.Root->RemoteSettings = managers.Add<VelmoraSDKSlim::RemoteSettingsManager>("Remote");
        managers.Root->Analytics = managers.Add<RecordingFlowAnalytics>("Analytics");
        game = managers.Add<GameManager>("GameManager");
        managers.Root->GameManager = game;
        storage = managers.Storage;
        inputs = engine.CreateObject("InputManager")->AddComponent<InputManager>();
        hud = engine.CreateObject("UIManager")->AddComponent<UIManager>();
        managers.Boot();
    }

    void Step(int i_Frames = 1) {
        for (int i = 0; i < i_Frames; ++i) engine.Step(k_Step);
    }
    void StepSeconds(float i_Seconds) { RunFor(engine, i_Seconds, k_Step); }

    /// A static box (a floor, a wall) of the given size centred at i_At.
    GameObject* StaticBox(const std::string& i_Name, Vector3 i_At, Vector3 i_Size) {
        GameObject* o = engine.CreateObject(i_Name);
        o->GetTransform().SetPosition(i_At);
        o->AddComponent<BoxCollider>()->SetSize(i_Size);
        return o;
    }
    /// A trigger volume with a tag, the way level objects mark their reach.
    GameObject* Trigger(const std::string& i_Name, const std::string& i_Tag, Vector3 i_At, float i_Radius) {
        GameObject* o = engine.CreateObject(i_Name);
        o->SetTag(i_Tag);
        o->GetTransform().SetPosition(i_At);
        auto* c = o->AddComponent<SphereCollider>();
        c->SetRadius(i_Radius);
        c->SetIsTrigger(true);
        return o;
    }

    Engine engine;
    ManagersRoot<StorageManager> managers{engine};
    Screen& screen = engine.AddSystem<Screen>();
    Input& input = engine.AddSystem<Input>(&engine);
    UiSystem& ui = engine.AddSystem<UiSystem>(engine);
    GameConfig* config = nullptr;
    StorageManager* storage = nullptr;
    GameManager* game = nullptr;
    InputManager* inputs = nullptr;
    UIManager* hud = nullptr;
};

} // namespace th::test
