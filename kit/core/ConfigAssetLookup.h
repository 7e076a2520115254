#pragma once
// Lookup of a configuration asset (or of an interface one implements): the assets already loaded
// first, else every packaged one under assets/config/. Main thread only.
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

namespace VelmoraSDKSlim {

/// First loaded (else packaged) asset that is a T, or nullptr when none exists or no engine runs.
template <class T> T* FindConfigAsset() {
    th::Engine* engine = th::Engine::Current();
    if (!engine) return nullptr;
    th::AssetDatabase& db = th::AssetDatabase::Of(*engine);
    std::vector<T*> found = db.FindLoaded<T>();
    if (found.empty()) found = db.LoadAllPackaged<T>();
    return found.empty() ? nullptr : found.front();
}

} // namespace VelmoraSDKSlim
