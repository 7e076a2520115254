#pragma once
// Base of the configuration assets: T::Instance() is the asset, found among the loaded assets, else
// among the packaged ones, then cached. Main thread only.
#include "kit/core/ConfigAssetLookup.h"
#include "platform/assets/Asset.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"

namespace VelmoraSDKSlim {

template <class T> class SingletonConfigAsset : public th::Asset {
public:
    /// The asset, or nullptr when no asset of type T exists. The cache belongs to the engine that
    /// loaded the asset: it reads as empty once the asset is gone (its engine destroyed) or while
    /// another engine is current, and the lookup then runs again.
    static T* Instance() {
        th::Engine* engine = th::Engine::Current();
        if (T* cached = s_Instance.Get(); cached && s_Engine == engine) return cached;
        s_Instance.Reset();
        if (T* found = FindConfigAsset<T>(); found && found->IsAlive()) {
            s_Instance = found;
            s_Engine = engine;
        }
        return s_Instance.Get();
    }

private:
    static inline th::Ref<T> s_Instance;
    static inline th::Engine* s_Engine = nullptr;
};

} // namespace VelmoraSDKSlim
