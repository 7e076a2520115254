#pragma once
// The managers root that kit and game tests build their managers under, in a test's engine: a
// preference store that records its writes into Journal, a settings asset (by default one with
// the kit's diagnostic log on), and the root (inactive until Boot) with its storage manager.
// TStorage is the game's storage class or, in kit tests, the stand-in
// (tests/support/StandInStorageManager.h).
#include <memory>
#include <string>

#include "kit/core/IDebugLogSettings.h"
#include "kit/core/Managers.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"
#include "platform/device/PreferencesSystem.h"
#include "tests/support/FlowJournal.h"
#include "tests/support/RecordingPreferenceStore.h"

namespace th::test {

/// Settings that say only whether the kit's diagnostic log is on.
struct LogSettings : Asset, VelmoraSDKSlim::IDebugLogSettings {
    explicit LogSettings(bool i_On = true) : On(i_On) {}
    bool IsDebugLogEnabled() const override { return On; }
    bool On;
};

template <class TStorage> class ManagersRoot {
public:
    /// Call before anything reads i_Engine's preference store. i_Engine must outlive this.
    /// i_Settings (a GameSettings, say) goes into the engine's assets first.
    explicit ManagersRoot(Engine& io_Engine,
                          std::unique_ptr<Asset> i_Settings = std::make_unique<LogSettings>())
        : m_Engine(io_Engine),
          Store(io_Engine.AddSystem<PreferencesSystem>(std::make_unique<RecordingPreferenceStore>(Journal))
                    .Store()) {
        AssetDatabase::Of(io_Engine).Add(std::move(i_Settings));
        GameObject* root = io_Engine.CreateObject("Managers");
        root->SetActive(false);
        Root = root->AddComponent<VelmoraSDKSlim::Managers>();
        Storage = Add<TStorage>("Storage");
        Root->Storage = Storage;
    }

    /// A new child of the root carrying a T (its hooks wait for Boot).
    template <class T> T* Add(const std::string& i_Name) {
        return m_Engine.CreateObject(i_Name, &Root->GetGameObject())->template AddComponent<T>();
    }
    /// Activates the root, so its managers are created in execution order, and runs one frame.
    void Boot() {
        Root->GetGameObject().SetActive(true);
        m_Engine.Step(1.f / 60);
    }

private:
    Engine& m_Engine;

public:
    FlowJournal Journal;
    IPreferenceStore& Store;
    VelmoraSDKSlim::Managers* Root = nullptr;
    TStorage* Storage = nullptr;
};

} // namespace th::test
