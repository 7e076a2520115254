/*
 * Passes a store-page request on to the opener found in the current engine.
 */
#include "kit/config/GeneralEditor.h"

#include "kit/config/IStorePageOpener.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace VelmoraSDKSlim {

void GeneralEditor::OpenAppStoreURL() const {
    th::Engine* engine = th::Engine::Current();
    // A missing engine gives a null opener too, so both cases end in the warning below.
    IStorePageOpener* opener = engine ? engine->FindSystem<IStorePageOpener>() : nullptr;
    if (!opener) {
        th::Log::Warning("GeneralEditor: no store-page opener is registered; store page not opened");
        return;
    }
    opener->OpenUrlStore(GooglePlayId, AppStoreId);
}

} // namespace VelmoraSDKSlim
