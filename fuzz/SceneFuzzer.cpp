// Scene files: read through the scene resolver, built, their hooks run for a frame. A malformed file
// must end in an AssetError, never in a crash, a hang or a runaway allocation.
#include "fuzz/FuzzAssets.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/core/Engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* i_Data, std::size_t i_Size) {
    th::fuzz::WriteInput("scenes/Fuzz.json", i_Data, i_Size);
    th::Engine engine;
    th::AssetDatabase& assets = th::fuzz::AssetsOf(engine);
    assets.InstallSceneResolver(engine);
    try {
        engine.LoadScene("Fuzz");
    } catch (const th::AssetError&) { return 0; }
    engine.Step(1.f / 60);
    return 0;
}
