#include "kit/core/PersistAcrossScenes.h"

#include "platform/core/Engine.h"

namespace VelmoraSDKSlim {

namespace {
// The key set outlives scenes but not the engine: a new engine starts with no kept objects.
struct PersistKeysOwner : th::EngineSystem {
    ~PersistKeysOwner() override { PersistAcrossScenes::ClearKeys(); }
};
} // namespace

void PersistAcrossScenes::Awake() {
    th::Component::Awake();
    th::GameObject& object = GetGameObject();
    th::Engine& engine = GetEngine();
    engine.GetOrAddSystem<PersistKeysOwner>();
    m_Key = object.Name() + "_" + std::to_string(object.SiblingIndex());
    if (s_Keys.count(m_Key)) {
        engine.Destroy(&object);
        return;
    }
    s_Keys.insert(m_Key);
    engine.MarkPersistent(&object);
}

void PersistAcrossScenes::OnApplicationQuit() {
    th::Component::OnApplicationQuit();
    s_Keys.clear();
}

} // namespace VelmoraSDKSlim
